// HudGuidance: light hints for a new player that never block play. Once ever, a little after the
// first building's play begins, a drag hint says the view can be moved; it goes when the player
// drags or after a while. And whenever every hired painter's column is done while columns without a
// painter are still unpainted, the PAINTERS card pulses under a short note to hire one (such columns
// are never painted). Neither hint takes a tap. On the HUD canvas; built by content/Hud.
#pragma once

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"

class PulseScale;

class HudGuidance : public engine::ComponentOf<HudGuidance> {
public:
    static constexpr const char* keyDragHintShown = "hint:dragShown";

    // Designer-set.
    engine::Ref<engine::Node> dragHint;
    engine::Ref<engine::Node> hireHint;
    engine::Ref<PulseScale> paintersPulse;  // on the PAINTERS card, off unless it asks for attention
    float dragHintDelay = 2.5f;             // seconds of play before the drag hint appears
    float dragHintTime = 7.0f;              // seconds it stays unless the player drags

    void Start() override;
    void Update() override;

    // Every hired painter's column finished, some column without a painter not yet painted.
    static bool PaintersWanted();

    std::string TypeName() const override { return "HudGuidance"; }
    void Describe(nlohmann::json& out) const override;

private:
    void EndDragHint();
    engine::Fresh<float> playTime_{0.0f};  // unscaled seconds in play so far
    engine::Fresh<bool> dragHintDone_{false};
};
