// Game camera: placement over the building's range, drag to height, taps and what drops them, the
// tap to start, the level-start flight and the shake.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input.h"
#include "engine/Quat.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "input/CameraDrag.h"
#include "input/GameInput.h"
#include "support/TestWorld.h"
#include "support/game/GameFixtures.h"

namespace {

// Shape of the rig that Make builds. A short initialiser such as {1} sets the floors and leaves
// the step order at its default.
struct RigOptions {
    int floors = 10;
    bool inputFirst = true;  // GameInput steps before CameraDrag in a frame
};

// Fixture around a small camera rig: a holder node carrying the camera, and an input node carrying
// GameInput and CameraDrag. The constructor builds nothing, so each test calls Make first, with
// its own options, before it uses the pointers below.
class GameInputTest : public ::testing::Test {
protected:
    // Wires the components to each other inside the Build callback, then listens for taps, steps
    // one frame and calls Init last. GameInput therefore has its drag, holder, hub and level in
    // place by the time Init runs.
    void Make(RigOptions options = {}) {
        engine::Input::Reset();
        TestHub::scripts = nullptr;
        tw.Build([&](engine::World& w) {
            building = std::make_unique<TestBuilding>(w, BuildingShape{options.floors, 1.0f, 4, 0, {}});
            hub = w.CreateNode("hub")->AddComponent<TestHub>();
            engine::Node* rigRoot = w.CreateNode("CameraRig");
            holder = w.CreateNode("holder", rigRoot);
            engine::Node* camNode = w.CreateNode("camera", holder);
            // The starting pose that LevelInited shifts: the first test expects y to go from 2 to
            // 2.5 and z from -12 to -11.
            camNode->SetLocalPosition({0, 2, -12});
            cam = camNode->AddComponent<engine::Camera>();
            engine::Node* inputNode = w.CreateNode("input", rigRoot);
            // The order of the AddComponent calls is what sets the step order under test.
            if (options.inputFirst) {
                input = inputNode->AddComponent<GameInput>();
                drag = inputNode->AddComponent<CameraDrag>();
            } else {
                drag = inputNode->AddComponent<CameraDrag>();
                input = inputNode->AddComponent<GameInput>();
            }
            input->cameraDrag = drag;
            input->cameraHolder = holder;
            hub->cam = cam;
            hub->gameInput = input;
            hub->levels = {&building->level()};
        });
        input->onTap += [this](glm::vec2 p) { taps.push_back(p); };
        tw.Step();
        input->Init();
    }
    // The input state is static and outlives the fixture, so a finger left down here would still
    // be down in the next test.
    ~GameInputTest() override { engine::Input::Reset(); }

    void Enter(Game::State s) { Game::OverrideState(s); }
    // Pitch in degrees, read back from the quaternion. For a turn about x alone the x part is
    // sin(angle / 2), so 25 degrees is stored as about 0.216 and 2 * asin gives 25 again. With yaw
    // or roll mixed in, the result would not be the pitch.
    float Pitch() const { return glm::degrees(2.0f * std::asin(cam->GetNode()->LocalRotation().x)); }

    // Declared first, so it is destroyed after the building. The raw pointers below point at what
    // Make built in this world, and the next Make replaces them.
    TestWorld tw;
    std::unique_ptr<TestBuilding> building;
    TestHub* hub = nullptr;
    engine::Node* holder = nullptr;
    engine::Camera* cam = nullptr;
    GameInput* input = nullptr;
    CameraDrag* drag = nullptr;
    // Positions in the order the taps arrived. Make does not empty it, so a test that builds twice
    // clears it itself.
    std::vector<glm::vec2> taps;
};

}  // namespace

TEST_F(GameInputTest, LevelInitedPutsTheCameraAtTheFootPitchedAndOffset) {
    Make();
    input->LevelInited();
    EXPECT_FLOAT_EQ(holder->LocalPosition().y, building->level().HeightMin());
    EXPECT_NEAR(Pitch(), 25.0f, 1e-3f);
    EXPECT_NEAR(cam->GetNode()->LocalPosition().y, 2.5f, 1e-5f);
    EXPECT_NEAR(cam->GetNode()->LocalPosition().z, -11.0f, 1e-5f);
}

