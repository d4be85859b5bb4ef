// AudioDevice: opening the sound device or the loopback mixer, the per-frame mix and the meters.
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// The loopback device and the disconnect query are OpenAL Soft extensions; the browser's OpenAL (over
// Web Audio) has neither, and no header for them.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define GP_AUDIO_EXTENSIONS 1
#else
// Defined as 0 rather than left undefined, because ordinary expressions such as the one in
// HasOfflineMixer read it as a value, while #if uses it to leave out code that needs the types and
// constants of alext.h.
#define GP_AUDIO_EXTENSIONS 0
#endif

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

// Counts up across openings and is not reset on closing, while currentGeneration drops to 0 in
// between. Opening, closing and opening again gives 1, 0, 2, so a buffer stamped with 1 does not
// match the second context.
std::uint32_t generationCounter = 0;
std::uint32_t currentGeneration = 0;  // plain data: safe to read during static destruction

// Mixing rates stay within this range, but a rate outside it is handled differently by each route:
// OpenLoopback and TryOpenSpeaker fall back to DefaultSampleRate, while OpenSilent clamps to the
// nearer limit.
constexpr int minSampleRate = 8000;
constexpr int maxSampleRate = 192000;
constexpr const char* nullOutputName = "No Output";  // OpenAL Soft's stand-in when there is no card

// Prefers the name from the enumerate-all extension and falls back to the basic specifier. A null
// result becomes an empty string, since a std::string must not be built from a null pointer.
std::string DeviceSpecifier(ALCdevice* device) {
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

}  // namespace

AudioDevice::AudioDevice() = default;

// No snapshot is taken here, as nothing will resume from it; voices of sources still registered
// are released before the context goes.
AudioDevice::~AudioDevice() { CloseOutput(false); }

AudioDevice& AudioDevice::Shared() { return ProcessServices::Get().Audio(); }

std::uint32_t AudioDevice::ContextGeneration() { return currentGeneration; }

bool AudioDevice::HasOfflineMixer() { return GP_AUDIO_EXTENSIONS != 0; }

// ---- opening and closing -------------------------------------------------------------------------

void AudioDevice::Open() {
    // An output opened explicitly beforehand, such as the loopback device, is kept, even in a
    // headless run.
    if (IsOpen()) return;
    // A headless run has nobody listening: its sources are timed by the clock, exactly as they
    // would play, without mixing samples (tests that read the mix open the loopback device).
    if (Application::IsHeadless())
        OpenSilent();
    else
        OpenSpeaker();
}

void AudioDevice::OpenSpeaker(const std::string& deviceName) {
    Close();
    std::string reason;
    // On success Opened has already run inside the call. On failure no device is held, so the
    // loopback fallback below starts from a closed state.
    if (TryOpenSpeaker(deviceName, reason)) return;
    if (!missingReported_) {
        missingReported_ = true;
        Log::Warning("[AUDIO] No sound device is available (" + reason + "); the game goes on without sound.");
    }
    OpenLoopback();
}

void AudioDevice::OpenLoopback(int sampleRate) {
    Close();
    if (sampleRate < minSampleRate || sampleRate > maxSampleRate) {
        Log::Error("[AUDIO] The mixing rate " + std::to_string(sampleRate) + " Hz is out of range; using " +
                   std::to_string(DefaultSampleRate) + " Hz.");
        sampleRate = DefaultSampleRate;
    }
    std::string reason;
    if (TryOpenLoopback(sampleRate, reason)) return;
    if (!GP_AUDIO_EXTENSIONS) {
        // Not a fault here: this OpenAL never had an offline mixer.
        Log::Info("[AUDIO] This build has no offline mixer; sounds are timed but silent.");
        OpenSilent(sampleRate);
        return;
    }
    Log::Error("[AUDIO] The offline mixer cannot be started (" + reason + "); sounds are timed but silent.");
    OpenSilent(sampleRate);
}

void AudioDevice::OpenSilent(int sampleRate) {
    Close();
    // A request for 4000 Hz runs at 8000 Hz here, whereas OpenLoopback would have turned it into
    // 48000 Hz before getting this far.
    Opened(Output::Silent, std::clamp(sampleRate, minSampleRate, maxSampleRate));
}

