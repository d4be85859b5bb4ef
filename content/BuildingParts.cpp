// BuildingParts: materials, mesh nodes and placed parts.
#include "content/BuildingParts.h"

#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Quat.h"
#include "engine/Vector.h"
#include "engine/render/MeshFilter.h"

namespace BuildingParts {

engine::Material Lit(const engine::Color& color) { return engine::Material(engine::ShaderKind::Lit, color); }

engine::Node* AddMesh(engine::World& world, std::string name, engine::Node* parent, std::shared_ptr<engine::Mesh> mesh,
                      std::vector<engine::Material> materials, const glm::vec3& localPosition,
                      const glm::quat& localRotation) {
    engine::Node* node = world.CreateNode(std::move(name), parent);
    node->SetLocalPosition(localPosition);
    node->SetLocalRotation(localRotation);
    node->AddComponent<engine::MeshFilter>(std::move(mesh));
    node->AddComponent<engine::MeshRenderer>(std::move(materials));
    return node;
}

engine::Node* AddLitMesh(engine::World& world, std::string name, engine::Node* parent,
                         std::shared_ptr<engine::Mesh> mesh, const glm::vec3& localPosition,
                         const glm::quat& localRotation) {
    return AddMesh(world, std::move(name), parent, std::move(mesh), {Lit()}, localPosition, localRotation);
}

engine::MeshPart Placed(std::shared_ptr<const engine::Mesh> mesh, const glm::vec3& center, const engine::Color& tint,
                        const glm::quat& rotation, const glm::vec3& scale) {
    engine::MeshPart part;
    part.mesh = std::move(mesh);
    // Read from right to left: scale along the mesh's own axes, then turn, then move. Scaling
    // after the turn would shear a turned box, and moving first would swing the part round the
    // origin instead of turning it in place.
    part.transform =
        glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
    part.tint = tint;
    return part;
}

engine::MeshPart Box(const glm::vec3& size, const glm::vec3& center, const engine::Color& tint,
                     const glm::quat& rotation) {
    // All boxes share one unit mesh, made on the first call and kept for the program's life; the
    // size travels in the part's scale. The mesh is const because every box part points at it.
    static const std::shared_ptr<const engine::Mesh> unit = engine::Meshes::Box(glm::vec3(1.0f));
    return Placed(unit, center, tint, rotation, size);
}

// The points must differ, as the direction to turn to comes from b - a. A lamp post from y = 0 to
// y = 1.9 becomes a box 1.9 long centred at 0.95; the thickness adds nothing to the length.
engine::MeshPart Bar(const glm::vec3& a, const glm::vec3& b, float thickness, const engine::Color& tint) {
    const glm::vec3 d = b - a;
    const float length = engine::Vector::Magnitude(d);
    // A unit box turned so that its z runs from a to b.
    return Box(glm::vec3(thickness, thickness, length), (a + b) * 0.5f, tint, engine::Quat::LookRotation(d));
}

std::shared_ptr<engine::Mesh> Combine(const std::vector<engine::MeshPart>& parts, std::string name) {
    // The span only borrows the caller's parts, so it must not outlive this call.
    auto mesh = engine::Meshes::Combine(std::span<const engine::MeshPart>(parts.data(), parts.size()));
    mesh->SetName(std::move(name));
    return mesh;
}

}  // namespace BuildingParts
