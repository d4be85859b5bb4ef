// Mesh: triangle geometry shared by any number of mesh filters — positions, normals, colours, uvs
// and one index list per submesh (one submesh per material of the renderer that draws it).
// Held through std::shared_ptr; the renderer's GPU copy follows Version().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);  // a copy is a new mesh with its own id
    Mesh& operator=(const Mesh& other);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t Id() const { return id_; }
    // Grows with every change; GPU copies compare it to know when to upload again.
    std::uint64_t Version() const { return version_; }

    // Vertex streams. Normals, colours and uvs are optional: empty, or one per position.
    // Front faces wind clockwise as seen from outside (left-handed world).
    const std::vector<glm::vec3>& Positions() const { return positions_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<glm::vec2>& Uvs() const { return uvs_; }
    void SetPositions(std::vector<glm::vec3> positions);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetColors(std::vector<Color> colors);
    void SetUvs(std::vector<glm::vec2> uvs);
    int VertexCount() const { return static_cast<int>(positions_.size()); }

    // Triangle lists, three indices per triangle.
    int SubmeshCount() const { return static_cast<int>(submeshes_.size()); }
    const std::vector<std::uint32_t>& Indices(int submesh) const { return submeshes_[submesh]; }
    void SetSubmeshCount(int count);
    void SetIndices(int submesh, std::vector<std::uint32_t> indices);
    // Appends triangles to a submesh (created when missing), each index offset by base.
    void AddTriangles(int submesh, const std::vector<std::uint32_t>& indices, std::uint32_t base = 0);
    int TriangleCount() const;  // over all submeshes

    // Appends a part with its own vertices and returns the first vertex index; its indices are
    // relative to that part and land in the given submesh (created when missing).
    std::uint32_t Append(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                         const std::vector<glm::vec2>& uvs, const std::vector<std::uint32_t>& indices, int submesh,
                         const std::vector<Color>& colors = {});

    // Smooth normals from the triangles (area-weighted), for meshes built without them.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& LocalBounds() const { return bounds_; }

    // Fills every vertex with one colour (the colour stream is created when empty).
    void SetAllColors(const Color& color);

    // True when every stream is empty or one per position, every index list holds whole triangles
    // and every index names a vertex. The renderer draws nothing of an invalid mesh.
    bool IsValid() const;

    // The span of vertices a submesh's indices reach (first, count); checked together with IsValid().
    struct VertexRange {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    VertexRange SubmeshVertexRange(int submesh) const;

    void Clear();

private:
    void Touch() {
        version_++;
        validChecked_ = false;
    }

    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<Color> colors_;
    std::vector<glm::vec2> uvs_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
    Bounds bounds_;
    mutable bool validChecked_ = false;
    mutable bool valid_ = true;
    mutable std::vector<VertexRange> ranges_;
};

}  // namespace engine
