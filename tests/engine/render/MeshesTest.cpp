// Meshes: every procedural shape is a valid, closed-facing mesh — unit normals that agree with the
// clockwise winding and point outwards — with the expected counts; facade columns carry one submesh
// per column and the uv layout the facade shader paints by.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Meshes.h"

using engine::Mesh;
using engine::Meshes;

namespace {

// A table of shapes is built through the mesh factories and compared with expected counts, and
// ExpectOutwardWinding then walks the triangles and checks their facing by the sign of dot
// products. The later tests apply the same idea to placed and mirrored parts, and feed bad data to
// IsValid. Validity is checked before triangles are walked, because the walk uses the indices to
// read positions and normals directly.
struct Shape {
    const char* name;
    // A factory rather than a finished mesh, so the shape is built inside the loop, where the
    // trace already carries its name.
    std::function<std::shared_ptr<Mesh>()> make;
    int vertices;
    int triangles;
    int submeshes;
    bool closedAroundOrigin;  // a convex solid around the origin: faces look away from it
};

// Every triangle: its (b - a) x (c - a) points along its vertices' normals; for solids around the
// origin, also away from the centre.
void ExpectOutwardWinding(const Mesh& m, bool aroundOrigin) {
    for (int s = 0; s < m.SubmeshCount(); ++s) {
        const auto& idx = m.Indices(s);
        // Adding 2 to the counter instead of subtracting it from the unsigned size keeps an empty
        // list from wrapping round to a huge bound.
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = m.Positions()[idx[t]], b = m.Positions()[idx[t + 1]], c = m.Positions()[idx[t + 2]];
            const glm::vec3 face = glm::cross(b - a, c - a);
            // A triangle without area has a zero cross product, which would make the direction
            // checks meaningless. A failed ASSERT leaves this helper only; the calling test goes
            // on.
            ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
            // The three normals are summed without normalizing, since only the sign of the dot
            // product matters.
            const glm::vec3 n = m.Normals()[idx[t]] + m.Normals()[idx[t + 1]] + m.Normals()[idx[t + 2]];
            EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " of submesh " << s;
            if (aroundOrigin) {
                // For a convex solid around the origin, the triangle's centroid is itself an
                // outward direction. A flat sheet has no inside, so the quad and the plane leave
                // this check out.
                EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
            }
        }
    }
}

