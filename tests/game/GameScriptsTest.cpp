// The hub's scripts in the real game scene: reloads that come while the Start script still holds for
// the loading cover, which lives on across the reload while the hub that asked it to call back does not.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "content/GameScene.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/audio/AudioDevice.h"
#include "game/Game.h"
#include "input/UiHoverListener.h"
#include "support/TempPrefs.h"
#include "support/TestWorld.h"
#include "ui/LoadingdAnimationManager.h"

namespace {

class GameScriptsTest : public ::testing::Test {
protected:
    GameScriptsTest() {
        ResetGlobals();
        RegisterGameScenes(tw.world());
        tw->LoadSceneNow(kGameSceneIndex);
    }
    ~GameScriptsTest() override {
        tw->Clear();
        ResetGlobals();
    }
    static void ResetGlobals() {
        AudioManager::ResetForTests();
        engine::Input::Reset();
        UiHoverListener::ResetForTests();
    }
    static Game::State State() { return Game::StateCurrent(); }

    engine::LogCapture log;
    TempPrefs prefs;
    TestWorld tw;
};

// The old hub's callback used to stay with the cover; the next scene's reveal called it into the
// freed hub (the sanitizer build reports the write).
TEST_F(GameScriptsTest, ARestartWhileTheCoverStillOpensStartsTheNewSceneCleanly) {
    struct Case {
        const char* name;
        int framesBeforeRestart;
        int restarts;  // in consecutive frames
    };
    const Case cases[] = {
        {"on the first frame", 1, 1},
        {"half way through the reveal", 45, 1},
        {"again and again", 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw->LoadSceneNow(kGameSceneIndex);
        tw.Step(c.framesBeforeRestart);
        ASSERT_EQ(State(), Game::State::Start) << "the hub holds for the cover";
        ASSERT_TRUE(LoadingdAnimationManager::Singleton()->IsMoving());

        for (int i = 0; i < c.restarts; ++i) {
            const engine::Ref<Game> old = Game::Hub();
            old->Restart();
            tw.Step(1);
            EXPECT_FALSE(old) << "the reload discards the hub";
            ASSERT_NE(Game::Hub(), nullptr);
        }
        // The new hub's own reveal runs its full time and lets its Start script go on.
        EXPECT_TRUE(tw.StepUntil([] { return State() == Game::State::LevelInit; }, 120));
    }
}

}  // namespace
