// Level paint progress: which sections advance, the floor and section events, paint from the brush,
// the floors' columns and the level's relays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/Level.h"
#include "game/Player.h"
#include "support/TestWorld.h"
#include "support/game/GameFixtures.h"

namespace {

// Records the events passed to PaintProgressAdd, by section index.
struct Recorder {
    std::vector<std::string> events;
    Level::SectionEvent progress{
        [this](Level::PaintSection& s) { events.push_back("progress " + std::to_string(s.index)); }};
    Level::SectionEvent floor{[this](Level::PaintSection& s) { events.push_back("floor " + std::to_string(s.index)); }};
    Level::SectionEvent section{
        [this](Level::PaintSection& s) { events.push_back("section " + std::to_string(s.index)); }};
};

class LevelPaintTest : public ::testing::Test {
protected:
    LevelPaintTest() : building(world.world()) {
        engine::Prefs::SetCurrent(&prefs);
        building.level().player = &player;
    }
    ~LevelPaintTest() override { engine::Prefs::SetCurrent(nullptr); }

    Level& level() { return building.level(); }
    Level::PaintSection& Section(int i) { return level().PaintProgress()[static_cast<std::size_t>(i)]; }
    void Add(float add) { level().PaintProgressAdd(add, rec.progress, rec.floor, rec.section); }
    // Sets the unit level of a player that starts at 1.
    void Units(int n) { player.SetUnitLvl(n); }

    engine::LogCapture log;
    engine::Prefs prefs;  // in memory: these tests save nothing that matters
    TestWorld world;
    TestBuilding building;
    Player player;
    Recorder rec;
};

}  // namespace

TEST_F(LevelPaintTest, SectionsStartIdleAndClampTheirFractions) {
    ASSERT_EQ(level().PaintProgress().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Section(i).index, i);
        EXPECT_EQ(Section(i).Progress(), 0.0f);
        EXPECT_EQ(Section(i).Paint(), 0.0f);
        EXPECT_FALSE(Section(i).painterReady);
    }
    Level::PaintSection s(7, 1.5f);  // the progress constructor stores as given
    EXPECT_EQ(s.index, 7);
    EXPECT_EQ(s.Progress(), 1.5f);
    EXPECT_EQ(s.Paint(), 0.0f);
    s.SetProgress(-0.5f);
    EXPECT_EQ(s.Progress(), 0.0f);
    s.SetPaint(2.0f);
    EXPECT_EQ(s.Paint(), 1.0f);
    EXPECT_EQ(Level::SectionCountForMaterials(8), 4);
    EXPECT_EQ(Level::SectionCountForMaterials(9), 4);
}

// A section without a painter (index at or above the unit level) or not yet painting is skipped whole.
TEST_F(LevelPaintTest, SkippedSectionsRaiseNothingAndKeepTheirValues) {
    struct Case {
        const char* name;
        int units;
        bool ready;
    };
    const Case cases[] = {{"not ready", 4, false}, {"no painter", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player owner;
        owner.SetUnitLvl(c.units);
        level().player = &owner;
        level().CreatePaintSections(4);
        for (int i = 1; i < 4; ++i) {
            Section(i).painterReady = c.ready;
            Section(i).SetProgress(0.2f);
            Section(i).SetPaint(0.15f);
        }
        Section(0).painterReady = true;  // section 0 always paints, as a witness
        rec.events.clear();
        Add(0.5f);
        EXPECT_EQ(rec.events, std::vector<std::string>{"progress 0"});
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(Section(i).Progress(), 0.2f);
            EXPECT_EQ(Section(i).Paint(), 0.15f);
        }
        EXPECT_EQ(Section(0).Progress(), 0.5f);
        level().player = &player;
    }
}

TEST_F(LevelPaintTest, AdvancesReadySectionsInIndexOrderWithoutScaling) {
    Units(4);
    building.ReadyAll();
    Add(0.25f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"progress 0", "progress 1", "progress 2", "progress 3"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Section(i).Progress(), 0.25f);
    Add(2.0f);
    EXPECT_EQ(Section(0).Progress(), 1.0f);
    EXPECT_TRUE(Section(0).Finished());
}

