// Tests of the input model: touch phases and movement frame by frame, taps that fit in one frame,
// the mouse as a finger, button and key edges, the wheel, limits and the gyroscope.
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Services.h"

namespace {

using engine::Input;
using engine::Key;
using engine::Touch;
using engine::TouchPhase;

// Feeds injected events to the input model and compares the touches of successive frames as short
// strings. Injected events wait until Step begins a frame, and Frame then writes out that frame's
// touches, using the phase names given here. The input state is static, so the fixture resets it
// around each test. Buttons, keys, the wheel and the gyroscope are read through their own getters
// after a Step.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// This frame's touches as "id:Phase@x,y+dx,dy", in order.
std::string Frame() {
    std::string out;
    for (const Touch& t : Input::Touches()) {
        if (!out.empty()) out += " ";
        // Coordinates are cut to whole numbers, which suits the whole values injected here; a
        // fractional movement would not show.
        out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase) + "@" + std::to_string(int(t.position.x)) + "," +
               std::to_string(int(t.position.y)) + "+" + std::to_string(int(t.deltaPosition.x)) + "," +
               std::to_string(int(t.deltaPosition.y));
    }
    // A dash stands for a frame without touches, which makes it visible in lists of expected
    // frames.
    return out.empty() ? "-" : out;
}

class InputTest : public ::testing::Test {
protected:
    // This reset brings settings such as mouse-as-touch back to their defaults too, which
    // Input::Reset does not.
    void SetUp() override { engine::ProcessServices::Get().ResetForTests(); }
    void TearDown() override { engine::ProcessServices::Get().ResetForTests(); }

    // Runs one frame after the injections and returns its touches.
    static std::string Step() {
        // Injected events become visible here, so getters read before this call still show the
        // previous frame.
        Input::BeginFrame();
        return Frame();
    }
};

TEST_F(InputTest, AFingerGoesThroughItsPhasesOneFrameAtATime) {
    Input::InjectTouchDown(3, {100, 200});
    EXPECT_EQ("3:Began@100,200+0,0", Step());
    EXPECT_EQ("3:Stationary@100,200+0,0", Step());
    Input::InjectTouchMove(3, {104, 190});
    // The movement is measured from the last frame's position: 110 - 100 = 10 and 180 - 200 = -20.
    Input::InjectTouchMove(3, {110, 180});  // several moves in a frame: the movement adds up
    EXPECT_EQ("3:Moved@110,180+10,-20", Step());
    Input::InjectTouchMove(3, {110, 180});  // moved back to where it was: still
    EXPECT_EQ("3:Stationary@110,180+0,0", Step());
    // The release carries a position of its own, so the Ended touch can still move: from 110,180
    // to 112,181 is +2,1.
    Input::InjectTouchUp(3, {112, 181});
    EXPECT_EQ("3:Ended@112,181+2,1", Step());
    EXPECT_EQ("-", Step());
    EXPECT_EQ(0, Input::TouchCount());
}

