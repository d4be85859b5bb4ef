// Scenery: the city around the plot, built from flat-shaded triangles.
//
// Draw calls and frame cost: the static geometry is merged into one large mesh per material — the
// near city (lit like the building), the distance (unlit, its colours baked with light and haze here)
// and the clouds (unlit, transparent). Each is larger than the renderer batches, so each stays in its
// own GPU buffers and costs one draw call and no work per frame; only the small wide ground mesh
// joins the lit batch.
#include "content/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Quat.h"
#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Color;

// The view: the camera stands on the (+x, -z) diagonal and looks through the building's axis
// towards (-x, +z). Places below are given as (back, right) in that frame: back from the axis away
// from the camera, right as the camera sees it.
constexpr float kRootHalf = 0.70710678f;
const glm::vec3 kBack{-kRootHalf, 0.0f, kRootHalf};
const glm::vec3 kRight{kRootHalf, 0.0f, kRootHalf};
constexpr float kCameraBack = -16.0f;  // where the camera stands, in the same frame

glm::vec3 At(float back, float right, float y = 0.0f) {
    return kBack * back + kRight * right + glm::vec3(0.0f, y, 0.0f);
}
float BackOf(const glm::vec3& p) { return glm::dot(p, kBack); }

// The way the game's sun shines; it and the default sky light give the colours baked into the
// unlit distant city.
const glm::vec3 kSunDirection(-0.45f, -0.75f, 0.55f);
const glm::vec3 kToSun = -glm::normalize(kSunDirection);
const Color kHaze = Color::Hex(0xd3e5ef);  // a little below the sky's horizon colour

Color Shade(const Color& albedo, const glm::vec3& n) {
    const engine::LightingState light;
    const float wrapped = std::clamp((glm::dot(n, kToSun) + 0.3f) / 1.3f, 0.0f, 1.0f);
    const Color ambient = Color::Lerp(light.ambientGround, light.ambientSky, n.y * 0.5f + 0.5f);
    const Color lit = ambient + light.color * (light.intensity * wrapped);
    return {albedo.r * lit.r, albedo.g * lit.g, albedo.b * lit.b, albedo.a};
}

Color Hazed(const Color& c, float haze) {
    Color out = Color::Lerp(c, kHaze, haze);
    out.a = c.a;
    return out;
}

// Deterministic numbers, so the city is the same on every start and in every test.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state(seed) {}
    float Next() {
        state += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[std::min(N - 1, static_cast<std::size_t>(Next() * static_cast<float>(N)))];
    }

private:
    std::uint64_t state;
};

