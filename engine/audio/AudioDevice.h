// AudioDevice: the process's one sound output — the default OpenAL device with a sound card, else
// OpenAL's loopback device mixed by the frame clock (exact game-time playback, readable samples);
// headless runs time their sources by the clock without mixing.
// Process-wide (Shared(), kept in ProcessServices); a WorldSystem that mixes each frame in OnEndOfFrame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/World.h"

struct ALCdevice_struct;  // OpenAL's ALCdevice and ALCcontext
struct ALCcontext_struct;

namespace engine {

class AudioSource;

class AudioDevice final : public WorldSystem {
public:
    SystemRole Role() const override { return SystemRole::Audio; }
    enum class Output {
        Closed,    // nothing opened yet (or closed); sources are timed by the clock
        Speaker,   // a sound device, playing in real time
        Loopback,  // OpenAL's loopback device, mixed by the frame clock and silent
        Silent,    // no OpenAL at all; sources are timed by the clock
    };

    static constexpr int Channels = 2;  // of the loopback mix
    static constexpr int DefaultSampleRate = 48000;

    static AudioDevice& Shared();
    // Identifies the open OpenAL context; changes with every opening, 0 while none is open.
    // Buffers and sources made under one value are invalid under any other.
    static std::uint32_t ContextGeneration();
    // Whether this build's OpenAL has the loopback device that mixes without a sound card (OpenAL
    // Soft does; the browser's OpenAL over Web Audio does not, and headless runs there are silent).
    static bool HasOfflineMixer();

    // Opens the output unless one is open: headless runs are silent (timed, not mixed); otherwise the
    // default sound device, falling back to the loopback device with an "[AUDIO] " warning given once
    // per process. A sound device that disconnects later is replaced the same way.
    void Open();
    // A named sound device (empty: the default), with the same fallback as Open.
    void OpenSpeaker(const std::string& deviceName = {});
    void OpenLoopback(int sampleRate = DefaultSampleRate);
    void OpenSilent(int sampleRate = DefaultSampleRate);
    // Closes the output. Sources keep playing by the clock and carry on, at the same place, on the
    // next output opened.
    void Close();

    Output CurrentOutput() const { return output_; }
    bool IsOpen() const { return output_ != Output::Closed; }
    int SampleRate() const { return sampleRate_; }  // mixing rate; the rate sources are timed at
    const std::string& DeviceName() const { return deviceName_; }

    // Lets the world's frames drive the device (idempotent); opens the output if it is closed. main()
    // calls it once Application::IsHeadless() is settled, after adding its other systems. A source
    // that wakes in a world the device does not follow yet attaches the device there itself.
    void Attach(World& world);

    // Mixes (loopback) or times (other outputs) exactly `seconds` of sound; the fraction of a sample
    // left over is carried to the next call so nothing drifts. OnEndOfFrame calls it once per frame.
    void Advance(double seconds);
    std::uint64_t FramesAdvanced() const { return framesAdvanced_; }  // sample frames since opening

    // The loopback mix of the latest Advance (at most half a second), interleaved stereo floats;
    // empty on other outputs.
    std::span<const float> LastBlock() const { return {block_.data(), lastBlockSamples_}; }
    float LastBlockPeak() const { return lastPeak_; }
    float LastBlockRms() const { return lastRms_; }
    // Peak and RMS of everything mixed since the last ResetMeter (or opening).
    float Peak() const { return meterPeak_; }
    float Rms() const;
    void ResetMeter();

    void OnEndOfFrame(World& world) override;

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() override;

private:
    friend class AudioSource;
    friend class ProcessServices;
    AudioDevice();

    // Closes the output and forgets followed worlds and given warnings; listener volume back to 1.
    void Reset();

    struct FollowedWorld {
        World* world;
        int sources;
    };

    void Register(AudioSource* source, World& world);
    void Unregister(AudioSource* source);
    void ReportVoiceShortage();
    bool TryOpenSpeaker(const std::string& deviceName, std::string& reason);
    bool TryOpenLoopback(int sampleRate, std::string& reason);
    void Opened(Output output, int sampleRate);
    void Render(std::size_t frames);
    bool CheckConnection();
    void CloseOutput(bool snapshot);
    void Follow(World& world);

    Output output_ = Output::Closed;
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    using RenderSamples = void (*)(ALCdevice_struct*, void*, int);
    RenderSamples renderSamples_ = nullptr;  // alcRenderSamplesSOFT of the loopback device
    bool renderFloat_ = true;
    bool canDetectDisconnect_ = false;
    int sampleRate_ = DefaultSampleRate;
    std::string deviceName_;
    double pendingFrames_ = 0.0;  // fraction of a sample frame not yet advanced
    std::uint64_t framesAdvanced_ = 0;

    std::vector<float> block_;
    std::vector<std::int16_t> shortBlock_;
    std::size_t maxBlockFrames_ = 0;
    std::size_t lastBlockSamples_ = 0;
    float lastPeak_ = 0.0f;
    float lastRms_ = 0.0f;
    float meterPeak_ = 0.0f;
    double meterSquares_ = 0.0;
    std::uint64_t meterSamples_ = 0;

    std::vector<AudioSource*> sources_;
    std::vector<FollowedWorld> worlds_;
    const World* lastWorld_ = nullptr;  // guards against mixing one frame twice
    std::uint64_t lastFrame_ = 0;

    bool missingReported_ = false;
    bool lostReported_ = false;
    bool shortageReported_ = false;
};

}  // namespace engine