TEST_F(InputTest, ATapWithinOneFrameIsNeverLost) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; Input is static.
        void (*inject)();
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases = {
        {"down and up",
         [] {
             Input::InjectTouchDown(1, {10, 10});
             Input::InjectTouchUp(1, {10, 10});
         },
         {"1:Began@10,10+0,0", "1:Ended@10,10+0,0", "-"}},
        {"down, move and up",
         [] {
             Input::InjectTouchDown(1, {10, 10});
             // The move is folded into the press, so the finger begins at 13,14 with no movement.
             // The release waits a frame and is measured from there: 16 - 13 = 3 and 18 - 14 = 4.
             Input::InjectTouchMove(1, {13, 14});
             Input::InjectTouchUp(1, {16, 18});
         },
         {"1:Began@13,14+0,0", "1:Ended@16,18+3,4", "-"}},
        {"two taps of the same finger",
         [] {
             Input::InjectTouchDown(1, {10, 10});
             Input::InjectTouchUp(1, {10, 10});
             // The second press of the same finger has to wait for the first tap's Ended frame, so
             // two taps take four frames.
             Input::InjectTouchDown(1, {50, 50});
             Input::InjectTouchUp(1, {50, 50});
         },
         {"1:Began@10,10+0,0", "1:Ended@10,10+0,0", "1:Began@50,50+0,0", "1:Ended@50,50+0,0", "-"}},
        {"down and cancel",
         [] {
             Input::InjectTouchDown(2, {5, 5});
             Input::InjectTouchCancel(2);
         },
         {"2:Began@5,5+0,0", "2:Canceled@5,5+0,0", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets once per test, not per case, so a finger left over from one case
        // would show up in the next.
        engine::ProcessServices::Get().ResetForTests();
        c.inject();
        for (const std::string& expected : c.frames) EXPECT_EQ(expected, Step());
    }
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndTheirOwnPhases) {
    Input::InjectTouchDown(7, {0, 0});
    Step();
    Input::InjectTouchDown(2, {50, 50});
    Input::InjectTouchMove(7, {5, 0});
    // Touches are listed in the order the fingers went down, not by id.
    EXPECT_EQ("7:Moved@5,0+5,0 2:Began@50,50+0,0", Step());
    Input::InjectTouchUp(7, {5, 0});
    Input::InjectTouchMove(2, {50, 60});
    EXPECT_EQ("7:Ended@5,0+0,0 2:Moved@50,60+0,10", Step());
    EXPECT_EQ("2:Stationary@50,60+0,0", Step());
    // Touches are fetched by index, not by finger id: with finger 7 gone, finger 2 has moved up to
    // index 0.
    EXPECT_EQ(2, Input::GetTouch(0).fingerId);
    EXPECT_EQ(-1, Input::GetTouch(1).fingerId);  // out of range: an empty touch, no crash
    EXPECT_EQ(-1, Input::GetTouch(-1).fingerId);
}

TEST_F(InputTest, OddEventsAreTolerated) {
    // Events for a finger that is not down leave no touch behind.
    Input::InjectTouchMove(4, {1, 1});  // never went down
    Input::InjectTouchUp(5, {1, 1});
    EXPECT_EQ("-", Step());
    Input::InjectTouchDown(4, {1, 1});
    Input::InjectTouchDown(4, {9, 9});  // pressed twice: the second is a move
    // The second press arrives in the same frame, so it just shifts where the finger begins and
    // gives no movement.
    EXPECT_EQ("4:Began@9,9+0,0", Step());
    Input::InjectTouchUp(4, {9, 9});
    // The finger's release is already waiting, and a second one must not produce another Ended
    // frame.
    Input::InjectTouchUp(4, {9, 9});
    EXPECT_EQ("4:Ended@9,9+0,0", Step());
    EXPECT_EQ("-", Step());
}

TEST_F(InputTest, FingersBeyondTheLimitOrWithoutMultiTouchAreIgnored) {
    // Two presses more than the limit, with ids from 0 to MaxTouches + 1.
    for (int id = 0; id < Input::MaxTouches + 2; ++id) Input::InjectTouchDown(id, {float(id), 0});
    Step();
    EXPECT_EQ(Input::MaxTouches, Input::TouchCount());
    // Ids start at 0, so this is the first finger over the limit. Its release must not end one of
    // the tracked ones.
    Input::InjectTouchUp(Input::MaxTouches, {0, 0});  // one that was ignored: nothing happens
    Step();
    EXPECT_EQ(Input::MaxTouches, Input::TouchCount());

    engine::ProcessServices::Get().ResetForTests();
    Input::SetMultiTouchEnabled(false);
    Input::InjectTouchDown(1, {0, 0});
    // Dropped for good, because finger 1 is still held when it arrives; it does not appear later
    // either.
    Input::InjectTouchDown(2, {0, 0});
    EXPECT_EQ("1:Began@0,0+0,0", Step());
    Input::InjectTouchUp(1, {0, 0});
    // Here finger 1's release is already queued, so the press is kept and begins one frame after
    // the Ended.
    Input::InjectTouchDown(3, {7, 7});  // waits until the first finger is gone
    EXPECT_EQ("1:Ended@0,0+0,0", Step());
    EXPECT_EQ("3:Began@7,7+0,0", Step());
}

TEST_F(InputTest, TheLeftMouseButtonPlaysFingerZero) {
    ASSERT_TRUE(Input::MouseAsTouch());
    Input::InjectMouseMove({30, 40});
    EXPECT_EQ("-", Step()) << "hovering is not a touch";
    EXPECT_EQ(glm::vec2(30, 40), Input::MousePosition());

    // A button event has no position, so the finger begins where the mouse was last moved to.
    Input::InjectMouseButton(0, true);
    EXPECT_EQ("0:Began@30,40+0,0", Step());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::InjectMouseMove({36, 48});
    EXPECT_EQ("0:Moved@36,48+6,8", Step());
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::InjectMouseButton(0, false);
    EXPECT_EQ("0:Ended@36,48+0,0", Step());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ("-", Step());

    Input::InjectMouseButton(1, true);  // other buttons are not fingers
    EXPECT_EQ("-", Step());
    EXPECT_TRUE(Input::GetMouseButton(1));

    // With the setting off the button still reports its own edges but no longer makes a touch.
    Input::SetMouseAsTouch(false);
    Input::InjectMouseButton(0, true);
    EXPECT_EQ("-", Step());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, SwitchingMouseAsTouchOffMidPressCancelsTheFinger) {
    Input::InjectMouseButton(0, true);
    Step();
    Input::SetMouseAsTouch(false);
    // The finger ends as Canceled, not Ended, so it cannot pass for a finished tap. It sits at 0,0
    // because the mouse has not moved since the reset.
    EXPECT_EQ("0:Canceled@0,0+0,0", Step());
    Input::InjectMouseButton(0, false);
    EXPECT_EQ("-", Step());
    // The button is tracked apart from the finger, so its release is still reported.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ButtonAndKeyEdgesLastOneFrame) {
    Input::SetMouseAsTouch(false);
    Input::InjectMouseButton(2, true);
    Input::InjectKey(Key::F11, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_TRUE(Input::GetKeyDown(Key::F11));
    // A repeated press of a held key gives no new down edge, though the key still reads as held.
    Input::InjectKey(Key::F11, true);  // key repeat while held
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetKeyDown(Key::F11));
    EXPECT_TRUE(Input::GetKey(Key::F11));
    Input::InjectMouseButton(2, false);
    Input::InjectKey(Key::F11, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_TRUE(Input::GetKeyUp(Key::F11));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(2));
    EXPECT_FALSE(Input::GetKeyUp(Key::F11));

    // A click or key press within one frame: down in this frame, up in the next.
    Input::InjectMouseButton(2, true);
    // The release is held back a frame, so that code polling once per frame sees both edges.
    Input::InjectMouseButton(2, false);
    Input::InjectKey(Key::Escape, true);
    Input::InjectKey(Key::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButtonUp(2));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));

    // Numbers outside the valid range, below zero or equal to the count, read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(Input::MouseButtonCount));
    EXPECT_FALSE(Input::GetKeyDown(Key::Count));
}

