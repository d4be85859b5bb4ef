// MeshRenderer: own and shared material slots, registration with the renderer, scene-dump fields.
#include "engine/render/MeshRenderer.h"
#include "engine/Node.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Keeps each material slot in two parallel arrays: an own copy, and a shared pointer that wins
// over it while set. Calls that hand out a changeable material go through Detach first, so a write
// there can't reach the other renderers that share it. Whatever changes the slot count sizes both
// arrays together, because DrawMaterial and Describe index them with the same number. The enable
// hooks and the destructor keep the registry entry in step with the object's life.
nlohmann::json ColorJson(const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

MeshRenderer::MeshRenderer() = default;

MeshRenderer::MeshRenderer(std::vector<Material> materials) : MeshRenderer() { SetMaterials(std::move(materials)); }

MeshRenderer::~MeshRenderer() { EnabledRegistry<MeshRenderer>::Remove(this, registrySlot_); }

// The values are copied before the pointer is dropped, since this slot may be the last owner of
// the shared material. The look stays the same at that moment; only later changes part ways.
void MeshRenderer::Detach(int index) {
    if (shared_[index]) {
        materials_[index] = *shared_[index];
        shared_[index].reset();
    }
}

std::vector<Material>& MeshRenderer::Materials() {
    for (int i = 0; i < MaterialCount(); ++i) Detach(i);
    return materials_;
}

void MeshRenderer::SetMaterials(std::vector<Material> materials) {
    materials_ = std::move(materials);
    // Sized from materials_, because the parameter has already been moved from.
    shared_.assign(materials_.size(), nullptr);
}

Material* MeshRenderer::MaterialAt(int index) {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    Detach(index);
    return &materials_[index];
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    materials_.resize(shared_.size());
    for (std::size_t i = 0; i < shared_.size(); ++i)
        if (shared_[i]) materials_[i] = *shared_[i];
}

void MeshRenderer::SetSharedMaterial(int index, std::shared_ptr<Material> material) {
    if (index < 0) return;
    if (index >= MaterialCount()) {
        // Index 4 on a renderer with two slots grows both arrays to five, leaving slots 2 and 3
        // with default materials.
        materials_.resize(static_cast<std::size_t>(index) + 1);
        shared_.resize(static_cast<std::size_t>(index) + 1);
    }
    // A null material ends the sharing without Detach: the slot falls back to the copy taken when
    // sharing began, not to the shared material's present values.
    if (material) materials_[index] = *material;
    shared_[index] = std::move(material);
}

MeshFilter* MeshRenderer::Filter() const {
    if (MeshFilter* f = filter_.Get()) return f;
    filter_ = GetComponent<MeshFilter>();
    return filter_.Get();
}

void MeshRenderer::OnEnable() { EnabledRegistry<MeshRenderer>::Add(this, registrySlot_); }
void MeshRenderer::OnDisable() { EnabledRegistry<MeshRenderer>::Remove(this, registrySlot_); }

void MeshRenderer::Describe(nlohmann::json& out) const {
    auto list = nlohmann::json::array();
    for (int i = 0; i < MaterialCount(); ++i) {
        const Material& m = DrawMaterial(i);
        nlohmann::json j;
        j["shader"] = Material::ShaderName(m.Shader());
        if (!m.Name().empty()) j["name"] = m.Name();
        if (shared_[i]) j["shared"] = true;
        m.ForEachColor([&](std::string_view name, const Color& c) { j[std::string(name)] = ColorJson(c); });
        m.ForEachFloat([&](std::string_view name, float v) { j[std::string(name)] = v; });
        list.push_back(std::move(j));
    }
    out["materials"] = std::move(list);
}

}  // namespace engine
