// CameraFraming: fits the game camera's picture to the screen's clear band — between the top of the
// upgrade cards and the bottom of the top bar — on every screen shape. The band shows a fixed
// angle of view (wider when the screen is too narrow for the building), and the lens is shifted so
// the floors at the camera's height sit high in the band at the top of the building and low in it
// at the bottom, where the camera pitches down. Only the lens changes: GameInput still places and
// turns the camera. On the camera's node; the scene assembler sets the references.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class UiRect;
}  // namespace engine
class GameInput;

class CameraFraming : public engine::ComponentOf<CameraFraming> {
public:
    // Designer-set.
    engine::Ref<engine::Camera> camera;
    engine::Ref<GameInput> gameInput;        // the camera height, within the building's floors
    engine::Ref<engine::UiRect> bandTop;     // the band ends at this rectangle's lower edge
    engine::Ref<engine::UiRect> bandBottom;  // and begins at this one's upper edge
    float bandView = 38.0f;                  // degrees of view from the band's bottom to its top
    float minWidthView = 34.0f;              // degrees of view across the screen at the least
    float aimAtBottom = 0.25f;               // where the view axis crosses the band (0 bottom, 1 top), lowest floor
    float aimAtTop = 0.8f;                   // the same at the top floor

    void AfterStep() override { Apply(); }
    // Sets the field of view and the lens shift for the current screen, band and camera height.
    void Apply();

    std::string TypeName() const override { return "CameraFraming"; }
    void Describe(nlohmann::json& out) const override;

    // The band in screen pixels (bottom, top); the whole screen while the interface is not laid out.
    glm::vec2 Band() const;
};
