// ButtonDim: fades a whole button (icon, texts, price) while the button is not interactable, and
// turns its accent (the price tag) grey, so an upgrade the player cannot afford reads as greyed at a
// glance. On the HUD's upgrade cards.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class UiImage;
}  // namespace engine

class ButtonDim : public engine::ComponentOf<ButtonDim> {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::CanvasGroup> group;  // faded to dimAlpha while the button is not interactable
    float dimAlpha = 0.6f;
    engine::Ref<engine::UiImage> accent;  // optional: coloured while interactable, grey otherwise
    engine::Color accentColor{1, 1, 1, 1};
    engine::Color accentDisabled{0.62f, 0.65f, 0.72f, 1.0f};

    void AfterStep() override;
};
