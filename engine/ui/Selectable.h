// Selectable: the base of interactive controls (Button). It follows the pointers over it — hovered,
// pressed — and shows its state as a colour tint on its target graphic, fading between tints in real
// time so paused menus still respond. Not interactable (its own flag, or a CanvasGroup above it)
// means the disabled tint and no reaction to pointers.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerListeners.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of real time
};

class Selectable : public Component,
                   public PointerDownListener,
                   public PointerUpListener,
                   public PointerEnterListener,
                   public PointerExitListener {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Selectable() = default;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Its own flag and every CanvasGroup above it allow interaction.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }

    State CurrentState() const { return StateGiven(CanvasGroupsAllow()); }
    bool IsPressed() const { return pressCount_ > 0; }
    bool IsHovered() const { return hoverCount_ > 0; }

    // Moves the target graphic's tint towards the current state's colour; instant when asked or when
    // the fade is 0. The UI system calls it every frame before drawing, telling it whether the canvas
    // groups above allow interaction (it knows from its walk down the tree).
    void UpdateTransition(float unscaledDeltaTime, bool groupsAllowInteraction, bool instant = false);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(nlohmann::json& out) const override;

private:
    bool CanvasGroupsAllow() const;
    State StateGiven(bool groupsAllow) const;
    Color StateColor(State s) const;

    bool interactable_ = true;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    engine::Fresh<int> pressCount_{0};  // pointers holding it down
    engine::Fresh<int> hoverCount_{0};  // pointers over it
    // Fade state of the tint.
    engine::Fresh<Color> fadeFrom_{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Fresh<Color> fadeTo_{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Fresh<float> fadeTime_{0.0f};
    engine::Fresh<bool> tintKnown_{false};
};

}  // namespace engine
