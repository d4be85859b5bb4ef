// OptionsManager: the option table and its stored values, the store migration and when it runs,
// the music, vibration and battery buttons, and the automatic battery watch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "content/Sounds.h"
#include "engine/Application.h"
#include "engine/ui/Sprites.h"

namespace {

using Type = OptionsManager::OptionType;
using Set = OptionsManager::OptionSet;

// Fixture for the option table, the migration and the buttons. Build is a separate call, not part
// of the constructor, so a test can read options with no manager present or fill the store before
// a component wakes.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() { hudtest::ResetGlobals(); }
    ~OptionsTest() override {
        tw->Clear();
        hudtest::ResetGlobals();
    }
    engine::Prefs& Store() { return prefs.Store(); }
    // An options manager with its two icons, and an audio manager with one music and one effect.
    void Build() {
        tw.Build([&](engine::World& w) {
            audio = w.CreateNode("Audio")->AddComponent<AudioManager>();
            // The entry volumes 0.8 and 0.5 are what MusicVolume and SfxVolume must return when
            // their option is on; switched off, both return 0.
            audio->musicFiles.emplace_back("mainmenu", hudtest::Tone(), 0.8f, true, false);
            audio->sfxFiles.emplace_back("ClickMenu", hudtest::Tone(), 0.5f);
            engine::Node* n = w.CreateNode("Options");
            options = n->AddComponent<OptionsManager>();
            options->musicImg = w.CreateNode("music", n)->AddComponent<engine::UiImage>();
            options->vibrateImg = w.CreateNode("vibrate", n)->AddComponent<engine::UiImage>();
            options->musicON = engine::Sprites::Get("music");
            options->musicOFF = engine::Sprites::Get("music_off");
            options->vibrateON = engine::Sprites::Get("vibration");
            options->vibrateOFF = engine::Sprites::Get("vibration_off");
        });
    }
    // Reads the live source and not the entry's configured volume, so it shows whether an option
    // reached the audio. Valid only after Build.
    float MusicVolume() const { return audio->musicFiles[0].source->Volume(); }
    float SfxVolume() const { return audio->sfxFiles[0].source->Volume(); }

    // Members are destroyed in reverse order, so the world goes before the store and the log
    // capture.
    engine::LogCapture log;
    TempPrefs prefs;
    TestWorld tw;
    AudioManager* audio = nullptr;
    OptionsManager* options = nullptr;
};

// No manager is built here: GetOption is static and answers from the store alone, where a missing
// key counts as on.
TEST_F(OptionsTest, NeverStoredReadsOnAndUnknownTypesReadOff) {
    for (Type t : {Type::Battery, Type::Music, Type::Sfx, Type::Vibrate}) EXPECT_TRUE(OptionsManager::GetOption(t));
    EXPECT_FALSE(OptionsManager::GetOption(Type::NONE));
    EXPECT_FALSE(OptionsManager::GetOption(static_cast<Type>(9)));
    EXPECT_TRUE(OptionsManager::Vibration());
}

TEST_F(OptionsTest, FreshInstallStoresTheFirstRunValuesAndAppliesThem) {
    Build();
    // Starts from values other than the expected 60 and 0, so the checks below prove that Init
    // sets them.
    engine::Application::SetTargetFrameRate(30);
    engine::Application::SetVSyncCount(1);
    options->Init();
    EXPECT_EQ(Store().GetInt("prefs_version", -1), 5);
    EXPECT_EQ(Store().GetInt("battery", -1), 2);
    EXPECT_EQ(Store().GetInt("music", -1), 2);
    EXPECT_EQ(Store().GetInt("sfx", -1), 1);
    EXPECT_EQ(Store().GetInt("vibrate", -1), 2);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Application::VSyncCount(), 0);
    // Music is stored as 2 yet plays at 0.8, not 1.6: a stored value above 1 counts as full
    // volume.
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(SfxVolume(), 0.5f);
    EXPECT_EQ(options->musicImg->Sprite(), options->musicON);
    EXPECT_EQ(options->vibrateImg->Sprite(), options->vibrateON);
}

