// Floors of a content building: each floor's share of a column's paint ("_Cutoff"), out-of-range
// columns, and the colouring of the section columns only (both forms of Init).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "game/Floor.h"
#include "support/TestWorld.h"
#include "support/game/BuildingFixtures.h"

namespace {

float Cutoff(Floor& floor, int column) { return floor.sectionsRenderer->MaterialAt(column)->GetFloat("_Cutoff"); }

}  // namespace

// The building's paint runs from the top floor's upper edge (0) to the bottom floor's lower edge (1),
// each of the 10 floors taking a tenth: floors above the paint edge show 1, the floor it is in its
// painted share, the floors below 0.
TEST(FloorTest, EachFloorShowsItsShareOfTheColumnsPaint) {
    struct Case {
        float paint;
        std::vector<float> cutoffs;  // floor 0 (top) to floor 9
    };
    const Case cases[] = {
        {0.25f, {1, 1, 0.5f, 0, 0, 0, 0, 0, 0, 0}}, {0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0.07f, {0.7f, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {0.95f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f}},
        {1.0f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    TestWorld world;
    PlayBuilding b(world);
    b.Start(1);
    ASSERT_EQ(b.level().floors.size(), 10u);
    for (const Case& c : cases) {
        SCOPED_TRACE("paint " + std::to_string(c.paint));
        for (auto& floor : b.level().floors) floor->SetProgressAtSection(2, c.paint);
        for (int f = 0; f < 10; ++f) {
            SCOPED_TRACE("floor " + std::to_string(f));
            Floor& floor = *b.level().floors[static_cast<std::size_t>(f)];
            EXPECT_NEAR(Cutoff(floor, 2), c.cutoffs[static_cast<std::size_t>(f)], 1e-5f);
            EXPECT_EQ(Cutoff(floor, 1), 0.0f);  // other columns are not touched
        }
    }
}

// A column the renderer does not have (negative, or at the material count) changes nothing.
TEST(FloorTest, ColumnsOutsideTheRendererAreIgnored) {
    TestWorld world;
    PlayBuilding b(world);
    b.Start(1);
    Floor& floor = *b.level().floors[3];
    const int count = floor.sectionsRenderer->MaterialCount();
    ASSERT_EQ(count, 8);
    for (int column : {-1, count, count + 5}) floor.SetProgressAtSection(column, 1.0f);
    for (int m = 0; m < count; ++m) EXPECT_EQ(Cutoff(floor, m), 0.0f);
}

// Init colours the section columns (below the section count) and leaves the plain sides as the template
// made them; the single-colour form colours them all alike, or nothing with transparent black. Each
// floor owns its materials: colouring one shows on no other.
TEST(FloorTest, InitColoursOnlyTheSectionColumns) {
    TestWorld world;
    PlayBuilding b(world);
    b.Start(1);
    Level& level = b.level();
    Floor& floor = *level.floors[4];
    const auto& renderer = *floor.sectionsRenderer;
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE("column " + std::to_string(m));
        const engine::Color expected =
            m < 4
                ? level.sectionColors[static_cast<std::size_t>(level.sectionColorIndexes[static_cast<std::size_t>(m)])]
                : engine::Color::Clear();
        EXPECT_EQ(renderer.DrawMaterial(m).GetColor("_FadeColor"), expected);
    }

    const engine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    floor.Init(level, 4, red);
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(renderer.DrawMaterial(m).GetColor("_FadeColor"), m < 4 ? red : engine::Color::Clear());
    EXPECT_NE(level.floors[5]->sectionsRenderer->DrawMaterial(0).GetColor("_FadeColor"), red);

    floor.Init(level, 4, engine::Color::Clear());
    EXPECT_EQ(renderer.DrawMaterial(0).GetColor("_FadeColor"), red);  // kept
    EXPECT_FLOAT_EQ(floor.GetNode()->LocalPosition().y, 5.0f);
}
