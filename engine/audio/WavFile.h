// WavFile: reads and writes RIFF/WAVE files of 16-bit PCM, mono or stereo. Used by AudioClip to load
// sound files and save synthesised ones; stateless. A bad file gives a reason, never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WavFile {
public:
    WavFile() = delete;

    struct Pcm {
        int channels = 0;
        int sampleRate = 0;
        std::vector<std::int16_t> samples;  // interleaved frames
    };

    // Decodes a whole file held in memory. On failure returns false and sets error to a short reason
    // ("not a RIFF/WAVE file", "data chunk is truncated", ...); out is left empty.
    static bool Decode(std::span<const std::uint8_t> bytes, Pcm& out, std::string& error);
    // The canonical 44-byte header followed by the samples, little-endian.
    static std::vector<std::uint8_t> Encode(std::span<const std::int16_t> samples, int channels, int sampleRate);

    static constexpr int MinSampleRate = 1000;
    static constexpr int MaxSampleRate = 384000;
};

}  // namespace engine
