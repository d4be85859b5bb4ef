// Graphic: shared state of drawn interface elements.
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiRect* Graphic::GetUiRect() const {
    if (UiRect* r = rect_.Get(); r && r->GetNode() == GetNode()) return r;
    rect_ = GetComponent<UiRect>();
    return rect_.Get();
}

bool Graphic::ContainsScreenPoint(glm::vec2 p) const {
    const UiRect* r = GetUiRect();
    return r && r->ContainsScreenPoint(p);
}

void Graphic::WriteColor(nlohmann::json& out, const char* key, const engine::Color& c) {
    out[key] = {c.r, c.g, c.b, c.a};
}

void Graphic::Describe(nlohmann::json& out) const {
    WriteColor(out, "color", color_);
    out["takesPointer"] = takesPointer_;
}

}  // namespace engine
