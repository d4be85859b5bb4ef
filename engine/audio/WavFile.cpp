// WavFile: a chunk walker over RIFF/WAVE that accepts plain and extensible 16-bit PCM.
#include "engine/audio/WavFile.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

// Decode walks the chunks of a file held in memory, checks the format as it meets it, remembers
// where the sound data lies, and copies samples only once the walk has ended with both found.
// Encode goes the other way, writing a fixed header and then the samples. Both work through
// byte-wise helpers, so neither depends on the host's byte order or on aligned input. The write
// helpers carry no field offsets, so the order of the calls in Encode is the layout of the file.
constexpr std::uint16_t formatPcm = 0x0001;
constexpr std::uint16_t formatExtensible = 0xFFFE;
// The tail of the KSDATAFORMAT_SUBTYPE_PCM GUID that follows its leading format tag.
constexpr std::array<std::uint8_t, 14> pcmGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Read32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift; a plain p[3] << 24 would work on a signed
    // int and could reach its sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool IsTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The pointer is taken by reference and left just past the bytes written. There is no bounds check
// here: the caller's buffer must already be large enough.
void Write16(std::uint8_t*& p, std::uint16_t v) {
    *p++ = static_cast<std::uint8_t>(v & 0xFF);
    *p++ = static_cast<std::uint8_t>(v >> 8);
}
void Write32(std::uint8_t*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
void WriteTag(std::uint8_t*& p, const char* tag) {
    std::memcpy(p, tag, 4);
    p += 4;
}

// The result is false every time, so a caller can set the reason and leave in one statement.
bool Fail(std::string& error, const char* reason) {
    error = reason;
    return false;
}

}  // namespace

bool WavFile::Decode(std::span<const std::uint8_t> bytes, Pcm& out, std::string& error) {
    // Cleared before the first check and filled only after the last, so every failing path leaves
    // it empty.
    out = Pcm{};
    if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE"))
        return Fail(error, "not a RIFF/WAVE file");

    // The RIFF size may overstate the file (streamed writers); walk what is really there.
    const std::size_t end = bytes.size();
    std::size_t at = 12;
    bool haveFormat = false;
    std::uint16_t channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    // Goes on while a whole 8-byte chunk header remains; up to 7 stray bytes at the end are
    // ignored.
    while (at + 8 <= end) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint32_t size = Read32(chunk + 4);
        std::size_t body = at + 8;
        // The loop condition keeps body within end, so the subtraction cannot wrap, whereas body +
        // size could where size_t has 32 bits.
        if (size > end - body) {
            if (IsTag(chunk, "data")) return Fail(error, "data chunk is truncated");
            if (haveFormat && data) break;  // torn trailing metadata after the sound itself
            return Fail(error, "a chunk runs past the end of the file");
        }
        // The fmt and data chunks may come in either order, since nothing is worked out from both
        // until the walk is over. Chunks with other tags are stepped over.
        if (IsTag(chunk, "fmt ")) {
            if (haveFormat) return Fail(error, "more than one fmt chunk");
            if (size < 16) return Fail(error, "fmt chunk is too short");
            const std::uint8_t* f = bytes.data() + body;
            std::uint16_t tag = Read16(f);
            channels = Read16(f + 2);
            rate = Read32(f + 4);
            std::uint16_t blockAlign = Read16(f + 12);
            bits = Read16(f + 14);
            if (tag == formatExtensible) {
                if (size < 40) return Fail(error, "extensible fmt chunk is too short");
                std::uint16_t validBits = Read16(f + 18);
                const std::uint8_t* guid = f + 24;
                if (Read16(guid) != formatPcm || std::memcmp(guid + 2, pcmGuidTail.data(), pcmGuidTail.size()) != 0)
                    return Fail(error, "unsupported encoding: only PCM is supported");
                // A valid-bits field of 0 is let through. Any other value must equal the container
                // size, so 12 valid bits stored in 16 are refused.
                if (validBits != 0 && validBits != bits)
                    return Fail(error, "unsupported sample format: only 16-bit PCM is supported");
            } else if (tag != formatPcm) {
                return Fail(error, "unsupported encoding: only PCM is supported");
            }
            if (bits != 16) return Fail(error, "unsupported sample format: only 16-bit PCM is supported");
            if (channels != 1 && channels != 2)
                return Fail(error, "unsupported channel count: only mono and stereo are supported");
            if (rate < static_cast<std::uint32_t>(MinSampleRate) || rate > static_cast<std::uint32_t>(MaxSampleRate))
                return Fail(error, "sample rate is out of range");
            // One frame is 2 bytes in mono and 4 in stereo, which is the spacing the sample copy
            // below relies on.
            if (blockAlign != channels * 2) return Fail(error, "block alignment does not match the format");
            haveFormat = true;
        } else if (IsTag(chunk, "data")) {
            if (data) return Fail(error, "more than one data chunk");
            data = bytes.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        at = body + size + (size & 1u);
    }

    if (!haveFormat) return Fail(error, "no fmt chunk");
    if (!data) return Fail(error, "no data chunk");
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
    // In stereo, 10 data bytes give 10 / 4 = 2 frames, and the last 2 bytes are left out.
    const std::size_t frames = dataSize / frameBytes;  // a torn last frame is dropped
    if (frames == 0) return Fail(error, "no samples");

    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    out.samples.resize(frames * channels);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(Read16(data + 2 * i));
    error.clear();
    return true;
}

std::vector<std::uint8_t> WavFile::Encode(std::span<const std::int16_t> samples, int channels, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Three mono samples take 6 data bytes: a 50-byte buffer and a RIFF size of 42, which leaves
    // out the 8 bytes of the RIFF tag and the size field itself. Two-byte samples keep dataBytes
    // even, so the pad term is 0.
    std::vector<std::uint8_t> out(44 + dataBytes + (dataBytes & 1u), 0);
    std::uint8_t* p = out.data();
    WriteTag(p, "RIFF");
    Write32(p, 36 + dataBytes + (dataBytes & 1u));
    WriteTag(p, "WAVE");
    WriteTag(p, "fmt ");
    Write32(p, 16);
    Write16(p, formatPcm);
    Write16(p, static_cast<std::uint16_t>(channels));
    Write32(p, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 48000 Hz in stereo gives 192000.
    Write32(p, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Write16(p, static_cast<std::uint16_t>(channels * 2));
    Write16(p, 16);
    WriteTag(p, "data");
    Write32(p, dataBytes);
    for (std::int16_t s : samples) Write16(p, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
