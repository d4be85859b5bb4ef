// AudioFixture: a headless world with a freshly reset audio device, a log capture, and helpers to
// make test tones and sources — for the audio tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace audiotest {

// For tests that listen to the mix: it needs OpenAL Soft's loopback device.
#define GP_SKIP_WITHOUT_OFFLINE_MIXER()          \
    if (!engine::AudioDevice::HasOfflineMixer()) \
    GTEST_SKIP() << "this OpenAL has no loopback device to mix on (the browser's OpenAL over Web Audio)"

// A sine tone of the given length; its frames are exact whole numbers of samples.
inline std::shared_ptr<engine::AudioClip> Tone(double seconds, int sampleRate = 48000, float amplitude = 0.5f,
                                               int channels = 1, double frequency = 440.0) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    std::vector<float> samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] =
                amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    return engine::AudioClip::FromFloats("tone", samples, channels, sampleRate);
}

class AudioFixture : public ::testing::Test {
protected:
    // The sound output starts closed and is put back by the TestWorld as it goes.
    ~AudioFixture() override { tw.world().Clear(); }

    engine::AudioDevice& Device() { return engine::AudioDevice::Shared(); }

    // A source on a new active node, awake and enabled, holding the clip.
    engine::AudioSource* MakeSource(std::shared_ptr<engine::AudioClip> clip, const char* name = "speaker") {
        engine::AudioSource* source = nullptr;
        tw.Build([&](engine::World& w) {
            source = w.CreateNode(name)->AddComponent<engine::AudioSource>();
            source->SetClip(std::move(clip));
        });
        return source;
    }

    engine::LogCapture log;
    TestWorld tw;
};

}  // namespace audiotest
