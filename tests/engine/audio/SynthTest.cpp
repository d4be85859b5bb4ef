// Synth: pitches and note names, envelope levels, the waveforms' frequency, mixing, looping without a
// seam, filtering and clips that never clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/Synth.h"

using engine::Synth;
using Waveform = engine::Synth::Waveform;

namespace {

// Rising zero crossings per second of a mono signal: its fundamental frequency for simple waves.
double RisingCrossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    // Counts steps from a negative sample to one at or above zero, so a sample of exactly 0 is
    // counted once. The caller keeps `to` within the vector and above `from`. One crossing is
    // worth rate / (to - from) Hz: 1 Hz over a full second, but 20 Hz over a twentieth of a
    // second, which sets how tight a test's tolerance can be.
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) count++;
    return count * static_cast<double>(rate) / static_cast<double>(to - from);
}

// Needs a non-empty range, since the sum is divided by its length. For reference, a full-level
// square wave gives 1 and a full-level sine sqrt(0.5), about 0.707; the tests below compare
// against these.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

Synth::Note Held(Waveform waveform, float frequency, double duration = 1.0) {
    Synth::Note n;
    n.duration = duration;
    n.frequency = frequency;
    n.waveform = waveform;
    // Attack, decay, sustain level, release: a millisecond in, no decay, full level, a millisecond
    // out. The note is therefore at full level for nearly its whole duration, and its render is
    // 0.001 s longer than that duration, which the size checks below add in.
    n.envelope = {0.001f, 0.0f, 1.0f, 0.001f};
    return n;
}

}  // namespace

TEST(SynthTest, NoteNumbersAndFrequencies) {
    struct Case {
        const char* name;
        int number;
        float hz;
    };
    // Each semitone is a factor of 2^(1/12) from A4 = 440 Hz at number 69, so C4 is 440 *
    // 2^(-9/12) = 261.63. The table also covers a lower-case letter, a sharp, a flat and both ends
    // of the range, 0 and 127.
    const Case cases[] = {{"A4", 69, 440.0f},     {"C4", 60, 261.6256f}, {"a5", 81, 880.0f},    {"F#3", 54, 184.9972f},
                          {"Bb2", 46, 116.5409f}, {"C-1", 0, 8.1758f},   {"G9", 127, 12543.85f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Synth::NoteNumber(c.name), c.number) << c.name;
        // The tolerance is relative, because the frequencies run from 8 Hz to over 12 kHz and one
        // absolute margin could not suit both ends.
        EXPECT_NEAR(Synth::MidiFrequency(static_cast<float>(c.number)), c.hz, c.hz * 1e-4f) << c.name;
    }
    // Failure is -1 because 0 is a real note, C-1. The list covers an empty name, a letter outside
    // A to G, a missing octave, an unknown accidental, numbers past 127 (G#9 would be 128) and
    // trailing characters, even a space.
    for (const char* bad : {"", "H4", "C", "C#", "Cx4", "G#9", "C123", "4C", "C4 "})
        EXPECT_EQ(Synth::NoteNumber(bad), -1) << '"' << bad << '"';
}

TEST(SynthTest, TheEnvelopeRisesDecaysHoldsAndReleases) {
    const Synth::Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        double t, duration;
        float level;
    };
    // With this envelope the level climbs to 1 by 0.1 s, falls to 0.5 by 0.2 s, holds until the
    // note is let go at `duration`, then fades over 0.2 s. At 0.15 s the decay is half done,
    // giving 0.75; at 1.1 s the release is half done, giving 0.25.
    const Case cases[] = {
        {-0.1, 1.0, 0.0f},
        {0.0, 1.0, 0.0f},
        {0.05, 1.0, 0.5f},
        {0.1, 1.0, 1.0f},
        {0.15, 1.0, 0.75f},
        {0.5, 1.0, 0.5f},
        {1.0, 1.0, 0.5f},
        {1.1, 1.0, 0.25f},
        {1.2, 1.0, 0.0f},
        {3.0, 1.0, 0.0f},
        // Let go during the attack: the release starts from where the level was.
        {0.05, 0.05, 0.5f},
        {0.15, 0.05, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Synth::EnvelopeLevel(e, c.t, c.duration), c.level, 1e-5f) << "t=" << c.t << " held " << c.duration;
    // No attack still ramps in over a millisecond: no click.
    EXPECT_NEAR(Synth::EnvelopeLevel({0.0f, 0.0f, 1.0f, 0.0f}, 0.0005, 1.0), 0.5f, 1e-5f);
}