TEST_F(GameInputTest, OneFloorBuildingKeepsTheBottomPoseAndCannotBeDragged) {
    Make({1});
    Enter(Game::State::Play);
    input->LevelInited();
    engine::Input::InjectTouchDown(0, {500, 500});
    tw.Step();
    // 40 pixels a frame is far above the drag threshold of 5, so it is the building's range that
    // holds the camera still, not a drag that failed to start.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectTouchMove(0, {500.0f, 500.0f + 40.0f * i});
        tw.Step();
    }
    EXPECT_FLOAT_EQ(input->CamHeight(), 0.0f);
    EXPECT_NEAR(Pitch(), 25.0f, 1e-3f);
    EXPECT_NEAR(cam->GetNode()->LocalPosition().z, -11.0f, 1e-5f);
}

TEST_F(GameInputTest, DragMovesTheHeightAndStopsAtBothEnds) {
    Make();
    Enter(Game::State::Play);
    // Starts above the bottom end so that the first, short drag has room to lower the camera.
    input->SetCamHeight(5.0f);
    auto dragBy = [&](float perFrame, int frames) {
        engine::Input::InjectTouchDown(0, {500, 1000});
        tw.Step();
        float y = 1000;
        for (int i = 0; i < frames; ++i) {
            y += perFrame;
            engine::Input::InjectTouchMove(0, {500, y});
            tw.Step();
        }
        engine::Input::InjectTouchUp(0, {500, y});
        // The smoothed input keeps gliding after the lift; these frames let it run down before the
        // height is read or the next drag starts.
        tw.Step(60);
    };
    dragBy(20.0f, 5);  // finger up the screen: the camera goes down
    EXPECT_LT(input->CamHeight(), 5.0f);
    // 8000 pixels of travel overshoot the range, so the exact comparison with the end checks the
    // clamp.
    dragBy(40.0f, 200);
    EXPECT_FLOAT_EQ(input->CamHeight(), input->CamHeightMin());
    dragBy(-40.0f, 200);
    EXPECT_FLOAT_EQ(input->CamHeight(), input->CamHeightMax());
    EXPECT_TRUE(taps.empty());  // the lifts that end drags are no taps
}

TEST_F(GameInputTest, TapsAreLoneLiftsWithoutADragInPlayOnlyInEitherStepOrder) {
    for (bool inputFirst : {true, false}) {
        SCOPED_TRACE(inputFirst ? "GameInput first" : "CameraDrag first");
        taps.clear();
        Make({10, inputFirst});
        // Outside Play a tap is not dispatched.
        Enter(Game::State::Pause);
        engine::Input::InjectTouchDown(0, {100, 100});
        tw.Step();
        engine::Input::InjectTouchUp(0, {100, 100});
        tw.Step(2);
        EXPECT_TRUE(taps.empty());

        Enter(Game::State::Play);
        engine::Input::InjectTouchDown(0, {300, 400});
        tw.Step(10);  // a long press is still a tap
        // The finger slips 3 and 2 pixels, too little for a drag. The tap must report the place of
        // the lift, not of the press.
        engine::Input::InjectTouchUp(0, {303, 402});
        tw.Step();
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(taps[0], glm::vec2(303, 402));

        // Lifting one of two fingers is no tap.
        engine::Input::InjectTouchDown(0, {300, 400});
        engine::Input::InjectTouchDown(1, {600, 400});
        tw.Step();
        engine::Input::InjectTouchUp(1, {600, 400});
        tw.Step();
        engine::Input::InjectTouchUp(0, {300, 400});
        tw.Step(2);
        // The lift of the remaining finger alone is a tap again.
        EXPECT_EQ(taps.size(), 2u);

        // The lift that ends a drag is never a tap.
        engine::Input::InjectTouchDown(0, {300, 400});
        tw.Step();
        // 30 pixels in one frame start a drag. CameraDrag still reports it in the frame of the
        // lift, which is how GameInput can drop the tap whichever of the two steps first.
        engine::Input::InjectTouchMove(0, {300, 430});
        tw.Step();
        engine::Input::InjectTouchUp(0, {300, 430});
        tw.Step(3);
        EXPECT_EQ(taps.size(), 2u);
        // Empties the world before the second pass builds its own rig, whose handler writes to the
        // same taps.
        tw->Clear();
    }
}

