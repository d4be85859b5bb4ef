// Game fixtures: a hub whose scripts the test writes, a painter rig whose section the test picks, and a
// building stacked the way the level stacks its floors, with brushes the test can place by paint.
// For tests of the hub, the player model and the paint progress.
#pragma once

#include <functional>
#include <vector>

#include "engine/World.h"
#include "game/Floor.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Painter.h"
#include "game/Player.h"

// The hub with its script building and flow fields open to the test. It builds none of the game's
// scripts: only what `scripts` (run when the hub wakes, with Game::Hub() already set) builds.
class TestHub : public engine::ComponentOf<TestHub, Game> {
public:
    using Game::endCondition;
    using Game::levelCurrent;
    using Game::onStateActions;
    using Game::player;
    using Game::PlayerInit;
    using Game::PlayerInstantiate;
    using Game::SetStateAction;
    using Game::win;

    // Runs inside InitEvents of every TestHub that wakes while it is set.
    static std::function<void()> scripts;

protected:
    void InitEvents() override;
};

// A rig whose section index the test sets, as the level's set-up would.
class PainterStandIn : public engine::ComponentOf<PainterStandIn, Painter> {
public:
    void SetIndex(int value) { index = value; }
};

struct BuildingShape {
    int floors = 10;
    float floorHeight = 1.0f;
    int sections = 4;
    int painters = 4;               // rigs for sections 0 .. painters - 1
    std::vector<int> sectionOrder;  // empty: section i paints column i
};

// A building at the world origin: floor i at height floorHeight × (floors - 1 - i), each floor's renderer
// with two facade materials per section, one rig per painted section (platform with the brush below it).
class TestBuilding {
public:
    TestBuilding(engine::World& world, const BuildingShape& shape = {});

    Level& level() { return *level_; }
    Painter& PainterOf(int section) { return *painters_.at(static_cast<std::size_t>(section)); }
    Floor& FloorAt(int index) { return *level_->floors.at(static_cast<std::size_t>(index)); }
    // "_Cutoff" of material column `column` of floor `floor`.
    float Cutoff(int floor, int column);

    // Puts section's brush at the height that reads as paint fraction f (0 the top floor's upper edge,
    // 1 the bottom floor's lower edge); values outside [0, 1] go above or below the building.
    void SetBrushAtPaint(int section, float f);
    // From now on every rig's brush follows its section's travel (paint = progress), like a real rig.
    void FollowProgress();
    // Marks the sections that have a rig as painting.
    void ReadyAll();
    // Binds the player as the hub's level set-up does: StartLevel, then the level's subscriptions.
    void StartWith(Player& player);

private:
    Level* level_ = nullptr;
    std::vector<Painter*> painters_;
};
