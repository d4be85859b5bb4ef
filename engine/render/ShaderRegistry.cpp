// ShaderRegistry: the list of scene shaders, the engine's two first.
#include "engine/render/ShaderRegistry.h"

#include <vector>

#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// Keeps the shader descriptions in one function-local vector, built on first use, where a
// description's index is its ShaderKind. Lit and Unlit go in first, so indices 0 and 1 match the
// enum, and Register only appends, so a kind handed out keeps its meaning.
std::vector<ShaderDesc>& All() {
    static std::vector<ShaderDesc> all = [] {
        std::vector<ShaderDesc> v;
        ShaderDesc lit;
        lit.name = "Lit";
        lit.fragment = ShaderSources::LitFragment();
        lit.colorNames = {"_FadeColor", ""};
        v.push_back(lit);
        ShaderDesc unlit;
        unlit.name = "Unlit";
        unlit.fragment = ShaderSources::UnlitFragment();
        v.push_back(unlit);
        return v;
    }();
    return all;
}

}  // namespace

ShaderKind ShaderRegistry::Register(ShaderDesc desc) {
    std::vector<ShaderDesc>& all = All();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == desc.name) return static_cast<ShaderKind>(i);
    all.push_back(std::move(desc));
    return static_cast<ShaderKind>(all.size() - 1);
}

// The reference points into the vector, so it is good only until Register adds another entry.
const ShaderDesc& ShaderRegistry::Get(ShaderKind kind) {
    const std::vector<ShaderDesc>& all = All();
    const auto i = static_cast<std::size_t>(kind);
    return i < all.size() ? all[i] : all[0];
}

bool ShaderRegistry::Has(ShaderKind kind) { return static_cast<std::size_t>(kind) < All().size(); }

int ShaderRegistry::Count() { return static_cast<int>(All().size()); }

}  // namespace engine
