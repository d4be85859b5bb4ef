// MeshRenderer: draws the node's MeshFilter mesh, submesh i with material i. It owns its own copies
// of its materials: copying a template gives each copy its own, and changing one renderer's
// material never shows on another. Owned by its node; found by the Renderer while enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer();
    explicit MeshRenderer(std::vector<Material> materials);
    ~MeshRenderer() override;

    // The renderer's own materials, one per submesh. Slots that were shared become own copies here.
    std::vector<Material>& Materials();
    void SetMaterials(std::vector<Material> materials);
    // Own material i (made own if it was shared); nullptr when i is out of range.
    Material* MaterialAt(int index);
    int MaterialCount() const { return static_cast<int>(materials_.size()); }

    // Optional sharing: a slot with a shared material draws with it, and a change to it shows on every
    // renderer that shares it, until Materials() or MaterialAt() makes the slot an own copy again.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetSharedMaterial(int index, std::shared_ptr<Material> material);
    // One entry per slot; empty where the slot holds an own copy.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return shared_; }

    // What slot i draws with: the shared material when there is one, else the own copy.
    const Material& DrawMaterial(int index) const {
        const auto& s = shared_[index];
        return s ? *s : materials_[index];
    }

    // The mesh filter on the same node (looked up once, then remembered).
    MeshFilter* Filter() const;

    std::uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void Describe(nlohmann::json& out) const override;

private:
    friend class EnabledRegistry<MeshRenderer>;
    void Detach(int index);

    std::vector<Material> materials_;
    std::vector<std::shared_ptr<Material>> shared_;  // same length as materials_
    mutable engine::Fresh<Ref<MeshFilter>> filter_;
    CreationSerial<MeshRenderer> serial_;
    engine::Fresh<int> registrySlot_{-1};
};

}  // namespace engine
