// CanvasManager: panel names, showing panels with their events and the click sound, the haptic
// pulse routine and the option it reads, and the checked references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "audio/AudioManager.h"
#include "engine/FrameClock.h"
#include "ui/CanvasManager.h"

namespace {

using hudtest::ResetGlobals;

// IsPanel: case and surrounding blanks do not matter; the "pnl_" prefix may be left out.
struct NameCase {
    // The name exactly as the scene holds it, blanks and capitals included; it is normalised as
    // well as the query.
    const char* node;
    const char* query;
    bool match;
};

class IsPanelTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(IsPanelTest, MatchesNormalisedNames) {
    TestWorld tw;
    engine::Node* node = tw->CreateNode(GetParam().node);
    EXPECT_EQ(CanvasManager::IsPanel(node, GetParam().query), GetParam().match)
        << "'" << GetParam().node << "' for '" << GetParam().query << "'";
}

// The cases fit one rule: after trimming and lower-casing, the node's name equals the query or
// "pnl_" plus the query. " Pnl_LevelUp " becomes "pnl_levelup", which is "pnl_" plus "levelup". It
// does not work the other way round: a node named "pause" is not found by "pnl_pause". An empty
// query or a bare "pnl_" matches no panel here, and a blank inside the name is kept.
INSTANTIATE_TEST_SUITE_P(
    Names, IsPanelTest,
    ::testing::Values(NameCase{"pnl_pause", "pause", true}, NameCase{"pnl_pause", "Pause", true},
                      NameCase{"pnl_pause", "  PAUSE \t", true}, NameCase{"pnl_pause", "pnl_pause", true},
                      NameCase{"pnl_pause", " PNL_Pause ", true}, NameCase{" Pnl_LevelUp ", "levelup", true},
                      NameCase{"pnl_pause", "paus", false}, NameCase{"pnl_pause", "pnl_", false},
                      NameCase{"pnl_pause", "", false}, NameCase{"pause", "pnl_pause", false},
                      NameCase{"pnl_pause", "pnl_pnl_pause", false}, NameCase{"pnl_pause", "p ause", false}));

TEST(IsPanel, NoPanelIsNoMatch) { EXPECT_FALSE(CanvasManager::IsPanel(nullptr, "pause")); }

// A bare canvas manager with three panels and one element that is not a panel.
class CanvasManagerTest : public ::testing::Test {
protected:
    CanvasManagerTest() {
        // Clears shared state left by an earlier test before the world is built, because the
        // manager is also used through static calls.
        ResetGlobals();
        tw.Build([&](engine::World& w) {
            engine::Node* root = w.CreateNode("UI");
            manager = root->AddComponent<CanvasManager>();
            // Set inside the build callback, so it is in place before the component wakes.
            manager->autoLoadingClose = false;
            // The order matters: the tests address the panels by index, 0 for pause, 1 for
            // level-up and 2 for next building.
            for (const char* name : {"pnl_pause", "pnl_levelUp", "pnl_nextBuilding"}) {
                engine::Node* p = w.CreateNode(name, root);
                p->SetActive(false);
                manager->panels.emplace_back(p);
            }
            // A sibling of the panels that is left out of the manager's list, used to check that
            // hiding panels leaves it alone.
            other = w.CreateNode("hud", root);
        });
        manager->onPanelOpen += [this](engine::Node* n) { opened.push_back(n ? n->Name() : "<none>"); };
        manager->onPanelChanged += [this](const CanvasManager::PanelList&) { ++changed; };
    }
    ~CanvasManagerTest() override {
        // The world is emptied first, so its components are gone by the time the globals are
        // reset.
        tw->Clear();
        ResetGlobals();
    }
    std::vector<bool> Shown() const {
        std::vector<bool> v;
        for (const auto& p : manager->panels) v.push_back(p->ActiveSelf());
        return v;
    }

    // Members are destroyed in reverse order, so the log capture and the temporary preferences
    // declared here outlive the world below.
    engine::LogCapture log;
    TempPrefs prefs;
    TestWorld tw;
    CanvasManager* manager = nullptr;
    engine::Node* other = nullptr;
    std::vector<std::string> opened;
    int changed = 0;
};

TEST_F(CanvasManagerTest, OpenPanelShowsTheMatchingPanelOnlyWithEventsAndOneClick) {
    for (const char* name : {"pause", "  PAUSE  ", "pnl_pause"}) {
        // Another panel is shown beforehand, so each round also proves that it gets hidden. From
        // the second round on, the pause panel is still open, which shows that the event is raised
        // for an already visible panel too.
        manager->panels[2]->SetActive(true);
        opened.clear();
        changed = 0;
        // This world has no AudioManager component, so click requests wait in a queue where they
        // can be counted; emptying it keeps the count per round.
        AudioManager::ResetForTests();
        manager->OpenPanel(name);
        EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false})) << name;
        EXPECT_EQ(opened, std::vector<std::string>{"pnl_pause"}) << name;
        EXPECT_EQ(changed, 1) << name;
        EXPECT_EQ(AudioManager::QueuedRequests(), 1u) << "one click sound for " << name;
        EXPECT_TRUE(CanvasManager::PanelOpen());
    }
}

TEST_F(CanvasManagerTest, EmptyNameHidesAllRaisesNoneOnceAndStillClicks) {
    manager->panels[0]->SetActive(true);
    manager->panels[1]->SetActive(true);
    manager->OpenPanel("");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(opened, std::vector<std::string>{"<none>"});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(AudioManager::QueuedRequests(), 1u);
    EXPECT_FALSE(CanvasManager::PanelOpen()) << "an element that is no panel does not count";
    EXPECT_TRUE(other->ActiveSelf());
}