bool AudioDevice::TryOpenSpeaker(const std::string& deviceName, std::string& reason) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        reason = deviceName.empty() ? "the default device cannot be opened"
                                    : "the device \"" + deviceName + "\" cannot be opened";
        return false;
    }
    std::string name = DeviceSpecifier(device);
    // The null output opens successfully but is heard by nobody, so it counts as a failure and the
    // caller moves on to the loopback mixer.
    if (name == nullOutputName) {
        alcCloseDevice(device);
        reason = "only OpenAL's null output is present";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either step can fail, and a context may exist by then. It has to be destroyed before its
    // device is closed.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        reason = "the device \"" + name + "\" refuses a context";
        return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // Members are set once nothing can fail any more, and before Opened, which looks at context_
    // to decide whether to set up OpenAL state.
    device_ = device;
    context_ = context;
    deviceName_ = name;
    canDetectDisconnect_ = GP_AUDIO_EXTENSIONS && alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    Opened(Output::Speaker, rate >= minSampleRate && rate <= maxSampleRate ? rate : DefaultSampleRate);
    return true;
}

bool AudioDevice::TryOpenLoopback(int sampleRate, std::string& reason) {
#if !GP_AUDIO_EXTENSIONS
    reason = "OpenAL has no loopback device";
    return false;
#else
    // The extension and its functions are looked up on the null device because no device exists
    // yet; they are what creates one.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        reason = "OpenAL has no loopback device";
        return false;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isSupported || !render) {
        reason = "the loopback functions are missing";
        return false;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        reason = "the loopback device cannot be opened";
        return false;
    }
    // Float output is preferred because it goes straight into block_. With 16-bit output Render
    // has to convert each sample.
    bool useFloat = isSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_TRUE;
    if (!useFloat && isSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        reason = "no stereo mix format is supported";
        return false;
    }
    // Plain stereo, no limiter: what the mix holds is exactly what the sources put in.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 useFloat ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        reason = "the loopback device refuses a context";
        return false;
    }
    device_ = device;
    context_ = context;
    deviceName_ = "loopback";
    renderSamples_ = reinterpret_cast<RenderSamples>(render);
    // Must be set before Opened, which allocates shortBlock_ when the mix is not in floats.
    renderFloat_ = useFloat;
    canDetectDisconnect_ = false;
    Opened(Output::Loopback, sampleRate);
    return true;
#endif
}

// Common last step of the three ways to open an output. It clears the counters and meters, sizes
// the mix buffers, stamps a new context generation and only then resumes the registered sources,
// so they meet a fully described output.
void AudioDevice::Opened(Output output, int sampleRate) {
    output_ = output;
    sampleRate_ = sampleRate;
    pendingFrames_ = 0.0;
    framesAdvanced_ = 0;
    shortageReported_ = false;
    lastBlockSamples_ = 0;
    lastPeak_ = lastRms_ = 0.0f;
    ResetMeter();
    if (output == Output::Loopback) {
        // Room for the longest frame the clock allows and then some; the mix never grows it.
        maxBlockFrames_ = static_cast<std::size_t>(sampleRate / 2);
        // At 48000 Hz this is 24000 frames, or 48000 interleaved floats. Render splits longer
        // requests into chunks of this size.
        block_.assign(maxBlockFrames_ * Channels, 0.0f);
        if (!renderFloat_) shortBlock_.assign(maxBlockFrames_ * Channels, 0);
    }
    // A silent output has no context, so its generation stays 0, which means that no OpenAL object
    // is valid.
    if (context_) {
        currentGeneration = ++generationCounter;
        // Zero is reserved for "no context", so it is skipped when the 32-bit counter wraps round.
        if (currentGeneration == 0) currentGeneration = ++generationCounter;
        alDistanceModel(AL_NONE);  // sounds of the interface: no attenuation by distance
        alListenerf(AL_GAIN, AudioListener::Volume());
    }
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Resume();
}

void AudioDevice::Close() { CloseOutput(true); }

