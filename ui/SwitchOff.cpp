// SwitchOff: the count restarts on every activation and runs on scaled time.
#include "ui/SwitchOff.h"

#include <nlohmann/json.hpp>

#include "engine/FrameClock.h"
#include "engine/Node.h"

void SwitchOff::OnEnable() { timer = switchOffTime; }

void SwitchOff::Update() {
    timer -= engine::Time::DeltaTime();
    if (timer <= 0.0f) GetNode()->SetActive(false);
}

void SwitchOff::Describe(nlohmann::json& out) const {
    out["switchOffTime"] = switchOffTime;
    out["timer"] = timer;
}
