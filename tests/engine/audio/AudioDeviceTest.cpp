// AudioDevice: choosing the output, the one-time warning for a missing device, and mixing exactly
// the frame clock's samples with no drift.
#include <gtest/gtest.h>

#include <string>

#include "AudioFixture.h"
#include "engine/Application.h"

using engine::AudioDevice;
using Output = engine::AudioDevice::Output;

namespace {

class AudioDeviceTest : public audiotest::AudioFixture {
protected:
    int MissingWarnings() const {
        int count = 0;
        for (const std::string& m : log.Messages(engine::LogLevel::Warning))
            if (m.rfind("[AUDIO] No sound device is available (", 0) == 0) count++;
        return count;
    }
};

}  // namespace

TEST_F(AudioDeviceTest, AHeadlessRunTimesItsSoundsWithoutMixingOrComplaint) {
    engine::AudioSource* source = MakeSource(audiotest::Tone(0.5));  // the first source opens the device
    EXPECT_EQ(Device().CurrentOutput(), Output::Silent);
    EXPECT_EQ(Device().SampleRate(), AudioDevice::DefaultSampleRate);
    EXPECT_EQ(AudioDevice::ContextGeneration(), 0u);  // no OpenAL context at all
    source->Play();
    tw.Step(15);  // a quarter second at 60 frames a second
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Device().LastBlock().empty());
    tw.Step(16);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioDeviceTest, AMissingDeviceIsReportedOnceAndTheGameGoesOn) {
    GP_SKIP_WITHOUT_OFFLINE_MIXER();
    Device().OpenSpeaker("no such sound device");
    EXPECT_EQ(Device().CurrentOutput(), Output::Loopback);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[AUDIO] No sound device is available (the device \"no such sound device\" cannot be "
                             "opened); the game goes on without sound."));
    Device().OpenSpeaker("no such sound device");
    Device().Close();
    Device().OpenSpeaker("still no such device");
    EXPECT_EQ(MissingWarnings(), 1);

    // Sounds go on by the clock on the fallback.
    engine::AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->Play();
    tw.Step(29);
    EXPECT_TRUE(source->IsPlaying());
    tw.Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioDeviceTest, TheDefaultDeviceOpensOrFallsBackQuietly) {
    GP_SKIP_WITHOUT_OFFLINE_MIXER();
    // Wherever this runs — a sound card, none at all, or OpenAL's null output — the result is usable
    // and a missing device costs one warning.
    engine::Application::SetHeadless(false);
    Device().Open();
    ASSERT_TRUE(Device().CurrentOutput() == Output::Speaker || Device().CurrentOutput() == Output::Loopback);
    EXPECT_EQ(MissingWarnings(), Device().CurrentOutput() == Output::Loopback ? 1 : 0);
    EXPECT_NE(Device().DeviceName(), "No Output");

    engine::AudioSource* source = MakeSource(audiotest::Tone(0.5));
    source->SetVolume(0.0f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioDeviceTest, EveryFrameAdvancesExactlyItsSamplesWithoutDrift) {
    struct Case {
        int rate;
        double step;
        int frames;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {48000, 1.0 / 60.0, 600, 480000},    // 800 a frame
        {44100, 1.0 / 144.0, 1440, 441000},  // 306.25 a frame: the quarters add up
        {48000, 1.0 / 90.0, 900, 480000},    // 533.33 a frame
        {22050, 0.013, 1000, 286650},
    };
    for (Output output : {Output::Loopback, Output::Silent}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.rate) + " Hz, step " + std::to_string(c.step));
            if (output == Output::Loopback)
                Device().OpenLoopback(c.rate);
            else
                Device().OpenSilent(c.rate);
            ASSERT_EQ(Device().SampleRate(), c.rate);
            for (int i = 0; i < c.frames; ++i) Device().Advance(c.step);
            EXPECT_EQ(Device().FramesAdvanced(), c.expected);
        }
    }
}

TEST_F(AudioDeviceTest, TheWorldsFramesDriveTheMix) {
    GP_SKIP_WITHOUT_OFFLINE_MIXER();
    Device().OpenLoopback();
    MakeSource(audiotest::Tone(0.5));
    tw.Step(60);
    EXPECT_EQ(Device().FramesAdvanced(), 48000u);
    EXPECT_EQ(Device().LastBlock().size(), 800u * AudioDevice::Channels);
    // Attaching again, as main() does, does not mix a frame twice.
    Device().Attach(tw.world());
    Device().Attach(tw.world());
    tw.Step(60);
    EXPECT_EQ(Device().FramesAdvanced(), 96000u);
}

TEST_F(AudioDeviceTest, ABadMixingRateIsReportedAndReplaced) {
    GP_SKIP_WITHOUT_OFFLINE_MIXER();
    Device().OpenLoopback(12);
    EXPECT_EQ(Device().CurrentOutput(), Output::Loopback);
    EXPECT_EQ(Device().SampleRate(), AudioDevice::DefaultSampleRate);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[AUDIO] The mixing rate 12 Hz is out of range; using 48000 Hz."));
}

TEST_F(AudioDeviceTest, OtherOutputsKeepNoMixedBlock) {
    Device().OpenSilent();
    Device().Advance(1.0 / 60.0);
    EXPECT_TRUE(Device().LastBlock().empty());
    EXPECT_EQ(AudioDevice::ContextGeneration(), 0u);
}
