// Material: how a surface is drawn — a shader kind, a blend mode and colour and float properties by
// name ("_Color", "_FadeColor", "_Cutoff", ...). A plain value: a mesh renderer owns its own
// copies, so changing one renderer's material never shows on another.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine {

enum class ShaderKind : std::uint8_t {
    Lit,     // soft directional light and sky/ground ambient; "_FadeColor" tints over by its alpha
    Unlit,   // the colour as it is
    Facade,  // a building column: wall and windows, painted "_FadeColor" from the top down to "_Cutoff"
};

enum class BlendMode : std::uint8_t {
    Opaque,
    Transparent,  // alpha blended, drawn after opaque surfaces, farthest first
};

class Material {
public:
    // The properties every shader reads. Other names are kept and read back, but draw nothing.
    // "_Color" (colour, white): base colour; multiplies the mesh's vertex colours.
    // "_FadeColor" (colour, transparent black): paint colour; Facade paints with it, Lit tints with it.
    // "_Cutoff" (float 0..1, 0): Facade: painted fraction of the column, from its upper edge down.
    // "_WindowColor" (colour, dark glass): Facade: colour of the window panes.
    // "_Windows" (float, 1): Facade: windows across one column; 0 draws a plain wall.
    explicit Material(ShaderKind shader = ShaderKind::Lit, const Color& color = Color::White());

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    ShaderKind Shader() const { return shader_; }
    void SetShader(ShaderKind shader) { shader_ = shader; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }
    bool DoubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; }

    Color MainColor() const { return colors_[kColor]; }  // "_Color"
    void SetMainColor(const Color& color) { colors_[kColor] = color; }

    void SetColor(std::string_view name, const Color& color);
    // The colour under that name; transparent black when the material has none.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // The float under that name; 0 when the material has none.
    float GetFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    // Fast access for the renderer, by well-known slot.
    enum ColorSlot { kColor, kFadeColor, kWindowColor, kColorSlots };
    enum FloatSlot { kCutoff, kWindows, kFloatSlots };
    const Color& ColorAt(ColorSlot slot) const { return colors_[slot]; }
    float FloatAt(FloatSlot slot) const { return floats_[slot]; }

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
    static int ColorSlotOf(std::string_view name);
    static int FloatSlotOf(std::string_view name);
    static const char* const kColorNames[kColorSlots];
    static const char* const kFloatNames[kFloatSlots];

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
    for (int i = 0; i < kColorSlots; ++i) f(std::string_view(kColorNames[i]), colors_[i]);
    for (const auto& e : extraColors_) f(std::string_view(e.name), e.value);
}

template <class F>
void Material::ForEachFloat(F&& f) const {
    for (int i = 0; i < kFloatSlots; ++i) f(std::string_view(kFloatNames[i]), floats_[i]);
    for (const auto& e : extraFloats_) f(std::string_view(e.name), e.value);
}

}  // namespace engine