TEST_F(OptionsTest, SetOptionTable) {
    Build();
    // Each row runs on an empty store. A value such as 5 is kept as given and reads on, while 0
    // reads off. With set 0, a value of -1 on a missing key stores 2; with set 1 it turns the
    // battery option, which reads on while missing, to 0. An unknown type or set returns false and
    // writes nothing.
    const struct {
        Type type;
        int set;
        int value;
        bool result;
        int stored;  // -1: the key stays missing
    } cases[] = {
        {Type::Music, 0, 5, true, 5},     {Type::Music, 0, 0, false, 0},    {Type::Vibrate, 0, 1, true, 1},
        {Type::Sfx, 0, -1, true, 2},      {Type::NONE, 0, 1, false, -1},    {static_cast<Type>(5), 0, 1, false, -1},
        {Type::Battery, 7, 1, false, -1}, {Type::Battery, 1, -1, false, 0},
    };
    for (const auto& c : cases) {
        Store().DeleteAll();
        const bool on = OptionsManager::SetOption(c.type, static_cast<Set>(c.set), c.value);
        EXPECT_EQ(on, c.result) << static_cast<int>(c.type) << "/" << c.set << "/" << c.value;
        const std::string key(OptionsManager::Key(c.type));
        // Looks at the whole store and not at one key, so a write under an unexpected key would be
        // noticed as well.
        if (c.stored < 0)
            EXPECT_TRUE(Store().Entries().empty()) << "nothing stored for " << static_cast<int>(c.type);
        else
            EXPECT_EQ(Store().GetInt(key, -9), c.stored) << key;
    }
    // The option scales the entry's volume and is capped at 1, so 5 gives 0.8 and not 4.0.
    OptionsManager::SetOption(Type::Music, Set::SET, 5);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f) << "above 1 is full volume";
}

// The migration: a stored version below the build's wipes everything, progress included; a version
// stored as a float or a text counts by its value, and the wiped store is first copied beside itself.
TEST_F(OptionsTest, OlderStoredDataIsWipedNewerOrEqualKept) {
    Build();
    // The versions lie around the build's 5. 4.5 is wiped, so a float is not rounded up to 5, and
    // a text without a number counts as older than 5.
    const struct {
        const char* name;
        std::function<void(engine::Prefs&)> storeVersion;
        bool wiped;
    } cases[] = {
        {"no version", [](engine::Prefs&) {}, true},
        {"0", [](engine::Prefs& p) { p.SetInt("prefs_version", 0); }, true},
        {"4", [](engine::Prefs& p) { p.SetInt("prefs_version", 4); }, true},
        {"4.5 as a float", [](engine::Prefs& p) { p.SetFloat("prefs_version", 4.5f); }, true},
        {"a text that is no number", [](engine::Prefs& p) { p.SetString("prefs_version", "five"); }, true},
        {"5", [](engine::Prefs& p) { p.SetInt("prefs_version", 5); }, false},
        {"6", [](engine::Prefs& p) { p.SetInt("prefs_version", 6); }, false},
        {"5.0 as a float", [](engine::Prefs& p) { p.SetFloat("prefs_version", 5.0f); }, false},
        {"\"5\" as a text", [](engine::Prefs& p) { p.SetString("prefs_version", "5"); }, false},
    };
    // All cases run Init on the same manager, so it must read the store afresh on each call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        c.storeVersion(Store());
        Store().SetFloat("player:money", 5555.0f);
        Store().SetInt("player:unitLevel", 4);
        Store().SetInt("game:levelCurrent", 3);
        // Off differs from the first-run value 2, so this one key tells a kept store (0) from a
        // wiped and refilled one (2).
        Store().SetInt("music", 0);
        // Drops the lines of earlier cases; otherwise the count of exactly one migration line
        // below would include theirs.
        log.Clear();
        options->Init();
        EXPECT_EQ(Store().HasKey("player:money"), !c.wiped);
        EXPECT_EQ(Store().HasKey("game:levelCurrent"), !c.wiped);
        EXPECT_EQ(Store().GetInt("music", -1), c.wiped ? 2 : 0);
        if (c.wiped) {
            EXPECT_EQ(Store().GetInt("prefs_version", -1), 5);
        }
        if (!c.wiped) {
            EXPECT_TRUE(log.Messages(engine::LogLevel::Info).empty() ||
                        log.Messages(engine::LogLevel::Info)[0].find("[PREFS]") == std::string::npos);
            continue;
        }
        // One line names the copy, and the copy holds the progress as it was before the wipe.
        std::vector<std::string> lines;
        for (const std::string& m : log.Messages(engine::LogLevel::Info))
            if (m.rfind("[PREFS] The stored data is of version", 0) == 0) lines.push_back(m);
        ASSERT_EQ(lines.size(), 1u);
        const std::size_t at = lines[0].find("kept at '");
        ASSERT_NE(at, std::string::npos) << lines[0];
        // The marker "kept at '" is 9 characters long, so the path starts at at + 9. The final 2
        // leaves out the two characters that close the line after the path. In a line of 80
        // characters with the marker at 40, the path is 80 - 40 - 9 - 2 = 29 characters long.
        const std::string copy = lines[0].substr(at + 9, lines[0].size() - at - 9 - 2);
        EXPECT_EQ(copy.rfind(prefs.FilePath() + ".old-version-", 0), 0u) << copy;
        // Opened through a Prefs object of its own, because the test's store has already been
        // wiped and refilled.
        engine::Prefs old;
        ASSERT_TRUE(old.Open(copy));
        EXPECT_EQ(old.GetFloat("player:money"), 5555.0f);
        EXPECT_EQ(old.GetInt("game:levelCurrent"), 3);
        // Each wiped case leaves a copy of its own, so it is closed and deleted here before the
        // next case runs.
        old.Close();
        std::filesystem::remove(copy);
    }
}

