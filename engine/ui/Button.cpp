// Button: clicks.
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

namespace engine {

// Pointer clicks and calls from code both go through Press, which runs the click list only while
// live and interactable.
void Button::Press() {
    if (!IsLive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Describe(nlohmann::json& out) const {
    Selectable::Describe(out);
    out["listeners"] = onClick.ListenerCount();
}

}  // namespace engine
