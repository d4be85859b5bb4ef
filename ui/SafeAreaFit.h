// SafeAreaFit: keeps a rectangle that fills its canvas inside the screen's safe area (a notch,
// rounded corners, a home bar), by insetting its edges every frame as the platform reports them.
// On the HUD's root rectangles; the scene behind and the panels' dim still cover the whole screen.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Canvas;
class UiRect;
}  // namespace engine

class SafeAreaFit : public engine::ComponentOf<SafeAreaFit> {
public:
    void Awake() override;
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

    // Sets the insets now, from engine::Screen's safe area and the canvas scale.
    void Apply();

private:
    engine::Ref<engine::UiRect> rect_;
    engine::Ref<engine::Canvas> canvas_;
};
