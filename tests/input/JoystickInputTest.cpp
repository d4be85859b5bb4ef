// On-screen joystick: hidden until a drag in play, the knob clamped to its rim, zero while shrunk.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "input/JoystickInput.h"
#include "support/TestWorld.h"
#include "support/game/GameFixtures.h"

namespace {

using Place = engine::UiBuilder::Place;

// The fixture builds a canvas with a touch area, a disc and a knob, then feeds injected touches
// through whole world frames, so the joystick is read only after its own updates have run. The
// game state set by Game::OverrideState decides whether a drag counts. The tests read back the
// knob's size, the dragging flag and the Input() vector. Touch state is global, so it is reset
// both before and after each test.
class JoystickInputTest : public ::testing::Test {
protected:
    JoystickInputTest() : ui(tw.world()) {
        engine::Input::Reset();
        TestHub::scripts = nullptr;
        tw.Build([&](engine::World& w) {
            w.CreateNode("hub")->AddComponent<TestHub>();
            engine::Canvas* canvas = engine::UiBuilder::CreateCanvas(w, "Canvas");
            canvas->GetComponent<engine::CanvasScaling>()->SetUiScaleMode(
                engine::CanvasScaling::ScaleMode::ConstantPixelSize);
            // The touch area fills the lower half; knob and disc are children of it.
            engine::UiImage* area = engine::UiBuilder::CreateImage(canvas->GetNode(), "joystick",
                                                                   Place::At({0.5f, 0.25f}, {0, 0}, {1080, 960}),
                                                                   nullptr, engine::Color::Clear());
            engine::UiImage* bkg = engine::UiBuilder::CreateImage(
                area->GetNode(), "bkg", Place::At({0.5f, 0.5f}, {0, 0}, {300, 300}), engine::Sprites::Get("circle"));
            engine::UiImage* knob = engine::UiBuilder::CreateImage(
                area->GetNode(), "knob", Place::At({0.5f, 0.5f}, {0, 0}, {120, 120}), engine::Sprites::Get("circle"));
            // Disc and knob lie over the area and would otherwise catch the touch; the press has
            // to reach the area's node, where JoystickInput sits.
            bkg->SetTakesPointer(false);
            knob->SetTakesPointer(false);
            joystick = area->GetNode()->AddComponent<JoystickInput>();
            joystick->rectBkg = bkg->GetNode()->GetComponent<engine::UiRect>();
            joystick->rectJoy = knob->GetNode()->GetComponent<engine::UiRect>();
        });
        // The knob was created 120 wide, so the zero size expected at the start comes from the
        // component itself and needs this frame.
        tw.Step();
    }
    ~JoystickInputTest() override {
        // The nodes go while the UI system still exists, since members are destroyed only after
        // this body.
        tw->Clear();
        engine::Input::Reset();
    }

    // Presses for one frame, then moves in equal steps, one per frame; from x 540 to 1040 in 10
    // frames that is 50 pixels a step. Counting from 1 makes the last step land on the end point.
    // The finger stays down, so a test that needs the release injects it itself.
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {
        engine::Input::InjectTouchDown(0, from);
        tw.Step();
        for (int i = 1; i <= frames; ++i) {
            engine::Input::InjectTouchMove(0, from + (to - from) * (static_cast<float>(i) / frames));
            tw.Step();
        }
    }

    TestWorld tw;
    engine::UiSystem ui;
    JoystickInput* joystick = nullptr;
};

}  // namespace

TEST_F(JoystickInputTest, StartsShrunkAndIgnoresDragsOutsidePlay) {
    EXPECT_EQ(joystick->rectJoy->SizeDelta(), glm::vec2(0.0f));
    EXPECT_EQ(joystick->Input(), glm::vec2(0.0f));
    Game::OverrideState(Game::State::LevelInit);
    Drag({540, 400}, {800, 400}, 10);
    EXPECT_FALSE(joystick->dragging);
    EXPECT_EQ(joystick->Input(), glm::vec2(0.0f));
}

TEST_F(JoystickInputTest, AFarDragKeepsTheKnobOnTheRimAndTheReleaseShrinksItAway) {
    Game::OverrideState(Game::State::Play);
    Drag({540, 400}, {1040, 400}, 10);  // 500 pixels right, far past the 120-pixel rim
    // Gives the knob time to finish growing, as its size is compared exactly with 120 below.
    tw.Step(30);
    ASSERT_TRUE(joystick->dragging);
    glm::vec2 in = joystick->Input();
    EXPECT_NEAR(glm::length(in), 1.0f, 0.02f);
    EXPECT_GT(in.x, 0.99f);
    EXPECT_EQ(joystick->rectJoy->SizeDelta(), glm::vec2(120.0f));

    engine::Input::InjectTouchUp(0, {1040, 400});
    tw.Step(60);
    EXPECT_FALSE(joystick->dragging);
    EXPECT_EQ(joystick->rectJoy->SizeDelta(), glm::vec2(0.0f));
    EXPECT_EQ(joystick->Input(), glm::vec2(0.0f));
}
