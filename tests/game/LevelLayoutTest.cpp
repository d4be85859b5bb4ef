// Level layout: the stacked floors and the roof, the painters made for the bought units and for each
// unit bought later, the platform geometry, and every building of the table laid out for play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/BuildingBuilder.h"
#include "content/BuildingTable.h"
#include "engine/Log.h"
#include "engine/Quat.h"
#include "game/Level.h"
#include "support/TestWorld.h"
#include "support/game/BuildingFixtures.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<int> ActiveIndexes(PlayBuilding& b) {
    std::vector<int> indexes;
    b.level().ForEachPainter([&](Painter& p) { indexes.push_back(p.Index()); });
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

}  // namespace

// Floor i stands at floorHeight × (floors - 1 - i) in its parent; HeightMax and HeightMin are the top and
// bottom floors' world heights, so they move with the building; the roof sits roofOffset above the top
// floor and the painter route is carried onto it.
TEST(LevelLayoutTest, FloorsStackFromTheTopUnderTheRoof) {
    struct Case {
        int floors;
        float floorHeight;
        float rootY;
        float heightMax;
        float heightMin;
    };
    const Case cases[] = {{10, 1.0f, 0.0f, 9.0f, 0.0f}, {6, 1.5f, 2.0f, 9.5f, 2.0f}, {1, 1.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floors) + " floors of " + std::to_string(c.floorHeight));
        TestWorld world;
        BuildingDesign design = PlayBuilding::Design(c.floors);
        design.floorHeight = c.floorHeight;
        PlayBuilding b(world, design);
        b.level().GetNode()->SetPosition({0.0f, c.rootY, 0.0f});
        b.Start(1);

        ASSERT_EQ(b.level().floors.size(), static_cast<std::size_t>(c.floors));
        for (int i = 0; i < c.floors; ++i) {
            const Floor& floor = *b.level().floors[static_cast<std::size_t>(i)];
            EXPECT_EQ(floor.index, i);
            EXPECT_FLOAT_EQ(floor.GetNode()->LocalPosition().y, c.floorHeight * static_cast<float>(c.floors - 1 - i));
        }
        EXPECT_FLOAT_EQ(b.level().HeightMax(), c.heightMax);
        EXPECT_FLOAT_EQ(b.level().HeightMin(), c.heightMin);
        EXPECT_FALSE(b.level().floorPrefab->GetNode()->ActiveSelf());  // the template stays out of sight

        ASSERT_EQ(b.level().roofs.size(), 1u);
        const engine::Node* roof = b.level().roofs[0].Get();
        EXPECT_TRUE(roof->ActiveSelf());
        EXPECT_FLOAT_EQ(roof->Position().y, c.heightMax + b.level().roofOffset);
        ExpectNear(b.level().PainterRoute()->Position(), roof->Position());
    }
}

