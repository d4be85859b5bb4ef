// The camera's framing in the real game scene on every screen shape: after the start flight the top
// floor and the roof stand in the upper half of the clear band between the top bar and the upgrade
// cards, dragged to the bottom the lowest floor stands inside the band, and the building's width
// always fits the screen. The last building of the table, the tallest and widest, too.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "content/BuildingTable.h"
#include "content/GameScene.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/Level.h"
#include "input/CameraFraming.h"
#include "input/GameInput.h"
#include "input/UiHoverListener.h"
#include "support/TempPrefs.h"
#include "support/TestWorld.h"

namespace {

struct FramingCase {
    const char* name;
    int width, height;
    int building;
};
void PrintTo(const FramingCase& c, std::ostream* out) { *out << c.name; }

class CameraFramingTest : public ::testing::TestWithParam<FramingCase> {
protected:
    void SetUp() override {
        ResetGlobals();
        const FramingCase& c = GetParam();
        engine::Screen::SetSize(c.width, c.height);
        prefs.Store().SetInt("prefs_version", 5);
        prefs.Store().SetInt("game:levelCurrent", c.building);
        ui = std::make_unique<engine::UiSystem>(tw.world());
        RegisterGameScenes(tw.world());
        tw->LoadSceneNow(kGameSceneIndex);
        ASSERT_TRUE(tw.StepUntil([] { return Game::StateCurrent() == Game::State::LevelInit; }, 600));
        tw.Step(30);
        engine::Input::InjectTouchDown(0, {10.0f, 10.0f});
        tw.Step();
        engine::Input::InjectTouchUp(0, {10.0f, 10.0f});
        ASSERT_TRUE(tw.StepUntil([] { return Game::StateCurrent() == Game::State::Play; }, 1200));
        camera = Game::Hub()->cam.Get();
        framing = camera->GetNode()->GetComponent<CameraFraming>();
        ASSERT_NE(framing, nullptr);
    }
    void TearDown() override {
        tw->Clear();
        ui.reset();
        ResetGlobals();
        engine::Screen::SetSize(1080, 1920);
    }
    static void ResetGlobals() {
        AudioManager::ResetForTests();
        engine::Input::Reset();
        UiHoverListener::ResetForTests();
    }
    // Height within the band of a point of the building's corner nearest the camera (0 bottom, 1 top).
    float InBand(float worldHeight) const {
        const BuildingDesign& d = BuildingTable::At(GetParam().building);
        const glm::vec3 screen = camera->WorldToScreenPoint({d.HalfWidth(), worldHeight, -d.HalfWidth()});
        const glm::vec2 band = framing->Band();
        return (screen.y - band.x) / (band.y - band.x);
    }
    void Settle(float height) {
        Game::GameInput()->SetCamHeight(height);
        tw.Step(60);
    }

    TempPrefs prefs;
    TestWorld tw;
    std::unique_ptr<engine::UiSystem> ui;
    engine::Camera* camera = nullptr;
    CameraFraming* framing = nullptr;
};

TEST_P(CameraFramingTest, TheFloorsAtTheCameraSitInTheClearBand) {
    ::Level* level = Game::Level();
    ASSERT_NE(level, nullptr);
    const glm::vec2 band = framing->Band();
    EXPECT_GT(band.y - band.x, 0.3f * static_cast<float>(GetParam().height)) << "a band between the bars";

    Settle(level->HeightMax());  // where the start flight ends
    const float top = InBand(level->HeightMax()), roof = InBand(level->HeightMax() + 1.5f);
    EXPECT_GT(top, 0.45f) << "the top floor, where painting starts, is high in the band";
    EXPECT_LT(roof, 0.95f) << "the roof and the workers on it stay under the top bar";
    EXPECT_GT(InBand(level->HeightMax() - 5.0f), 0.0f) << "five floors below the top are in view too";

    Settle(level->HeightMin());
    const float bottom = InBand(level->HeightMin());
    EXPECT_GT(bottom, 0.1f);
    EXPECT_LT(bottom, 0.9f);

    // The building's two outer corners stay on the screen.
    const BuildingDesign& d = BuildingTable::At(GetParam().building);
    const float e = d.HalfWidth(), y = level->HeightMin();
    for (const glm::vec3& corner : {glm::vec3(-e, y, -e), glm::vec3(e, y, e)}) {
        const float x = camera->WorldToScreenPoint(corner).x;
        EXPECT_GT(x, 0.0f);
        EXPECT_LT(x, static_cast<float>(GetParam().width));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraFramingTest,
    ::testing::Values(FramingCase{"Phone9x21", 1080, 2520, 0}, FramingCase{"Phone9x16", 1080, 1920, 0},
                      FramingCase{"Tablet3x4", 1536, 2048, 0}, FramingCase{"Desktop16x9", 1920, 1080, 0},
                      FramingCase{"Desktop21x9", 2560, 1080, 0}, FramingCase{"SmallWindow", 1200, 700, 0},
                      FramingCase{"TallestPhone9x21", 1080, 2520, 11},
                      FramingCase{"TallestDesktop16x9", 1920, 1080, 11}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
