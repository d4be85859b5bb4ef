// Panels: builds the HUD's three panels into the canvas — "pnl_pause" (title, the music, vibration
// and battery options, resume; each a pop-in), "pnl_levelUp" (the bonus and "btn_collect") and
// "pnl_nextBuilding" (its "btn_nextBuilding") — each over a dimmed screen, all hidden at start.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine
class CanvasCoreManager;
class OptionsManager;
class PopIn;

struct PanelsBuild {
    engine::Node* pause = nullptr;
    engine::Node* levelUp = nullptr;
    engine::Node* nextBuilding = nullptr;
    std::vector<engine::Ref<PopIn>> popIns;  // of the pause panel, in opening order
    engine::Text* levelUpQuantity = nullptr;
    engine::Button* nextBuildingButton = nullptr;
};

// The panels bind their buttons to the manager and the options; the options' icons are wired here.
PanelsBuild BuildPanels(engine::World& world, engine::Node* canvas, CanvasCoreManager& manager,
                        OptionsManager& options);
