// Hud: builds the game's interface into a scene — the HUD canvas with its CanvasCoreManager and
// OptionsManager, the top bar (money, level, goal bar, pause, level-up), the three upgrade cards,
// the panels, the tap-to-start prompt, the effects and the white fade cover; plus, through
// BuildInterface, the loading cover and the sounds in the order their wake-up needs.
// Called by the scene assembler inside its build; every node is named by its role.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Input.h"
#include "engine/World.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine
class AudioManager;
class CanvasCoreManager;
class LoadingdAnimationManager;
class OptionsManager;

struct HudSetup {
    engine::Camera* camera = nullptr;     // the game camera: tap effect rays and CamChange
    bool showFps = false;                 // the frame-rate overlay starts shown
    engine::Key fpsKey = engine::Key::F;  // toggles it on the desktop
    // The two placements CamChange switches the camera between (local to its parent).
    glm::quat rotation_1{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position_1{0.0f};
    glm::quat rotation_2{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position_2{0.0f};
};

struct HudBuild {
    CanvasCoreManager* manager = nullptr;
    OptionsManager* options = nullptr;
    engine::Node* canvas = nullptr;      // root "Canvas"
    engine::Node* tapEffects = nullptr;  // root "TapEffects" (world space)
};

// The HUD canvas and the tap effect holder, as two roots of the world.
HudBuild BuildHud(engine::World& world, const HudSetup& setup);

struct InterfaceBuild {
    HudBuild hud;
    LoadingdAnimationManager* loading = nullptr;
    AudioManager* audio = nullptr;
};

// The loading cover, then the sounds, then the HUD: the cover must exist when the HUD wakes (it
// reveals the scene), and creation order is wake order. Opens its own build, so everything wakes
// together at its end (or at the end of the scene load it runs in).
InterfaceBuild BuildInterface(engine::World& world, const HudSetup& setup);
