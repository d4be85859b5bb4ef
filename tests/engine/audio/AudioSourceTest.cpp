// AudioSource: playing for exactly a clip's length in game time, pause, stop, looping, volume in the
// mixed samples, disabling and moving between outputs — on the loopback mixer and on the clock alone.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"

using engine::AudioDevice;
using engine::AudioSource;
using Output = engine::AudioDevice::Output;

namespace engine {
// Failure messages name the output instead of printing its bytes.
void PrintTo(AudioDevice::Output output, std::ostream* os) {
    *os << (output == AudioDevice::Output::Loopback ? "Loopback"
            : output == AudioDevice::Output::Silent ? "Silent"
                                                    : "other");
}
}  // namespace engine

namespace {

class AudioSourceTest : public audiotest::AudioFixture, public ::testing::WithParamInterface<Output> {
protected:
    void SetUp() override {
        if (GetParam() == Output::Loopback) GP_SKIP_WITHOUT_OFFLINE_MIXER();
        if (GetParam() == Output::Silent)
            Device().OpenSilent();
        else
            Device().OpenLoopback();
        ASSERT_EQ(Device().CurrentOutput(), GetParam());
    }
};

std::string OutputName(const ::testing::TestParamInfo<Output>& info) {
    return info.param == Output::Loopback ? "Loopback" : "Silent";
}

// framesPlaying is the largest n for which n * step * pitch is still below clipSeconds. For 0.25 s
// at 1/30 s a frame, 7 frames reach 0.2333 s and play on, while 8 reach 0.2667 s and are past the
// end.
struct LengthCase {
    double clipSeconds;
    int clipRate;
    float pitch;
    double step;
    int framesPlaying;  // the source still plays after this many frames and has stopped one frame later
};

}  // namespace

TEST_P(AudioSourceTest, PlaysForExactlyItsClipLengthInGameTime) {
    const LengthCase cases[] = {
        {0.5, 48000, 1.0f, 1.0 / 60.0, 29},  // 30 frames of 800 samples = 24000
        {0.25, 48000, 1.0f, 1.0 / 30.0, 7},  // 7.5 frames: the 8th frame ends it
        {1.0 / 3.0, 48000, 1.0f, 1.0 / 60.0, 19}, {0.5, 48000, 2.0f, 1.0 / 60.0, 14},  // twice the speed, half the time
        {0.5, 24000, 1.0f, 1.0 / 60.0, 29},  // a clip at another rate is resampled, same duration
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE("clip " + std::to_string(c.clipSeconds) + " s at " + std::to_string(c.clipRate) + " Hz, pitch " +
                     std::to_string(c.pitch) + ", step " + std::to_string(c.step));
        tw->Clock().SetFixedStep(c.step);
        AudioSource* source = MakeSource(audiotest::Tone(c.clipSeconds, c.clipRate));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        tw.Step(c.framesPlaying);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), c.framesPlaying * c.step * c.pitch, 1.0 / c.clipRate);
        tw.Step();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_DOUBLE_EQ(source->Time(), 0.0);
        tw->DestroyImmediate(source->GetNode());
    }
}

namespace {
// Plays its source from its per-frame step on a given frame and notes, every frame, whether it plays.
struct PlayFromUpdate : engine::ComponentOf<PlayFromUpdate> {
    // Not owned, and to be set before the first step, since Update uses it on every frame.
    AudioSource* source = nullptr;
    std::uint64_t playOnFrame = 0;
    std::vector<std::uint64_t> playingFrames;
    void Update() override {
        std::uint64_t frame = engine::Time::FrameCount();
        // Play comes before the check, so the starting frame is itself recorded as a playing one.
        if (frame == playOnFrame) source->Play();
        if (source->IsPlaying()) playingFrames.push_back(frame);
    }
};
}  // namespace

TEST_P(AudioSourceTest, SeenFromTheGameAHalfSecondClipPlaysThirtyFrames) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    PlayFromUpdate* player = nullptr;
    tw.Build([&](engine::World& w) {
        player = w.CreateNode("player")->AddComponent<PlayFromUpdate>();
        player->source = source;
        player->playOnFrame = 7;
    });
    // Sixty steps run well beyond the expected end, so a clip that overran would show up as extra
    // entries.
    tw.Step(60);
    // This has to be fatal: front() and back() below are undefined on an empty vector. Thirty
    // frames from frame 7 on make 36 the last one, not 37.
    ASSERT_EQ(player->playingFrames.size(), 30u);
    EXPECT_EQ(player->playingFrames.front(), 7u);
    EXPECT_EQ(player->playingFrames.back(), 36u);
}

