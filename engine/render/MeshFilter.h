// MeshFilter: holds the mesh that the node's mesh renderer draws. The mesh is shared: copies of a
// template point at the same geometry. Owned by its node.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<engine::Mesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<engine::Mesh> mesh) { mesh_ = std::move(mesh); }

    void Describe(nlohmann::json& out) const override;

private:
    std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace engine