TEST_F(OptionsTest, TheWipeComesBeforeTheGameReadsTheStoreAndTheAudioFollowsIt) {
    // An old store that had the music off; the audio manager wakes first and reads it.
    Store().SetInt("prefs_version", 3);
    Store().SetInt("music", 0);
    Store().SetFloat("player:money", 99999.0f);
    // The test never calls Init itself: building the scene must run the migration. Sounds are
    // built before the HUD, so the audio manager has already seen the old music value when the
    // wipe comes.
    tw.Build([&](engine::World& w) {
        audio = BuildSounds(w);
        HudSetup setup;
        BuildHud(w, setup);
    });
    // Had the audio manager kept the old 0, the source would be silent. Full volume means the new
    // option was passed on to it after the wipe.
    EXPECT_FLOAT_EQ(audio->musicFiles[0].source->Volume(), audio->musicFiles[0].volume)
        << "the migration's first-run music option reaches the audio manager";
    // A bare Player with no scene around it is enough, since Init reads the store. Money falls
    // back to the starting 1000 when its key is missing; 99999 would mean the old progress
    // survived.
    Player fresh;
    fresh.Init();
    EXPECT_FLOAT_EQ(fresh.Money(), 1000.0f) << "the progress the wipe removed is not loaded";
}

TEST_F(OptionsTest, MusicButtonSwitchesMusicAndEffectsTogether) {
    Build();
    options->Init();
    // After Init music is 2 and effects are 1, and one click takes both to 0. The next click
    // stores 1 for both, so music does not return to 2, though it sounds the same because of the
    // cap.
    options->MusicClick();
    EXPECT_EQ(Store().GetInt("music", -1), 0);
    EXPECT_EQ(Store().GetInt("sfx", -1), 0);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SfxVolume(), 0.0f);
    EXPECT_EQ(options->musicImg->Sprite(), options->musicOFF);
    options->MusicClick();
    EXPECT_EQ(Store().GetInt("music", -1), 1);
    EXPECT_EQ(Store().GetInt("sfx", -1), 1);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(SfxVolume(), 0.5f);
    EXPECT_EQ(options->musicImg->Sprite(), options->musicON);
}

TEST_F(OptionsTest, VibrationButtonConfirmsOnlyWhenSwitchedOn) {
    tw.Build([&](engine::World& w) {
        auto* canvas = w.CreateNode("UI")->AddComponent<CanvasManager>();
        canvas->autoLoadingClose = false;
    });
    Build();
    options->Init();
    // Vibration stands at 2, which counts as on, so the first click switches it off and must give
    // no pulse. The second stores 1 and gives exactly one.
    options->VibrateClick();
    EXPECT_EQ(Store().GetInt("vibrate", -1), 0);
    EXPECT_EQ(engine::Haptics::PulseCount(), 0);
    EXPECT_EQ(options->vibrateImg->Sprite(), options->vibrateOFF);
    options->VibrateClick();
    EXPECT_EQ(Store().GetInt("vibrate", -1), 1);
    EXPECT_EQ(engine::Haptics::PulseCount(), 1);
    EXPECT_EQ(options->vibrateImg->Sprite(), options->vibrateON);
}