// A smooth-enough value in -1..1 from a point, the same for every triangle sharing that corner.
float CornerNoise(const glm::vec3& p, std::uint32_t seed) {
    const auto q = [](float v) { return static_cast<std::int32_t>(std::lround(v * 1000.0f)); };
    std::uint32_t h = seed * 0x9e3779b9u;
    for (std::int32_t v : {q(p.x), q(p.y), q(p.z)}) {
        h ^= static_cast<std::uint32_t>(v) + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h *= 0x85ebca6bu;
        h ^= h >> 13;
    }
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// The unit icosphere, once subdivided: 80 triangles, wound to face outwards.
const std::vector<std::array<glm::vec3, 3>>& UnitSphere() {
    static const std::vector<std::array<glm::vec3, 3>> tris = [] {
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::vector<glm::vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                    {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
        for (auto& p : v) p = glm::normalize(p);
        const int faces[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                  {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                  {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
        std::vector<std::array<glm::vec3, 3>> out;
        for (const auto& f : faces) {
            const glm::vec3 a = v[f[0]], b = v[f[1]], c = v[f[2]];
            const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
            for (const std::array<glm::vec3, 3>& tri :
                 {std::array<glm::vec3, 3>{a, ab, ca}, std::array<glm::vec3, 3>{ab, b, bc},
                  std::array<glm::vec3, 3>{ca, bc, c}, std::array<glm::vec3, 3>{ab, bc, ca}}) {
                std::array<glm::vec3, 3> w = tri;
                const glm::vec3 n = glm::cross(w[1] - w[0], w[2] - w[0]);
                if (glm::dot(n, w[0] + w[1] + w[2]) < 0.0f) std::swap(w[1], w[2]);
                out.push_back(w);
            }
        }
        return out;
    }();
    return tris;
}

// How a builder colours its triangles: as given (the lit shader lights them), lit and hazed here
// (unlit distant city), or as soft cloud (white tops, bluish undersides).
enum class Tone { AsGiven, Baked, Cloud };

// Flat-shaded triangles, one colour and normal per face, gathered into one mesh.
class FlatBuilder {
public:
    FlatBuilder(std::string name, Tone tone) : name(std::move(name)), tone(tone) {}

    float haze = 0.0f;  // Baked: how far the colour fades into the horizon haze

    // A triangle turned to face away from `inside`.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const Color& color, const glm::vec3& inside) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-8f) return;
        n /= len;
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const Color toned = Toned(color, n);
        for (const glm::vec3& p : {a, b, c}) {
            indices.push_back(static_cast<std::uint32_t>(positions.size()));
            positions.push_back(p);
            normals.push_back(n);
            colors.push_back(toned);
        }
    }

    // A flat four-sided piece, corners in order round it, facing away from `inside`.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const Color& color,
              const glm::vec3& inside) {
        Triangle(a, b, c, color, inside);
        Triangle(a, c, d, color, inside);
    }

    // A level rectangle at height y, facing up.
    void Flat(float x0, float z0, float x1, float z1, float y, const Color& color) {
        Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, color, {(x0 + x1) * 0.5f, y - 1.0f, (z0 + z1) * 0.5f});
    }

    // An axis-aligned box without its bottom (it stands on something).
    void Box(const glm::vec3& lo, const glm::vec3& hi, const Color& color) { Box(lo, hi, color, color); }
    void Box(const glm::vec3& lo, const glm::vec3& hi, const Color& sides, const Color& top) {
        const glm::vec3 mid = (lo + hi) * 0.5f;
        const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                                {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        Quad(p[4], p[5], p[6], p[7], top, mid);
        Quad(p[0], p[1], p[5], p[4], sides, mid);
        Quad(p[1], p[2], p[6], p[5], sides, mid);
        Quad(p[2], p[3], p[7], p[6], sides, mid);
        Quad(p[3], p[0], p[4], p[7], sides, mid);
    }

    // An upright prism (a trunk, a post) from its foot.
    void Prism(const glm::vec3& foot, float radius, float height, int sides, const Color& color) {
        const glm::vec3 mid = foot + glm::vec3(0.0f, height * 0.5f, 0.0f);
        for (int i = 0; i < sides; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
            const glm::vec3 d0(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius);
            const glm::vec3 d1(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius);
            const glm::vec3 up(0.0f, height, 0.0f);
            Quad(foot + d0, foot + d1, foot + d1 + up, foot + d0 + up, color, mid);
            Triangle(foot + up, foot + d0 + up, foot + d1 + up, color, mid);
        }
    }

    // A lumpy ellipsoid: the icosphere scaled by radii, each corner pushed in or out by up to `lumps`
    // of its radius. Triangles wholly below `floorY` are left out.
    void Blob(const glm::vec3& centre, const glm::vec3& radii, float lumps, std::uint32_t seed, const Color& color,
              float floorY = -1e9f) {
        for (const auto& tri : UnitSphere()) {
            std::array<glm::vec3, 3> w;
            bool above = false;
            for (int i = 0; i < 3; ++i) {
                const float k = 1.0f + lumps * CornerNoise(tri[i], seed);
                w[i] = centre + tri[i] * radii * k;
                above = above || w[i].y > floorY;
            }
            if (above) Triangle(w[0], w[1], w[2], color, centre);
        }
    }

    int VertexCount() const { return static_cast<int>(positions.size()); }

    // The mesh, under a node of the builder's name below `parent`, drawn with `material`.
    engine::Node* AddTo(engine::World& world, engine::Node* parent, const engine::Material& material) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetColors(std::move(colors));
        mesh->SetIndices(0, std::move(indices));
        mesh->RecalculateBounds();
        positions.clear();
        normals.clear();
        colors.clear();
        indices.clear();
        engine::Node* node = world.CreateNode(name, parent);
        node->AddComponent<engine::MeshFilter>(std::move(mesh));
        node->AddComponent<engine::MeshRenderer>(std::vector<engine::Material>{material});
        return node;
    }

private:
    Color Toned(const Color& color, const glm::vec3& n) const {
        switch (tone) {
            case Tone::Baked:
                return Hazed(Shade(color, n), haze);
            case Tone::Cloud: {
                const float light = std::clamp(0.62f + 0.45f * n.y + 0.15f * glm::dot(n, kToSun), 0.0f, 1.0f);
                Color c = Color::Lerp(Color::Hex(0xc9d6e6), Color::Hex(0xffffff), light);
                c.a = color.a;
                return c;
            }
            case Tone::AsGiven:
                break;
        }
        return color;
    }

    std::string name;
    Tone tone;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
};

// ---- Measures of the streets round the plot -----------------------------------------------------

constexpr float kBlockHalf = 8.5f;    // the plot's block, sidewalk included
constexpr float kSidewalk = 1.8f;     // width of every sidewalk
constexpr float kStreetWidth = 3.5f;  // the streets round the block
constexpr float kStreetMid = kBlockHalf + kStreetWidth * 0.5f;
constexpr float kNextBlock = kBlockHalf + kStreetWidth;      // where the neighbouring blocks begin
constexpr float kBlockSize = 26.5f;                          // the neighbouring blocks' side
constexpr float kStreetLength = 170.0f;                      // how far the streets run out
constexpr float kCityEdge = kNextBlock + kBlockSize + 3.0f;  // the distant city begins beyond this

// Heights over the plot's pavement: lawn and streets lie a little lower, sidewalks a kerb higher.
constexpr float kGrassY = -0.12f;
constexpr float kLawnY = -0.08f;
constexpr float kStreetY = -0.09f;
constexpr float kMarkY = -0.075f;
constexpr float kSidewalkY = 0.03f;

const Color kGrass = Color::Hex(0x93c46e);
const Color kLawn = Color::Hex(0x9ccd72);
const Color kFarGround = Color::Hex(0xb4c3a2);
const Color kAsphalt = Color::Hex(0x70747c);
const Color kMarking = Color::Hex(0xeeeae0);
const Color kPaving = Color::Hex(0xd6d0c4);
const Color kKerb = Color::Hex(0xbab4a8);

// The block of cell (i, j), each -1, 0 or 1: its corners in x and z.
struct Block {
    float x0, z0, x1, z1;
};
Block BlockAt(int i, int j) {
    const auto span = [](int k, float& a, float& b) {
        if (k == 0) {
            a = -kBlockHalf;
            b = kBlockHalf;
        } else if (k > 0) {
            a = kNextBlock;
            b = kNextBlock + kBlockSize;
        } else {
            a = -kNextBlock - kBlockSize;
            b = -kNextBlock;
        }
    };
    Block b{};
    span(i, b.x0, b.x1);
    span(j, b.z0, b.z1);
    return b;
}

// ---- Ground -------------------------------------------------------------------------------------

// The wide ground: grass near the block fading to the hazy floor of the distant city. Shared corners
// (it is flat), coloured per corner.
std::shared_ptr<engine::Mesh> GroundMesh(float y) {
    constexpr int cells = 24;
    constexpr float half = 200.0f;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const glm::vec3 p(-half + 2.0f * half * static_cast<float>(i) / cells, y,
                              -half + 2.0f * half * static_cast<float>(j) / cells);
            const float d = std::max(std::abs(p.x), std::abs(p.z));
            const float city = std::clamp((d - kCityEdge + 8.0f) / 30.0f, 0.0f, 1.0f);
            const float far = std::clamp((glm::length(p - At(kCameraBack, 0.0f)) - 50.0f) / 140.0f, 0.0f, 1.0f);
            Color c = Color::Lerp(kGrass, kFarGround, city);
            c = c * (1.0f + 0.04f * CornerNoise(p, 7u));
            c = Hazed(c, far * 0.75f);
            c.a = 1.0f;
            positions.push_back(p);
            normals.emplace_back(0.0f, 1.0f, 0.0f);
            colors.push_back(c);
        }
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            for (std::uint32_t k : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)})
                indices.push_back(k);
    auto mesh = std::make_shared<engine::Mesh>("Ground");
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(0, std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

// A sidewalk ring just inside a block's edge, its slabs' joints drawn near the plot, with a lawn
// (mown in stripes on the plot's own block) in the middle.
void BlockEdge(FlatBuilder& b, const Block& k, float g, const Color& inner, bool stripes) {
    const float y0 = g + kStreetY, y1 = g + kSidewalkY, w = kSidewalk;
    b.Box({k.x0, y0, k.z0}, {k.x1, y1, k.z0 + w}, kKerb, kPaving);
    b.Box({k.x0, y0, k.z1 - w}, {k.x1, y1, k.z1}, kKerb, kPaving);
    b.Box({k.x0, y0, k.z0 + w}, {k.x0 + w, y1, k.z1 - w}, kKerb, kPaving);
    b.Box({k.x1 - w, y0, k.z0 + w}, {k.x1, y1, k.z1 - w}, kKerb, kPaving);
    const float joint = 0.035f, slab = 1.5f, jy = y1 + 0.004f;
    const Color seam = kPaving * 0.9f;
    for (float t = k.x0 + slab; t < k.x1 - 0.5f; t += slab)
        for (float z : {k.z0, k.z1 - w})
            if (std::hypot(t, z + w * 0.5f) < 30.0f) b.Flat(t - joint, z, t + joint, z + w, jy, seam);
    for (float t = k.z0 + w + slab; t < k.z1 - w - 0.5f; t += slab)
        for (float x : {k.x0, k.x1 - w})
            if (std::hypot(x + w * 0.5f, t) < 30.0f) b.Flat(x, t - joint, x + w, t + joint, jy, seam);
    b.Flat(k.x0 + w, k.z0 + w, k.x1 - w, k.z1 - w, g + kLawnY, inner);
    if (stripes) {
        const float band = 0.9f;
        for (float x = k.x0 + w + band; x + band <= k.x1 - w; x += 2.0f * band)
            b.Flat(x, k.z0 + w, x + band, k.z1 - w, g + kLawnY + 0.004f, inner * 0.95f);
    }
}

void BuildStreets(FlatBuilder& b, float g) {
    // Two streets along z (x = +-kStreetMid) and two along x, crossing at the block's corners.
    const float h = kStreetWidth * 0.5f;
    for (float m : {-kStreetMid, kStreetMid}) {
        b.Flat(m - h, -kStreetLength, m + h, kStreetLength, g + kStreetY, kAsphalt);
        b.Flat(-kStreetLength, m - h, -kNextBlock, m + h, g + kStreetY, kAsphalt);
        b.Flat(-kBlockHalf, m - h, kBlockHalf, m + h, g + kStreetY, kAsphalt);
        b.Flat(kNextBlock, m - h, kStreetLength, m + h, g + kStreetY, kAsphalt);
    }
    // Dashed middle lines, left out where the streets cross, and crossings at every corner.
    const float dash = 1.1f, gap = 1.6f, line = 0.12f;
    for (float m : {-kStreetMid, kStreetMid}) {
        for (float sign : {-1.0f, 1.0f}) {
            for (float t = kNextBlock + 2.4f; t < 70.0f; t += dash + gap) {
                const float a = sign * t, c = sign * (t + dash);
                b.Flat(m - line, std::min(a, c), m + line, std::max(a, c), g + kMarkY, kMarking);
                b.Flat(std::min(a, c), m - line, std::max(a, c), m + line, g + kMarkY, kMarking);
            }
        }
        for (float t = -kBlockHalf + 2.4f; t + dash < kBlockHalf - 2.4f; t += dash + gap) {
            b.Flat(m - line, t, m + line, t + dash, g + kMarkY, kMarking);
            b.Flat(t, m - line, t + dash, m + line, g + kMarkY, kMarking);
        }
    }
    // Zebra crossings on every street arm leaving a crossing.
    const float stripe = 0.3f, step = 0.62f, depth = 2.0f;
    for (float mx : {-kStreetMid, kStreetMid})
        for (float mz : {-kStreetMid, kStreetMid}) {
            for (float s = -h + 0.25f; s + stripe <= h - 0.2f; s += step) {
                for (float side : {-1.0f, 1.0f}) {
                    // Across the street running along z, just off the crossing.
                    const float z0 = mz + side * (h + 0.3f), z1 = z0 + side * depth;
                    b.Flat(mx + s, std::min(z0, z1), mx + s + stripe, std::max(z0, z1), g + kMarkY, kMarking);
                    const float x0 = mx + side * (h + 0.3f), x1 = x0 + side * depth;
                    b.Flat(std::min(x0, x1), mz + s, std::max(x0, x1), mz + s + stripe, g + kMarkY, kMarking);
                }
            }
        }
}

// ---- Near city: low houses on the neighbouring blocks, lit like the building ------------------------

const std::array<Color, 7> kHouseWalls = {Color::Hex(0xeddcc2), Color::Hex(0xe4c7a9), Color::Hex(0xd3dde2),
                                          Color::Hex(0xf1e8d8), Color::Hex(0xc9d8c2), Color::Hex(0xe7cfc9),
                                          Color::Hex(0xd9d2e6)};
const Color kGlass = Color::Hex(0x6f8aa3);
const Color kRoofCap = Color::Hex(0xa39a8f);

// A house of `floors` floors with glass bands on the two sides the camera sees (towards -z and +x).
void House(FlatBuilder& b, float cx, float cz, float w, float d, int floors, const Color& wall, float g, float haze) {
    const float top = g + static_cast<float>(floors);
    const glm::vec3 lo(cx - w * 0.5f, g, cz - d * 0.5f), hi(cx + w * 0.5f, top, cz + d * 0.5f);
    b.Box(lo, hi, Hazed(wall, haze));
    b.Box({lo.x - 0.08f, top, lo.z - 0.08f}, {hi.x + 0.08f, top + 0.22f, hi.z + 0.08f}, Hazed(kRoofCap, haze));
    const Color glass = Hazed(kGlass, haze);
    const float out = 0.03f, inset = 0.35f;
    for (int f = 0; f < floors; ++f) {
        const float y0 = g + static_cast<float>(f) + 0.38f, y1 = y0 + 0.36f;
        if (hi.x - lo.x > 2.0f * inset + 0.4f)
            b.Quad({lo.x + inset, y0, lo.z - out}, {hi.x - inset, y0, lo.z - out}, {hi.x - inset, y1, lo.z - out},
                   {lo.x + inset, y1, lo.z - out}, glass, {cx, y0, cz});
        if (hi.z - lo.z > 2.0f * inset + 0.4f)
            b.Quad({hi.x + out, y0, lo.z + inset}, {hi.x + out, y0, hi.z - inset}, {hi.x + out, y1, hi.z - inset},
                   {hi.x + out, y1, lo.z + inset}, glass, {cx, y0, cz});
    }
}

// ---- Trees and bushes -----------------------------------------------------------------------------

const std::array<Color, 4> kLeaves = {Color::Hex(0x5f9e4f), Color::Hex(0x6fae58), Color::Hex(0x4f8f48),
                                      Color::Hex(0x7bb35f)};
const Color kTrunk = Color::Hex(0x80603f);

void Tree(FlatBuilder& b, const glm::vec3& foot, float height, Dice& dice) {
    const float crown = height * dice.Range(0.26f, 0.32f);
    b.Prism(foot, height * 0.045f, height * 0.55f, 6, kTrunk);
    const glm::vec3 centre = foot + glm::vec3(0.0f, height - crown * 1.05f, 0.0f);
    // One draw per statement: a call's arguments have no set order, and every build must grow the
    // same trees. (This and the draws below keep the order the first builds happened to use.)
    const Color leaves = dice.Pick(kLeaves);
    const auto seed = static_cast<std::uint32_t>(dice.Next() * 1e6f);
    b.Blob(centre, glm::vec3(crown, crown * 1.1f, crown), 0.12f, seed, leaves);
}

void Bush(FlatBuilder& b, const glm::vec3& foot, float size, Dice& dice) {
    const Color leaves = dice.Pick(kLeaves) * 0.92f;
    const auto seed = static_cast<std::uint32_t>(dice.Next() * 1e6f);
    const float depth = size * dice.Range(0.8f, 1.1f);
    b.Blob(foot + glm::vec3(0.0f, size * 0.25f, 0.0f), glm::vec3(size, size * 0.6f, depth), 0.15f, seed, leaves,
           foot.y - 0.05f);
}

// ---- Distant city, hills, clouds ------------------------------------------------------------------

const std::array<Color, 6> kTowerColors = {Color::Hex(0xc8d2dc), Color::Hex(0xe0d6c8), Color::Hex(0xb9c6cf),
                                           Color::Hex(0xd8dde2), Color::Hex(0xcdc2b4), Color::Hex(0xaab9c4)};

struct SkylineLayer {
    float back;  // distance behind the axis
    float depthJitter;
    float haze;
    float minHeight, maxHeight;
    int seed;
};

// True where the distant city may stand: beyond the neighbouring blocks and behind the plot.
bool CityGround(const glm::vec3& p, float radius) {
    return std::max(std::abs(p.x), std::abs(p.z)) - radius > kCityEdge && BackOf(p) > 20.0f;
}

void Skyline(FlatBuilder& b, const SkylineLayer& layer, float g) {
    Dice dice(static_cast<std::uint64_t>(layer.seed));
    b.haze = layer.haze;
    // Cover about 45 degrees either side of the view, out to the camera's far plane.
    const float reach = std::min(layer.back - kCameraBack, 175.0f);
    for (float right = -reach; right < reach;) {
        const float w = dice.Range(4.0f, 9.0f), d = dice.Range(4.0f, 9.0f);
        const glm::vec3 c = At(layer.back + dice.Range(-layer.depthJitter, layer.depthJitter), right + w * 0.5f);
        right += w + dice.Range(1.0f, 5.0f);
        if (!CityGround(c, std::max(w, d)) || glm::length(c - At(kCameraBack, 0.0f)) > 185.0f) continue;
        // Mostly mid-rise, now and then a tower well above the rest.
        const float h = dice.Range(layer.minHeight, layer.maxHeight) * (dice.Next() < 0.12f ? 1.9f : 1.0f);
        const Color wall = dice.Pick(kTowerColors);
        b.Box({c.x - w * 0.5f, g, c.z - d * 0.5f}, {c.x + w * 0.5f, g + h, c.z + d * 0.5f}, wall);
        const float roll = dice.Next();
        if (roll < 0.35f) {  // a setback top
            const float s = dice.Range(0.5f, 0.75f);
            b.Box({c.x - w * s * 0.5f, g + h, c.z - d * s * 0.5f},
                  {c.x + w * s * 0.5f, g + h + h * dice.Range(0.12f, 0.3f), c.z + d * s * 0.5f}, wall * 0.97f);
        } else if (roll < 0.55f) {  // a plant room on the roof
            b.Box({c.x - 0.9f, g + h, c.z - 0.9f}, {c.x + 0.9f, g + h + 1.2f, c.z + 0.9f}, wall * 0.9f);
        }
    }
}

void Hills(FlatBuilder& b, float g) {
    Dice dice(41);
    b.haze = 0.74f;
    const std::array<Color, 3> greens = {Color::Hex(0x86ad7a), Color::Hex(0x7ea58a), Color::Hex(0x93b48a)};
    for (float right = -150.0f; right < 150.0f; right += dice.Range(22.0f, 34.0f)) {
        const float back = dice.Range(150.0f, 168.0f);
        const glm::vec3 c = At(back, right, 0.0f);
        if (glm::length(c - At(kCameraBack, 0.0f)) > 192.0f) continue;
        glm::vec3 radii;  // drawn one by one, as in Tree
        radii.z = dice.Range(12.0f, 18.0f);
        radii.y = dice.Range(9.0f, 17.0f);
        radii.x = dice.Range(18.0f, 30.0f);
        const Color green = dice.Pick(greens);
        const auto seed = static_cast<std::uint32_t>(dice.Next() * 1e6f);
        b.Blob(glm::vec3(c.x, g - radii.y * 0.25f, c.z), radii, 0.1f, seed, green, g - 0.5f);
    }
}

void Clouds(FlatBuilder& b, float g) {
    Dice dice(97);
    const Color white(1.0f, 1.0f, 1.0f, 0.9f);
    struct Place {
        float back, right, height;
    };
    const Place places[] = {{95, -34, 38}, {120, 22, 46}, {150, -80, 52}, {80, 40, 33},
                            {140, 85, 50}, {110, -6, 58}, {60, -48, 30}};
    for (const Place& p : places) {
        const glm::vec3 c = At(p.back, p.right, g + p.height);
        const float size = dice.Range(6.0f, 9.0f);
        const float alongZ = dice.Range(-1.0f, 1.0f);  // drawn one by one, as in Tree
        const float alongX = dice.Range(-1.0f, 1.0f);
        const glm::vec3 along = glm::normalize(glm::vec3(alongX, 0.0f, alongZ) + kRight);
        b.Blob(c, glm::vec3(size, size * 0.42f, size * 0.7f), 0.1f, static_cast<std::uint32_t>(dice.Next() * 1e6f),
               white);
        for (float side : {-1.0f, 1.0f}) {
            const float s = size * dice.Range(0.55f, 0.75f);
            b.Blob(c + along * (side * size * 0.85f) + glm::vec3(0.0f, -size * 0.12f, 0.0f),
                   glm::vec3(s, s * 0.45f, s * 0.75f), 0.1f, static_cast<std::uint32_t>(dice.Next() * 1e6f), white);
        }
    }
}

}  // namespace

