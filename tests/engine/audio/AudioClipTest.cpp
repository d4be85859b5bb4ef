// AudioClip and WavFile: clips from samples, WAV round trips, and malformed files refused with one
// error line and no clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "engine/audio/WavFile.h"

using engine::AudioClip;
using engine::WavFile;

namespace {

// Adds temporary files to the audio fixture. Tests ask TempPath for names, and TearDown removes
// the folders behind them.
class AudioClipTest : public audiotest::AudioFixture {
protected:
    // The folder's name joins the run's seed and the test's name, so tests of one run do not share
    // files. Two calls in one test give the same folder, and it is then listed twice.
    std::string TempPath(const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("gp_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        dirs.push_back(dir);
        return (dir / name).string();
    }
    void TearDown() override {
        // A folder listed twice is no trouble: remove_all on a path that is already gone removes
        // nothing and reports no error.
        for (auto& d : dirs) std::filesystem::remove_all(d);
    }
    std::vector<std::filesystem::path> dirs;
};

// Samples spread over the whole 16-bit range: the first is -32768, the second -24849, and sample 9
// wraps round to -27033. As 7919 is odd, no value repeats within 65536 samples, so a swapped,
// shifted or sign-broken sample shows up.
std::vector<std::int16_t> Ramp(std::size_t count) {
    std::vector<std::int16_t> s(count);
    for (std::size_t i = 0; i < count; ++i)
        s[i] = static_cast<std::int16_t>(static_cast<int>(i * 7919 % 65536) - 32768);
    return s;
}

// WAV numbers are little-endian: 0xFFFE is stored as FE FF. The bytes must already exist, as
// nothing here grows the vector.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
// The source must not lie inside the target vector, since the resize may move its storage. The
// check on count keeps memcpy away from the null pointer an empty vector may give.
void Append(std::vector<std::uint8_t>& to, const std::uint8_t* bytes, std::size_t count) {
    std::size_t at = to.size();
    to.resize(at + count);
    if (count) std::memcpy(to.data() + at, bytes, count);
}
// RIFF chunks start on even offsets, so an odd body gets a zero byte that the size field does not
// count. A body of 3 bytes makes a chunk of 12 with 3 written as its size.
std::vector<std::uint8_t> Chunk(const char* tag, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> c(8 + body.size() + (body.size() & 1), 0);
    std::memcpy(c.data(), tag, 4);
    Put32(c, 4, static_cast<std::uint32_t>(body.size()));
    if (!body.empty()) std::memcpy(c.data() + 8, body.data(), body.size());
    return c;
}

// A valid mono file of 100 frames at 22050 Hz, to be spoiled by the cases below.
std::vector<std::uint8_t> GoodWav() {
    auto s = Ramp(100);
    return WavFile::Encode(s, 1, 22050);
}

}  // namespace

TEST_F(AudioClipTest, ClipsKnowTheirFormatAndLength) {
    auto mono = AudioClip::FromPcm16("beep", std::vector<std::int16_t>(24000), 1, 48000);
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->Name(), "beep");
    EXPECT_EQ(mono->SampleFrames(), 24000);
    EXPECT_DOUBLE_EQ(mono->Length(), 0.5);
    // Length counts frames, not samples: 22050 samples in two channels are 11025 frames, and 11025
    // / 44100 is 0.25 s.
    auto stereo = AudioClip::FromPcm16("pad", std::vector<std::int16_t>(2 * 11025), 2, 44100);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_DOUBLE_EQ(stereo->Length(), 0.25);
}

TEST_F(AudioClipTest, FloatsAreClampedAndRounded) {
    const float in[] = {-2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, NAN};
    auto clip = AudioClip::FromFloats("f", in, 1, 8000);
    ASSERT_TRUE(clip);
    // The scale is 32767 on both sides, so -1 gives -32767 and -32768 never appears. 0.5 becomes
    // 16383.5 and rounds up to 16384, values beyond 1 are clamped, and NaN turns into silence.
    const std::vector<std::int16_t> expected = {-32767, -32767, 0, 16384, 32767, 32767, 0};
    EXPECT_EQ(std::vector<std::int16_t>(clip->Samples().begin(), clip->Samples().end()), expected);
}

TEST_F(AudioClipTest, BadParametersGiveNoClipAndAnError) {
    struct Case {
        std::size_t samples;
        int channels, rate;
        const char* message;
    };
    const Case cases[] = {
        {10, 3, 48000, "[AUDIO] The clip \"x\" cannot be made: only mono and stereo are supported."},
        {10, 1, 0, "[AUDIO] The clip \"x\" cannot be made: the sample rate is out of range."},
        {10, 1, 1000000, "[AUDIO] The clip \"x\" cannot be made: the sample rate is out of range."},
        {0, 1, 48000, "[AUDIO] The clip \"x\" cannot be made: it has no samples."},
        {11, 2, 48000, "[AUDIO] The clip \"x\" cannot be made: the sample count is not a whole number of frames."},
    };
    for (const Case& c : cases) {
        // The comparison below is with the whole list of errors, so lines of the case before must
        // be gone. It also proves that a refusal logs exactly one error.
        log.Clear();
        EXPECT_FALSE(AudioClip::FromPcm16("x", std::vector<std::int16_t>(c.samples), c.channels, c.rate));
        EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{c.message});
    }
}