TEST_P(AudioSourceTest, PauseKeepsThePositionAndUnPauseCarriesOn) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->Play();
    tw.Step(10);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Forty frames are 0.667 s, longer than the 0.333 s the clip has left. Had the position moved
    // on during the pause, the source would have ended here.
    tw.Step(40);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_NEAR(source->Time(), 10.0 / 60.0, 1e-4);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    tw.Step(19);  // 29 frames played in all
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
}

TEST_P(AudioSourceTest, PauseAndUnPauseOnlyActInTheirState) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->UnPause();  // stopped: stays stopped
    EXPECT_FALSE(source->IsPlaying());
    source->Pause();  // stopped: nothing to pause
    EXPECT_FALSE(source->IsPaused());
    source->Play();
    tw.Step(5);
    source->UnPause();  // playing: no effect on the position
    tw.Step(5);
    // Five and five frames give 0.1667 s. An UnPause that rewound a playing source would leave
    // only the last five, 0.0833 s.
    EXPECT_NEAR(source->Time(), 10.0 / 60.0, 1e-4);
}

TEST_P(AudioSourceTest, StopRewindsAndPlayStartsFromTheBeginning) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->Play();
    tw.Step(20);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    tw.Step(5);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    // Twenty frames in, just ten are left. The 29 further frames expected below are therefore
    // possible only if the second Play rewinds.
    tw.Step(20);
    source->Play();  // playing: starts over
    EXPECT_NEAR(source->Time(), 0.0, 1e-9);
    tw.Step(29);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    tw.Step(10);
    source->Pause();
    source->Play();  // paused: starts over too
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.0, 1e-9);
}

TEST_P(AudioSourceTest, LoopingKeepsPlayingAndWrapsItsTime) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->SetLoop(true);
    source->Play();
    tw.Step(100);  // 1.6667 s: three and a third times round
    EXPECT_TRUE(source->IsPlaying());
    // 1.6667 s less three rounds of 0.5 s leaves 0.1667 s, which is ten frames into the fourth
    // round.
    EXPECT_NEAR(source->Time(), std::fmod(100.0 / 60.0, 0.5), 1e-4);

    // Clearing the loop flag neither stops nor rewinds the source. With ten of thirty frames done,
    // it plays 19 more and ends on the 20th.
    source->SetLoop(false);  // the current round is the last
    tw.Step(19);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, SetTimeSeeksAPlayingSource) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->SetTime(0.25);  // stopped: no effect
    source->Play();
    EXPECT_NEAR(source->Time(), 0.0, 1e-9);
    // Seeking works only after Play. From 0.25 s, half the clip or 15 frames remain, so it still
    // plays after 14 and ends on the next.
    source->SetTime(0.25);
    EXPECT_NEAR(source->Time(), 0.25, 1e-4);
    tw.Step(14);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeFromTheStart) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->SetPlayOnAwake(true);
    source->Play();
    tw.Step(10);
    // Deactivating the node disables the source along with it; the position is dropped, unlike
    // with Pause.
    source->GetNode()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    source->Play();  // a disabled source does not play
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[AUDIO] The audio source on \"speaker\" cannot play: it is disabled."));

    // Activation starts playback through the play-on-awake flag alone, as the Play call made while
    // disabled was refused and is not caught up on.
    source->GetNode()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.0, 1e-9);

    // Disabling just the component stops the source as deactivating its node does. The flag must
    // be cleared before enabling again, because enabling is what would act on it.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->SetPlayOnAwake(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWithTheScene) {
    AudioSource* source = nullptr;
    // MakeSource does not fit here: it returns a source that is already awake, too late for the
    // flag to start it. Clip and flag are both set inside the build step instead.
    tw.Build([&](engine::World& w) {
        source = w.CreateNode("music")->AddComponent<AudioSource>();
        source->SetClip(audiotest::Tone(0.5));
        source->SetPlayOnAwake(true);
    });
    EXPECT_TRUE(source->IsPlaying());
    tw.Step(29);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, WithoutAClipNothingPlays) {
    AudioSource* source = MakeSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[AUDIO] The audio source on \"speaker\" cannot play: it has no clip."));
}

