// HudFixture: a headless game scene for the interface tests — a scripted hub that only creates its
// player, a camera, a camera controller, a test building of a chosen number of sections and the HUD
// as the content builds it. No audio manager, so every click sound waits in the audio queue and the
// queue's length counts them; haptic pulses are counted by the engine.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "content/Hud.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Game.h"
#include "game/Player.h"
#include "input/GameInput.h"
#include "input/UiHoverListener.h"
#include "support/TempPrefs.h"
#include "support/TestWorld.h"
#include "support/game/GameFixtures.h"
#include "ui/CanvasCoreManager.h"
#include "ui/LoadingdAnimationManager.h"
#include "ui/OptionsManager.h"

namespace hudtest {

// A quiet sine tone, for sound entries of the tests.
inline std::shared_ptr<engine::AudioClip> Tone(double seconds = 0.5) {
    const auto frames = static_cast<std::size_t>(seconds * 8000.0);
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = 0.2f * static_cast<float>(std::sin(0.3 * static_cast<double>(i)));
    return engine::AudioClip::FromFloats("tone", samples, 1, 8000);
}

// Resets the class-level state the interface touches, before and after each test; the rest of the
// engine's process-wide state is put back by the test's last TestWorld as it goes.
inline void ResetGlobals() {
    AudioManager::ResetForTests();
    engine::Haptics::ResetCount();
    engine::Haptics::SetBackend(nullptr);
    engine::Input::Reset();
    UiHoverListener::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
}

class HudFixture : public ::testing::Test {
protected:
    HudFixture() {
        ResetGlobals();
        TestHub::scripts = [] {
            Game::AddStateAction(Game::State::Awake, [] { static_cast<TestHub*>(Game::Hub())->PlayerInstantiate(); });
        };
    }
    ~HudFixture() override {
        tw->Clear();
        TestHub::scripts = nullptr;
        ResetGlobals();
    }

    // The scene: building of `sections` paint sections, then the HUD.
    void BuildScene(int sections = 4) {
        building = std::make_unique<TestBuilding>(tw.world(), BuildingShape{10, 1.0f, sections, 0, {}});
        tw.Build([&](engine::World& w) {
            engine::Node* camNode = w.CreateNode("Camera");
            camNode->SetPosition(glm::vec3(0.0f, 5.0f, -20.0f));
            camera = camNode->AddComponent<engine::Camera>();
            input = w.CreateNode("GameInput")->AddComponent<GameInput>();
            hub = w.CreateNode("Game")->AddComponent<TestHub>();
            hub->cam = camera;
            hub->gameInput = input;
            hub->levels = {&building->level()};
            HudSetup setup;
            setup.camera = camera;
            ui = BuildHud(w, setup);
        });
        hud = ui.manager;
    }

    // What the hub's scripts do for the display: InitUi, load the stored progress, RefreshGui.
    void StartPlay() {
        hud->InitUi();
        player().Init();
        hud->RefreshGui();
    }

    // Stores progress for the next StartPlay (read by Player::Init, no events).
    void StoreProgress(float money, int speed = 1, int moneyLevel = 1, int units = 1, int playerLevel = 1,
                       float xp = 0.0f) {
        engine::Prefs& p = prefs.Store();
        p.SetFloat(Player::keyMoney, money);
        p.SetInt(Player::keySpeedLevel, speed);
        p.SetInt(Player::keyMoneyLevel, moneyLevel);
        p.SetInt(Player::keyUnitLevel, units);
        p.SetInt(Player::keyPlayerLevel, playerLevel);
        p.SetFloat(Player::keyXp, xp);
    }

    Player& player() { return *Game::Player(); }
    engine::Node* Find(std::string_view name) const { return tw.world().FindByName(name); }
    template <class T>
    T* Get(std::string_view name) {
        engine::Node* n = Find(name);
        return n ? n->GetComponent<T>() : nullptr;
    }
    engine::Button* ButtonOf(std::string_view name) { return Get<engine::Button>(name); }
    std::string TextOf(engine::Text* t) const { return t ? t->GetText() : std::string("<none>"); }
    int Clicks() const { return static_cast<int>(AudioManager::QueuedRequests()); }
    int Pulses() const { return engine::Haptics::PulseCount(); }
    void ResetCounts() {
        AudioManager::ResetForTests();
        engine::Haptics::ResetCount();
    }
    void StepSeconds(double seconds) { tw.Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::LogCapture log;
    TempPrefs prefs;
    mutable TestWorld tw;
    std::unique_ptr<TestBuilding> building;
    engine::Camera* camera = nullptr;
    GameInput* input = nullptr;
    TestHub* hub = nullptr;
    HudBuild ui;
    CanvasCoreManager* hud = nullptr;
};

}  // namespace hudtest
