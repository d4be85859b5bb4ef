// Mesh: vertex streams, submeshes, normals and bounds.
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {
// Holds triangle geometry as parallel vertex streams plus one index list per submesh. Each change
// to the streams or index lists ends in Touch(), which raises the version and drops the cached
// validity. IsValid() then checks the whole mesh once, on demand, and records each submesh's
// vertex range for SubmeshVertexRange(). The setters accept mismatched sizes and indices, so
// streams can be replaced one after another and judged only when the mesh is used.
std::atomic<std::uint64_t> nextMeshId{1};
}  // namespace

// Ids start at 1, so 0, the default meshId of GlRenderBackend's Region, names no mesh. The atomic
// counter keeps ids distinct when several threads create meshes.
Mesh::Mesh() : id_(nextMeshId++) {}
Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextMeshId++) {}

// The version and the validity cache are left at their defaults: under a new id the count can
// start again at 1.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      id_(nextMeshId++),
      positions_(other.positions_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    positions_ = other.positions_;
    normals_ = other.normals_;
    colors_ = other.colors_;
    uvs_ = other.uvs_;
    submeshes_ = other.submeshes_;
    bounds_ = other.bounds_;
    // The id stays and this mesh's own version goes up. Taking over the other's version could
    // repeat a number already seen under this id, and the new geometry would pass for the old.
    Touch();
    return *this;
}

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
    positions_ = std::move(positions);
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    Touch();
}
void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Touch();
}
void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
    uvs_ = std::move(uvs);
    Touch();
}

void Mesh::SetSubmeshCount(int count) {
    submeshes_.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    Touch();
}

void Mesh::SetIndices(int submesh, std::vector<std::uint32_t> indices) {
    if (submesh < 0) return;
    // Submeshes skipped over are created empty: index 3 on a mesh with one submesh also adds 1 and
    // 2.
    if (submesh >= SubmeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[submesh] = std::move(indices);
    Touch();
}

void Mesh::AddTriangles(int submesh, const std::vector<std::uint32_t>& indices, std::uint32_t base) {
    if (submesh < 0) return;
    if (submesh >= SubmeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    auto& list = submeshes_[submesh];
    list.reserve(list.size() + indices.size());
    for (std::uint32_t i : indices) list.push_back(base + i);
    Touch();
}

int Mesh::TriangleCount() const {
    std::size_t n = 0;
    // Divided per list, so leftover indices never combine across submeshes: lists of 4 and 5
    // indices count as 2 triangles, not 3.
    for (const auto& s : submeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

std::uint32_t Mesh::Append(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                           const std::vector<glm::vec2>& uvs, const std::vector<std::uint32_t>& indices, int submesh,
                           const std::vector<Color>& colors) {
    // Taken before positions_ grows, because both the padding and the index offset need the old
    // vertex count.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    // Keep optional streams aligned: a stream that one part has and another lacks gets defaults.
    auto pad = [&](auto& stream, const auto& incoming, auto fallback) {
        if (incoming.empty() && stream.empty()) return;
        // Fills in the vertices that were there before. Adding 3 coloured vertices to 4 uncoloured
        // ones gives 4 white entries followed by the 3 given colours.
        stream.resize(base, fallback);
        // An incoming stream of any other length is ignored as a whole and the part gets the
        // fallback value.
        if (incoming.size() == positions.size())
            stream.insert(stream.end(), incoming.begin(), incoming.end());
        else
            stream.resize(base + positions.size(), fallback);
    };
    pad(normals_, normals, glm::vec3(0.0f, 1.0f, 0.0f));
    pad(uvs_, uvs, glm::vec2(0.0f));
    pad(colors_, colors, Color::White());
    positions_.insert(positions_.end(), positions.begin(), positions.end());
    if (submesh >= SubmeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    auto& list = submeshes_[submesh];
    list.reserve(list.size() + indices.size());
    for (std::uint32_t i : indices) list.push_back(base + i);
    RecalculateBounds();
    Touch();
    return base;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(positions_.size(), glm::vec3(0.0f));
    for (const auto& list : submeshes_) {
        // Written as t + 2 < size because size() - 2 would wrap around on an empty list; an
        // incomplete last triangle is skipped.
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            const std::uint32_t a = list[t], b = list[t + 1], c = list[t + 2];
            if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
            // Clockwise front faces: the outward normal is (b - a) x (c - a) in the left-handed world.
            const glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles pull the shared normal further towards their own.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose normals cancel out, gets straight up instead of
        // a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(normals);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex; starting from zero would stretch the box to the origin.
    bounds_.min = bounds_.max = positions_[0];
    for (const auto& p : positions_) {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
}

void Mesh::SetAllColors(const Color& color) {
    colors_.assign(positions_.size(), color);
    Touch();
}

// A fault does not end the loop early, so ranges_ gets an entry for each submesh either way.
bool Mesh::IsValid() const {
    if (validChecked_) return valid_;
    validChecked_ = true;
    const std::size_t n = positions_.size();
    valid_ = (normals_.empty() || normals_.size() == n) && (colors_.empty() || colors_.size() == n) &&
             (uvs_.empty() || uvs_.size() == n);
    ranges_.resize(submeshes_.size());
    for (std::size_t s = 0; s < submeshes_.size(); ++s) {
        const auto& list = submeshes_[s];
        if (list.size() % 3 != 0) valid_ = false;
        std::uint32_t lo = 0xFFFFFFFFu, hi = 0;
        for (std::uint32_t i : list) {
            if (i >= n) valid_ = false;
            lo = i < lo ? i : lo;
            hi = i > hi ? i : hi;
        }
        // Indices 4, 6, 5 give first 4, count 3; unused vertices between the lowest and highest
        // are counted too. An empty list needs its own case, as the starting values of lo and hi
        // would wrap to a count of 2.
        ranges_[s] = list.empty() ? VertexRange{} : VertexRange{lo, hi - lo + 1};
    }
    return valid_;
}

Mesh::VertexRange Mesh::SubmeshVertexRange(int submesh) const {
    // IsValid() has to run first, since it brings ranges_ up to date; an invalid mesh or unknown
    // submesh yields an empty range.
    if (!IsValid() || submesh < 0 || submesh >= SubmeshCount()) return {};
    return ranges_[submesh];
}

// Name and id survive, and the version still rises, so the emptied mesh counts as a change.
void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    submeshes_.clear();
    bounds_ = {};
    Touch();
}

}  // namespace engine
