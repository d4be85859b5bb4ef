// Autoplay: a bot that plays through the same touches a player makes — the touch to start, a tap on
// the building about every second, the cheapest affordable upgrade, level-ups when offered and the
// next building. It presses the real buttons of the interface through the event system.
#pragma once

#include <glm/vec2.hpp>

#include "app/TapFinger.h"
#include "engine/World.h"

class Autoplay : public engine::WorldSystem {
public:
    void OnPlatformEvents(engine::World& world) override;

    static constexpr int fingerId = 5;            // its own finger, apart from scripts and the mouse
    static constexpr double actionSpacing = 0.3;  // seconds of game time between two presses
    static constexpr double tapSpacing = 1.0;     // seconds between taps on the building

private:
    bool Press(engine::World& world, const char* name);
    void TapAt(glm::vec2 position);
    bool TapBuilding(engine::World& world);
    bool BuyCheapest(engine::World& world);

    TapFinger finger_{fingerId};
    double nextAction_ = 0.0;
    double nextTap_ = 0.0;
};