// The passed progress event runs before the floor test, so paint computed inside it decides the floor.
// One floor event however many floors were crossed; the section event only from the bottom floor.
TEST_F(LevelPaintTest, FloorAndSectionEventsFromThePaintCrossings) {
    struct Case {
        float paintBefore;
        float paintAfter;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0.0f, 0.05f, {"progress 0"}},                          // still on floor 0
        {0.0f, 0.1f, {"progress 0", "floor 0"}},                // 0.1 is floor 1
        {0.0f, std::nextafter(0.1f, 0.0f), {"progress 0"}},     // just below 0.1 is floor 0
        {0.05f, 0.45f, {"progress 0", "floor 0"}},              // four floors crossed, one event
        {0.85f, 0.95f, {"progress 0", "floor 0"}},              // into the bottom floor: no section event
        {0.95f, 1.0f, {"progress 0", "floor 0", "section 0"}},  // out of the bottom floor
        {0.5f, 1.0f, {"progress 0", "floor 0"}},                // to the end, but from floor 5
        {1.0f, 1.0f, {"progress 0"}},                           // a finished section keeps being advanced
    };
    Units(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("paint " + std::to_string(c.paintBefore) + " to " + std::to_string(c.paintAfter));
        level().CreatePaintSections(4);
        Section(0).painterReady = true;
        Section(0).SetPaint(c.paintBefore);
        const float after = c.paintAfter;
        Level::SectionEvent progress{[&](Level::PaintSection& s) {
            rec.events.push_back("progress " + std::to_string(s.index));
            s.SetPaint(after);
        }};
        rec.events.clear();
        level().PaintProgressAdd(0.01f, progress, rec.floor, rec.section);
        EXPECT_EQ(rec.events, c.events);
    }
}

TEST_F(LevelPaintTest, FloorIndexOfAPaintFraction) {
    struct Case {
        float progress;
        int floor;
    };
    const Case cases[] = {{0.0f, 0},
                          {std::nextafter(0.1f, 0.0f), 0},
                          {0.1f, 1},
                          {0.25f, 2},
                          {0.95f, 9},
                          {1.0f, 10},
                          {-0.05f, -1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max() - 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(level().GetFloorIndex(c.progress), c.floor);
    }
}

// With 10 floors of height 1 the paint runs from 9.5 (the top floor's upper edge) to -0.5.
TEST_F(LevelPaintTest, PaintComesFromTheBrushAndNeverShrinks) {
    struct Step {
        float brushAtPaint;  // where the brush is put, as a paint fraction
        float paint;         // the section's paint afterwards
    };
    const Step steps[] = {{-0.3f, 0.0f},  // above the roof
                          {0.25f, 0.25f},
                          {0.1f, 0.25f},  // the platform rose again: paint stays
                          {0.6f, 0.6f},
                          {1.4f, 1.0f}};  // below the building
    EXPECT_EQ(level().HeightMax(), 9.0f);
    EXPECT_EQ(level().HeightMin(), 0.0f);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.brushAtPaint);
        building.SetBrushAtPaint(1, s.brushAtPaint);
        level().PaintProgressSet(Section(1));
        EXPECT_FLOAT_EQ(Section(1).Paint(), s.paint);
    }
}

// The section's paint is shown on its material column of every floor; other columns stay bare.
TEST_F(LevelPaintTest, PaintIsPushedToTheSectionsColumnOnEveryFloor) {
    level().sectionOrder = {2, 0, 3, 1};
    building.SetBrushAtPaint(0, 0.25f);
    level().PaintProgressSet(Section(0));
    const float expected[10] = {1, 1, 0.5f, 0, 0, 0, 0, 0, 0, 0};
    for (int f = 0; f < 10; ++f) {
        SCOPED_TRACE("floor " + std::to_string(f));
        EXPECT_FLOAT_EQ(building.Cutoff(f, 2), expected[f]);
        EXPECT_EQ(building.Cutoff(f, 0), 0.0f);
    }
    building.SetBrushAtPaint(0, 1.0f);
    level().PaintProgressSet(Section(0));
    for (int f = 0; f < 10; ++f) EXPECT_EQ(building.Cutoff(f, 2), 1.0f);
}

// Negative travel lowers the progress (clamped at 0); the platform follows but the paint stays.
TEST_F(LevelPaintTest, NegativeAddLowersProgressButNotPaint) {
    Units(1);
    Section(0).painterReady = true;
    Player owner;
    building.StartWith(owner);
    owner.SetUnitLvl(1);
    building.FollowProgress();
    level().PaintProgressAdd(0.3f, owner.onSectionProgress, owner.onSectionFloorCompleted, owner.onSectionCompleted);
    EXPECT_NEAR(Section(0).Paint(), 0.3f, 1e-6f);
    int moves = 0;
    level().onSectionProgress += [&](Level::PaintSection&) { moves++; };
    level().PaintProgressAdd(-0.2f, owner.onSectionProgress, owner.onSectionFloorCompleted, owner.onSectionCompleted);
    level().PaintProgressAdd(-0.5f, owner.onSectionProgress, owner.onSectionFloorCompleted, owner.onSectionCompleted);
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(Section(0).Progress(), 0.0f);
    EXPECT_NEAR(Section(0).Paint(), 0.3f, 1e-6f);
    EXPECT_FALSE(Section(0).Finished());
}

