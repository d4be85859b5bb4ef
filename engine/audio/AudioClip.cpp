// AudioClip: validation, float conversion, WAV files and the one-time buffer upload.
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

#include "engine/Log.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavFile.h"

namespace engine {
namespace {

// Largest clip OpenAL takes in one buffer (its sizes are signed 32-bit byte counts).
constexpr std::size_t maxSampleCount = static_cast<std::size_t>(INT_MAX) / 2;

// Makes clips of interleaved 16-bit samples from PCM, floats, WAV data or a generator function,
// and gives them out as spans, WAV files or an OpenAL buffer. The factories check the format
// first, so later code can divide by the channel count and rely on whole frames. Deferred and
// streamed clips make their full samples when Samples is first called, while Read takes pieces of
// a streamed clip straight from its fill function. DeviceBuffer uploads on first use and ties the
// buffer to one opening of the device.
const char* CheckFormat(std::size_t sampleCount, int channels, int sampleRate) {
    // Must come first, because the frame check below divides by the channel count.
    if (channels != 1 && channels != 2) return "only mono and stereo are supported";
    if (sampleRate < WavFile::MinSampleRate || sampleRate > WavFile::MaxSampleRate)
        return "the sample rate is out of range";
    if (sampleCount == 0) return "it has no samples";
    // Five samples in stereo, for example, would leave half a frame.
    if (sampleCount % static_cast<std::size_t>(channels) != 0)
        return "the sample count is not a whole number of frames";
    if (sampleCount > maxSampleCount) return "it is too long";
    return nullptr;
}

std::string FileStem(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    // A dot at the start is no extension: ".wav" stays whole, while "sounds/door.open.wav" gives
    // "door.open".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

// The channel count must already be checked, since it is a divisor here. The frame count is taken
// from the member because the parameter has been moved from, so samples_ has to be declared before
// frames_.
AudioClip::AudioClip(Private, std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(samples_.size() / static_cast<std::size_t>(channels)),
      channels_(channels),
      sampleRate_(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, std::size_t frames, int channels, int sampleRate,
                                               std::function<std::vector<std::int16_t>()> make) {
    // A channel count below 1 becomes 1 for the product only. CheckFormat still gets the real
    // count and refuses it.
    if (const char* problem =
            CheckFormat(frames * static_cast<std::size_t>(channels > 0 ? channels : 1), channels, sampleRate)) {
        Log::Error("[AUDIO] The clip \"" + name + "\" cannot be made: " + problem + ".");
        return nullptr;
    }
    auto clip =
        std::make_shared<AudioClip>(Private{}, std::move(name), std::vector<std::int16_t>{}, channels, sampleRate);
    // The constructor counted 0 frames from the empty vector, so the promised length is set here
    // and is known before any sample is made.
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, std::size_t frames, int channels, int sampleRate,
                                               StreamFill fill) {
    if (!fill) return nullptr;
    // Fills the whole clip from frame 0 for users that need every sample at once, such as SaveWav
    // and DeviceBuffer. The lambda holds its own copy of the function, which leaves the original
    // free to be moved into fill_ below.
    auto clip = Deferred(std::move(name), frames, channels, sampleRate, [fill, frames, channels] {
        std::vector<std::int16_t> all(frames * static_cast<std::size_t>(channels));
        fill(0, all);
        return all;
    });
    if (clip) clip->fill_ = std::move(fill);
    return clip;
}

// Copies in pieces that end at the clip's end. Reading 30 frames from frame 90 of a 100-frame clip
// with wrap takes 10 frames, then 20 more from frame 0.
void AudioClip::Read(std::size_t first, std::span<std::int16_t> out, bool wrap) const {
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t at = 0;  // frames written
    const std::size_t want = out.size() / channels;
    while (at < want) {
        if (first >= frames_) {
            if (!wrap || frames_ == 0) break;
            first %= frames_;
        }
        // Cut at the clip's end, so the fill function is not asked for frames past it.
        const std::size_t n = std::min(want - at, frames_ - first);
        const std::span<std::int16_t> piece = out.subspan(at * channels, n * channels);
        if (fill_) {
            fill_(first, piece);
        } else {
            const std::span<const std::int16_t> samples = Samples();
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(first * channels), n * channels, piece.begin());
        }
        at += n;
        first += n;
    }
    // Silences what lies past the end of a clip that does not wrap, and any samples left over that
    // are too few for a whole frame.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(at * channels), out.end(), std::int16_t{0});
}

std::span<const std::int16_t> AudioClip::Samples() const {
    // A set make_ also serves as the mark that the samples do not exist yet.
    if (make_) {
        samples_ = make_();
        // Holds the result to the promised length: a short one is padded with silence and a long
        // one is cut, so the offsets computed in Read stay in range.
        samples_.resize(frames_ * static_cast<std::size_t>(channels_), 0);
        // Later calls return the stored samples, and whatever the function captured is released.
        make_ = nullptr;
    }
    return samples_;
}

std::vector<std::int16_t> AudioClip::ToPcm16(std::span<const float> interleaved) {
    std::vector<std::int16_t> pcm(interleaved.size());
    ToPcm16(interleaved, pcm);
    return pcm;
}

void AudioClip::ToPcm16(std::span<const float> interleaved, std::span<std::int16_t> out) {
    // Stops at the shorter of the two spans, leaving the rest of a longer output untouched.
    for (std::size_t i = 0; i < interleaved.size() && i < out.size(); ++i) {
        float v = interleaved[i];
        if (!(v == v)) v = 0.0f;  // NaN is silence
        v = std::clamp(v, -1.0f, 1.0f);
        // One scale for both signs keeps the range symmetric: -1 gives -32767, and 0.5 gives
        // 16383.5, which rounds to 16384.
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
}

AudioClip::~AudioClip() {
    // A buffer from an earlier device opening went away with that device.
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::ContextGeneration()) alDeleteBuffers(1, &buffer_);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                                int sampleRate) {
    if (const char* problem = CheckFormat(interleaved.size(), channels, sampleRate)) {
        Log::Error("[AUDIO] The clip \"" + name + "\" cannot be made: " + problem + ".");
        return nullptr;
    }
    return std::make_shared<AudioClip>(Private{}, std::move(name), std::move(interleaved), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, std::span<const float> interleaved, int channels,
                                                 int sampleRate) {
    if (const char* problem = CheckFormat(interleaved.size(), channels, sampleRate)) {
        Log::Error("[AUDIO] The clip \"" + name + "\" cannot be made: " + problem + ".");
        return nullptr;
    }
    return std::make_shared<AudioClip>(Private{}, std::move(name), ToPcm16(interleaved), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const std::uint8_t> bytes) {
    WavFile::Pcm pcm;
    std::string error;
    if (!WavFile::Decode(bytes, pcm, error)) {
        Log::Error("[AUDIO] The WAV data \"" + name + "\" cannot be read: " + error + ".");
        return nullptr;
    }
    return FromPcm16(std::move(name), std::move(pcm.samples), pcm.channels, pcm.sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    const AssetRead file = Assets::Current().Read(path);
    switch (file.result) {
        case AssetRead::Result::Read:
            break;
        case AssetRead::Result::Missing:
            Log::Error("[AUDIO] The WAV file \"" + path + "\" cannot be opened.");
            return nullptr;
        case AssetRead::Result::NotAFile:
        case AssetRead::Result::TooLarge:
            Log::Error("[AUDIO] The WAV file \"" + path + "\" cannot be read: " +
                       (file.result == AssetRead::Result::NotAFile ? "it is not a regular file." : "it is too large."));
            return nullptr;
        case AssetRead::Result::Unreadable:
            Log::Error("[AUDIO] The WAV file \"" + path + "\" cannot be read.");
            return nullptr;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    WavFile::Pcm pcm;
    std::string error;
    if (!WavFile::Decode(std::span<const std::uint8_t>(data, file.bytes.size()), pcm, error)) {
        Log::Error("[AUDIO] The WAV file \"" + path + "\" cannot be read: " + error + ".");
        return nullptr;
    }
    // The clip is named after the file, without folder or extension. FromPcm16 checks the decoded
    // format too, so this can still return null.
    return FromPcm16(FileStem(path), std::move(pcm.samples), pcm.channels, pcm.sampleRate);
}

bool AudioClip::SaveWav(const std::string& path) const {
    // Makes the samples of a deferred clip now if nothing has needed them before.
    std::vector<std::uint8_t> bytes = WavFile::Encode(Samples(), channels_, sampleRate_);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so a write that fails only then, as on a full disk, is still
    // caught by the test below.
    if (file) file.close();
    if (!file) {
        Log::Error("[AUDIO] The clip \"" + name_ + "\" cannot be written to \"" + path + "\".");
        return false;
    }
    return true;
}

unsigned int AudioClip::DeviceBuffer() const {
    std::uint32_t generation = AudioDevice::ContextGeneration();
    // Without an open device nothing is marked as failed, so a call after the device opens can
    // still upload.
    if (generation == 0) return 0;
    if (buffer_ != 0 && bufferGeneration_ == generation) return buffer_;
    if (bufferGeneration_ == generation && uploadFailed_) return 0;  // reported once per opening
    // A handle from an earlier opening is forgotten, not deleted, since the same number may name
    // another buffer in the new context.
    buffer_ = 0;
    bufferGeneration_ = generation;
    uploadFailed_ = false;
    // Clears any error left by earlier calls, so the checks below see only their own.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
        const std::span<const std::int16_t> samples = Samples();
        // The byte count fits the signed size, because CheckFormat allows at most INT_MAX / 2
        // samples of 2 bytes each.
        alBufferData(buffer, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), sampleRate_);
        if (alGetError() == AL_NO_ERROR) {
            buffer_ = buffer;
            return buffer_;
        }
        // The buffer was generated even though filling it failed, so it is released here and does
        // not leak.
        alDeleteBuffers(1, &buffer);
    }
    uploadFailed_ = true;
    Log::Error("[AUDIO] The clip \"" + name_ + "\" could not be uploaded to the sound device.");
    return 0;
}

}  // namespace engine
