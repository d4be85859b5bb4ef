// BuildingParts: small helpers the building, roof, painter and worker builders share — a lit material,
// a node with a mesh, and placed parts for combining static pieces into one mesh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"

namespace BuildingParts {

// The soft-lit material with a white base: combined parts carry their colours in the vertices.
engine::Material Lit(const engine::Color& color = engine::Color::White());

// A child node with a mesh filter and a renderer owning the given materials.
engine::Node* AddMesh(engine::World& world, std::string name, engine::Node* parent, std::shared_ptr<engine::Mesh> mesh,
                      std::vector<engine::Material> materials, const glm::vec3& localPosition = glm::vec3(0.0f),
                      const glm::quat& localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
// The same with one lit material and the mesh's own vertex colours.
engine::Node* AddLitMesh(engine::World& world, std::string name, engine::Node* parent,
                         std::shared_ptr<engine::Mesh> mesh, const glm::vec3& localPosition = glm::vec3(0.0f),
                         const glm::quat& localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

// Placed parts for Meshes::Combine: a box of a size centred at a point, any mesh placed and scaled.
engine::MeshPart Box(const glm::vec3& size, const glm::vec3& center, const engine::Color& tint,
                     const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
engine::MeshPart Placed(std::shared_ptr<const engine::Mesh> mesh, const glm::vec3& center, const engine::Color& tint,
                        const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        const glm::vec3& scale = glm::vec3(1.0f));
// A thin bar from a to b (a box of the given thickness), for rails, posts and beams.
engine::MeshPart Bar(const glm::vec3& a, const glm::vec3& b, float thickness, const engine::Color& tint);

std::shared_ptr<engine::Mesh> Combine(const std::vector<engine::MeshPart>& parts, std::string name);

}  // namespace BuildingParts