// The level's own progress event is raised before the paint is recomputed, so the rig can move first.
TEST_F(LevelPaintTest, SectionProgressMovesTheRigBeforeReadingTheBrush) {
    std::vector<float> paintSeen;
    level().onSectionProgress += [&](Level::PaintSection& s) {
        paintSeen.push_back(s.Paint());
        building.SetBrushAtPaint(s.index, 0.5f);
    };
    level().PaintSectionProgress(Section(2));
    EXPECT_EQ(paintSeen, std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(Section(2).Paint(), 0.5f);
}

TEST_F(LevelPaintTest, FinishedLooksAtTravelNotPaint) {
    Section(0).SetProgress(1.0f);
    EXPECT_TRUE(Section(0).Finished());
    EXPECT_EQ(Section(0).Paint(), 0.0f);
    Section(1).SetPaint(1.0f);
    EXPECT_FALSE(Section(1).Finished());
}

TEST_F(LevelPaintTest, RelaysCarryThePlayersEventsToTheLevel) {
    Player owner;
    level().BindPlayer(owner);
    EXPECT_EQ(level().player, &owner);
    std::vector<std::string> seen;
    level().onSectionFloorCompleted +=
        [&](Level::PaintSection& s) { seen.push_back("floor " + std::to_string(s.index)); };
    level().onSectionCompleted += [&](Level::PaintSection& s) { seen.push_back("section " + std::to_string(s.index)); };
    owner.onSectionFloorCompleted.Raise(Section(3));
    owner.onSectionCompleted.Raise(Section(1));
    EXPECT_EQ(seen, (std::vector<std::string>{"floor 3", "section 1"}));
    // The player's progress event reaches PaintSectionProgress: the level raises its own.
    int progress = 0;
    level().onSectionProgress += [&](Level::PaintSection&) { progress++; };
    owner.onSectionProgress.Raise(Section(0));
    EXPECT_EQ(progress, 1);
}

TEST_F(LevelPaintTest, SectionColourGoesThroughOrderAndPaletteIndexes) {
    level().sectionOrder = {1, 0};
    level().sectionColors = {engine::Color(1, 0, 0), engine::Color(0, 1, 0), engine::Color(0, 0, 1)};
    level().sectionColorIndexes = {2, 0};
    EXPECT_EQ(level().GetSectionColor(0), engine::Color(1, 0, 0));  // column 1 -> palette 0
    EXPECT_EQ(level().GetSectionColor(1), engine::Color(0, 0, 1));  // column 0 -> palette 2
    log.Clear();
    EXPECT_EQ(level().GetSectionColor(2), engine::Color::Clear());  // sectionOrder has no entry
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(LevelPaintTest, ForEachFloorInBothDirections) {
    std::vector<int> order;
    level().ForEachFloor([&](Floor& f) { order.push_back(f.index); }, true);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    order.clear();
    level().ForEachFloor([&](Floor& f) { order.push_back(f.index); }, false);
    EXPECT_EQ(order, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

// Painters on inactive nodes are skipped by ForEachPainter and by a section's painter lookup.
TEST_F(LevelPaintTest, PaintersOnInactiveNodesAreSkipped) {
    building.PainterOf(1).GetNode()->SetActive(false);
    std::vector<int> visited;
    level().ForEachPainter([&](Painter& p) { visited.push_back(p.Index()); });
    EXPECT_EQ(visited, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Section(1).Painter(level()), nullptr);
    EXPECT_EQ(Section(1).PainterPosition(level()), glm::vec3(0.0f));
    EXPECT_EQ(Section(2).Painter(level()), &building.PainterOf(2));
    EXPECT_EQ(Section(2).PainterPosition(level()), building.PainterOf(2).platform->Position());
    // A section whose painter is gone keeps its paint.
    Section(1).SetPaint(0.4f);
    level().PaintProgressSet(Section(1));
    EXPECT_FLOAT_EQ(Section(1).Paint(), 0.4f);
}
