// Material: well-known properties in fixed slots (the renderer reads them every frame without a
// lookup); any other name in a small list.
#include "engine/render/Material.h"

namespace engine {

const char* const Material::kColorNames[kColorSlots] = {"_Color", "_FadeColor", "_WindowColor"};
const char* const Material::kFloatNames[kFloatSlots] = {"_Cutoff", "_Windows"};

Material::Material(ShaderKind shader, const Color& color) : shader_(shader) {
    colors_[kColor] = color;
    colors_[kFadeColor] = Color::Clear();
    colors_[kWindowColor] = Color(0.24f, 0.32f, 0.42f, 1.0f);
    floats_[kCutoff] = 0.0f;
    floats_[kWindows] = 1.0f;
}

int Material::ColorSlotOf(std::string_view name) {
    for (int i = 0; i < kColorSlots; ++i)
        if (name == kColorNames[i]) return i;
    return -1;
}

int Material::FloatSlotOf(std::string_view name) {
    for (int i = 0; i < kFloatSlots; ++i)
        if (name == kFloatNames[i]) return i;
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

const char* Material::ShaderName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "Lit";
        case ShaderKind::Unlit:
            return "Unlit";
        case ShaderKind::Facade:
            return "Facade";
    }
    return "?";
}

}  // namespace engine
