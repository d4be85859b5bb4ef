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

struct Shape {
    const char* name;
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
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = m.Positions()[idx[t]], b = m.Positions()[idx[t + 1]], c = m.Positions()[idx[t + 2]];
            const glm::vec3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
            const glm::vec3 n = m.Normals()[idx[t]] + m.Normals()[idx[t + 1]] + m.Normals()[idx[t + 2]];
            EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " of submesh " << s;
            if (aroundOrigin) {
                EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
            }
        }
    }
}

TEST(MeshesTest, ShapesAreValidWithUnitNormalsAndOutwardFaces) {
    const Shape shapes[] = {
        {"box",
         [] {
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
        {"facade, 4 faces of 2", [] { return Meshes::BoxFacade(4, 3, 1, 2); }, 32, 16, 8, true},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const auto mesh = shape.make();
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
    EXPECT_NEAR(cable->LocalBounds().max.y, 0.02f, 1e-6f);  // the ring's radius, across the axis
}

TEST(MeshesTest, FacadeColumnsRunLeftToRightWithUvFromTheUpperEdgeDown) {
    struct FaceCase {
        int face;
        glm::vec3 outward;
        glm::vec3 right;  // left to right as seen from outside
    };
    const FaceCase faces[] = {
        {0, {0, 0, -1}, {1, 0, 0}}, {1, {1, 0, 0}, {0, 0, 1}}, {2, {0, 0, 1}, {-1, 0, 0}}, {3, {-1, 0, 0}, {0, 0, -1}}};
    const int columns = 3;
    const auto mesh = Meshes::BoxFacade(6, 6, 2, columns);
    ASSERT_EQ(mesh->SubmeshCount(), 4 * columns);
    for (const FaceCase& f : faces) {
        SCOPED_TRACE(f.face);
        float previousCentre = -1e9f;
        for (int c = 0; c < columns; ++c) {
            const int s = f.face * columns + c;
            const auto range = mesh->SubmeshVertexRange(s);
            glm::vec3 centre(0.0f);
            for (std::uint32_t v = range.first; v < range.first + range.count; ++v) {
                const glm::vec3 p = mesh->Positions()[v];
                const glm::vec2 uv = mesh->Uvs()[v];
                centre += p / static_cast<float>(range.count);
                EXPECT_NEAR(glm::dot(mesh->Normals()[v], f.outward), 1.0f, 1e-6f);
                // uv.y: 0 on the upper edge (y = +1), 1 on the lower edge (y = -1).
                EXPECT_NEAR(uv.y, (1.0f - p.y) * 0.5f, 1e-6f);
            }
            // uv.x grows to the right within the column.
            for (std::uint32_t v = range.first; v < range.first + range.count; ++v)
                for (std::uint32_t w = range.first; w < range.first + range.count; ++w) {
                    const float dx = glm::dot(mesh->Positions()[w] - mesh->Positions()[v], f.right);
                    if (dx > 1e-4f) {
                        EXPECT_GT(mesh->Uvs()[w].x, mesh->Uvs()[v].x);
                    }
                }
            const float along = glm::dot(centre, f.right);
            EXPECT_GT(along, previousCentre);
            previousCentre = along;
        }
    }
}

TEST(MeshesTest, CombinePlacesPartsIntoSubmeshesAndKeepsMirroredPartsOutward) {
    const auto box = Meshes::Box();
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
    EXPECT_EQ(combined->Colors()[24], engine::Color(0, 0, 1));
    EXPECT_NEAR(combined->LocalBounds().max.y, 1.0f, 1e-6f);  // the scaled part is 2 tall
    for (int s = 0; s < 2; ++s) {
        const auto& idx = combined->Indices(s);
        const glm::vec3 centre(s == 0 ? 2.0f : -2.0f, 0, 0);
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = combined->Positions()[idx[t]], b = combined->Positions()[idx[t + 1]],
                            c = combined->Positions()[idx[t + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), combined->Normals()[idx[t]]), 0.0f);
        }
    }
}

TEST(MeshesTest, BrokenIndicesMakeAMeshInvalid) {
    auto mesh = Meshes::Quad();
    EXPECT_TRUE(mesh->IsValid());
    mesh->SetIndices(0, {0, 1, 7});
    EXPECT_FALSE(mesh->IsValid());
    mesh->SetIndices(0, {0, 1});
    EXPECT_FALSE(mesh->IsValid());
    mesh->SetIndices(0, {0, 1, 2});
    EXPECT_TRUE(mesh->IsValid());
    mesh->SetUvs({{0, 0}});
    EXPECT_FALSE(mesh->IsValid());
}

}  // namespace