TEST(SynthTest, EveryWaveformSoundsAtItsFrequency) {
    const int rate = 48000;
    Synth synth(rate);
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        for (float hz : {110.0f, 440.0f, 1234.0f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(w)) + " at " + std::to_string(hz));
            Synth::Note note = Held(w, hz);
            std::vector<float> s = synth.Render({&note, 1});
            ASSERT_EQ(s.size(), static_cast<std::size_t>(std::ceil((1.0 + 0.001) * rate)));
            // Only the first second is counted, which leaves out the release tail. The 2 Hz margin
            // allows for a crossing gained or lost at the window's edges.
            EXPECT_NEAR(RisingCrossingsPerSecond(s, 0, rate, rate), hz, 2.0);
            float peak = *std::max_element(s.begin(), s.end());
            EXPECT_GT(peak, 0.9f);
            EXPECT_LT(peak, 1.2f);  // band-limited edges overshoot a little at most
        }
    }
}

TEST(SynthTest, NoiseIsRandomButReproducible) {
    Synth::Note note = Held(Waveform::Noise, 0.0f, 0.5);
    // The second constructor argument seeds the noise: equal seeds must give identical samples,
    // compared exactly, and another seed must not.
    std::vector<float> a = Synth(48000, 7).Render({&note, 1});
    std::vector<float> b = Synth(48000, 7).Render({&note, 1});
    std::vector<float> c = Synth(48000, 8).Render({&note, 1});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double mean = 0.0;
    for (float v : a) mean += v;
    mean /= static_cast<double>(a.size());
    // Half a second is 24000 samples, so the mean of such noise strays by only about 0.577 /
    // sqrt(24000) = 0.004; 0.02 leaves ample room.
    EXPECT_NEAR(mean, 0.0, 0.02);
    EXPECT_NEAR(Rms(a, 0, a.size()), 1.0 / std::sqrt(3.0), 0.03);  // uniform from -1 to 1

    // With a frequency, the noise holds each value for one period: a darker, pitched rattle.
    note.frequency = 1000.0f;
    std::vector<float> held = Synth(48000, 7).Render({&note, 1});
    // Half a second at 1000 Hz holds 500 values. During the 1 ms attack the level moves on every
    // sample, up to 48 more changes, which the margin of 60 takes in. The loop stops at the note's
    // end, before the release can add its own.
    int changes = 0;
    for (std::size_t i = 1; i < 48000 / 2; ++i)
        if (held[i] != held[i - 1]) changes++;
    EXPECT_NEAR(changes, 500, 60);  // the envelope ramp adds a few
}

