// Material: how a surface is drawn — a registered shader, a blend mode and colour and float
// properties by name ("_Color" and whatever the shader reads). A plain value: a mesh renderer owns
// its own copies, so changing one renderer's material never shows on another.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/render/ShaderRegistry.h"

namespace engine {

enum class BlendMode : std::uint8_t {
    Opaque,
    Transparent,  // alpha blended, drawn after opaque surfaces, farthest first
};

class Material {
public:
    // "_Color" (colour, white) is the base colour of every shader; it multiplies the mesh's vertex
    // colours. The shader names its other properties and their defaults (ShaderRegistry); any other
    // name is kept and read back, but draws nothing.
    explicit Material(ShaderKind shader = ShaderKind::Lit, const Color& color = Color::White());

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    ShaderKind Shader() const { return shader_; }  // fixed when made: it decides the property slots
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }
    bool DoubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; }

    Color MainColor() const { return colors_[0]; }  // "_Color"
    void SetMainColor(const Color& color) { colors_[0] = color; }

    void SetColor(std::string_view name, const Color& color);
    // The colour under that name; transparent black when the material has none.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // The float under that name; 0 when the material has none.
    float GetFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    // Fast access for the renderer: colour 0 is "_Color", colours 1 and 2 and floats 0 and 1 are the
    // shader's own properties.
    static constexpr int kColorSlots = 3;
    static constexpr int kFloatSlots = 2;
    const Color& ColorAt(int slot) const { return colors_[slot]; }
    float FloatAt(int slot) const { return floats_[slot]; }

    // Every property by name, well-known ones first (for scene dumps).
    template <class F>
    void ForEachColor(F&& f) const;
    template <class F>
    void ForEachFloat(F&& f) const;

    static const char* ShaderName(ShaderKind kind);

private:
    struct ExtraColor {
        std::string name;
        Color value;
    };
    struct ExtraFloat {
        std::string name;
        float value;
    };
    int ColorSlotOf(std::string_view name) const;
    int FloatSlotOf(std::string_view name) const;
    std::string_view ColorName(int slot) const;
    std::string_view FloatName(int slot) const;

    std::string name_;
    ShaderKind shader_;
    BlendMode blend_ = BlendMode::Opaque;
    bool doubleSided_ = false;
    std::array<Color, kColorSlots> colors_;
    std::array<float, kFloatSlots> floats_;
    std::vector<ExtraColor> extraColors_;
    std::vector<ExtraFloat> extraFloats_;
};

template <class F>
void Material::ForEachColor(F&& f) const {
    for (int i = 0; i < kColorSlots; ++i)
        if (!ColorName(i).empty()) f(ColorName(i), colors_[i]);
    for (const auto& e : extraColors_) f(std::string_view(e.name), e.value);
}

template <class F>
void Material::ForEachFloat(F&& f) const {
    for (int i = 0; i < kFloatSlots; ++i)
        if (!FloatName(i).empty()) f(FloatName(i), floats_[i]);
    for (const auto& e : extraFloats_) f(std::string_view(e.name), e.value);
}

}  // namespace engine
