// SdlPlatform event translation, on SDL's offscreen driver: touches (normalised, top-left origin)
// and the mouse become engine input in pixels from the bottom-left; focus reaches the components
// and cancels held fingers; gyroscope readings become the engine's rotation rate; size, visibility
// and quit requests reach the engine.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlGyro.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "support/TestWorld.h"

using engine::Input;
using engine::TouchPhase;

namespace {

// Each test feeds hand-built SDL events to a real SdlPlatform and checks what the engine's Input,
// Screen and Application then report. The fixture opens a 400 by 800 window and skips the test if
// video cannot start. Helpers build finger, sensor and window events, and Send handles one event
// and begins a new input frame, so the result can be read straight after. Input, Screen and
// Application are process-wide, so what one test changes can reach the next. The probe component
// counts the focus calls that come through the test world.
struct FocusProbe : engine::ComponentOf<FocusProbe> {
    int gained = 0, lost = 0;
    // The conditional yields the counter itself, not a copy, so the increment lands on gained or
    // lost.
    void OnApplicationFocus(bool focused) override { (focused ? gained : lost)++; }
};

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        engine::PlatformOptions options;
        options.width = 400;
        options.height = 800;
        options.title = "Backend Test";
        std::string error;
        // A skip here keeps the test body from running, but GoogleTest still calls TearDown, so
        // the shared input and screen size are put back either way.
        if (!platform.Open(options, true, error)) GTEST_SKIP() << "SDL offscreen video unavailable: " << error;
    }
    void TearDown() override {
        Input::Reset();
        engine::Screen::SetSize(1080, 1920);
    }
    // Handling an event only records it; BeginFrame makes it visible to readers. One Send is
    // therefore one frame, and a one-frame state such as Began or Ended must be checked before the
    // next Send.
    void Send(const SDL_Event& e) {
        platform.HandleEvent(e, tw.world());
        Input::BeginFrame();
    }
    // The touch device is the same for each finger, so fingers differ by id alone. Positions are
    // fractions of the window, as SDL reports them, not pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Gyro(float x, float y, float z) {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        e.sensor.which = 3;
        e.sensor.data[0] = x;
        e.sensor.data[1] = y;
        e.sensor.data[2] = z;
        return e;
    }
    static SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }

    // The world is declared first, so it outlives the platform: members are destroyed in reverse
    // order.
    TestWorld tw;
    engine::SdlPlatform platform;
};

TEST_F(SdlPlatformTest, TheWindowIsNamedByTheProgram) {
    EXPECT_STREQ("Backend Test", SDL_GetWindowTitle(platform.Window()));
}

TEST_F(SdlPlatformTest, TouchesArriveInPixelsFromTheBottomLeft) {
    // The expected pixels below hold only for this size, so a wrong size stops the test here.
    ASSERT_EQ(engine::Screen::Width(), 400);
    ASSERT_EQ(engine::Screen::Height(), 800);
    struct Case {
        float x, y;  // SDL: 0..1 from the top-left
        glm::vec2 pixels;
    };
    // Height is flipped and both axes are scaled by the window: (0.25, 0.75) gives x = 0.25 * 400
    // = 100 and y = (1 - 0.75) * 800 = 200.
    const Case cases[] = {
        {0.25f, 0.75f, {100, 200}}, {0.0f, 0.0f, {0, 800}}, {1.0f, 1.0f, {400, 0}}, {0.5f, 0.5f, {200, 400}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Send(Finger(SDL_FINGERDOWN, 77, c.x, c.y));
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_NEAR(Input::GetTouch(0).position.x, c.pixels.x, 1e-3f);
        EXPECT_NEAR(Input::GetTouch(0).position.y, c.pixels.y, 1e-3f);
        EXPECT_NE(Input::GetTouch(0).fingerId, Input::MouseFingerId);
        Send(Finger(SDL_FINGERUP, 77, c.x, c.y));
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        // A lifted finger stays listed for the frame that reports Ended. This extra frame drops
        // it, so the next case again finds exactly one touch.
        Input::BeginFrame();
    }
}

TEST_F(SdlPlatformTest, TwoFingersKeepTheirOwnIdsAndMotionFollows) {
    Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f));
    ASSERT_EQ(Input::TouchCount(), 2);
    const int first = Input::GetTouch(0).fingerId, second = Input::GetTouch(1).fingerId;
    EXPECT_NE(first, second);
    // Only SDL finger 9 moves, and it must still be touch 1, the second to go down. Half of the
    // 800 pixel height gives y = 400.
    Send(Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(1).position.y, 400.0f, 1e-3f);
    Send(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));  // a finger never seen going down is ignored
    EXPECT_EQ(Input::TouchCount(), 2);
}