TEST(SynthTest, NotesAreMixedAtTheirStartAndLength) {
    const int rate = 8000;
    Synth synth(rate);
    Synth::Note first = Held(Waveform::Square, 200.0f, 0.25);
    Synth::Note second = Held(Waveform::Square, 200.0f, 0.25);
    second.start = 0.5;
    second.volume = 0.5f;
    const Synth::Note notes[] = {first, second};
    std::vector<float> s = synth.Render(notes);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::ceil((0.75 + 0.001) * rate)));
    // At 8000 Hz the notes cover samples 0 to 2000 and 4000 to 6000. Each window stays 100 samples
    // inside its edges, so the ramps do not disturb the levels.
    EXPECT_NEAR(Rms(s, 100, 1900), 1.0, 0.05);
    EXPECT_LT(Rms(s, 2100, 3900), 0.01);  // the gap
    EXPECT_NEAR(Rms(s, 4100, 5900), 0.5, 0.03);

    // An exact length cuts what rings past it; a stereo render pans.
    EXPECT_EQ(synth.Render(notes, 1, 0.6).size(), 4800u);
    Synth::Note left = first;
    left.pan = -1.0f;
    std::vector<float> st = synth.Render({&left, 1}, 2);
    // Stereo samples are interleaved, left first. These are sums over the whole note rather than
    // averages, so the tiny limit on the right channel means practically nothing leaks into it.
    double l = 0.0, r = 0.0;
    for (std::size_t i = 0; i + 1 < st.size(); i += 2) {
        l += std::fabs(st[i]);
        r += std::fabs(st[i + 1]);
    }
    EXPECT_GT(l, 100.0);
    EXPECT_LT(r, 1e-3);
}

TEST(SynthTest, ALoopWrapsItsTailOntoItsStart) {
    const int rate = 8000;
    Synth synth(rate);
    Synth::Note tail = Held(Waveform::Sine, 300.0f, 0.5);
    tail.start = 0.75;  // rings 0.25 s past the end of a 1 s loop
    std::vector<float> cut = synth.Render({&tail, 1}, 1, 1.0);
    std::vector<float> loop = synth.RenderLoop({&tail, 1}, 1.0);
    ASSERT_EQ(loop.size(), 8000u);
    // The note runs from 0.75 s to 1.25 s. Cut at 1 s, the start stays silent; looped, the last
    // 0.25 s lands on samples 0 to 2000 at full sine level. Stopping at 1900 keeps clear of the
    // release.
    EXPECT_LT(Rms(cut, 0, 1900), 1e-6);
    EXPECT_NEAR(Rms(loop, 0, 1900), std::sqrt(0.5), 0.02);
    // Seamless: the last sample of the loop flows into its first one.
    EXPECT_NEAR(loop[0], loop[7999] + (loop[7999] - loop[7998]), 0.02);
}

TEST(SynthTest, TheGlideEndsAtItsTargetPitch) {
    const int rate = 48000;
    Synth::Note sweep = Held(Waveform::Sine, 400.0f, 1.0);
    sweep.frequencyEnd = 1600.0f;
    std::vector<float> s = Synth(rate).Render({&sweep, 1});
    // The pitch glides by equal ratios, 400 * 4^t, so each window of a twentieth of a second is
    // judged by the pitch at its middle, 0.025 s from the end: about 414 Hz first and 1546 Hz
    // last. One crossing is 20 Hz here, hence the margin of 25.
    EXPECT_NEAR(RisingCrossingsPerSecond(s, 0, rate / 20, rate), 400.0 * std::pow(4.0, 0.025), 25.0);
    EXPECT_NEAR(RisingCrossingsPerSecond(s, rate - rate / 20, rate, rate), 1600.0 / std::pow(4.0, 0.025), 25.0);
}

TEST(SynthTest, TheLowPassTamesHighFrequencies) {
    const int rate = 48000;
    Synth synth(rate);
    Synth::Note bright = Held(Waveform::Sine, 8000.0f);
    Synth::Note low = Held(Waveform::Sine, 100.0f);
    // Rendered before the cutoff is set, because the same note object is changed just below and
    // rendered again.
    std::vector<float> open = synth.Render({&bright, 1});
    bright.lowPass = 500.0f;
    low.lowPass = 500.0f;
    std::vector<float> filtered = synth.Render({&bright, 1});
    std::vector<float> lowFiltered = synth.Render({&low, 1});
    // 8000 Hz is four octaves above the cutoff. A first-order filter would leave roughly 500 /
    // 8000 = 0.06 of the level, so the limit of 0.01 demands a steeper one. The windows skip a
    // tenth of a second at the start, while the filter settles, and the end of the note.
    EXPECT_LT(Rms(filtered, 4800, 43200), Rms(open, 4800, 43200) * 0.01);
    EXPECT_GT(Rms(lowFiltered, 4800, 43200), std::sqrt(0.5) * 0.9);

    // LowPass works in place, so it gets a copy. Filtering the finished signal must leave the same
    // level as the note's own cutoff.
    std::vector<float> same = open;
    Synth::LowPass(same, 500.0f, rate);
    EXPECT_NEAR(Rms(same, 4800, 43200), Rms(filtered, 4800, 43200), 1e-4);
}

