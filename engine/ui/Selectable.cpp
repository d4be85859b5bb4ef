// Selectable: pointer state and colour transitions.
#include "engine/ui/Selectable.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Keeps press and hover counts from pointer events, derives one state from them and from
// interactability, and fades the target graphic's tint towards that state's colour. The handlers
// only change counts; the tint follows when UpdateTransition next runs. OnEnable and OnDisable
// clear the counts and the known-tint flag.
bool Selectable::CanvasGroupsAllow() const { return CanvasGroup::AllowsInteraction(GetNode()); }

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroupsAllow(); }

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    // Makes the next update set the new graphic's tint at once instead of fading.
    tintKnown_ = false;
}

// The order is the priority: disabled beats pressed, and pressed beats highlighted.
Selectable::State Selectable::StateGiven(bool groupsAllow) const {
    if (!interactable_ || !groupsAllow) return State::Disabled;
    if (pressCount_ > 0) return State::Pressed;
    if (hoverCount_ > 0) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor(State s) const {
    Color c = colors_.normalColor;
    switch (s) {
        case State::Normal:
            c = colors_.normalColor;
            break;
        case State::Highlighted:
            c = colors_.highlightedColor;
            break;
        case State::Pressed:
            c = colors_.pressedColor;
            break;
        case State::Disabled:
            c = colors_.disabledColor;
            break;
    }
    return c * colors_.colorMultiplier;
}

void Selectable::UpdateTransition(float dt, bool groupsAllow, bool instant) {
    Graphic* target = targetGraphic_.Get();
    if (!target) return;
    const Color wanted = StateColor(StateGiven(groupsAllow));
    if (!tintKnown_ || instant || colors_.fadeDuration <= 0.0f) {
        fadeFrom_ = fadeTo_ = wanted;
        // Marks the fade as finished, so later updates do not replay it.
        fadeTime_ = colors_.fadeDuration;
        tintKnown_ = true;
        target->SetTint(wanted);
        return;
    }
    if (wanted != fadeTo_) {
        // Starting from the tint on show avoids a jump when the state changes in mid-fade.
        fadeFrom_ = target->Tint();
        fadeTo_ = wanted;
        fadeTime_ = 0.0f;
    }
    if (fadeTime_ >= colors_.fadeDuration) {
        // Restores the tint if something else changed it after the fade ended.
        if (target->Tint() != fadeTo_) target->SetTint(fadeTo_);
        return;
    }
    fadeTime_ = std::min(fadeTime_ + std::max(dt, 0.0f), colors_.fadeDuration);
    // With a duration of 0.1 and a dt of 0.025, the first step after a change is already a quarter
    // of the way.
    target->SetTint(Color::Lerp(fadeFrom_, fadeTo_, fadeTime_ / colors_.fadeDuration));
}

void Selectable::OnPointerDown(const PointerEvent&) { ++pressCount_; }
// Stopping at zero absorbs a release whose press was cleared by OnEnable or OnDisable.
void Selectable::OnPointerUp(const PointerEvent&) { pressCount_ = std::max(0, pressCount_ - 1); }
void Selectable::OnPointerEnter(const PointerEvent&) { ++hoverCount_; }
void Selectable::OnPointerExit(const PointerEvent&) { hoverCount_ = std::max(0, hoverCount_ - 1); }

void Selectable::OnEnable() {
    pressCount_ = hoverCount_ = 0;
    tintKnown_ = false;
    UpdateTransition(0.0f, CanvasGroupsAllow(), true);
}

void Selectable::OnDisable() {
    pressCount_ = hoverCount_ = 0;
    tintKnown_ = false;
    // Tint is multiplied with the graphic's colour, so white shows that colour unchanged.
    if (Graphic* target = targetGraphic_.Get()) target->SetTint(Color::White());
}

void Selectable::Describe(nlohmann::json& out) const {
    // Indexed by the state's numeric value, so the order must match the State enumerators.
    static const char* names[] = {"Normal", "Highlighted", "Pressed", "Disabled"};
    out["interactable"] = interactable_;
    out["state"] = names[static_cast<int>(CurrentState())];
}

}  // namespace engine
