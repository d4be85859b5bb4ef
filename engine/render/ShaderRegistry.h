// ShaderRegistry: the scene shaders by name. The engine brings "Lit" and "Unlit"; a game registers
// its own (the facade of the buildings is registered by content/). A shader is a fragment body over
// the shared vertex stage and lighting helpers, plus the names of the material properties it reads
// besides "_Color": up to two colours (v_paint, v_detail) and two numbers (v_params.x, v_params.y),
// each with its default. Process-wide; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Color.h"

namespace engine {

// A registered shader; Lit and Unlit always exist, others come from ShaderRegistry::Register.
enum class ShaderKind : std::uint8_t {
    Lit,    // soft directional light and sky/ground ambient; "_FadeColor" tints over by its alpha
    Unlit,  // the colour as it is
};

struct ShaderDesc {
    std::string name;
    // GLSL: a main() writing o_color from v_normal, v_uv, v_color ("_Color" x vertex colour),
    // v_paint, v_detail, v_params and v_world, with Shade(albedo, n) and SurfaceNormal(n) at hand.
    std::string fragment;
    std::array<std::string, 2> colorNames{};  // empty: the slot is unused
    std::array<Color, 2> colorDefaults{Color::Clear(), Color::Clear()};
    std::array<std::string, 2> floatNames{};
    std::array<float, 2> floatDefaults{0.0f, 0.0f};
};

class ShaderRegistry {
public:
    ShaderRegistry() = delete;

    // Adds a shader and returns its kind; a name registered before keeps its first description.
    static ShaderKind Register(ShaderDesc desc);
    // The description of a kind; the Lit shader's for a kind never registered.
    static const ShaderDesc& Get(ShaderKind kind);
    static bool Has(ShaderKind kind);
    static int Count();
};

}  // namespace engine