TEST(SynthTest, ALoudMixBecomesAClipThatDoesNotClip) {
    Synth synth(22050);
    std::vector<Synth::Note> chord;
    for (const char* n : {"C4", "E4", "G4", "C5"}) {
        // Four saws at full level can add up to nearly 4, far beyond what 16 bits hold, so the
        // clip has to be scaled down.
        Synth::Note note = Held(Waveform::Saw, Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber(n))), 0.5);
        chord.push_back(note);
    }
    auto clip = synth.MakeClip("chord", chord);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->SampleRate(), 22050);
    int loudest = 0, atCeiling = 0;
    for (std::int16_t v : clip->Samples()) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    for (std::int16_t v : clip->Samples()) atCeiling += std::abs(static_cast<int>(v)) >= 32767;
    // The peak is brought to 0.99 of full scale, about 32439, with a little slack for rounding.
    EXPECT_NEAR(loudest, 0.99 * 32767, 2);
    EXPECT_EQ(atCeiling, 0);

    auto loop = synth.MakeLoop("loop", chord, 2.0, 2);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->Channels(), 2);
    EXPECT_DOUBLE_EQ(loop->Length(), 2.0);
}

// A clip from notes knows its length at once and mixes only when its samples are asked for: the
// samples are then those of the mix, as if made on the spot.
TEST(SynthTest, ClipsFromNotesMixWhenTheirSamplesAreFirstNeeded) {
    const Synth synth(16000, 5);
    Synth::Note soft = Held(Waveform::Triangle, 440.0f);
    soft.volume = 0.3f;  // quiet enough that no scaling comes in
    // The notes start at 0, 0.2 and 0.4 s, so the last one runs past the 0.5 s loop below and the
    // deferred mix has to wrap it as RenderLoop does.
    std::vector<Synth::Note> notes = Synth::Melody("C4 E4 G4", 0.2, soft);
    struct Case {
        const char* what;
        std::shared_ptr<engine::AudioClip> clip;
        std::vector<float> mix;
        int channels;
    };
    const Case cases[] = {
        {"a sound", synth.MakeClip("sound", notes, 1), synth.Render(notes, 1), 1},
        {"a stereo loop", synth.MakeLoop("loop", notes, 0.5, 2), synth.RenderLoop(notes, 0.5, 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.clip);
        EXPECT_FALSE(c.clip->SamplesMade());
        // The mix holds one float per channel per frame, so the stereo loop's 16000 floats are
        // 8000 frames.
        EXPECT_EQ(static_cast<std::size_t>(c.clip->SampleFrames()), c.mix.size() / c.channels);
        EXPECT_FALSE(c.clip->SamplesMade());  // the length did not need them
        const auto made = c.clip->Samples();
        EXPECT_TRUE(c.clip->SamplesMade());
        const std::vector<std::int16_t> expected = engine::AudioClip::ToPcm16(c.mix);
        // This form of std::equal also fails when the lengths differ.
        EXPECT_TRUE(std::equal(made.begin(), made.end(), expected.begin(), expected.end()));
    }
}

TEST(SynthTest, AMelodyBecomesNotesOnTheBeat) {
    Synth::Note pattern = Held(Waveform::Triangle, 440.0f);
    pattern.volume = 0.3f;
    engine::LogCapture log;
    // One step is 0.25 s and the tune starts at 1 s: C4 at 1.0, E4 for two steps from 1.25, the
    // rest at 1.75, Q9 at 2.0 and G4 at 2.25.
    std::vector<Synth::Note> notes = Synth::Melody("C4 E4:2 -  Q9 G4", 0.25, pattern, 1.0);
    ASSERT_EQ(notes.size(), 3u);
    const double starts[] = {1.0, 1.25, 2.25};  // the rest and the malformed note take a step each
    const double durations[] = {0.25, 0.5, 0.25};
    const int numbers[] = {60, 64, 67};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(notes[i].start, starts[i]);
        EXPECT_DOUBLE_EQ(notes[i].duration, durations[i]);
        // The pitch comes from the melody and replaces the pattern's 440 Hz, while volume and
        // waveform are carried over.
        EXPECT_FLOAT_EQ(notes[i].frequency, Synth::MidiFrequency(static_cast<float>(numbers[i])));
        EXPECT_FLOAT_EQ(notes[i].volume, 0.3f);
        EXPECT_EQ(notes[i].waveform, Waveform::Triangle);
    }
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              std::vector<std::string>{"[AUDIO] The melody has a malformed note \"Q9\"; it is played as a rest."});
}

