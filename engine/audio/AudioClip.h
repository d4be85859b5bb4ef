// AudioClip: one sound — 16-bit PCM, mono or stereo, at its own sample rate — made from synthesised
// samples or loaded from a WAV file. Shared by the sources that play it (std::shared_ptr); the samples
// are uploaded to an OpenAL buffer once, the first time a source on the open device needs them. A
// deferred clip knows its length at once and makes its samples only when something first needs them
// (a run that mixes nothing never does).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
    struct Private {};

public:
    // Bad parameters (channels other than 1 or 2, a sample rate outside WavFile's range, no samples,
    // a sample count that is not a whole number of frames) log an "[AUDIO] " error and give nullptr.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                                int sampleRate);
    // Floats from -1 to 1, interleaved; values outside are clamped.
    static std::shared_ptr<AudioClip> FromFloats(std::string name, std::span<const float> interleaved, int channels,
                                                 int sampleRate);
    // A clip of `frames` sample frames whose samples `make` returns when first needed; samples of any
    // other count are padded or cut to it.
    static std::shared_ptr<AudioClip> Deferred(std::string name, std::size_t frames, int channels, int sampleRate,
                                               std::function<std::vector<std::int16_t>()> make);
    // Fills `out` (whole frames, interleaved) with the clip from sample frame `first` on.
    using StreamFill = std::function<void(std::size_t first, std::span<std::int16_t> out)>;
    // A long clip made as it plays: sources read it a chunk at a time, a little ahead of playback,
    // and never hold it whole. `fill` must give the same samples for the same frames every time.
    static std::shared_ptr<AudioClip> Streamed(std::string name, std::size_t frames, int channels, int sampleRate,
                                               StreamFill fill);
    bool Streams() const { return static_cast<bool>(fill_); }
    // The frames from `first` into `out`; past the end, from the start again when `wrap`, else silence.
    void Read(std::size_t first, std::span<std::int16_t> out, bool wrap) const;
    // Floats from -1 to 1 as 16-bit samples (values outside are clamped, NaN is silence).
    static std::vector<std::int16_t> ToPcm16(std::span<const float> interleaved);
    // The same into `out`, sample for sample (as many as both hold); allocates nothing.
    static void ToPcm16(std::span<const float> interleaved, std::span<std::int16_t> out);
    // A 16-bit PCM WAV file, read through Assets (a name in the data folder or an absolute path); the
    // clip is named after the file without folder and extension. An unreadable,
    // malformed or unsupported file logs an "[AUDIO] " error and gives nullptr.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const std::uint8_t> bytes);
    // Writes the clip as a 16-bit PCM WAV file; false (and an "[AUDIO] " error) when it cannot.
    bool SaveWav(const std::string& path) const;

    AudioClip(Private, std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int SampleFrames() const { return static_cast<int>(frames_); }
    double Length() const { return static_cast<double>(SampleFrames()) / sampleRate_; }  // seconds
    std::span<const std::int16_t> Samples() const;                                       // interleaved frames
    bool SamplesMade() const { return !make_; }

    // The OpenAL buffer on the open device, uploaded on the first call after each device opening;
    // 0 when no OpenAL context is open or the upload failed. For AudioSource.
    unsigned int DeviceBuffer() const;

private:
    std::string name_;
    mutable std::vector<std::int16_t> samples_;
    mutable std::function<std::vector<std::int16_t>()> make_;  // set until the samples are made
    StreamFill fill_;                                          // set for a streamed clip
    std::size_t frames_;
    int channels_;
    int sampleRate_;
    mutable unsigned int buffer_ = 0;
    mutable std::uint32_t bufferGeneration_ = 0;  // device opening the buffer belongs to
    mutable bool uploadFailed_ = false;
};

}  // namespace engine
