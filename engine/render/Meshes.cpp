// Meshes: procedural geometry. Front faces wind clockwise seen from outside (left-handed world),
// so (b - a) x (c - a) of every triangle points along its outward normal.
#include "engine/render/Meshes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/Scalar.h"

namespace engine {
namespace {

// Builds each shape by pushing vertices into a Builder, whose three vertex arrays grow in step so
// that one index names a position, a normal and a uv; Finish then moves them into a mesh with one
// submesh. Box and Quad are made of flat quads, Plane, Cylinder and Cone lay out their own
// triangles, and Sphere and Capsule hand a ring profile to Revolve. Points are doubled wherever
// the same place needs another normal or uv, as at texture seams and cap rims. Combine skips the
// Builder and merges finished meshes. Nothing is kept between calls.
struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // A flat quad from its corners as seen from outside: bottom-left, top-left, top-right, bottom-right,
    // the texture laid over it whole.
    void Quad(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br) {
        // Only three corners set the normal, so the four must lie in one plane and the first three
        // must not lie on one line. For a unit quad in xy the edges are (0, 1, 0) and (1, 1, 0),
        // whose cross product (0, 0, -1) faces the viewer.
        const glm::vec3 n = glm::normalize(glm::cross(tl - bl, tr - bl));
        const std::uint32_t a = Vertex(bl, n, {0, 0}), b = Vertex(tl, n, {0, 1}), c = Vertex(tr, n, {1, 1}),
                            d = Vertex(br, n, {1, 0});
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // The arrays are moved out, so a builder serves for one mesh only.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetSubmeshCount(1);
        mesh->SetIndices(0, std::move(indices));
        return mesh;
    }
};

// Maps a shape built along +y onto the wanted axis (a proper rotation, so windings stay outward).
glm::vec3 AlongAxis(const glm::vec3& v, Axis axis) {
    // The top (0, 1, 0) goes to (1, 0, 0) for X and to (0, 0, 1) for Z. The minus sign in each
    // case keeps the determinant at +1; without it the shape would be mirrored and its triangles
    // would face inwards.
    switch (axis) {
        case Axis::X:
            return {v.y, -v.x, v.z};
        case Axis::Z:
            return {v.x, -v.z, v.y};
        case Axis::Y:
            break;
    }
    return v;
}

}  // namespace

