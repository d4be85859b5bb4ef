// AudioManager: one manager for the run, play requests queued until it wakes, playing and
// restarting, the list volumes and the music option, the not-found messages, lowering with its
// restore, and the two fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioDevice.h"
#include "support/TempPrefs.h"
#include "support/TestWorld.h"
#include "ui/HudFixture.h"

namespace {

// The manager and its queue of requests are reached through static calls and outlive a single
// test, so the fixture resets the globals on both sides of each test. Members are destroyed in
// reverse order, so the world goes before the preferences and the log capture.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() { hudtest::ResetGlobals(); }
    ~AudioManagerTest() override {
        // The world is emptied first, so that the nodes and their managers are gone before the
        // globals they work with are reset.
        tw->Clear();
        hudtest::ResetGlobals();
    }
    // A manager with two musics and two effects, on a node of its own.
    AudioManager* MakeManager(engine::World& w, bool playOnAwake = false) {
        auto* m = w.CreateNode("AudioManager")->AddComponent<AudioManager>();
        // The four entries have different volumes (0.6, 0.9, 0.8 and 0.5), so a test that computes
        // an expected volume would notice if the wrong entry had been changed.
        m->musicFiles.emplace_back("mainmenu", hudtest::Tone(4.0), 0.6f, true, playOnAwake);
        m->musicFiles.emplace_back("calm", hudtest::Tone(4.0), 0.9f, true, false);
        m->sfxFiles.emplace_back("win", hudtest::Tone(1.0), 0.8f);
        m->sfxFiles.emplace_back("ClickMenu", hudtest::Tone(0.2), 0.5f);
        return m;
    }
    // Builds the manager inside the test world and returns a plain pointer to it. The pointer must
    // not be used after tw->Clear(), so a test that clears the world calls Wake again for a new
    // one.
    AudioManager* Wake(bool playOnAwake = false) {
        AudioManager* m = nullptr;
        tw.Build([&](engine::World& w) { m = MakeManager(w, playOnAwake); });
        return m;
    }
    // Dereferences without a check, so the entry must already have its source; the tests call this
    // only after Wake.
    static engine::AudioSource& Source(AudioFile& f) { return *f.source; }

    engine::LogCapture log;
    TempPrefs prefs;
    TestWorld tw;
};

// Without a manager even a known name returns nullptr, and unknown names are queued as well, which
// makes four requests. Names are looked up only when the queue is played, so the two warnings
// appear after Wake, in the order of the requests.
TEST_F(AudioManagerTest, RequestsBeforeTheFirstManagerWaitAndPlayInOrder) {
    EXPECT_EQ(AudioManager::PlaySfx("win", false), nullptr);
    EXPECT_EQ(AudioManager::PlaySfx("nope1", false), nullptr);
    EXPECT_EQ(AudioManager::PlayMusic("nope2", false), nullptr);
    EXPECT_EQ(AudioManager::PlayMusic("calm", false), nullptr);
    EXPECT_EQ(AudioManager::QueuedRequests(), 4u);
    AudioManager* m = Wake();
    EXPECT_EQ(AudioManager::QueuedRequests(), 0u);
    EXPECT_TRUE(Source(m->sfxFiles[0]).IsPlaying());
    EXPECT_TRUE(Source(m->musicFiles[1]).IsPlaying());
    EXPECT_FALSE(Source(m->musicFiles[0]).IsPlaying());
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning),
              (std::vector<std::string>{"Sound name nope1 not found!", "Sound name nope2 not found!"}));
}

