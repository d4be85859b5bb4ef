// The demo scene: a house built by the game's building builder, painted top floor first with every
// gondola riding its paint edge, starting over after a pause once all is painted, and a button that
// makes the painters hurry and calms them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoScene.h"
#include "app/UiLocator.h"
#include "content/PaintingDirector.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Floor.h"
#include "game/Level.h"
#include "game/Painter.h"
#include "support/TestWorld.h"

namespace {

constexpr int kSecond = 60;  // frames

class DemoSceneTest : public ::testing::Test {
protected:
    DemoSceneTest() {
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);
        ui = std::make_unique<engine::UiSystem>(tw.world());
        tw.Build(BuildDemoScene);
        engine::Node* node = tw->FindByName("DemoPainting");
        director = node ? node->GetComponent<PaintingDirector>() : nullptr;
    }
    ~DemoSceneTest() override {
        tw->Clear();
        ui.reset();
        engine::Input::Reset();
    }

    Level& level() { return *director->level.Get(); }
    std::vector<Level::PaintSection>& sections() { return level().PaintProgress(); }
    bool AllPainted() {
        return !sections().empty() && std::all_of(sections().begin(), sections().end(),
                                                  [](const Level::PaintSection& s) { return s.Paint() >= 1.0f; });
    }
    float MeanPaint() {
        float sum = 0.0f;
        for (const Level::PaintSection& s : sections()) sum += s.Paint();
        return sections().empty() ? 0.0f : sum / static_cast<float>(sections().size());
    }
    // The paint shown on material column `column` of every floor, top floor first.
    std::vector<float> Cutoffs(int column) {
        std::vector<float> out;
        for (const engine::Ref<Floor>& floor : level().floors)
            out.push_back(floor->sectionsRenderer->MaterialAt(column)->GetFloat("_Cutoff"));
        return out;
    }
    void Tap(const char* name) {
        const auto at = UiLocator::Centre(tw.world(), name);
        ASSERT_TRUE(at) << name;
        engine::Input::InjectTouchDown(0, *at);
        tw.Step();
        engine::Input::InjectTouchUp(0, *at);
        tw.Step();
    }
    std::string ButtonLabel() {
        engine::Node* button = tw->FindByName("btn_faster");
        auto* text = button ? button->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }

    TestWorld tw;
    std::unique_ptr<engine::UiSystem> ui;
    PaintingDirector* director = nullptr;
};

TEST_F(DemoSceneTest, PaintsTheBuiltHouseTopFloorFirstWithTheGondolasOnTheEdge) {
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->level.Get(), nullptr);
    tw.Step();
    // The house the builder made, stacked for play, a rig on every section with its cables up.
    ASSERT_GE(level().floorsNumber, 4);
    ASSERT_EQ(level().floors.size(), static_cast<std::size_t>(level().floorsNumber));
    ASSERT_GE(sections().size(), 2u);
    ASSERT_EQ(level().painters.size(), sections().size());
    EXPECT_NE(level().GetNode()->FindChild("Corners"), nullptr);
    EXPECT_NE(tw->FindByName("Grounds"), nullptr);
    for (const engine::Ref<Painter>& p : level().painters) {
        ASSERT_EQ(p->Cables().size(), 4u);
        for (const Painter::Cable& c : p->Cables()) EXPECT_TRUE(c.transf->ActiveSelf());
    }

    std::vector<float> lastPaint(sections().size(), 0.0f);
    std::vector<float> lastHeight(sections().size(), 1e9f);
    int frames = 0;
    while (!AllPainted() && frames < 30 * kSecond) {
        tw.Step(10);
        frames += 10;
        for (Level::PaintSection& s : sections()) {
            const auto i = static_cast<std::size_t>(s.index);
            // Paint only grows, and the platform only goes down while it does.
            EXPECT_GE(s.Paint(), lastPaint[i]);
            lastPaint[i] = s.Paint();
            if (s.Finished()) continue;  // a finished rig sinks to the ground
            const float height = s.PainterPosition(level()).y;
            EXPECT_LE(height, lastHeight[i] + 1e-4f);
            lastHeight[i] = height;
            // The column is painted from the top down to the edge, and bare below it.
            const std::vector<float> cut = Cutoffs(level().sectionOrder[i]);
            for (std::size_t f = 1; f < cut.size(); ++f) {
                EXPECT_LE(cut[f], cut[f - 1]) << "section " << i << " floor " << f;
                if (cut[f] > 0.0f) EXPECT_EQ(cut[f - 1], 1.0f) << "section " << i << " floor " << f;
            }
            // The gondola works at the edge: its platform within a floor of the painted share's foot.
            const float top = level().HeightMax() + level().floorHeight * 0.5f;
            const float edge = top - s.Paint() * level().floorHeight * static_cast<float>(level().floorsNumber);
            if (s.painterReady && s.Paint() > 0.0f) EXPECT_NEAR(height, edge, level().floorHeight) << "section " << i;
        }
    }
    ASSERT_TRUE(AllPainted()) << "after " << frames << " frames";
    // Painting it all takes the demo's time: a column in about ten seconds.
    EXPECT_GT(frames, 9 * kSecond);
    EXPECT_LT(frames, 16 * kSecond);
    for (int column = 0; column < static_cast<int>(sections().size()); ++column)
        for (float c : Cutoffs(column)) EXPECT_EQ(c, 1.0f) << "column " << column;
}

