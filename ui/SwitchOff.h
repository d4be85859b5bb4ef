// SwitchOff: turns its node off a fixed time of game time after each activation, so a pooled effect
// (the tap ring) frees its pool member by itself. Designers put it on effect templates.
#pragma once

#include "engine/Component.h"

class SwitchOff : public engine::ComponentOf<SwitchOff> {
public:
    float switchOffTime = 1.0f;  // seconds of game time from activation to switch-off; designer-set
    float timer = 1.0f;          // seconds left

    void OnEnable() override;
    void Update() override;
    void Describe(nlohmann::json& out) const override;
};