// Snapshots are taken before each voice is released and while the context is still current, since
// the positions come from the device. Callers pass false when the device can no longer answer or
// nothing will resume. A second call on a closed output does nothing.
void AudioDevice::CloseOutput(bool snapshot) {
    if (output_ == Output::Closed) return;
    for (AudioSource* source : sources_) {
        if (snapshot) source->Snapshot();
        source->ReleaseVoice();
    }
    if (context_) {
        // OpenAL requires this order: a context must not be current when it is destroyed, and a
        // device must have no contexts left when it is closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    renderSamples_ = nullptr;
    currentGeneration = 0;
    output_ = Output::Closed;
    deviceName_.clear();
    lastBlockSamples_ = 0;
}

void AudioDevice::Reset() {
    Close();
    worlds_.clear();
    lastWorld_ = nullptr;
    missingReported_ = lostReported_ = shortageReported_ = false;
    // Close leaves the rate alone, so sources timed while closed go on at the last one; a reset
    // returns it to the default.
    sampleRate_ = DefaultSampleRate;
    AudioListener::SetVolume(1.0f);
}

// ---- worlds and sources --------------------------------------------------------------------------

void AudioDevice::Attach(World& world) {
    if (!IsOpen()) Open();
    world.RemoveSystem(this);
    world.AddSystem(this);
    if (lastWorld_ == &world) lastWorld_ = nullptr;
}

// Counts sources per world, so the device joins the world's systems with the first source and
// later ones merely raise the count.
void AudioDevice::Follow(World& world) {
    for (FollowedWorld& followed : worlds_) {
        if (followed.world == &world) {
            followed.sources++;
            return;
        }
    }
    // A world is forgotten when its last source goes (as when the world itself goes), so a world met
    // here may be new even at a known address: (re)join its frame.
    worlds_.push_back({&world, 1});
    world.RemoveSystem(this);
    world.AddSystem(this);
    // OnEndOfFrame recognises a repeated frame by world address and frame number. A new world at
    // an old address could match both and lose a frame, so the remembered world is dropped.
    if (lastWorld_ == &world) lastWorld_ = nullptr;
}

void AudioDevice::Register(AudioSource* source, World& world) {
    // Opening comes before the source joins the list, so Opened does not call Resume on a source
    // that is still being registered.
    if (!IsOpen()) Open();
    source->deviceIndex_ = sources_.size();
    source->world_ = &world;
    sources_.push_back(source);
    Follow(world);
}

void AudioDevice::Unregister(AudioSource* source) {
    std::size_t index = source->deviceIndex_;
    // A source that is not in the list, for instance one already unregistered, fails this test and
    // is left untouched.
    if (index >= sources_.size() || sources_[index] != source) return;
    // The last source fills the gap, which avoids shifting the rest but changes their order.
    // Removing A from A, B, C leaves C, B, and C's stored index becomes 0. If the source is itself
    // the last, it is assigned to itself and then popped.
    sources_[index] = sources_.back();
    sources_[index]->deviceIndex_ = index;
    sources_.pop_back();
    for (std::size_t i = 0; i < worlds_.size(); ++i) {
        if (worlds_[i].world != source->world_) continue;
        // The world is not called here, as it may be in the middle of its own destruction; its
        // pointer is merely compared and dropped.
        if (--worlds_[i].sources <= 0) {
            if (lastWorld_ == worlds_[i].world) lastWorld_ = nullptr;
            worlds_.erase(worlds_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }
    source->world_ = nullptr;
}

void AudioDevice::ReportVoiceShortage() {
    // Opened clears this flag, so the warning can appear once per opening, unlike the missing and
    // lost device warnings, which stay given until Reset.
    if (shortageReported_) return;
    shortageReported_ = true;
    Log::Warning("[AUDIO] The sound device has no free voices; further sounds are timed but silent.");
}

// ---- the frame -----------------------------------------------------------------------------------

void AudioDevice::OnEndOfFrame(World& world) {
    std::uint64_t frame = world.Clock().FrameCount();
    if (&world == lastWorld_ && frame == lastFrame_) return;
    lastWorld_ = &world;
    lastFrame_ = frame;
    Advance(world.Clock().UnscaledDeltaTimeExact());
}

void AudioDevice::Advance(double seconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    // At 48000 Hz, steps of 0.01001 s are worth 480.48 frames: the first two calls advance 480
    // each, and the carried fraction makes the third advance 481.
    pendingFrames_ += seconds * sampleRate_;
    // The small allowance absorbs rounding in the frame step (1/60 s is not exact in binary).
    double whole = std::floor(pendingFrames_ + 1e-6);
    if (whole < 1.0) return;
    // When the allowance rounded up, say from 799.9999999 to 800, the remainder is slightly
    // negative, and the next call makes up for it.
    pendingFrames_ -= whole;
    std::size_t frames = static_cast<std::size_t>(whole);
    framesAdvanced_ += frames;

    // The loopback device moves on only when samples are pulled from it; a speaker plays by itself
    // in real time.
    if (output_ == Output::Loopback) Render(frames);
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->AdvanceClock(frames, sampleRate_);
    // The connection is checked before the snapshots, so the last good positions are not
    // overwritten with answers from a dead device.
    if (output_ == Output::Speaker && CheckConnection()) {
        // Remember where every playing source is, should the device vanish before the next frame.
        for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Snapshot();
    }
}

// A step of 0.8 s at 48000 Hz is 38400 frames, mixed as 24000 and then 14400. LastBlock and its
// levels then describe the final 14400, while the running meter covers both chunks.
void AudioDevice::Render(std::size_t frames) {
    while (frames > 0) {
        std::size_t chunk = std::min(frames, maxBlockFrames_);
        const std::size_t samples = chunk * Channels;
        if (renderFloat_) {
            renderSamples_(device_, block_.data(), static_cast<int>(chunk));
        } else {
            renderSamples_(device_, shortBlock_.data(), static_cast<int>(chunk));
            // Maps the 16-bit range to floats: -32768 becomes -1.0 and 16384 becomes 0.5.
            for (std::size_t i = 0; i < samples; ++i) block_[i] = shortBlock_[i] / 32768.0f;
        }
        float peak = 0.0f;
        double squares = 0.0;
        for (std::size_t i = 0; i < samples; ++i) {
            float v = block_[i];
            peak = std::max(peak, std::fabs(v));
            squares += static_cast<double>(v) * v;
        }
        lastBlockSamples_ = samples;
        lastPeak_ = peak;
        lastRms_ = static_cast<float>(std::sqrt(squares / static_cast<double>(samples)));
        meterPeak_ = std::max(meterPeak_, peak);
        // The sum of squares is kept, not an average per block, so blocks of different lengths
        // weigh correctly in Rms.
        meterSquares_ += squares;
        meterSamples_ += samples;
        frames -= chunk;
    }
}

// Returns false when the output was replaced during the call, and true when the device is
// connected or its state cannot be queried.
bool AudioDevice::CheckConnection() {
    if (!canDetectDisconnect_) return true;
    ALCint connected = ALC_TRUE;
#if GP_AUDIO_EXTENSIONS
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
#endif
    if (connected == ALC_TRUE) return true;
    if (!lostReported_) {
        lostReported_ = true;
        Log::Warning("[AUDIO] The sound device \"" + deviceName_ + "\" was disconnected; trying the default device.");
    }
    // The snapshot of the previous frame holds where every source was; the dead device no longer knows.
    CloseOutput(false);
    // OpenSpeaker calls Close first, which finds the output already closed and so takes no
    // snapshot over the old one.
    OpenSpeaker();
    return false;
}

float AudioDevice::Rms() const {
    // Nothing mixed yet gives 0 instead of a division by zero. A square sum of 2.0 over 8 samples
    // gives the root of 0.25, that is 0.5.
    return meterSamples_ ? static_cast<float>(std::sqrt(meterSquares_ / static_cast<double>(meterSamples_))) : 0.0f;
}

void AudioDevice::ResetMeter() {
    meterPeak_ = 0.0f;
    meterSquares_ = 0.0;
    meterSamples_ = 0;
}

}  // namespace engine
