// The building preview's director: four painters lowered to their own heights and held there, a fifth
// hired a moment after the start who walks in over the roof, and no start over without being asked.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "content/BuildingPreview.h"
#include "content/PaintingDirector.h"
#include "game/Level.h"
#include "game/Painter.h"
#include "game/Player.h"
#include "support/TestWorld.h"

namespace {

TEST(BuildingPreviewTest, HoldsEachSectionAtItsTargetAndHiresTheFifthPainter) {
    TestWorld tw;
    tw.Build(BuildBuildingPreviewScene);
    engine::Node* node = tw->FindByName("PaintingPreview");
    auto* director = node ? node->GetComponent<PaintingDirector>() : nullptr;
    ASSERT_NE(director, nullptr);
    Level* level = director->level.Get();
    ASSERT_NE(level, nullptr);

    tw.Step();
    EXPECT_EQ(director->CurrentPlayer()->UnitLvl(), 4);
    tw.Step(60);
    EXPECT_EQ(director->CurrentPlayer()->UnitLvl(), 4);  // before the hire at 1.4 s
    tw.Step(120);
    EXPECT_EQ(director->CurrentPlayer()->UnitLvl(), 5);

    const std::vector<float>& targets = director->targets;
    auto check = [&] {
        auto& sections = level->PaintProgress();
        ASSERT_GT(sections.size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_FLOAT_EQ(sections[i].Progress(), targets[i]) << i;
        // The hired painter works section 4 once on the platform; nobody has lowered it.
        EXPECT_EQ(sections[targets.size()].Progress(), 0.0f);
        EXPECT_NE(sections[targets.size()].Painter(*level), nullptr);
    };
    check();

    // Held there: the preview never starts over.
    tw.Step(20 * 60);
    check();
    EXPECT_TRUE(director->AtTargets());
    EXPECT_EQ(director->Restarts(), 0);
}

}  // namespace