TEST_F(CanvasManagerTest, EveryMatchingPanelIsShownInArrayOrder) {
    // "pnl_shop" matches through the prefix and " Shop" through its own trimmed name, so one query
    // finds both. The open event comes once per panel with its raw name, the change event once per
    // call.
    manager->panels[1]->SetName("pnl_shop");
    manager->panels[2]->SetName(" Shop");
    manager->OpenPanel("SHOP");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(opened, (std::vector<std::string>{"pnl_shop", " Shop"}));
    EXPECT_EQ(changed, 1);
}

TEST_F(CanvasManagerTest, WakingReplacesThePanelHandlersSubscribedBefore) {
    // This local world hides the fixture's node of the same name; a fresh manager is needed to
    // subscribe before waking.
    TestWorld other;
    CanvasManager* m = nullptr;
    int early = 0;
    other.Build([&](engine::World& w) {
        m = w.CreateNode("UI")->AddComponent<CanvasManager>();
        m->autoLoadingClose = false;
        m->onPanelOpen += [&](engine::Node*) { ++early; };
    });
    m->OpenPanel("x");
    EXPECT_EQ(early, 0);
}

// Vibrate: pulses `interval` apart in game time, the option read once at the start.
class VibrateTest : public CanvasManagerTest {
protected:
    VibrateTest() {
        // Installed after the base constructor has reset the globals, which would otherwise be
        // free to drop it. The backend records when pulses come, while PulseCount still tells how
        // many.
        engine::Haptics::SetBackend([this] { pulseTimes.push_back(engine::Time::TimeSinceStart()); });
    }
    std::vector<double> pulseTimes;
};

TEST_F(VibrateTest, OnePulseWhenOnNoneWhenOff) {
    // No option has been stored yet, so this also shows that vibration is on by default.
    CanvasManager::Vibrate();
    EXPECT_EQ(engine::Haptics::PulseCount(), 1) << "the first pulse comes at once";
    // Sixty frames are one second, long enough for an unwanted second pulse to show up.
    tw.Step(60);
    EXPECT_EQ(engine::Haptics::PulseCount(), 1);

    OptionsManager::SetOption(OptionsManager::OptionType::Vibrate, OptionsManager::OptionSet::SET, 0);
    CanvasManager::Vibrate();
    tw.Step(60);
    EXPECT_EQ(engine::Haptics::PulseCount(), 1);
}

TEST_F(VibrateTest, SeriesPulsesIntervalApartAndFinishesWhenSwitchedOffMeanwhile) {
    tw.Step();
    const double start = engine::Time::TimeSinceStart();
    CanvasManager::Vibrate(3, 0.5f);
    // Ten frames are about 0.17 s, so the option is switched off after the first pulse and before
    // the second at 0.5 s. The series still finishes because it does not read the option again.
    tw.Step(10);
    OptionsManager::SetOption(OptionsManager::OptionType::Vibrate, OptionsManager::OptionSet::SET, 0);
    tw.Step(120);
    ASSERT_EQ(pulseTimes.size(), 3u);
    EXPECT_NEAR(pulseTimes[0] - start, 0.0, 1e-9);
    // A wait ends on a frame boundary, so it can run up to one frame late. The lateness adds up:
    // one frame is allowed for the second pulse and two for the third.
    EXPECT_NEAR(pulseTimes[1] - start, 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(pulseTimes[2] - start, 1.0, 2.0 / 60.0 + 1e-6);
}

// A count or an interval of zero or less cancels the whole series, including the first pulse that
// otherwise comes at once.
TEST_F(VibrateTest, NoPulsesForNoTimesOrNoInterval) {
    CanvasManager::Vibrate(0, 0.3f);
    CanvasManager::Vibrate(-2, 0.3f);
    CanvasManager::Vibrate(3, 0.0f);
    CanvasManager::Vibrate(3, -1.0f);
    tw.Step(120);
    EXPECT_EQ(engine::Haptics::PulseCount(), 0);
}

TEST_F(CanvasManagerTest, MissingReferencesReportTheirKind) {
    // The fixture assigns none of these references. The getters return null and log an error
    // instead of stopping, and the wording tells which reference is missing.
    EXPECT_EQ(CanvasManager::Camera(), nullptr);
    EXPECT_EQ(CanvasManager::CanvasRect(), nullptr);
    EXPECT_EQ(CanvasManager::CanvasScaling(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CANVAS] Reference to the camera is null, please set it."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CANVAS] Reference to the canvas rect is null, please set it."));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[CANVAS] Reference to the canvas scaler is null, please set it."));
}

TEST_F(CanvasManagerTest, SoundClickPlaysClickMenuWithoutPitchVariation) {
    AudioManager* audio = nullptr;
    // A second build adds to the same world. With an AudioManager present, the click plays right
    // away instead of waiting in the queue.
    tw.Build([&](engine::World& w) {
        audio = w.CreateNode("Audio")->AddComponent<AudioManager>();
        audio->sfxFiles.emplace_back("ClickMenu", hudtest::Tone(), 1.0f);
        // A second sound as a control, to show that the click is picked by name.
        audio->sfxFiles.emplace_back("win", hudtest::Tone(), 1.0f);
    });
    CanvasManager::SoundClick();
    EXPECT_TRUE(audio->sfxFiles[0].source->IsPlaying());
    EXPECT_FLOAT_EQ(audio->sfxFiles[0].source->Pitch(), 1.0f);
    EXPECT_FALSE(audio->sfxFiles[1].source->IsPlaying());
}

}  // namespace
