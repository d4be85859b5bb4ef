// Camera drag: the 5-pixel threshold within one frame, the one-frame-late end, and nothing before play.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "input/CameraDrag.h"
#include "support/TestWorld.h"
#include "support/game/GameFixtures.h"

namespace {

class CameraDragTest : public ::testing::Test {
protected:
    CameraDragTest() {
        engine::Input::Reset();
        TestHub::scripts = nullptr;
        tw.Build([&](engine::World& w) {
            w.CreateNode("hub")->AddComponent<TestHub>();
            drag = w.CreateNode("drag")->AddComponent<CameraDrag>();
        });
        tw.Step();
        Game::OverrideState(Game::State::Play);
    }
    ~CameraDragTest() override { engine::Input::Reset(); }

    // Steps one frame with the finger at y (pressed on the first call).
    void Finger(float y) {
        if (!down)
            engine::Input::InjectTouchDown(0, {100.0f, y});
        else
            engine::Input::InjectTouchMove(0, {100.0f, y});
        down = true;
        tw.Step();
    }
    void Lift() {
        engine::Input::InjectTouchUp(0, {100.0f, 0.0f});
        down = false;
        tw.Step();
    }

    TestWorld tw;
    CameraDrag* drag = nullptr;
    bool down = false;
};

}  // namespace

TEST_F(CameraDragTest, SlowFingerNeverDragsAndFastOneDoesUntilOneFrameAfterTheLift) {
    for (float y = 100; y <= 140; y += 5) Finger(y);  // 5 pixels a frame: not more than the threshold
    EXPECT_FALSE(drag->Dragging());
    EXPECT_EQ(drag->CamInput(), glm::vec2(0.0f));
    Lift();
    tw.Step();

    Finger(100);
    Finger(106);  // 6 pixels in one frame
    EXPECT_TRUE(drag->Dragging());
    EXPECT_GT(drag->CamInput().y, 0.0f);
    Finger(106);  // holding still keeps the drag
    Finger(106);
    EXPECT_TRUE(drag->Dragging());
    Lift();
    EXPECT_TRUE(drag->Dragging());  // still set in the frame of the lift
    tw.Step();
    EXPECT_FALSE(drag->Dragging());
    EXPECT_TRUE(drag->InputNotZero());  // the smoothed input glides down
    tw.Step(120);
    EXPECT_LT(glm::length(drag->CamInput()), 1e-3f);
}

TEST_F(CameraDragTest, ASecondFingerEndsTheDrag) {
    Finger(100);
    Finger(120);
    ASSERT_TRUE(drag->Dragging());
    engine::Input::InjectTouchDown(1, {300.0f, 300.0f});
    Finger(140);
    tw.Step();
    EXPECT_FALSE(drag->Dragging());
}

TEST_F(CameraDragTest, BeforePlayNothingChanges) {
    Game::OverrideState(Game::State::LevelInit);
    Finger(100);
    Finger(150);
    Finger(200);
    EXPECT_FALSE(drag->Dragging());
    EXPECT_EQ(drag->CamInput(), glm::vec2(0.0f));
}