std::shared_ptr<Mesh> Meshes::Box(const glm::vec3& size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 n, up;
    };
    // Each up vector must be perpendicular to its normal, or the cross product below would not
    // give a unit right vector. That is why the top and bottom faces take theirs from z instead of
    // y.
    const Face faces[6] = {{{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                           {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        const glm::vec3 right = glm::cross(f.n, f.up);
        // Multiplying by h picks the half size along each vector's own axis. For size (2, 4, 6)
        // the first face has c = (0, 0, -3), r = (1, 0, 0) and u = (0, 2, 0), so its bottom-left
        // corner is (-1, -2, -3).
        const glm::vec3 c = f.n * h, r = right * h, u = f.up * h;
        b.Quad(c - r - u, c - r + u, c + r + u, c + r - u);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Meshes::Quad(const glm::vec2& size) {
    Builder b;
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    b.Quad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Meshes::Plane(const glm::vec2& size, int cells) {
    // At least one cell, since the uv steps divide by this count.
    cells = std::max(1, cells);
    Builder b;
    const glm::vec3 n(0, 1, 0);
    // Cells need one more line of vertices than there are cells, hence the inclusive bounds. Two
    // cells a side give 9 vertices, and at(1, 2) is 2 * 3 + 1 = 7; the rows must be pushed in this
    // order for that formula to hold.
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            b.Vertex({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, n, {u, v});
        }
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
    // Seen from above with +z up the screen: bottom-left (i, j), top-left (i, j + 1), ...
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            b.Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            b.Triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Meshes::Cylinder(float radius, float height, int segments, Axis axis, bool caps) {
    segments = std::max(3, segments);
    Builder b;
    const float h = height * 0.5f;
    // Around +y, the angle turning +z towards +x: the outside seen from the front runs left to right.
    auto ring = [&](int i) {
        const float a = 2.0f * Scalar::PI * static_cast<float>(i) / segments;
        return glm::vec3(std::sin(a), 0.0f, std::cos(a));
    };
    // The last column repeats the first one's place with u = 1 instead of 0. Sharing the first
    // column would make the last strip run the texture backwards from near 1 to 0.
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 d = ring(i);
        const float u = static_cast<float>(i) / segments;
        // Each column pushes its bottom vertex, then its top one, so column i owns indices 2i and
        // 2i + 1. The triangles below rely on this: segment 0 uses bl = 2, tl = 3, br = 0 and tr =
        // 1.
        b.Vertex(AlongAxis(d * radius + glm::vec3(0, -h, 0), axis), AlongAxis(d, axis), {u, 0});
        b.Vertex(AlongAxis(d * radius + glm::vec3(0, h, 0), axis), AlongAxis(d, axis), {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Seen from outside, increasing angle runs to the left: bottom-left is i + 1.
        const auto bl = static_cast<std::uint32_t>(2 * (i + 1)), tl = bl + 1;
        const auto br = static_cast<std::uint32_t>(2 * i), tr = br + 1;
        b.Triangle(bl, tl, tr);
        b.Triangle(bl, tr, br);
    }
    if (caps) {
        // The caps get vertices of their own, because the rim needs normals along the axis here
        // and radial ones on the side.
        for (int side = 0; side < 2; ++side) {
            const float y = side ? h : -h;
            const glm::vec3 n = AlongAxis({0, side ? 1.0f : -1.0f, 0}, axis);
            const std::uint32_t centre = b.Vertex(AlongAxis({0, y, 0}, axis), n, {0.5f, 0.5f});
            // Read after the centre has been pushed, so that it names the first rim vertex.
            const auto first = static_cast<std::uint32_t>(b.positions.size());
            for (int i = 0; i <= segments; ++i) {
                const glm::vec3 d = ring(i);
                // The uv comes from the direction before it is turned to the axis, so a cap
                // carries the same round cut-out of the texture whichever way the cylinder points.
                b.Vertex(AlongAxis(d * radius + glm::vec3(0, y, 0), axis), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
            }
            for (int i = 0; i < segments; ++i) {
                const std::uint32_t a = first + i, c = first + i + 1;
                // Seen from above, increasing angle turns clockwise (+z towards +x).
                if (side)
                    b.Triangle(centre, a, c);
                else
                    b.Triangle(centre, c, a);
            }
        }
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Meshes::Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    const float h = height * 0.5f;
    // The vertical part of the side normal for a radial part of 1. Radius 0.5 and height 1 give
    // 0.5, and (0, 0.5, 1) is perpendicular to the side line (0, -1, 0.5) from tip to base. The
    // floor keeps a height of 0 from dividing by zero.
    const float slope = radius / std::max(height, 1e-6f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Scalar::PI * i / segments, a1 = 2.0f * Scalar::PI * (i + 1) / segments;
        const float am = (a0 + a1) * 0.5f;
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const glm::vec3 nm = glm::normalize(glm::vec3(std::sin(am), slope, std::cos(am)));
        const glm::vec3 n0 = glm::normalize(glm::vec3(d0.x, slope, d0.z)),
                        n1 = glm::normalize(glm::vec3(d1.x, slope, d1.z));
        // Each segment has its own tip vertex with the normal of its middle angle, since no single
        // normal at the tip would suit all sides. The base vertices use the normal of their exact
        // angle, so neighbouring segments agree along their common edge.
        const std::uint32_t tip = b.Vertex({0, h, 0}, nm, {0.5f, 1});
        const std::uint32_t p0 = b.Vertex(d0 * radius + glm::vec3(0, -h, 0), n0, {0, 0});
        const std::uint32_t p1 = b.Vertex(d1 * radius + glm::vec3(0, -h, 0), n1, {1, 0});
        // The larger angle lies to the left when seen from outside, so p1 comes first.
        b.Triangle(p1, tip, p0);
    }
    const glm::vec3 down(0, -1, 0);
    const std::uint32_t centre = b.Vertex({0, -h, 0}, down, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Scalar::PI * i / segments;
        b.Vertex({std::sin(a) * radius, -h, std::cos(a) * radius}, down,
                 {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int i = 0; i < segments; ++i) b.Triangle(centre, first + i + 1, first + i);
    return b.Finish("Cone");
}

namespace {

// Revolve unpacks these fields by position, so their order here must match its binding. The normal
// parts need not have unit length, because Revolve normalises them.
struct RingShape {
    float radius, y, normalY, normalR;  // ring radius and height; normal's vertical and radial parts
};

// A latitude-longitude surface of revolution around +y: profile(r) gives (radius, y) for ring r.
template <class Profile>
void Revolve(Builder& b, int segments, int rings, Profile profile) {
    // Indices are counted from here, so the surface can be added to a builder that already holds
    // vertices.
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const auto [radius, y, normalY, normalR] = profile(r);
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * Scalar::PI * i / segments;
            const glm::vec3 d(std::sin(a), 0, std::cos(a));
            b.Vertex(d * radius + glm::vec3(0, y, 0), glm::normalize(d * normalR + glm::vec3(0, normalY, 0)),
                     {static_cast<float>(i) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    const auto at = [&](int r, int i) { return first + static_cast<std::uint32_t>(r * (segments + 1) + i); };
    // Tested against a small limit instead of 0, because the sine of a rounded pi is not exactly
    // zero at the bottom pole.
    const bool topPole = profile(0).radius < 1e-6f, bottomPole = profile(rings).radius < 1e-6f;
    // Ring 0 is the top. Seen from outside, increasing angle runs left and increasing r runs down.
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            // With poles at both ends, one triangle per segment is left out at each. A sphere of
            // 12 segments and 8 rings thus has 2 * 96 - 24 = 168 triangles.
            const std::uint32_t tl = at(r, i + 1), tr = at(r, i), bl = at(r + 1, i + 1), br = at(r + 1, i);
            // A ring of radius 0 is a pole: one of the quad's triangles there has no area.
            if (!(r == 0 && topPole)) b.Triangle(bl, tl, tr);
            if (!(r + 1 == rings && bottomPole)) b.Triangle(bl, tr, br);
        }
}

}  // namespace

std::shared_ptr<Mesh> Meshes::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    // With a single ring both rows would be poles, and Revolve would leave out every triangle.
    rings = std::max(2, rings);
    Builder b;
    Revolve(b, segments, rings, [&](int r) {
        // On a sphere the normal is the direction from the centre, so the same sine and cosine
        // serve for both place and normal. With 8 rings, ring 4 is the equator: s = 1 and c = 0.
        const float theta = Scalar::PI * r / rings;  // 0 at the top pole
        const float s = std::sin(theta), c = std::cos(theta);
        return RingShape{radius * s, radius * c, c, s};
    });
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Meshes::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    // A height below the diameter is raised to it. Then half is 0, the two equator rings coincide
    // and the shape is a sphere.
    height = std::max(height, 2.0f * radius);
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    Builder b;
    // Rings: capRings down the upper cap, the equator twice (top and bottom of the straight part),
    // capRings down the lower cap.
    const int rings = 2 * capRings + 1;
    Revolve(b, segments, rings, [&](int r) {
        float theta;
        float centreY;
        if (r <= capRings) {
            theta = 0.5f * Scalar::PI * r / capRings;
            centreY = half;
        } else {
            // Starts again at a quarter turn, so the equator appears twice at different heights
            // and Revolve joins the two rows into the straight part. With capRings = 3, rings 3
            // and 4 are both at 90 degrees and ring 7 reaches 180.
            theta = 0.5f * Scalar::PI * (1.0f + static_cast<float>(r - capRings - 1) / capRings);
            centreY = -half;
        }
        const float s = std::sin(theta), c = std::cos(theta);
        return RingShape{radius * s, centreY + radius * c, c, s};
    });
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Meshes::Combine(std::span<const MeshPart> parts) {
    auto out = std::make_shared<Mesh>("Combined");
    for (const MeshPart& part : parts) {
        if (!part.mesh || !part.mesh->IsValid() || part.mesh->VertexCount() == 0) continue;
        const Mesh& m = *part.mesh;
        const glm::mat3 linear(part.transform);
        // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching
        // x by 2 halves a normal's x part before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool mirrored = glm::determinant(linear) < 0.0f;
        std::vector<glm::vec3> positions, normals;
        std::vector<Color> colors;
        positions.reserve(m.Positions().size());
        colors.reserve(m.Positions().size());
        for (std::size_t i = 0; i < m.Positions().size(); ++i) {
            positions.push_back(glm::vec3(part.transform * glm::vec4(m.Positions()[i], 1.0f)));
            // A mesh without colours counts as white, so every part supplies one colour per vertex
            // and its tint still shows.
            colors.push_back((m.Colors().empty() ? Color::White() : m.Colors()[i]) * part.tint);
        }
        for (const auto& n : m.Normals()) {
            const glm::vec3 t = normalMatrix * n;
            const float len = glm::length(t);
            // A normal too short to normalise, such as a zero one, becomes straight up instead of
            // dividing by almost nothing.
            normals.push_back(len > 1e-12f ? t / len : glm::vec3(0, 1, 0));
        }
        // The vertices go in once per part, while the triangles follow separately because they may
        // belong to several submeshes. All of them use the same base.
        const std::uint32_t base = out->Append(positions, normals, m.Uvs(), {}, std::max(0, part.submesh), colors);
        for (int s = 0; s < m.SubmeshCount(); ++s) {
            // A copy, so turning the triangles round leaves the source mesh, which others may
            // share, as it was.
            std::vector<std::uint32_t> indices = m.Indices(s);
            // A mirroring matrix reverses the winding, and swapping two corners reverses it back:
            // (0, 1, 2) becomes (0, 2, 1).
            if (mirrored)
                for (std::size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
            out->AddTriangles(part.submesh < 0 ? s : part.submesh, indices, base);
        }
    }
    return out;
}

}  // namespace engine