TEST_F(InputTest, TheWheelAddsUpWithinAFrameAndResets) {
    Input::InjectMouseWheel({0, 1});
    Input::InjectMouseWheel({0.5f, 2});
    Step();
    // Both events add up per axis: 0 + 0.5 and 1 + 2.
    EXPECT_EQ(glm::vec2(0.5f, 3), Input::MouseScrollDelta());
    Step();
    EXPECT_EQ(glm::vec2(0, 0), Input::MouseScrollDelta());
}

TEST_F(InputTest, ReleaseAllCancelsFingersAndReleasesButtonsAndKeys) {
    Input::InjectTouchDown(4, {1, 1});
    Input::InjectMouseButton(0, true);
    Input::InjectKey(Key::F, true);
    Step();
    Input::InjectReleaseAll();
    // The touch finger and the mouse's finger 0 are both cancelled, in the order they went down.
    EXPECT_EQ("4:Canceled@1,1+0,0 0:Canceled@0,0+0,0", Step());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(Key::F));
    EXPECT_EQ("-", Step());
    // The button already counts as up, so a late release makes no second up edge.
    Input::InjectMouseButton(0, false);  // the real release after focus returns changes nothing
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ResetForgetsStateButKeepsSettings) {
    Input::SetMouseAsTouch(false);
    Input::SetMultiTouchEnabled(false);
    Input::SetTouchSupported(true);
    Input::InjectTouchDown(1, {1, 1});
    Step();
    // Left waiting on purpose, together with the wheel event: Reset must drop queued events as
    // well as the finger already down.
    Input::InjectTouchMove(1, {2, 2});
    Input::InjectMouseWheel({0, 4});
    Input::Reset();
    EXPECT_EQ("-", Step());
    EXPECT_EQ(glm::vec2(0, 0), Input::MouseScrollDelta());
    EXPECT_FALSE(Input::MouseAsTouch());
    EXPECT_FALSE(Input::MultiTouchEnabled());
    EXPECT_TRUE(Input::TouchSupported());
    // Unlike Input::Reset, this also returns the three settings to their defaults.
    engine::ProcessServices::Get().ResetForTests();
    EXPECT_TRUE(Input::MouseAsTouch());
    EXPECT_TRUE(Input::MultiTouchEnabled());
    EXPECT_FALSE(Input::TouchSupported());
}

