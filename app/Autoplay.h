// Autoplay: a bot that plays through the same touches a player makes — the touch to start, taps on
// the building, upgrades, level-ups when offered and the next building. It presses the real buttons
// of the interface through the event system. How often it taps and what it buys is its style; the
// jitter of its taps comes from its own random source, so a seed repeats a run exactly.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "app/BotStyle.h"
#include "app/TapFinger.h"
#include "engine/RandomSource.h"
#include "engine/World.h"

class Autoplay : public engine::WorldSystem {
public:
    explicit Autoplay(BotStyle style = BotStyle::Current, std::uint32_t seed = engine::RandomSource::DefaultSeed);

    void OnPlatformEvents(engine::World& world) override;

    static constexpr int fingerId = 5;            // its own finger, apart from scripts and the mouse
    static constexpr double actionSpacing = 0.3;  // seconds of game time between two button presses
    // Mean seconds between taps on the building; 0 for a style that never taps.
    static double TapSpacing(BotStyle style);

    // True when nothing can change any more: painting has stalled (every hired painter is done while
    // columns without one are unpainted, HudGuidance::PaintersWanted), no upgrade is affordable and
    // no level-up is due. The bot stops the run there.
    static bool EconomyFrozen();

private:
    bool Press(engine::World& world, const char* name);
    bool TapBuilding();
    bool Buy(engine::World& world);
    bool BuyCheapest(engine::World& world);

    BotStyle style_;
    engine::RandomSource random_;
    TapFinger finger_{fingerId};
    double nextAction_ = 0.0;
    double nextTap_ = 0.0;
};
