// Meshes: the procedural geometry every scene is built from — box, quad, plane, cylinder, sphere,
// capsule and a combiner for static parts. Stateless; each call returns a new mesh that any number of
// mesh filters may share.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class Axis { X, Y, Z };

// A piece for Meshes::Combine: a mesh placed by a matrix, tinted, into one submesh of the result
// (or into the submeshes it has, when submesh is -1).
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
    Color tint = Color::White();
    int submesh = 0;
};

class Meshes {
public:
    Meshes() = delete;

    // Centred box with flat faces (24 vertices, one submesh); uv 0..1 on every face.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // Centred quad in the xy plane looking towards -z; uv (0, 0) at the bottom-left corner.
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.0f));
    // Centred ground plane in the xz plane looking up, split into cells x cells quads.
    static std::shared_ptr<Mesh> Plane(const glm::vec2& size = glm::vec2(10.0f), int cells = 1);
    // Centred cylinder along the axis, smooth sides and flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12,
                                          Axis axis = Axis::Y, bool caps = true);
    // Centred cone along +y from its base circle to its tip.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    // Centred capsule along y; height is the whole length, caps included (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.25f, float height = 1.0f, int segments = 12,
                                         int capRings = 3);

    // One mesh from placed parts (static geometry that never moves apart: a roof, a figure).
    // Normals follow each part's matrix; a mirroring matrix keeps faces turned outwards.
    static std::shared_ptr<Mesh> Combine(std::span<const MeshPart> parts);
};

}  // namespace engine