TEST_F(OptionsTest, BatteryButtonLeavesAutomaticThenAlternates) {
    Build();
    options->Init();
    // From the automatic 2 the clicks give 0, 1, 0, so the button does not lead back to automatic.
    for (int expected : {0, 1, 0}) {
        // A rate of 24 before each click shows that the click sets 60 again, whichever of the two
        // values it stores.
        engine::Application::SetTargetFrameRate(24);
        options->BatteryClick();
        EXPECT_EQ(Store().GetInt("battery", -1), expected);
        EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
        EXPECT_EQ(engine::Application::VSyncCount(), 0);
    }
}

// The watch, at a steady 20 frames per second.
class BatteryWatchTest : public ::testing::Test {
protected:
    // Each step lasts 0.05 s, so 20 steps make one second, unlike the 60 of the other tests here.
    BatteryWatchTest() : tw(1.0 / 20.0) {
        hudtest::ResetGlobals();
        tw.Build([&](engine::World& w) {
            engine::Node* n = w.CreateNode("UI");
            options = n->AddComponent<OptionsManager>();
            auto* canvas = n->AddComponent<CanvasManager>();
            canvas->autoLoadingClose = false;
            // The canvas is handed the options manager while the scene is being built. The tests
            // call no Init, yet find the first-run values already stored when they start.
            canvas->SetOptionsManagerRef(options);
        });
    }
    ~BatteryWatchTest() override {
        tw->Clear();
        hudtest::ResetGlobals();
    }
    // Gives -1 when the key is missing, which differs from each of the stored values 0, 1 and 2.
    int Battery() { return prefs.Store().GetInt("battery", -1); }

    engine::LogCapture log;
    TempPrefs prefs;
    TestWorld tw;
    OptionsManager* options = nullptr;
};

TEST_F(BatteryWatchTest, FiveSecondsUnderThirtyEndTheAutomaticMode) {
    ASSERT_EQ(Battery(), 2);
    // The average starts at 0 and needs a few frames to fall under 30.
    int below = -1;
    // Stops at the frame on which the watch leaves automatic, or after 400 frames (20 s) if it
    // does not. below keeps the first frame whose average was under 30, because the five seconds
    // count from there and not from the start.
    for (int frame = 1; frame <= 400 && Battery() == 2; ++frame) {
        tw.Step();
        if (below < 0 && options->fps < 30.0f) below = frame;
    }
    ASSERT_GT(below, 0);
    EXPECT_EQ(Battery(), 0);
    // For example, an average that drops at frame 5 and a switch at frame 105 give 100 / 20 = 5.0
    // s. The tolerance of 0.1 s is two frames.
    const double seconds = (tw->Clock().FrameCount() - static_cast<std::uint64_t>(below)) / 20.0;
    EXPECT_NEAR(seconds, 5.0, 0.1) << "about five seconds after the average dropped under 30";
    EXPECT_NEAR(options->fps, 20.0f, 1.0f);
}

TEST_F(BatteryWatchTest, NeverTriggersWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0.0f);
    // 600 frames are 30 s, six times the limit. With scaled time at 0 the low-rate time in fpsLow
    // must not grow at all.
    tw.Step(20 * 30);
    EXPECT_EQ(Battery(), 2);
    EXPECT_FLOAT_EQ(options->fpsLow, 0.0f);
}

TEST_F(BatteryWatchTest, ADecidedOptionIsLeftAlone) {
    OptionsManager::SetOption(Type::Battery, Set::SET, 1);
    // Ten seconds at 20 frames per second is twice what ends the automatic mode, so a watch that
    // ignored the stored 1 would have changed it to 0.
    tw.Step(20 * 10);
    EXPECT_EQ(Battery(), 1);
}

// FPS is static and can be called with no manager; -1 cannot be mistaken for a measured rate.
TEST(OptionsFps, MinusOneWithoutAManager) {
    TestWorld tw;
    EXPECT_FLOAT_EQ(OptionsManager::FPS(), -1.0f);
}

}  // namespace