TEST_F(GameInputTest, FirstTouchInLevelInitSetsTapToStartAndSkipsThatFramesPlacement) {
    Make();
    Enter(Game::State::LevelInit);
    input->LevelInited();
    input->SetCamHeight(input->CamHeightMax());
    tw.Step();
    // One step lifts the holder off the foot but not to the top, since it follows the target
    // height gradually. The rest of the test needs that remaining way: the touch frame must leave
    // the holder where it is and the next frame must move it on.
    float before = holder->LocalPosition().y;
    EXPECT_GT(before, 0.0f);
    EXPECT_FALSE(input->TapToStart());
    engine::Input::InjectTouchDown(0, {10, 10});
    tw.Step();
    EXPECT_TRUE(input->TapToStart());
    EXPECT_FLOAT_EQ(holder->LocalPosition().y, before);
    tw.Step();
    EXPECT_GT(holder->LocalPosition().y, before);
}

TEST_F(GameInputTest, LevelStartFlightRisesToTheTopAndEndsWithinOneHundredth) {
    Make();
    Enter(Game::State::LevelInit);
    input->LevelInited();
    input->InitLevelCamera();
    // The target height jumps to the top at once; it is the holder that takes the flight's time to
    // get there.
    EXPECT_FLOAT_EQ(input->CamHeight(), input->CamHeightMax());
    EXPECT_TRUE(input->initLevelCameraCo.IsRunning());
    int frames = 0;
    // The cap turns a flight that does not end into a failure instead of a hang.
    while (!input->InitLevelCameraEnded() && frames < 1200) {
        tw.Step();
        frames++;
    }
    EXPECT_LT(frames, 1200);
    EXPECT_FALSE(input->initLevelCameraCo.IsRunning());  // cleared once within 0.5
    EXPECT_NEAR(holder->LocalPosition().y, input->CamHeightMax(), 0.01f);
    // The pitch flattens with height, from 25 degrees at the foot to 5 at the top.
    EXPECT_NEAR(Pitch(), 5.0f, 0.05f);
}

TEST_F(GameInputTest, ShakeKeepsAStrongerRunningShakeAndLetsAStrongerOneReplaceIt) {
    Make();
    Enter(Game::State::Play);
    input->Shake(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(input->shakeForce, 1.0f);
    tw.Step(30);  // halfway
    // A new shake is measured against what is left of the running one, not its starting force.
    // Halfway through, 1.0 has faded to about 0.5, so 0.1 is ignored and 0.6 takes over, although
    // 0.6 is below the 1.0 still held in shakeForce.
    input->Shake(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(input->shakeForce, 1.0f);
    input->Shake(1.0f, 0.6f);
    EXPECT_FLOAT_EQ(input->shakeForce, 0.6f);
    tw.Step(200);
    // Once the shake has run out, force and time are back at their resting values of -1 and 1.
    EXPECT_FLOAT_EQ(input->shakeForce, -1.0f);
    EXPECT_FLOAT_EQ(input->shakeTime, 1.0f);
    EXPECT_LT(glm::length(input->camShakeOffset), 1e-4f);
}

TEST_F(GameInputTest, ATapOverTheInterfaceIsDroppedAndOneBesideItIsNot) {
    engine::UiSystem ui(tw.world());
    Make();
    engine::Canvas* canvas = engine::UiBuilder::CreateCanvas(tw.world(), "Canvas");
    // A button-sized image in the bottom-left corner of the screen.
    engine::UiBuilder::CreateImage(canvas->GetNode(), "btn", engine::UiBuilder::Place::At({0, 0}, {0, 0}, {300, 300}),
                                   engine::Sprites::Get("white"), engine::Color::White());
    tw.Step();
    Enter(Game::State::Play);
    auto tap = [&](glm::vec2 p) {
        engine::Input::InjectTouchDown(0, p);
        tw.Step();
        engine::Input::InjectTouchUp(0, p);
        tw.Step(2);
    };
    tap({100, 100});  // on the image: the interface takes it
    EXPECT_TRUE(taps.empty());
    tap({700, 1200});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], glm::vec2(700, 1200));
    // The local ui is destroyed before the fixture's world, so the world is emptied while the
    // interface system still exists.
    tw->Clear();
}
