// MeshFilter: scene-dump fields.
#include "engine/render/MeshFilter.h"

#include <nlohmann/json.hpp>

namespace engine {

// Writes the mesh's name and counts to the scene dump; with no mesh, an empty name and zeros.
void MeshFilter::Describe(nlohmann::json& out) const {
    out["mesh"] = mesh_ ? mesh_->Name() : std::string();
    out["vertices"] = mesh_ ? mesh_->VertexCount() : 0;
    out["submeshes"] = mesh_ ? mesh_->SubmeshCount() : 0;
}

}  // namespace engine