TEST_P(AudioSourceTest, ChangingTheClipStopsTheSource) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->Play();
    tw.Step(3);
    // The new clip is twice as long, so ending on the 60th frame shows that the source plays this
    // clip, and from its start rather than from frame 3.
    source->SetClip(audiotest::Tone(1.0));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    tw.Step(59);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, ACopyTakesTheSettingsButNotThePlayback) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->SetVolume(0.25f);
    source->SetPitch(1.5f);
    source->SetLoop(true);
    source->SetMute(true);
    source->Play();
    // The copy is made while the original plays, so the checks can tell settings, which carry
    // over, from playback, which does not. The original must keep playing undisturbed.
    AudioSource* copy = tw->Instantiate(source);
    EXPECT_EQ(copy->Clip(), source->Clip());
    EXPECT_FLOAT_EQ(copy->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(copy->Pitch(), 1.5f);
    EXPECT_TRUE(copy->Loop());
    EXPECT_TRUE(copy->Mute());
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_TRUE(source->IsPlaying());
}

TEST_P(AudioSourceTest, SettingsAreKeptInRange) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    struct Case {
        float in, volume, pitch;
    };
    const Case cases[] = {{-1.0f, 0.0f, 0.0f},
                          {0.5f, 0.5f, 0.5f},
                          {3.0f, 1.0f, 3.0f},
                          {50.0f, 1.0f, AudioSource::MaxPitch},
                          {NAN, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        source->SetVolume(c.in);
        source->SetPitch(c.in);
        EXPECT_FLOAT_EQ(source->Volume(), c.volume) << c.in;
        EXPECT_FLOAT_EQ(source->Pitch(), c.pitch) << c.in;
    }
}

TEST_P(AudioSourceTest, DescribesItselfForSceneDumps) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->SetLoop(true);
    source->Play();
    // Six frames of 1/60 s put the reported time at 0.1 s.
    tw.Step(6);
    nlohmann::json out;
    source->Describe(out);
    EXPECT_EQ(out["clip"], "tone");
    EXPECT_EQ(out["playing"], true);
    EXPECT_EQ(out["loop"], true);
    EXPECT_NEAR(out["time"].get<double>(), 0.1, 1e-4);
}

TEST_P(AudioSourceTest, KeepsPlayingAcrossAChangeOfOutput) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->Play();
    tw.Step(10);
    // To the other output and back: the source carries on where it was.
    if (GetParam() == Output::Loopback)
        Device().OpenSilent();
    else
        Device().OpenLoopback();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 10.0 / 60.0, 1e-4);
    tw.Step(5);
    source->Pause();
    Device().Close();
    EXPECT_TRUE(source->IsPaused());
    if (GetParam() == Output::Loopback)
        Device().OpenLoopback();
    else
        Device().OpenSilent();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_NEAR(source->Time(), 15.0 / 60.0, 1e-4);
    source->UnPause();
    tw.Step(14);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, AWorldAtTheAddressOfAnEndedOneIsMixedToo) {
    // Worlds come and go (tests, tools); the device must follow each new one, even at the same address.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A local of the loop body, destroyed at the end of each round, so the next world may well
        // take the same address. The device stays open throughout, and the fixture's own world is
        // never stepped here.
        TestWorld world;
        engine::AudioSource* source = nullptr;
        world.Build([&](engine::World& w) {
            source = w.CreateNode("speaker")->AddComponent<AudioSource>();
            source->SetClip(audiotest::Tone(0.5));
        });
        source->Play();
        world.Step(29);
        EXPECT_TRUE(source->IsPlaying());
        world.Step();
        EXPECT_FALSE(source->IsPlaying());
    }
}

// The TEST_P bodies run only through this instantiation. OutputName supplies the last part of each
// test's name, so a failure shows which output it came from.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(Output::Loopback, Output::Silent), OutputName);

// ---- what the loopback mix holds ------------------------------------------------------------------

namespace {
// These read the mixed samples: they mix on the loopback device, as a headless run does not.
class AudioMixTest : public audiotest::AudioFixture {
protected:
    void SetUp() override {
        GP_SKIP_WITHOUT_OFFLINE_MIXER();
        Device().OpenLoopback();
    }
};
}  // namespace