TEST_F(AudioClipTest, WavFilesRoundTrip) {
    struct Case {
        int channels, rate;
        std::size_t frames;
    };
    // The rates differ from case to case, and with them the file names, as all four files share
    // one folder. A single frame is the shortest clip that can be made.
    for (const Case& c : {Case{1, 48000, 24000}, Case{2, 44100, 4410}, Case{1, 8000, 1}, Case{2, 22050, 333}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " ch at " + std::to_string(c.rate));
        auto original = AudioClip::FromPcm16("orig", Ramp(c.frames * c.channels), c.channels, c.rate);
        ASSERT_TRUE(original);
        std::string path = TempPath("jingle_" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(original->SaveWav(path));
        auto loaded = AudioClip::LoadWav(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Name(), "jingle_" + std::to_string(c.rate));
        EXPECT_EQ(loaded->Channels(), c.channels);
        EXPECT_EQ(loaded->SampleRate(), c.rate);
        EXPECT_TRUE(std::equal(loaded->Samples().begin(), loaded->Samples().end(), original->Samples().begin(),
                               original->Samples().end()));
    }
    // Saving and loading good files must log nothing at all.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioClipTest, WavFilesFromOtherWritersAreRead) {
    // Extra chunks (odd-sized, padded), the extensible format header, a torn last frame, and torn
    // metadata after the sound: all still give the sound.
    std::vector<std::uint8_t> fmt(40, 0);
    Put16(fmt, 0, 0xFFFE);
    Put16(fmt, 2, 2);
    Put32(fmt, 4, 32000);
    // Bytes per second: the rate times the block alignment of 4, which is two channels of two
    // bytes.
    Put32(fmt, 8, 32000 * 4);
    Put16(fmt, 12, 4);
    Put16(fmt, 14, 16);
    // The extension adds 22 bytes after its own size field, which ends at 18, and so fills the
    // 40-byte body.
    Put16(fmt, 16, 22);
    Put16(fmt, 18, 16);
    Put32(fmt, 20, 3);
    const std::uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    std::memcpy(fmt.data() + 24, pcmGuid, 16);
    // These 23 bytes hold five whole frames of 4 bytes, and the last 3 must be dropped. With every
    // byte 0x11, each sample reads 0x1111.
    std::vector<std::uint8_t> data(4 * 5 + 3, 0x11);  // five stereo frames and a torn one
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& part : {Chunk("LIST", {1, 2, 3}), Chunk("fmt ", fmt), Chunk("data", data)})
        Append(file, part.data(), part.size());
    // This chunk claims 200 bytes and has 2. It is forgiven because the sound has already been
    // found, while the same damage in the fmt chunk is refused in the next test.
    const std::uint8_t torn[] = {'s', 'm', 'p', 'l', 200, 0, 0, 0, 1, 2};
    Append(file, torn, sizeof torn);
    // The RIFF size leaves out its own 8-byte header. It is written last, once the file has its
    // final length.
    Put32(file, 4, static_cast<std::uint32_t>(file.size() - 8));

    auto clip = AudioClip::FromWavBytes("ext", file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 32000);
    EXPECT_EQ(clip->SampleFrames(), 5);
    EXPECT_EQ(clip->Samples()[0], 0x1111);
}

