// FPSDisplay: the smoothed frame time and rate it prints, the label's size from the screen height,
// and the class-level reads without a display.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/Screen.h"
#include "ui/FPSDisplay.h"
#include "ui/FPSDisplayToggle.h"

namespace {

// Each row gives a frame time, a rate and the exact text Format must return, so a change to the
// digits, spaces or brackets shows up here without a world or a display.
TEST(FPSDisplayFormat, OneDecimalForTheTimeAndAWholeRate) {
    // The fourth row pins the rounding of ties: 8.25 is exact in binary and must print as 8.3,
    // where round-half-to-even would give 8.2. The rate 121.5 becomes 122 under either rule.
    const struct {
        float msec, fps;
        const char* text;
    } cases[] = {{16.6667f, 60.0f, "16.7 ms (60 fps)"},
                 {33.3333f, 30.0f, "33.3 ms (30 fps)"},
                 {50.0f, 20.0f, "50.0 ms (20 fps)"},
                 {8.25f, 121.5f, "8.3 ms (122 fps)"},
                 {1000.0f, 1.0f, "1000.0 ms (1 fps)"}};
    for (const auto& c : cases) EXPECT_EQ(FPSDisplay::Format(c.msec, c.fps), c.text);
}

class FPSDisplayTest : public ::testing::Test {
protected:
    FPSDisplayTest() {
        hudtest::ResetGlobals();
        engine::Screen::SetSize(1080, 1920);
    }
    ~FPSDisplayTest() override {
        tw->Clear();
        hudtest::ResetGlobals();
    }
    // Declared before the world, so it is destroyed after it and still captures what is logged
    // during teardown.
    engine::LogCapture log;
    TestWorld tw;
};

TEST_F(FPSDisplayTest, SteadySixtyReadsSixteenPointSevenAtTwoPercentOfTheHeight) {
    FPSDisplay* display = nullptr;
    tw.Build([&](engine::World& w) { display = w.CreateNode("FPS")->AddComponent<FPSDisplay>(); });
    tw.Step(300);
    EXPECT_EQ(display->LabelText(), "16.7 ms (60 fps)");
    EXPECT_EQ(display->LabelFontSize(), 38);
    EXPECT_EQ(display->LabelRect(), engine::Rect(0.0f, 0.0f, 1080.0f, 38.0f));
    EXPECT_NEAR(FPSDisplay::FPS(), 60.0f, 0.01f);
    EXPECT_NEAR(FPSDisplay::MSec(), 16.667f, 0.01f);

    // Two percent of 1599 is 31.98, which must give 31; rounding to nearest would give 32. The
    // first size doesn't tell the two apart, since 38.4 gives 38 either way.
    engine::Screen::SetSize(720, 1599);
    tw.Step();
    EXPECT_EQ(display->LabelFontSize(), 31) << "rounded toward zero";
}

TEST_F(FPSDisplayTest, TheFirstFramesReadVeryHigh) {
    FPSDisplay* display = nullptr;
    tw.Build([&](engine::World& w) { display = w.CreateNode("FPS")->AddComponent<FPSDisplay>(); });
    tw.Step();
    // One frame lasts 1/60 s. An average that starts at zero and takes in a tenth of it stands at
    // 1/600 s, which reads as 600 fps, ten times the real rate.
    EXPECT_NEAR(display->fps, 600.0f, 1.0f) << "the average starts at zero";
}

TEST_F(FPSDisplayTest, MinusOneWithoutADisplay) {
    EXPECT_FLOAT_EQ(FPSDisplay::FPS(), -1.0f);
    EXPECT_FLOAT_EQ(FPSDisplay::MSec(), -1.0f);
}

TEST_F(FPSDisplayTest, TheToggleKeyShowsAndHidesTheOverlay) {
    engine::Node* overlay = nullptr;
    tw.Build([&](engine::World& w) {
        overlay = w.CreateNode("FPS");
        overlay->AddComponent<FPSDisplay>();
        overlay->SetActive(false);
        // The toggle sits on its own node, because the overlay it switches starts inactive and is
        // hidden again by the second press.
        w.CreateNode("Toggle")->AddComponent<FPSDisplayToggle>()->target = overlay;
    });
    for (bool expected : {true, false}) {
        engine::Input::InjectKey(engine::Key::F, true);
        tw.Step();
        // The key is released for a frame so that the next round is a new press and not a held
        // key. The check comes after the release, so letting go must not switch the overlay back.
        engine::Input::InjectKey(engine::Key::F, false);
        tw.Step();
        EXPECT_EQ(overlay->ActiveSelf(), expected);
    }
}

}  // namespace