TEST(SynthTest, BadNotesAreSkippedAndReported) {
    engine::LogCapture log;
    Synth::Note good = Held(Waveform::Sine, 440.0f, 0.1);
    Synth::Note negative = good;
    negative.start = -1.0;
    Synth::Note silentPitch = good;
    silentPitch.frequency = 0.0f;
    Synth::Note endless = good;
    endless.duration = INFINITY;
    const Synth::Note notes[] = {good, negative, silentPitch, endless};
    std::vector<float> s = Synth(8000).Render(notes);
    // Only the good note sets the length: 0.1 s plus its 1 ms release. The endless note must be
    // dropped before the length is worked out.
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::ceil(0.101 * 8000)));
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              std::vector<std::string>{
                  "[AUDIO] The synthesiser skipped 3 note(s) with a negative start, no duration or a bad frequency."});
    EXPECT_FALSE(Synth(8000).MakeClip("nothing", {}));  // no notes, no clip (and an error)
}

// A piece made bar by bar reads the same from anywhere as made whole, and a note's ring carries
// over into the next bar.
TEST(SynthTest, APieceMadeBarByBarReadsTheSameFromAnywhere) {
    const Synth synth(8000, 3);
    // Called with a bar's index to add that bar's notes, whose starts count from the bar's own
    // beginning: bar 1's note sounds at 1.5 s of the piece.
    auto bars = [](int index, std::vector<Synth::Note>& notes) {
        Synth::Note n = Held(Waveform::Sine, 300.0f + 100.0f * index, 0.4);
        n.volume = 0.5f;
        n.start = 0.5;
        n.envelope.release = 0.4f;  // rings 0.3 s into the next bar
        notes.push_back(n);
    };
    auto piece = synth.MakeStream("piece", 3, 1.0, bars, 1);
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece->Streams());
    EXPECT_DOUBLE_EQ(piece->Length(), 3.0);
    const std::vector<std::int16_t> whole(piece->Samples().begin(), piece->Samples().end());
    // At 8000 samples a bar, the read from 7990 crosses from bar 0 into bar 1 while the first note
    // is still ringing; the others start inside a bar.
    for (std::size_t first : {std::size_t{0}, std::size_t{7990}, std::size_t{12345}, std::size_t{23000}}) {
        SCOPED_TRACE(first);
        std::vector<std::int16_t> part(500);
        piece->Read(first, part, true);
        for (std::size_t i = 0; i < part.size(); ++i) ASSERT_EQ(part[i], whole[(first + i) % whole.size()]);
    }
    // Bar 1's own note starts only at sample 12000, so whatever sounds here is carried over from
    // bar 0.
    int ringing = 0;  // bar 0's note in the first tenth of bar 1
    for (std::size_t i = 8000; i < 8800; ++i) ringing += std::abs(whole[i]) > 100;
    EXPECT_GT(ringing, 200);
}