TEST_F(DemoSceneTest, StartsOverAfterAPauseOnceAllIsPainted) {
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(tw.StepUntil([&] { return AllPainted(); }, 30 * kSecond));
    // A pause with the house fully painted.
    tw.Step(2 * kSecond);
    EXPECT_TRUE(AllPainted());
    EXPECT_EQ(director->Restarts(), 0);

    ASSERT_TRUE(tw.StepUntil([&] { return director->Restarts() == 1; }, 3 * kSecond));
    // Bare walls again, every rig back under the roof with its cables, and the next round under way.
    EXPECT_EQ(MeanPaint(), 0.0f);
    for (int column = 0; column < static_cast<int>(sections().size()); ++column)
        for (float c : Cutoffs(column)) EXPECT_EQ(c, 0.0f) << "column " << column;
    int working = 0;
    for (const engine::Ref<Painter>& p : level().painters) {
        if (!p->GetNode()->ActiveSelf()) continue;
        ++working;
        EXPECT_GT(p->platform->Position().y, level().HeightMax());
        for (const Painter::Cable& c : p->Cables()) EXPECT_TRUE(c.transf->ActiveSelf());
    }
    EXPECT_EQ(working, static_cast<int>(sections().size()));
    tw.Step(4 * kSecond);
    EXPECT_GT(MeanPaint(), 0.05f);
    ASSERT_TRUE(tw.StepUntil([&] { return AllPainted(); }, 30 * kSecond));
    ASSERT_TRUE(tw.StepUntil([&] { return director->Restarts() == 2; }, 5 * kSecond));
}

TEST_F(DemoSceneTest, TheButtonMakesThePaintersHurryAndATapMoreCalmsThem) {
    ASSERT_NE(director, nullptr);
    tw.Step(3 * kSecond);  // every painter at work
    EXPECT_EQ(ButtonLabel(), "Paint faster");
    const float before = MeanPaint();
    tw.Step(2 * kSecond);
    const float calm = MeanPaint() - before;
    ASSERT_GT(calm, 0.0f);

    Tap("btn_faster");
    EXPECT_EQ(ButtonLabel(), "Slow down");
    const float start = MeanPaint();
    tw.Step(2 * kSecond);
    const float hurried = MeanPaint() - start;
    EXPECT_GT(hurried, 2.5f * calm);

    Tap("btn_faster");
    EXPECT_EQ(ButtonLabel(), "Paint faster");
    const float again = MeanPaint();
    tw.Step(kSecond);
    EXPECT_LT(MeanPaint() - again, 0.7f * calm);
}

}  // namespace