// One painter per bought unit, at most one per section, all at the top and on their platforms; a unit
// bought later adds the next section's painter, who walks in; beyond the section count nothing is added.
TEST(LevelLayoutTest, PaintersForTheBoughtUnitsAndEachUnitBought) {
    struct Case {
        int units;
        std::vector<int> atStart;
        std::vector<int> afterOneMore;
    };
    const Case cases[] = {{1, {0}, {0, 1}},
                          {3, {0, 1, 2}, {0, 1, 2, 3}},
                          {4, {0, 1, 2, 3}, {0, 1, 2, 3}},
                          {7, {0, 1, 2, 3}, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("units " + std::to_string(c.units));
        TestWorld world;
        PlayBuilding b(world);
        b.Start(c.units);
        ASSERT_EQ(b.level().PaintProgress().size(), 4u);  // 8 facade columns
        EXPECT_EQ(ActiveIndexes(b), c.atStart);
        for (int i : c.atStart) {
            const Painter& p = *b.PainterOf(i);
            EXPECT_FLOAT_EQ(p.GetNode()->Position().y, b.level().PlatformPos(0.0f));
            ExpectNear(p.human->Position(), p.platform->Position());
            EXPECT_FALSE(b.Section(i).painterReady);  // the short pause comes first
        }
        const std::size_t made = b.level().painters.size();

        b.player().SetUnitLvl(c.units + 1);
        EXPECT_EQ(ActiveIndexes(b), c.afterOneMore);
        if (c.afterOneMore.size() > c.atStart.size()) {
            const Painter& hired = *b.PainterOf(c.units);
            // The walk-in has begun: the worker at the first waypoint, the rig lifted to the roof.
            ExpectNear(hired.human->Position(), hired.RoutePos(0));
            EXPECT_FLOAT_EQ(hired.GetNode()->Position().y, hired.RoutePos(hired.RouteCount() - 1).y);
            EXPECT_FALSE(b.Section(c.units).painterReady);
            EXPECT_EQ(b.level().painters.size(), made + 1);
        } else {
            EXPECT_EQ(b.level().painters.size(), made);  // no copy beyond the section count
        }
    }
}

// A unit level that jumps past the next section hires a painter for every section it skipped: none is
// left without one, which would keep the building from ever being finished.
TEST(LevelLayoutTest, AUnitLevelJumpHiresEverySkippedSection) {
    TestWorld world;
    PlayBuilding b(world);
    b.Start(1);
    b.player().SetUnitLvl(3);
    EXPECT_EQ(ActiveIndexes(b), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b.level().painters.size(), 3u);
    ASSERT_TRUE(b.StepUntilAllReady(60 * 30));
}

// With 10 floors of height 1 (HeightMax 9, HeightMin 0) and the default offsets the platform runs from
// 9.35 at progress 0 to 0 at progress 1, the progress clamped.
TEST(LevelLayoutTest, PlatformHeightFollowsProgress) {
    TestWorld world;
    PlayBuilding b(world);
    b.Start(1);
    EXPECT_FLOAT_EQ(b.level().platformOffsetTop, -0.15f);
    EXPECT_FLOAT_EQ(b.level().platformOffsetBot, 0.5f);
    const float cases[][2] = {{0.0f, 9.35f}, {1.0f, 0.0f}, {0.5f, 4.675f}, {-0.5f, 9.35f}, {1.5f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_NEAR(b.level().PlatformPos(c[0]), c[1], 1e-5f);
    }
}

// Faces and along-face places from sectionOrder: columns below c are on face 0, unturned; from c on,
// face 1, turned -90 degrees. A face's columns are spread evenly over buildingSide; a face of one column
// puts it at the middle rather than dividing by zero.
TEST(LevelLayoutTest, PlatformFaceAndPlaceFromTheSectionOrder) {
    struct Case {
        int sections;
        std::vector<int> order;
        std::vector<int> faces;
        std::vector<float> along;
    };
    const Case cases[] = {
        {4, {0, 1, 2, 3}, {0, 0, 1, 1}, {-2.0f, 2.0f, -2.0f, 2.0f}},
        {4, {3, 0, 2, 1}, {1, 0, 1, 0}, {2.0f, -2.0f, -2.0f, 2.0f}},
        {6, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 1, 1}, {-2.0f, 0.0f, 2.0f, -2.0f, 0.0f, 2.0f}},
        {2, {0, 1}, {0, 1}, {0.0f, 0.0f}},
    };
    TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sections) + " sections");
        Level* level = world->CreateNode("Level")->AddComponent<Level>();
        level->buildingSide = 4.0f;
        level->platformOffset = 3.0f;
        level->sectionOrder = c.order;
        level->CreatePaintSections(c.sections);
        for (int i = 0; i < c.sections; ++i) {
            SCOPED_TRACE("section " + std::to_string(i));
            EXPECT_EQ(level->PlatformSideIndex(i), c.faces[static_cast<std::size_t>(i)]);
            const glm::quat expected =
                engine::Quat::AngleAxis(-90.0f * static_cast<float>(c.faces[static_cast<std::size_t>(i)]), {0, 1, 0});
            EXPECT_LT(engine::Quat::Angle(level->PlatformRot(i), expected), 1e-3f);
            const glm::vec3 place = level->PlatformPos(i, 2.5f);
            EXPECT_FALSE(std::isnan(place.x));
            ExpectNear(place, {c.along[static_cast<std::size_t>(i)], 0.0f, -2.5f});
            ExpectNear(level->PlatformPos(i), {c.along[static_cast<std::size_t>(i)], 0.0f, -3.0f});
        }
    }
}

