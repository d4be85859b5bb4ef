// Building fixtures: a content building (real floor, roof, route and painter templates) in a headless
// world, started for play by a player of its own, with helpers to find its painters, wait for them and
// paint it. For tests of the building layout, the floors and the painters.
#pragma once

#include <memory>

#include "content/BuildingDesign.h"
#include "game/Level.h"
#include "game/Painter.h"
#include "game/Player.h"
#include "support/TestWorld.h"

class PlayBuilding {
public:
    // A square test building: `floors` floors of height 1, `columnsPerFace` columns per painted face, in
    // its own colour per column, sections in column order.
    static BuildingDesign Design(int floors = 10, int columnsPerFace = 2, float width = 4.0f);

    // Builds the design at the world's origin; nothing is started yet.
    PlayBuilding(TestWorld& world, const BuildingDesign& design = Design());

    // Starts the level as the hub's level set-up does: StartLevel, then Init, with `units` bought.
    void Start(int units);

    TestWorld& world() { return world_; }
    Level& level() { return *level_; }
    Player& player() { return *player_; }
    const BuildingDesign& design() const { return design_; }
    Level::PaintSection& Section(int index) { return level_->PaintProgress().at(static_cast<std::size_t>(index)); }

    // The active painter working `section`; null when there is none.
    Painter* PainterOf(int section);
    int ActivePainters();
    // Steps frames until the section's painter is painting (its section ready); false after maxFrames.
    bool StepUntilReady(int section, int maxFrames = 2000);
    // Steps until every section with a painter is ready.
    bool StepUntilAllReady(int maxFrames = 2000);
    // One frame of play: the player's paint step with `paintSeconds` of painting, then a world frame.
    void PlayFrame(float paintSeconds);

private:
    TestWorld& world_;
    BuildingDesign design_;
    Level* level_ = nullptr;
    std::unique_ptr<Player> player_;
};