TEST_F(AudioMixTest, VolumeMuteAndListenerShapeTheMixedSamples) {
    struct Case {
        const char* what;
        float volume;
        bool mute;
        float listener;
        bool audible;
    };
    const Case cases[] = {
        {"full volume", 1.0f, false, 1.0f, true},
        {"volume 0", 0.0f, false, 1.0f, false},
        {"muted", 1.0f, true, 1.0f, false},
        {"listener at 0", 1.0f, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AudioListener::SetVolume(c.listener);
        AudioSource* source = MakeSource(audiotest::Tone(1.0));
        source->SetVolume(c.volume);
        source->SetMute(c.mute);
        source->Play();
        Device().ResetMeter();
        tw.Step(10);
        EXPECT_TRUE(source->IsPlaying());               // silent or not, it plays
        EXPECT_EQ(Device().LastBlock().size(), 1600u);  // 800 stereo frames a frame
        if (c.audible) {
            EXPECT_GT(Device().LastBlockPeak(), 0.2f);
            EXPECT_GT(Device().Rms(), 0.1f);
        } else {
            EXPECT_EQ(Device().Peak(), 0.0f);
        }
        tw->DestroyImmediate(source->GetNode());
    }
}

TEST_F(AudioMixTest, HalfTheVolumeHalvesTheAmplitude) {
    AudioSource* source = MakeSource(audiotest::Tone(2.0));
    source->SetLoop(true);
    source->Play();
    tw.Step(3);
    Device().ResetMeter();
    tw.Step(20);
    // Only the ratio of two measurements is compared, so the test does not depend on the gain the
    // mixer gives a centred source.
    float full = Device().Rms();
    source->SetVolume(0.5f);
    tw.Step(3);  // the gain glides to its new value within a block
    Device().ResetMeter();
    tw.Step(20);
    EXPECT_NEAR(Device().Rms() / full, 0.5f, 0.02f);

    // A centred mono source reaches both channels alike.
    auto block = Device().LastBlock();
    // The block is interleaved, left then right. ASSERT stops at the first unequal pair instead of
    // reporting up to 800 of them.
    for (std::size_t i = 0; i + 1 < block.size(); i += 2) ASSERT_FLOAT_EQ(block[i], block[i + 1]);
}

TEST_F(AudioMixTest, TheMixFallsSilentWhenTheSourceEndsOrGoes) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->Play();
    tw.Step(30);
    EXPECT_GT(Device().LastBlockPeak(), 0.0f);  // the last frame of the clip
    tw.Step();
    EXPECT_EQ(Device().LastBlockPeak(), 0.0f);

    // A looping source does not end by itself, so the silence below can only come from destroying
    // its node. The step after that is needed because LastBlock keeps the earlier mix until a new
    // one is made.
    source->SetLoop(true);
    source->Play();
    tw.Step(5);
    EXPECT_GT(Device().LastBlockPeak(), 0.0f);
    tw->DestroyImmediate(source->GetNode());
    tw.Step();
    EXPECT_EQ(Device().LastBlockPeak(), 0.0f);
}

TEST_F(AudioMixTest, TheMixFollowsUnscaledTime) {
    AudioSource* source = MakeSource(audiotest::Tone(0.5));
    tw->Clock().SetTimeScale(0.0f);  // a paused game still hears its interface
    source->Play();
    tw.Step(29);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
}

namespace {

// A streamed clip of a steady tone, read through a fill function that counts its calls.
std::shared_ptr<engine::AudioClip> StreamedTone(double seconds, int* reads) {
    constexpr int rate = 48000;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    return engine::AudioClip::Streamed(
        "stream", frames, 1, rate, [reads](std::size_t first, std::span<std::int16_t> out) {
            ++*reads;
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] =
                    static_cast<std::int16_t>(12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * (first + i) / rate));
        });
}

}  // namespace

// A streamed clip plays on the mixer chunk by chunk: its time follows the clock, it sounds all the
// way through many chunks, and it ends at its length or wraps when it loops.
TEST_F(AudioMixTest, AStreamedClipPlaysChunkByChunkForItsLength) {
    struct Case {
        const char* what;
        bool loop;
    };
    for (const Case c : {Case{"once", false}, Case{"looping", true}}) {
        SCOPED_TRACE(c.what);
        int reads = 0;
        engine::AudioSource* source = MakeSource(StreamedTone(2.0, &reads));
        source->SetLoop(c.loop);
        source->Play();
        EXPECT_LT(reads, 8);  // a few chunks ahead, not the whole clip
        EXPECT_FALSE(source->Clip()->SamplesMade());
        for (int second = 0; second < 2; ++second) {
            Device().ResetMeter();
            tw.Step(55);
            EXPECT_GT(Device().Rms(), 0.1f) << "second " << second;
            EXPECT_NEAR(source->Time(), second + 55.0 / 60.0, 0.02);
            tw.Step(5);
        }
        tw.Step(6);  // 2.1 s in
        EXPECT_EQ(source->IsPlaying(), c.loop);
        if (c.loop) EXPECT_NEAR(source->Time(), 0.1, 0.02);
        EXPECT_FALSE(source->Clip()->SamplesMade());
        tw->Clear();
    }
}