TEST_F(InputTest, TheGyroscopeReadsOnlyWhileEnabledAndAvailable) {
    EXPECT_FALSE(Input::Gyro().available);
    // Enabling is a request by the program, while availability depends on a reading having
    // arrived; rotation needs both.
    Input::Gyro().enabled = true;
    Step();
    EXPECT_EQ(glm::vec3(0), Input::Gyro().rotationRate) << "no gyroscope, no rotation";

    const glm::quat tilted = glm::angleAxis(0.3f, glm::vec3(1, 0, 0));
    Input::InjectGyro({0.1f, -0.2f, 0.3f}, tilted);
    Step();
    EXPECT_TRUE(Input::Gyro().available);
    EXPECT_EQ(glm::vec3(0.1f, -0.2f, 0.3f), Input::Gyro().rotationRate);
    EXPECT_EQ(tilted, Input::Gyro().attitude);
    // Unlike the wheel, a reading is a state and not a sum, so a frame without a new one does not
    // clear it.
    Step();  // no new reading: the last one holds
    EXPECT_EQ(glm::vec3(0.1f, -0.2f, 0.3f), Input::Gyro().rotationRate);

    Input::Gyro().enabled = false;
    Input::InjectGyro({1, 1, 1});
    Step();
    EXPECT_EQ(glm::vec3(0), Input::Gyro().rotationRate);
    // While disabled, a new reading is not passed on: the rate is zero and the attitude is the
    // identity, written with w first.
    EXPECT_EQ(glm::quat(1, 0, 0, 0), Input::Gyro().attitude);
}

TEST_F(InputTest, AFloodOfEventsIsCappedAndReportedOnce) {
    // Has to exist before the flood to catch the warning.
    engine::LogCapture log;
    Input::InjectTouchDown(0, {0, 0});
    for (int i = 0; i < 1000; ++i) Input::InjectTouchMove(0, {float(i), 0});  // folded into one move
    EXPECT_EQ(0, Input::DroppedEventCount());
    // Presses and releases alternate, so unlike the moves above they cannot be folded together and
    // soon fill the queue.
    for (int i = 0; i < 1000; ++i) Input::InjectMouseButton(1, i % 2 == 0);
    EXPECT_GT(Input::DroppedEventCount(), 0);
    // Many events are dropped, but the warning comes once and does not flood the log in turn.
    EXPECT_EQ(1, log.Count("[INPUT] More than 256 input events came in one frame; the extra ones were dropped."));
    // The touch events were queued before the flood and survive it; the thousand moves have become
    // the position of the last one, 999.
    EXPECT_EQ("0:Began@999,0+0,0", Step());
}

}  // namespace
