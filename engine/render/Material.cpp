// Material: "_Color" and the shader's properties in fixed slots (the renderer reads them every frame
// without a lookup); any other name in a small list.
#include "engine/render/Material.h"

namespace engine {

// Keeps a material's properties in two places: fixed slots whose names come from the shader's
// description, and small lists searched in order for any other name. Setters, getters and the Has
// checks try the slots first, so a name the shader declares never lands in a list. Setting an
// unknown name adds an entry, while reading one adds nothing.
Material::Material(ShaderKind shader, const Color& color) : shader_(shader) {
    const ShaderDesc& d = ShaderRegistry::Get(shader_);
    colors_[0] = color;
    // Slot 0 belongs to "_Color", so the shader's colour 0 goes to slot 1 and its colour 1 to slot
    // 2; ColorName undoes this with slot - 1. Floats have no such shift.
    colors_[1] = d.colorDefaults[0];
    colors_[2] = d.colorDefaults[1];
    floats_[0] = d.floatDefaults[0];
    floats_[1] = d.floatDefaults[1];
}

std::string_view Material::ColorName(int slot) const {
    if (slot == 0) return "_Color";
    return ShaderRegistry::Get(shader_).colorNames[static_cast<std::size_t>(slot - 1)];
}

std::string_view Material::FloatName(int slot) const {
    return ShaderRegistry::Get(shader_).floatNames[static_cast<std::size_t>(slot)];
}

int Material::ColorSlotOf(std::string_view name) const {
    for (int i = 0; i < kColorSlots; ++i)
        if (name == ColorName(i) && !name.empty()) return i;
    return -1;
}

int Material::FloatSlotOf(std::string_view name) const {
    for (int i = 0; i < kFloatSlots; ++i)
        if (name == FloatName(i) && !name.empty()) return i;
    return -1;
}

void Material::SetColor(std::string_view name, const Color& color) {
    if (int slot = ColorSlotOf(name); slot >= 0) {
        colors_[slot] = color;
        return;
    }
    for (auto& e : extraColors_)
        if (e.name == name) {
            e.value = color;
            return;
        }
    // Reached only when neither a slot nor an entry has the name, so names in the list stay unique
    // and the first match is the only one.
    extraColors_.push_back({std::string(name), color});
}

Color Material::GetColor(std::string_view name) const {
    if (int slot = ColorSlotOf(name); slot >= 0) return colors_[slot];
    for (const auto& e : extraColors_)
        if (e.name == name) return e.value;
    return Color::Clear();
}

bool Material::HasColor(std::string_view name) const {
    if (ColorSlotOf(name) >= 0) return true;
    for (const auto& e : extraColors_)
        if (e.name == name) return true;
    return false;
}

void Material::SetFloat(std::string_view name, float value) {
    if (int slot = FloatSlotOf(name); slot >= 0) {
        floats_[slot] = value;
        return;
    }
    for (auto& e : extraFloats_)
        if (e.name == name) {
            e.value = value;
            return;
        }
    extraFloats_.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name) const {
    if (int slot = FloatSlotOf(name); slot >= 0) return floats_[slot];
    // A stored 0 and a missing name both read as 0; HasFloat tells them apart.
    for (const auto& e : extraFloats_)
        if (e.name == name) return e.value;
    return 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
    if (FloatSlotOf(name) >= 0) return true;
    for (const auto& e : extraFloats_)
        if (e.name == name) return true;
    return false;
}

const char* Material::ShaderName(ShaderKind kind) { return ShaderRegistry::Get(kind).name.c_str(); }

}  // namespace engine