TEST(MeshesTest, ShapesAreValidWithUnitNormalsAndOutwardFaces) {
    // The counts are written as sums to show their parts. The first cylinder, with 8 segments, has
    // 18 side vertices and 10 per cap, so 38, and 16 side triangles plus 16 for the caps. The
    // sphere of 8 by 6 has 9 x 7 = 63 vertices and 8 x (2 x 6 - 2) = 80 triangles, because the
    // bands at the two poles need one triangle per segment instead of two.
    const Shape shapes[] = {
        {"box",
         [] {
             // Six faces of four vertices make 24: corners are not shared between faces, as each
             // face needs its own normal.
             return Meshes::Box({2, 1, 3});
         },
         24, 12, 1, true},
        {"quad",
         [] {
             return Meshes::Quad({2, 1});
         },
         4, 2, 1, false},
        {"plane",
         [] {
             // Three cells along each side need 4 x 4 = 16 vertices and 3 x 3 x 2 = 18 triangles.
             return Meshes::Plane({10, 10}, 3);
         },
         16, 18, 1, false},
        {"cylinder", [] { return Meshes::Cylinder(0.5f, 2, 8); }, 18 + 2 * 10, 16 + 16, 1, true},
        {"cylinder along z", [] { return Meshes::Cylinder(0.1f, 1, 6, engine::Axis::Z); }, 14 + 2 * 8, 12 + 12, 1,
         true},
        {"cylinder along x", [] { return Meshes::Cylinder(0.1f, 1, 6, engine::Axis::X, false); }, 14, 12, 1, true},
        {"cone", [] { return Meshes::Cone(0.5f, 1, 8); }, 8 * 3 + 10, 8 + 8, 1, true},
        {"sphere", [] { return Meshes::Sphere(1, 8, 6); }, 9 * 7, 8 * (2 * 6 - 2), 1, true},
        {"capsule", [] { return Meshes::Capsule(0.25f, 1.5f, 8, 3); }, 9 * 8, 8 * (2 * 7 - 2), 1, true},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const auto mesh = shape.make();
        // These are ASSERTs because the winding check below would read out of range with bad
        // indices or missing normals.
        ASSERT_TRUE(mesh->IsValid());
        EXPECT_EQ(mesh->VertexCount(), shape.vertices);
        EXPECT_EQ(mesh->TriangleCount(), shape.triangles);
        EXPECT_EQ(mesh->SubmeshCount(), shape.submeshes);
        ASSERT_EQ(mesh->Normals().size(), mesh->Positions().size());
        ASSERT_EQ(mesh->Uvs().size(), mesh->Positions().size());
        for (const auto& n : mesh->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        ExpectOutwardWinding(*mesh, shape.closedAroundOrigin);
    }
}

TEST(MeshesTest, CylinderAlongZSpansOneUnitForCables) {
    const auto cable = Meshes::Cylinder(0.02f, 1.0f, 6, engine::Axis::Z);
    EXPECT_NEAR(cable->LocalBounds().min.z, -0.5f, 1e-6f);
    EXPECT_NEAR(cable->LocalBounds().max.z, 0.5f, 1e-6f);
    // A six-sided ring reaches its full radius only at its corners, so this also requires a corner
    // on the y axis.
    EXPECT_NEAR(cable->LocalBounds().max.y, 0.02f, 1e-6f);  // the ring's radius, across the axis
}

TEST(MeshesTest, CombinePlacesPartsIntoSubmeshesAndKeepsMirroredPartsOutward) {
    const auto box = Meshes::Box();
    // The transforms apply scale first and translation second, so the second box is mirrored and
    // stretched about its own centre and then moved to x = -2. Its single negative factor reverses
    // the winding, which Combine has to undo.
    const engine::MeshPart parts[] = {
        {box, glm::translate(glm::mat4(1.0f), {2, 0, 0}), engine::Color(1, 0, 0), 0},
        {box, glm::scale(glm::translate(glm::mat4(1.0f), {-2, 0, 0}), {-1, 2, 1}), engine::Color(0, 0, 1), 1},
    };
    const auto combined = Meshes::Combine(parts);
    ASSERT_TRUE(combined->IsValid());
    EXPECT_EQ(combined->VertexCount(), 48);
    EXPECT_EQ(combined->SubmeshCount(), 2);
    EXPECT_EQ(combined->TriangleCount(), 24);
    EXPECT_EQ(combined->Colors()[0], engine::Color(1, 0, 0));
    // Parts are appended in order with 24 vertices each, so index 24 is the first vertex of the
    // second box.
    EXPECT_EQ(combined->Colors()[24], engine::Color(0, 0, 1));
    EXPECT_NEAR(combined->LocalBounds().max.y, 1.0f, 1e-6f);  // the scaled part is 2 tall
    for (int s = 0; s < 2; ++s) {
        const auto& idx = combined->Indices(s);
        // Facing is measured from the part's own centre. The first box spans x from 1.5 to 2.5, so
        // its inner face looks towards the origin and would fail if measured from there.
        const glm::vec3 centre(s == 0 ? 2.0f : -2.0f, 0, 0);
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = combined->Positions()[idx[t]], b = combined->Positions()[idx[t + 1]],
                            c = combined->Positions()[idx[t + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
            // The check above covers the winding alone; this one makes sure the normals were
            // mirrored along with it.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), combined->Normals()[idx[t]]), 0.0f);
        }
    }
}

TEST(MeshesTest, BrokenIndicesMakeAMeshInvalid) {
    auto mesh = Meshes::Quad();
    EXPECT_TRUE(mesh->IsValid());
    // The quad has four vertices, so index 7 points at nothing.
    mesh->SetIndices(0, {0, 1, 7});
    EXPECT_FALSE(mesh->IsValid());
    // Two indices are in range but do not complete a triangle.
    mesh->SetIndices(0, {0, 1});
    EXPECT_FALSE(mesh->IsValid());
    // Restoring good indices leaves the uv list, one entry for four vertices, as the sole reason
    // for the last failure.
    mesh->SetIndices(0, {0, 1, 2});
    EXPECT_TRUE(mesh->IsValid());
    mesh->SetUvs({{0, 0}});
    EXPECT_FALSE(mesh->IsValid());
}

}  // namespace