TEST_F(AudioClipTest, MalformedWavFilesAreRefused) {
    using Spoil = std::function<void(std::vector<std::uint8_t>&)>;
    // The reason is the middle part of the expected message. Each spoil function gets a fresh good
    // file and damages one thing, so the error can be tied to that damage.
    struct Case {
        const char* reason;
        Spoil spoil;
    };
    // Offsets in GoodWav(): fmt body at 20 (tag 20, channels 22, rate 24, block align 32, bits 34),
    // data chunk header at 36, samples from 44.
    const Case cases[] = {
        {"not a RIFF/WAVE file", [](auto& b) { b.clear(); }},
        {"not a RIFF/WAVE file", [](auto& b) { b.resize(11); }},
        {"not a RIFF/WAVE file", [](auto& b) { b[8] = 'A'; }},
        {"no fmt chunk", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); }},
        {"no data chunk", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); }},
        {"data chunk is truncated", [](auto& b) { b.resize(b.size() - 1); }},
        {"data chunk is truncated", [](auto& b) { Put32(b, 40, 0xFFFFFFFFu); }},
        {"a chunk runs past the end of the file", [](auto& b) { Put32(b, 16, 5000); }},
        {"fmt chunk is too short",
         [](auto& b) {
             // The fmt body is cut from 16 to 14 bytes by removing the two at 34. Size field and
             // content shrink together, so the data chunk still follows directly and only the
             // short fmt can be at fault.
             Put32(b, 16, 14);
             b.erase(b.begin() + 34, b.begin() + 36);
         }},
        {"unsupported encoding: only PCM is supported", [](auto& b) { Put16(b, 20, 3); }},  // float
        {"unsupported sample format: only 16-bit PCM is supported", [](auto& b) { Put16(b, 34, 8); }},
        {"unsupported sample format: only 16-bit PCM is supported", [](auto& b) { Put16(b, 34, 24); }},
        {"unsupported channel count: only mono and stereo are supported", [](auto& b) { Put16(b, 22, 6); }},
        {"unsupported channel count: only mono and stereo are supported", [](auto& b) { Put16(b, 22, 0); }},
        {"sample rate is out of range", [](auto& b) { Put32(b, 24, 0); }},
        {"block alignment does not match the format", [](auto& b) { Put16(b, 32, 3); }},
        {"no samples",
         [](auto& b) {
             b.resize(44);
             Put32(b, 40, 0);
         }},
        {"no samples",
         [](auto& b) {
             // One byte of sound is present and the size field agrees, so nothing is truncated. It
             // is still less than a 2-byte mono frame, which leaves no whole frame.
             b.resize(45);
             Put32(b, 40, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::uint8_t> bytes = GoodWav();
        c.spoil(bytes);
        log.Clear();
        EXPECT_FALSE(AudioClip::FromWavBytes("bad", bytes));
        EXPECT_EQ(
            log.Messages(engine::LogLevel::Error),
            std::vector<std::string>{std::string("[AUDIO] The WAV data \"bad\" cannot be read: ") + c.reason + "."});
    }
}

TEST_F(AudioClipTest, AMalformedOrMissingFileIsReportedWithItsPath) {
    std::string path = TempPath("broken.wav");
    {
        // Twelve bytes: a correct RIFF header whose size of 4 covers just the WAVE tag. With no
        // chunks at all, the first thing the reader misses is fmt.
        const char header[] = "RIFF\x04\0\0\0WAVE";
        // The text has zeros inside, so it is written by count, less the closing zero of the
        // literal. The stream is a temporary and closes at the end of this statement, before the
        // file is loaded.
        std::ofstream(path, std::ios::binary).write(header, sizeof header - 1);
    }
    EXPECT_FALSE(AudioClip::LoadWav(path));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[AUDIO] The WAV file \"" + path + "\" cannot be read: no fmt chunk."));

    // TempPath creates the folder but not the file, so the load fails on opening.
    std::string missing = TempPath("missing.wav");
    EXPECT_FALSE(AudioClip::LoadWav(missing));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AUDIO] The WAV file \"" + missing + "\" cannot be opened."));
    // One line for each of the two failed loads and none besides.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AudioClipTest, RandomBytesNeverCrashTheReader) {
    std::vector<std::uint8_t> good = GoodWav();
    // A fixed start makes each run try the same files, so a failure can be repeated.
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so they are dropped before
        // the values are used with %.
        return state >> 8;
    };
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> bytes = good;
        int flips = 1 + next() % 6;
        for (int f = 0; f < flips; ++f) bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        // About one file in four is also cut, to anything from empty to one byte short of full
        // length.
        if (next() % 4 == 0) bytes.resize(next() % bytes.size());
        WavFile::Pcm pcm;
        std::string error;
        // Either outcome is fine for a damaged file, but each has its rules. Success gives one or
        // two channels and some samples, and failure gives a reason and leaves no samples behind.
        if (WavFile::Decode(bytes, pcm, error)) {
            ASSERT_TRUE(pcm.channels == 1 || pcm.channels == 2);
            ASSERT_FALSE(pcm.samples.empty());
            // At two bytes a sample, the decoded sound can never be larger than the file it came
            // from.
            ASSERT_LE(pcm.samples.size() * 2, bytes.size());
        } else {
            ASSERT_FALSE(error.empty());
            ASSERT_TRUE(pcm.samples.empty());
        }
    }
}

TEST_F(AudioClipTest, TheBufferIsUploadedOnceForEachDeviceOpening) {
    GP_SKIP_WITHOUT_OFFLINE_MIXER();
    auto clip = audiotest::Tone(0.1);
    EXPECT_EQ(clip->DeviceBuffer(), 0u);  // no device yet
    Device().OpenLoopback();
    unsigned int buffer = clip->DeviceBuffer();
    EXPECT_NE(buffer, 0u);
    EXPECT_EQ(clip->DeviceBuffer(), buffer);
    // Two sources play the one clip at the same time, and its buffer must stay the same for both.
    engine::AudioSource* a = MakeSource(clip, "a");
    engine::AudioSource* b = MakeSource(clip, "b");
    a->Play();
    b->Play();
    EXPECT_EQ(clip->DeviceBuffer(), buffer);
    Device().OpenLoopback();  // a new device: the clip is uploaded anew, and both sources go on
    // The new number is not compared with the old one, because another device may hand out the
    // same number again. It only has to be nonzero.
    EXPECT_NE(clip->DeviceBuffer(), 0u);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
}