void BuildScenery(engine::World& world, float groundHeight) {
    const float g = groundHeight;
    engine::Node* root = world.CreateNode("Scenery");
    const engine::Material lit(engine::ShaderKind::Lit);
    engine::Material unlit(engine::ShaderKind::Unlit);
    engine::Material cloud(engine::ShaderKind::Unlit);
    cloud.SetBlend(engine::BlendMode::Transparent);

    // The wide field under everything: small, so it joins the lit batch.
    engine::Node* field = world.CreateNode("Field", root);
    field->AddComponent<engine::MeshFilter>(GroundMesh(g + kGrassY));
    field->AddComponent<engine::MeshRenderer>(std::vector<engine::Material>{lit});

    // The near city in one lit mesh: the plot's block and its neighbours with their sidewalks, the
    // streets, the houses, the trees.
    FlatBuilder city("City", Tone::AsGiven);
    BuildStreets(city, g);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            BlockEdge(city, BlockAt(i, j), g, i == 0 && j == 0 ? kLawn : kGrass, i == 0 && j == 0);

    // Near city: houses on the blocks behind and beside the plot, never on the camera's side.
    {
        Dice dice(3);
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                if (i == 0 && j == 0) continue;
                const Block k = BlockAt(i, j);
                const glm::vec3 mid((k.x0 + k.x1) * 0.5f, 0.0f, (k.z0 + k.z1) * 0.5f);
                if (BackOf(mid) < -1.0f) continue;  // the blocks on the camera's side
                // Rows of houses along the block's four edges, a little back from the sidewalk.
                const float inner = kSidewalk + 0.6f;
                for (int side = 0; side < 4; ++side) {
                    // The rows along x take the corners; the rows along z fill between them.
                    const float margin = side < 2 ? inner + 1.5f : inner + 7.5f;
                    for (float t = margin; t < kBlockSize - margin;) {
                        const float w = dice.Range(4.0f, 6.5f);
                        if (t + w > kBlockSize - margin) break;
                        const float d = dice.Range(4.0f, 6.0f);
                        const float u = t + w * 0.5f, v = inner + d * 0.5f;
                        glm::vec2 p;
                        float sx = w, sz = d;
                        switch (side) {
                            case 0:
                                p = {k.x0 + u, k.z0 + v};
                                break;
                            case 1:
                                p = {k.x0 + u, k.z1 - v};
                                break;
                            case 2:
                                p = {k.x0 + v, k.z0 + u};
                                std::swap(sx, sz);
                                break;
                            default:
                                p = {k.x1 - v, k.z0 + u};
                                std::swap(sx, sz);
                                break;
                        }
                        t += w + dice.Range(0.8f, 2.0f);
                        const int floors = static_cast<int>(dice.Range(3.0f, 8.99f));
                        House(city, p.x, p.y, sx, sz, floors, dice.Pick(kHouseWalls), g, 0.12f);
                    }
                }
            }
    }

    // Trees and bushes: round the plot at its back and sides, and along the streets behind it.
    {
        Dice dice(11);
        // On the plot's lawn: only its corners and back edges lie far enough from the building, and
        // the corner towards the camera stays open.
        struct Spot {
            float x, z, size;
            bool tree;
        };
        const Spot spots[] = {{5.7f, 5.7f, 2.4f, true},    {-5.7f, -5.7f, 2.3f, true},  {-5.6f, 5.6f, 2.9f, true},
                              {-6.3f, 3.0f, 2.2f, true},   {-3.0f, 6.3f, 2.1f, true},   {6.3f, 4.0f, 0.55f, false},
                              {-4.0f, -6.3f, 0.6f, false}, {-6.5f, -2.0f, 0.5f, false}, {2.0f, 6.5f, 0.55f, false},
                              {6.4f, 2.6f, 0.45f, false},  {-2.6f, -6.4f, 0.45f, false}};
        for (const Spot& s : spots) {
            const glm::vec3 foot(s.x, g + kLawnY, s.z);
            if (s.tree)
                Tree(city, foot, s.size, dice);
            else
                Bush(city, foot, s.size, dice);
        }
        // Street trees on the far sidewalks of the streets behind the plot.
        for (float t = -30.0f; t <= 36.0f; t += 6.5f) {
            for (const glm::vec3& foot :
                 {glm::vec3(-kNextBlock - 0.9f, g + kSidewalkY, t), glm::vec3(t, g + kSidewalkY, kNextBlock + 0.9f)}) {
                if (std::abs(std::abs(t) - kStreetMid) < 3.0f) continue;  // not on a crossing
                Tree(city, foot, dice.Range(2.0f, 2.8f), dice);
            }
        }
    }
    city.AddTo(world, root, lit);

    // Far away: the skyline in hazy layers, lighter the further they stand, and the hills.
    {
        FlatBuilder distance("Distance", Tone::Baked);
        const SkylineLayer layers[] = {{52.0f, 4.0f, 0.24f, 4.0f, 9.0f, 5},
                                       {70.0f, 5.0f, 0.38f, 5.0f, 12.0f, 6},
                                       {92.0f, 6.0f, 0.5f, 6.0f, 15.0f, 7},
                                       {118.0f, 7.0f, 0.62f, 7.0f, 18.0f, 8},
                                       {145.0f, 8.0f, 0.74f, 6.0f, 14.0f, 9}};
        for (const SkylineLayer& layer : layers) Skyline(distance, layer, g);

        Hills(distance, g);
        distance.AddTo(world, root, unlit);
    }

    {
        FlatBuilder clouds("Clouds", Tone::Cloud);
        Clouds(clouds, g);
        clouds.AddTo(world, root, cloud);
    }
}

engine::Node* BuildSun(engine::World& world) {
    engine::Node* sun = world.CreateNode("Sun");
    sun->SetRotation(engine::Quat::LookRotation(kSunDirection));
    sun->AddComponent<engine::Light>();
    return sun;
}