TEST_F(SdlPlatformTest, LeftMouseButtonIsAFingerAndTheWheelScrolls) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 99;
    down.button.y = 599;  // window coordinates from the top
    Send(down);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MouseFingerId);
    // The position is the centre of the pixel, hence the halves: x = 99 + 0.5, and y = 800 - 599 -
    // 0.5 = 200.5.
    EXPECT_NEAR(Input::MousePosition().x, 99.5f, 1e-3f);
    EXPECT_NEAR(Input::MousePosition().y, 200.5f, 1e-3f);

    SDL_Event synthetic = down;  // SDL's mouse made from a touch must not become a second finger
    synthetic.type = SDL_MOUSEBUTTONUP;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Send(synthetic);
    // Had the synthetic release been taken as a real one, the button would now read as up.
    EXPECT_TRUE(Input::GetMouseButton(0));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Both wheel fields hold the same amount, so the expected result does not depend on which one
    // is read. The flipped direction turns 2 into -2.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(wheel);
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, -2.0f);
}

TEST_F(SdlPlatformTest, FocusVisibilityResizeAndQuit) {
    FocusProbe* probe = tw->CreateNode("Probe")->AddComponent<FocusProbe>();
    // A finger has to be down before focus goes, or there would be no touch to cancel.
    Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(probe->lost, 1);
    EXPECT_FALSE(engine::Application::IsFocused());
    // The cancelled touch is still listed for one frame, which lets game code see the Canceled
    // phase.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(probe->gained, 1);
    EXPECT_TRUE(engine::Application::IsFocused());

    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(platform.IsVisible());
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(platform.IsVisible());

    // The real window is resized as well as the event filled in, so the window and the event data
    // agree on 300 by 500.
    SDL_SetWindowSize(platform.Window(), 300, 500);
    Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500));
    EXPECT_EQ(engine::Screen::Width(), 300);
    EXPECT_EQ(engine::Screen::Height(), 500);

    EXPECT_FALSE(engine::Application::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(engine::Application::QuitRequested());
}

// SDL's gyroscope reports radians per second about the device's axes, as the engine's rotation rate
// holds them; the readings count only while the game has the gyroscope switched on.
TEST_F(SdlPlatformTest, GyroscopeReadingsBecomeTheRotationRateWhileSwitchedOn) {
    // Set before any reading is sent, since readings arriving while this is off are not passed on.
    Input::Gyro().enabled = true;
    struct Case {
        glm::vec3 reading;  // SDL: pitch (x), yaw (y), roll (z)
    };
    const Case cases[] = {{{0.0f, 2.0f, 0.0f}}, {{-0.5f, 0.0f, 0.0f}}, {{0.25f, -1.5f, 3.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reading.x << ", " << c.reading.y << ", " << c.reading.z);
        Send(Gyro(c.reading.x, c.reading.y, c.reading.z));
        EXPECT_TRUE(Input::Gyro().available);
        // Exact equality is meant: the three axes pass through with no scaling, swapping or change
        // of sign.
        EXPECT_EQ(Input::Gyro().rotationRate, c.reading);
    }
    // A frame without a sensor event must not clear the rate.
    Input::BeginFrame();
    EXPECT_EQ(Input::Gyro().rotationRate, glm::vec3(0.25f, -1.5f, 3.0f)) << "the last reading holds until the next";

    Input::Gyro().enabled = false;
    Send(Gyro(1.0f, 1.0f, 1.0f));
    // The rate drops to zero; it neither takes the new reading nor keeps the last one.
    EXPECT_EQ(Input::Gyro().rotationRate, glm::vec3(0.0f)) << "switched off, the gyroscope reads at rest";
}

// This machine, like every desktop, has no gyroscope: looking for one and switching it on change
// nothing and say nothing.
TEST_F(SdlPlatformTest, WithoutAGyroscopeNothingOpensAndNothingIsLogged) {
    // Capture starts before the gyroscope is set up, so messages from Init and Follow would be
    // caught too.
    engine::LogCapture log;
    engine::SdlGyro gyro;
    gyro.Init();
    gyro.Follow(true);
    EXPECT_FALSE(gyro.IsOpen());
    EXPECT_FALSE(Input::Gyro().available);
    Input::Gyro().enabled = true;
    // The same check through the platform's own per-frame path, now with the game asking for the
    // gyroscope.
    platform.OnPlatformEvents(tw.world());
    Input::BeginFrame();
    EXPECT_EQ(Input::Gyro().rotationRate, glm::vec3(0.0f));
    EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
