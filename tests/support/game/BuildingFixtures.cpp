// Building fixtures: the test design and the played building.
#include "support/game/BuildingFixtures.h"

#include "content/BuildingBuilder.h"
#include "engine/Color.h"

// Makes a small building design, builds it into a test world and drives play on it. Construction
// only builds the level; Start must run before painters are awaited or frames played. The waiting
// helpers step the world alone, while PlayFrame also advances the player.
BuildingDesign PlayBuilding::Design(int floors, int columnsPerFace, float width) {
    BuildingDesign d;
    d.name = "Test Building";
    d.floors = floors;
    d.floorHeight = 1.0f;
    d.columnsPerFace = columnsPerFace;
    d.width = width;
    for (int c = 0; c < d.Sections(); ++c) {
        d.sectionOrder.push_back(c);
        d.paintIndexes.push_back(c);
        // Red rises by 0.1 per section, so section 3 gets 0.3 and neighbours can be told apart.
        d.palette.paints.push_back(engine::Color(0.1f * static_cast<float>(c), 0.4f, 0.8f, 1.0f));
    }
    d.palette.wall = engine::Color::Hex(0xdddddd);
    d.palette.window = engine::Color::Hex(0x334455);
    d.palette.trim = engine::Color::Hex(0x777777);
    d.palette.roof = engine::Color::Hex(0x888888);
    return d;
}

PlayBuilding::PlayBuilding(TestWorld& world, const BuildingDesign& design)
    : world_(world), design_(design), player_(std::make_unique<Player>()) {
    // Builds from the member copy, since the argument may be a temporary, as the default one is.
    level_ = BuildBuilding(world.world(), design_);
}

void PlayBuilding::Start(int units) {
    // The unit level is set before the level starts with this player.
    player_->SetUnitLvl(units);
    player_->StartLevel(level_);
    level_->Init(*player_);
}

Painter* PlayBuilding::PainterOf(int section) {
    for (const engine::Ref<Painter>& p : level_->painters)
        if (p && p->GetNode()->ActiveSelf() && p->Index() == section) return p.Get();
    return nullptr;
}

int PlayBuilding::ActivePainters() {
    int n = 0;
    level_->ForEachPainter([&n](Painter&) { n++; });
    return n;
}

bool PlayBuilding::StepUntilReady(int section, int maxFrames) {
    return world_.StepUntil([&] { return Section(section).painterReady; }, maxFrames);
}

bool PlayBuilding::StepUntilAllReady(int maxFrames) {
    return world_.StepUntil(
        [&] {
            bool all = true;
            // With no painter to visit, the flag stays true and the wait succeeds without
            // stepping.
            level_->ForEachPainter([&](Painter& p) { all = all && Section(p.Index()).painterReady; });
            return all;
        },
        maxFrames);
}

void PlayBuilding::PlayFrame(float paintSeconds) {
    player_->PlayUpdate(paintSeconds);
    world_.Step();
}