TEST_F(AudioManagerTest, TheFirstManagerLivesOnAndLaterOnesRemoveThemselves) {
    AudioManager* first = Wake(true);
    tw.Step(60);
    // The position is noted before the scene change: had the second manager, which also plays on
    // awake, restarted the music, the time two steps after loading would be close to zero and not
    // beyond this value.
    const double position = Source(first->musicFiles[0]).Time();
    ASSERT_GT(position, 0.5);
    tw->RegisterScene(0, [&](engine::World& w) { MakeManager(w, true); });
    tw->LoadScene(0);
    tw.Step(2);
    EXPECT_EQ(AudioManager::instance(), first);
    EXPECT_GT(Source(first->musicFiles[0]).Time(), position) << "the music was not restarted";
    int managers = 0;
    // Looking at root nodes is enough, because MakeManager puts each manager on a root of its own.
    for (int r = 0; r < tw->RootCount(); ++r)
        if (tw->Root(r)->GetComponent<AudioManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(AudioManager::QueuedRequests(), 0u);
}

TEST_F(AudioManagerTest, MusicOptionOffSilencesEverythingButStillPlays) {
    // Stored before the manager wakes, because the volumes are checked directly after Wake.
    prefs.Store().SetInt("music", 0);
    AudioManager* m = Wake();
    for (auto* list : {&m->musicFiles, &m->sfxFiles})
        for (AudioFile& f : *list) EXPECT_FLOAT_EQ(Source(f).Volume(), 0.0f) << f.audioName;
    // Muting works through the volume alone: the request still finds its entry, returns it and
    // starts its source.
    ASSERT_NE(AudioManager::PlaySfx("win", false), nullptr);
    EXPECT_TRUE(Source(m->sfxFiles[0]).IsPlaying());
    ASSERT_NE(AudioManager::PlayMusic("mainmenu", false), nullptr);
    EXPECT_TRUE(Source(m->musicFiles[0]).IsPlaying());
}

TEST_F(AudioManagerTest, ListVolumesScaleEachEntrysOwnVolume) {
    AudioManager* m = Wake();
    AudioManager::SetMusicVolume(0.5f);
    AudioManager::SetSfxVolume(0.25f);
    // Each result is the entry's own volume times the factor of its list: 0.6 * 0.5 = 0.3 and 0.9
    // * 0.5 = 0.45 for music, 0.8 * 0.25 = 0.2 and 0.5 * 0.25 = 0.125 for effects.
    EXPECT_FLOAT_EQ(Source(m->musicFiles[0]).Volume(), 0.3f);
    EXPECT_FLOAT_EQ(Source(m->musicFiles[1]).Volume(), 0.45f);
    EXPECT_FLOAT_EQ(Source(m->sfxFiles[0]).Volume(), 0.2f);
    EXPECT_FLOAT_EQ(Source(m->sfxFiles[1]).Volume(), 0.125f);
}

TEST_F(AudioManagerTest, PlayingAgainStartsFromTheBeginningWithPitchOneOrVaried) {
    AudioManager* m = Wake();
    AudioManager::PlayMusic("calm", false);
    tw.Step(60);
    ASSERT_GT(Source(m->musicFiles[1]).Time(), 0.5);
    AudioFile* f = AudioManager::PlayMusic("calm", false);
    EXPECT_EQ(f, &m->musicFiles[1]);
    EXPECT_LT(Source(*f).Time(), 0.05);
    EXPECT_FLOAT_EQ(Source(*f).Pitch(), 1.0f);
    // The varied pitch differs from call to call, so twenty plays are checked against the band
    // from 0.92 to 1.08 instead of one exact value.
    for (int i = 0; i < 20; ++i) {
        AudioManager::PlaySfx("win", true);
        const float pitch = Source(m->sfxFiles[0]).Pitch();
        EXPECT_GE(pitch, 0.92f);
        EXPECT_LE(pitch, 1.08f);
    }
}

TEST_F(AudioManagerTest, NamesAreExactAndMissingOnesReportedWithTheirTexts) {
    Wake();
    EXPECT_EQ(AudioManager::PlaySfx("clickmenu", false), nullptr) << "case matters";
    EXPECT_EQ(AudioManager::GetMusic("win"), nullptr) << "lists are separate";
    AudioManager::StopSfx("ghost");
    EXPECT_FALSE(AudioManager::MusicIsPlaying("ghost"));
    // A failed play request logs a warning, while the other calls log an error with a different
    // text. The comparison is exact, including the blanks that the error text does not have.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sound name clickmenu not found!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sound namewinnot found!"));
    // One message comes from StopSfx and one from MusicIsPlaying.
    EXPECT_EQ(log.Count("Sound nameghostnot found!"), 2);
}

TEST_F(AudioManagerTest, StopPauseAndResume) {
    AudioManager* m = Wake();
    AudioManager::PlayMusic("mainmenu", false);
    AudioManager::PlayMusic("calm", false);
    AudioManager::PauseMusic("mainmenu");
    // A paused music counts as not playing, although it can be resumed from there.
    EXPECT_FALSE(AudioManager::MusicIsPlaying("mainmenu"));
    AudioManager::UnPauseMusic("mainmenu");
    EXPECT_TRUE(AudioManager::MusicIsPlaying("mainmenu"));
    AudioManager::StopAllMusic();
    EXPECT_FALSE(Source(m->musicFiles[0]).IsPlaying());
    EXPECT_FALSE(Source(m->musicFiles[1]).IsPlaying());
}

// Lowering: a third of the volume for a while, one music at a time, restored with the list's factor.
TEST_F(AudioManagerTest, LoweredMusicIsRestoredWithTheListsFactor) {
    // A factor of 0 is the delicate case: the lowered volume is 0 too, so the old volume can't be
    // worked out from it. With 0.5 the volume goes from 0.3 to 0.1 and back to 0.3.
    for (float factor : {1.0f, 0.5f, 0.0f}) {
        // Both resets are needed in each round: while an earlier manager is still registered, a
        // new one would remove itself.
        tw->Clear();
        AudioManager::ResetForTests();
        AudioManager* m = Wake();
        AudioManager::SetMusicVolume(factor);
        engine::AudioSource& music = Source(m->musicFiles[0]);
        AudioManager::LowerVolume("mainmenu", 1.0f);
        EXPECT_FLOAT_EQ(music.Volume(), 0.6f * factor / 3.0f) << factor;
        EXPECT_TRUE(m->IsLowered());
        AudioManager::LowerVolume("calm", 1.0f);
        EXPECT_FLOAT_EQ(Source(m->musicFiles[1]).Volume(), 0.9f * factor) << "a second lowering is ignored";
        // Fifty steps end inside the one second of lowering, and the next fifteen pass its end.
        tw.Step(50);
        EXPECT_TRUE(m->IsLowered());
        tw.Step(15);
        EXPECT_FALSE(m->IsLowered());
        EXPECT_FLOAT_EQ(music.Volume(), 0.6f * factor) << "a muted music stays muted: " << factor;
        AudioManager::LowerVolume("calm", 1.0f);
        EXPECT_FLOAT_EQ(Source(m->musicFiles[1]).Volume(), 0.9f * factor / 3.0f) << "free to lower again";
    }
}

TEST_F(AudioManagerTest, FadeInRisesAtOnePerDurationAndHoldsItsFlagAfterwards) {
    AudioManager* m = Wake();
    engine::AudioSource& music = Source(m->musicFiles[0]);
    // The volume rises by 1 / duration per second whatever the target is, here 0.5 per second. The
    // target of 0.5 is therefore reached after about one second, not two, and the step counts of
    // 54 and 64 lie on either side of that moment.
    AudioManager::FadeIn("mainmenu", 0.5f, 2.0f);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(m->IsFadingIn());
    tw.Step(54);
    EXPECT_LT(music.Volume(), 0.5f);
    tw.Step(10);
    EXPECT_GE(music.Volume(), 0.5f) << "about one second for a target of 0.5 over 2 s";
    EXPECT_LT(music.Volume(), 0.52f);
    // The flag stays up for another two seconds after the target is reached, so it is still set at
    // 174 steps in all and gone at 194.
    tw.Step(110);
    EXPECT_TRUE(m->IsFadingIn()) << "the flag stays for the duration after the fade";
    tw.Step(20);
    EXPECT_FALSE(m->IsFadingIn());
}

TEST_F(AudioManagerTest, ASecondFadeInPlaysAtOnceAndSaysSo) {
    AudioManager* m = Wake();
    AudioManager::FadeIn("mainmenu", 1.0f, 2.0f);
    tw.Step(10);
    AudioManager::FadeIn("calm", 1.0f, 2.0f);
    // The message names the new music first and then the one whose fade was running. That earlier
    // music is stopped, and the new one starts without a fade.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Could not handle two fade ins at once: calm , mainmenu! Played the music calm"));
    EXPECT_FALSE(Source(m->musicFiles[0]).IsPlaying());
    EXPECT_TRUE(Source(m->musicFiles[1]).IsPlaying());
}

TEST_F(AudioManagerTest, FadeInAboveFullVolumeEnds) {
    AudioManager* m = Wake();
    // A volume of 3.0 can't be reached because the source stops at 1.0, so a fade that waited for
    // its target would never finish. At 2 per second, full volume comes after half a second, and
    // the flag falls half a second later.
    AudioManager::FadeIn("mainmenu", 3.0f, 0.5f);
    tw.Step(60);
    EXPECT_FLOAT_EQ(Source(m->musicFiles[0]).Volume(), 1.0f);
    tw.Step(40);
    EXPECT_FALSE(m->IsFadingIn()) << "a source stops at full volume, and so does the fade";
}

TEST_F(AudioManagerTest, FadeOutTakesItsDurationAndStops) {
    AudioManager* m = Wake();
    engine::AudioSource& music = Source(m->musicFiles[1]);
    AudioManager::PlayMusic("calm", false);
    AudioManager::FadeOut("calm", 1.0f);
    tw.Step(30);
    // The fade begins at the entry's volume of 0.9, so halfway through the second it should be
    // near 0.45; the tolerance allows for whole frames.
    EXPECT_NEAR(music.Volume(), 0.45f, 0.03f);
    tw.Step(32);
    EXPECT_FALSE(music.IsPlaying());
    // As with fading in, the flag outlasts the fade by its duration, here one more second after
    // the music has stopped.
    EXPECT_TRUE(m->IsFadingOut());
    tw.Step(62);
    EXPECT_FALSE(m->IsFadingOut());
}

TEST_F(AudioManagerTest, FadeOutOfASilentMusicStopsAtOnceAndKeepsItsFlag) {
    AudioManager* m = Wake();
    engine::AudioSource& music = Source(m->musicFiles[0]);
    AudioManager::PlayMusic("mainmenu", false);
    // Set on the source directly and after PlayMusic, so the fade starts from a volume of zero.
    music.SetVolume(0.0f);
    AudioManager::FadeOut("mainmenu", 1.0f);
    // Checked without a step in between: with nothing to fade, the stop happens inside the FadeOut
    // call. The flag is raised all the same, so the fade out of calm below counts as a second one
    // and stops its music at once.
    EXPECT_FALSE(music.IsPlaying());
    AudioManager::PlayMusic("calm", false);
    AudioManager::FadeOut("calm", 1.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Could not handle two fade outs at once : calm , mainmenu! Stopped the music calm"));
    EXPECT_FALSE(Source(m->musicFiles[1]).IsPlaying());
    tw.Step(55);
    EXPECT_TRUE(m->IsFadingOut());
    tw.Step(10);
    EXPECT_FALSE(m->IsFadingOut());
}

// Wake is not called here, so every call runs without a manager. None of them logs or queues
// anything, not even FadeIn, which would start a music if there were a manager.
TEST_F(AudioManagerTest, WithoutAManagerOnlyPlayRequestsAreKept) {
    AudioManager::SetMusicVolume(0.0f);
    AudioManager::StopAllMusic();
    AudioManager::LowerVolume("mainmenu", 1.0f);
    AudioManager::FadeIn("mainmenu", 1.0f, 1.0f);
    EXPECT_EQ(AudioManager::GetSfx("win"), nullptr);
    EXPECT_FALSE(AudioManager::MusicIsPlaying("mainmenu"));
    EXPECT_EQ(AudioManager::QueuedRequests(), 0u);
    EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