// Painters put to work: a face-0 platform at world (a, height, -offset), in front of the face looking
// towards -z; a face-1 platform at (offset, height, a), in front of the face looking towards +x.
TEST(LevelLayoutTest, PlatformsStandInFrontOfTheirFaces) {
    TestWorld world;
    BuildingDesign design = PlayBuilding::Design(10, 2, 4.0f);
    design.sectionOrder = {1, 2, 0, 3};
    PlayBuilding b(world, design);
    b.Start(4);
    const float offset = b.level().platformOffset;
    ASSERT_GT(offset, design.HalfWidth());
    const float h = b.level().PlatformPos(0.0f);
    const float s = b.level().buildingSide * 0.5f;  // 1: the columns' middles at -1 and +1
    const glm::vec3 expected[] = {{s, h, -offset}, {offset, h, -s}, {-s, h, -offset}, {offset, h, s}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("section " + std::to_string(i));
        ExpectNear(b.PainterOf(i)->platform->Position(), expected[i]);
    }
    // Once painting, each worker faces its wall.
    ASSERT_TRUE(b.StepUntilAllReady());
    ExpectNear(b.PainterOf(0)->human->Forward(), {0, 0, 1});
    ExpectNear(b.PainterOf(1)->human->Forward(), {-1, 0, 0});
}

// Every building of the table builds and starts without a complaint: more floors than the one before,
// two or more columns per face, each facade column painted once, a colour for every section, and its
// own palette and order; at least twelve of them before the last repeats, each roof piece and kind
// of street furniture used, and no building dressed like the one before it.
TEST(LevelLayoutTest, EveryBuildingOfTheTableLaysOutForPlay) {
    const auto& table = BuildingTable::Buildings();
    ASSERT_GE(table.size(), 12u);
    std::set<RoofFeature> roofs;
    std::set<StreetProps> streets;
    for (std::size_t i = 0; i < table.size(); ++i) {
        roofs.insert(table[i].roof);
        streets.insert(table[i].street);
        if (i > 0)
            EXPECT_FALSE(table[i].roof == table[i - 1].roof && table[i].street == table[i - 1].street) << table[i].name;
        EXPECT_LE(table[i].width, 6.0f) << "the grounds leave room for six units";
    }
    EXPECT_EQ(roofs.size(), 5u);
    EXPECT_EQ(streets.size(), 4u);
    std::set<std::vector<int>> orders;
    std::set<std::vector<float>> palettes;
    int floorsBefore = 0;
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const BuildingDesign& d = table[static_cast<std::size_t>(i)];
        SCOPED_TRACE(d.name);
        EXPECT_GT(d.floors, floorsBefore);
        floorsBefore = d.floors;
        EXPECT_GE(d.columnsPerFace, 2);
        std::vector<int> sorted = d.sectionOrder;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> all(static_cast<std::size_t>(d.Sections()));
        for (int c = 0; c < d.Sections(); ++c) all[static_cast<std::size_t>(c)] = c;
        EXPECT_EQ(sorted, all);
        orders.insert(d.sectionOrder);
        palettes.insert({d.palette.wall.r, d.palette.wall.g, d.palette.wall.b, d.palette.paints.front().r,
                         d.palette.paints.front().g, d.palette.paints.front().b});

        TestWorld world;
        engine::LogCapture log;
        PlayBuilding b(world, d);
        b.Start(d.Sections());
        EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
        EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
        ASSERT_EQ(static_cast<int>(b.level().PaintProgress().size()), d.Sections());
        EXPECT_EQ(b.ActivePainters(), d.Sections());
        std::set<std::pair<int, int>> places;
        for (int s = 0; s < d.Sections(); ++s) {
            EXPECT_NE(b.level().GetSectionColor(s), engine::Color::Clear());
            const glm::vec3 p = b.PainterOf(s)->platform->Position();
            places.insert({static_cast<int>(std::lround(p.x * 100.0f)), static_cast<int>(std::lround(p.z * 100.0f))});
        }
        EXPECT_EQ(places.size(), static_cast<std::size_t>(d.Sections()));  // no two rigs in one place
    }
    EXPECT_EQ(orders.size(), table.size());
    EXPECT_EQ(palettes.size(), table.size());
}

// The building's holders come in one fixed order, whatever compiler built the game: the scene dump
// lists nodes in this order, and runs of different builds are compared by their dumps.
TEST(LevelLayoutTest, TheBuildingsHoldersComeInTheirFixedOrder) {
    TestWorld world;
    engine::LogCapture log;
    PlayBuilding b(world);
    const engine::Node* root = b.level().GetNode();
    std::vector<std::string> names;
    for (int i = 0; i < root->ChildCount(); ++i) names.push_back(root->Child(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Floors", "Roofs", "PainterRoute", "Painters", "Cables", "Corners",
                                               "Pavement"}));
}
