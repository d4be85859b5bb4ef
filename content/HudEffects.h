// HudEffects: builds the HUD's effects — the money label template ("+16" on a green tag, with its
// FadeOutEffect), the coin shower of a collected level-up, the tap ring (a world-space template that
// switches itself off) and the frame-rate overlay.
#pragma once

#include "engine/World.h"

namespace engine {
class Node;
}

// The money effect template, hidden, inside the effect layer; returns its node.
engine::Node* BuildMoneyEffectTemplate(engine::World& world, engine::Node* effectLayer);
// The coin shower, a hidden full-screen node of the canvas; returns its node.
engine::Node* BuildMoneyRain(engine::World& world, engine::Node* canvas);
// The root "TapEffects" (the pool's holder) with its hidden template child "TapEffect".
engine::Node* BuildTapEffects(engine::World& world);
// The frame-rate overlay's node, shown or hidden; returns its node.
engine::Node* BuildFpsOverlay(engine::World& world, engine::Node* canvas, bool shown);
