// Synth: note rendering with band-limited square and saw waves, ADSR levels, filters and mixing.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr float minRamp = 0.001f;  // seconds: the shortest attack and release

// Smooths the jump of a naive square or saw wave over one sample (polynomial band-limited step).
double PolyBlep(double t, double dt) {
    // Just after the jump the correction rises from -1 at t = 0 to 0 at t = dt; just before it, it
    // rises from 0 to 1. A square wave at phase 0 thus gives 1 - 1 = 0, midway between its two
    // levels. With dt = 0 neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A small, fast and reproducible random source for noise (xorshift).
struct NoiseSource {
    // Must not be 0: the shifts would keep it at 0 and Next would return -1 for every sample.
    // MixInto replaces a zero seed for this reason.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// FrameCount and MixInto both skip what this refuses, so length and sound agree. Frequency 0 is
// allowed for noise alone, where it means a new random value per sample. A negative volume passes,
// and MixInto takes it as 0.
bool IsUsable(const Synth::Note& note) {
    return std::isfinite(note.start) && note.start >= 0.0 && std::isfinite(note.duration) && note.duration > 0.0 &&
           std::isfinite(note.frequency) &&
           (note.frequency > 0.0f || (note.waveform == Synth::Waveform::Noise && note.frequency >= 0.0f)) &&
           std::isfinite(note.volume) && std::isfinite(note.frequencyEnd) && note.frequencyEnd >= 0.0f &&
           std::isfinite(note.lowPass) && std::isfinite(note.pan) && std::isfinite(note.envelope.attack) &&
           std::isfinite(note.envelope.decay) && std::isfinite(note.envelope.sustain) &&
           std::isfinite(note.envelope.release);
}

// FrameCount, MixInto and EnvelopeLevel share this floor, so the frames reserved for a note match
// the length of its fade. It also keeps the fade's division away from zero.
double Release(const Synth::Envelope& envelope) { return std::max(envelope.release, minRamp); }

}  // namespace

// The clamped rate is at least 1000, so the divisions by it elsewhere need no zero check.
Synth::Synth(int sampleRate, std::uint32_t seed) : sampleRate_(std::clamp(sampleRate, 1000, 384000)), seed_(seed) {}

// Twelve note numbers make an octave, counted from 69 at 440 Hz: 81 gives 880 Hz and 57 gives 220
// Hz.
float Synth::MidiFrequency(float noteNumber) {
    return 440.0f * static_cast<float>(std::pow(2.0, (static_cast<double>(noteNumber) - 69.0) / 12.0));
}

// Reads a letter in either case, an optional # or b, an optional minus and an octave of one or two
// digits. C4 gives (4 + 1) * 12 + 0 = 60 and Bb3 gives 4 * 12 + 10 = 58. Anything malformed or
// outside 0 to 127 gives -1.
int Synth::NoteNumber(std::string_view name) {
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty()) return -1;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = semitones[letter - 'A'];
    std::size_t at = 1;
    if (at < name.size() && name[at] == '#') {
        semitone++;
        at++;
    } else if (at < name.size() && name[at] == 'b') {
        semitone--;
        at++;
    }
    bool negative = at < name.size() && name[at] == '-';
    if (negative) at++;
    if (at >= name.size() || name.size() - at > 2) return -1;
    int octave = 0;
    for (; at < name.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
        octave = octave * 10 + (name[at] - '0');
    }
    if (negative) octave = -octave;
    // The octave belongs to the letter, before the accidental: Cb4 is 59, one below C4, and B#3 is
    // 60, the same as C4.
    int number = (octave + 1) * 12 + semitone;
    return number >= 0 && number <= 127 ? number : -1;
}

float Synth::Oscillator(Waveform waveform, double phase) {
    // Wraps any phase into one period, negative ones too: -0.25 becomes 0.75.
    phase -= std::floor(phase);
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(twoPi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Waveform::Noise:
            // Noise needs a running random state, which a function of the phase alone does not
            // have; MixInto draws it from NoiseSource.
            return 0.0f;
    }
    return 0.0f;
}

float Synth::EnvelopeLevel(const Envelope& envelope, double t, double duration) {
    const double attack = std::max(envelope.attack, minRamp);
    const double decay = std::max(envelope.decay, 0.0f);
    const double sustain = std::clamp(envelope.sustain, 0.0f, 1.0f);
    auto held = [&](double x) {
        if (x < attack) return x / attack;
        x -= attack;
        // Falls in a straight line from 1 to the sustain level: with sustain 0.5 and decay 0.2, x
        // = 0.1 gives 0.75. A decay of 0 never gets here, so it is not divided by.
        if (x < decay) return 1.0 - (1.0 - sustain) * x / decay;
        return sustain;
    };
    if (t < 0.0) return 0.0f;
    if (t < duration) return static_cast<float>(held(t));
    double r = (t - duration) / Release(envelope);
    if (r >= 1.0) return 0.0f;
    // The release starts from the level reached at the note's end, not from sustain, so a note cut
    // short in its attack does not jump. With attack 0.1 and duration 0.05 it starts at 0.5, and
    // halfway through the release it is 0.25.
    return static_cast<float>(held(duration) * (1.0 - r));
}

// Names are separated by whitespace, "-" is a rest and ":n" stretches an entry to n steps. With
// step 0.25 and start 0, "C4:2 - E4" puts C4 at 0 for 0.5 s, rests until 0.75 and puts E4 there.
// Everything but start, duration and the frequencies comes from the pattern.
std::vector<Synth::Note> Synth::Melody(std::string_view names, double step, const Note& pattern, double start) {
    std::vector<Note> notes;
    double at = start;
    std::size_t i = 0;
    while (i < names.size()) {
        if (std::isspace(static_cast<unsigned char>(names[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < names.size() && !std::isspace(static_cast<unsigned char>(names[end]))) ++end;
        std::string_view token = names.substr(i, end - i);
        i = end;

        int steps = 1;
        std::string_view name = token;
        bool ok = true;
        if (std::size_t colon = token.find(':'); colon != std::string_view::npos) {
            name = token.substr(0, colon);
            std::string_view count = token.substr(colon + 1);
            steps = 0;
            ok = !count.empty() && count.size() <= 3;
            for (char c : count) {
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    ok = false;
                else
                    steps = steps * 10 + (c - '0');
            }
            if (!ok || steps == 0) {
                ok = false;
                // A malformed count, or one of 0, still takes up one step.
                steps = 1;
            }
        }
        int number = name == "-" ? -1 : NoteNumber(name);
        if (!ok || (name != "-" && number < 0)) {
            Log::Error("[AUDIO] The melody has a malformed note \"" + std::string(token) +
                       "\"; it is played as a rest.");
        } else if (number >= 0) {
            Note note = pattern;
            note.start = at;
            note.duration = step * steps;
            note.frequency = MidiFrequency(static_cast<float>(number));
            // The pattern's frequencies serve as a ratio: one that glides from 440 to 880 Hz makes
            // every note rise by an octave from its own pitch.
            if (pattern.frequencyEnd > 0.0f && pattern.frequency > 0.0f)
                note.frequencyEnd = note.frequency * pattern.frequencyEnd / pattern.frequency;  // the same glide
            notes.push_back(note);
        }
        // Rests and malformed entries advance the time as well, so the notes after them stay on
        // the beat.
        at += step * steps;
    }
    return notes;
}

std::vector<float> Synth::Render(std::span<const Note> notes, int channels, double length) const {
    return Mix(notes, channels, length, false);
}

std::vector<float> Synth::RenderLoop(std::span<const Note> notes, double length, int channels) const {
    // Written as a negation so that NaN is refused along with 0 and negative lengths.
    if (!(length > 0.0)) {
        Log::Error("[AUDIO] A loop needs a length above 0 seconds.");
        return {};
    }
    return Mix(notes, channels, length, true);
}

// A length above 0 decides the frame count; otherwise the sound lasts until the latest release has
// ended. Without usable notes and without a length the result is 0. MixInto sizes its output with
// this, and Deferred announces the same number to the clip before anything is mixed.
std::size_t Synth::FrameCount(std::span<const Note> notes, double length, bool report) const {
    const double rate = sampleRate_;
    int skipped = 0;
    double end = 0.0;
    for (const Note& note : notes) {
        if (IsUsable(note))
            end = std::max(end, note.start + note.duration + Release(note.envelope));
        else
            skipped++;
    }
    // Deferred reports here once, when the clip is made, and passes report as false for the later
    // mix, so a message is not logged twice.
    if (skipped > 0 && report)
        Log::Error("[AUDIO] The synthesiser skipped " + std::to_string(skipped) +
                   " note(s) with a negative start, no duration or a bad frequency.");
    double seconds = length > 0.0 ? length : end;
    if (seconds > MaxLength) {
        if (report)
            Log::Error("[AUDIO] The synthesised sound is cut to " + std::to_string(static_cast<int>(MaxLength)) +
                       " seconds.");
        seconds = MaxLength;
    }
    // Lengths are whole samples; the allowance keeps float envelope times from adding one.
    return static_cast<std::size_t>(length > 0.0 ? std::llround(seconds * rate) : std::ceil(seconds * rate - 1e-4));
}

std::vector<float> Synth::Mix(std::span<const Note> notes, int channels, double length, bool wrap, bool report) const {
    std::vector<float> out;
    MixInto(out, notes, channels, length, wrap, report);
    return out;
}

void Synth::MixInto(std::vector<float>& out, std::span<const Note> notes, int channels, double length, bool wrap,
                    bool report) const {
    // The caller's buffer is refilled rather than replaced, so its capacity survives; the bar
    // cache of MakeStream relies on that.
    out.clear();
    if (channels != 1 && channels != 2) {
        Log::Error("[AUDIO] The synthesiser renders mono or stereo only.");
        return;
    }
    const double rate = sampleRate_;
    const std::size_t total = FrameCount(notes, length, report);
    out.assign(total * static_cast<std::size_t>(channels), 0.0f);
    if (total == 0) return;

    std::uint32_t index = 0;
    for (const Note& note : notes) {
        // Counts skipped notes too, so the noise of a note depends on its place in the list and
        // not on whether its neighbours were usable.
        ++index;
        if (!IsUsable(note)) continue;
        const std::size_t first = static_cast<std::size_t>(std::llround(note.start * rate));
        // When wrapping, even a note that starts after the end is kept and folded back into the
        // loop.
        if (first >= total && !wrap) continue;
        const std::size_t count =
            static_cast<std::size_t>(std::ceil((note.duration + Release(note.envelope)) * rate - 1e-4));
        const std::size_t heldSamples = static_cast<std::size_t>(std::llround(note.duration * rate));
        const float volume = std::max(note.volume, 0.0f);
        float left = volume, right = 0.0f;
        if (channels == 2) {
            // Pan -1 gives angle 0 and only the left side, pan 1 only the right. In the centre
            // both get about 0.707 of the volume, so the power, the sum of the squares, is the
            // same at every pan.
            double angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;  // equal power
            left = volume * static_cast<float>(std::cos(angle));
            right = volume * static_cast<float>(std::sin(angle));
        }
        // The glide is exponential, as the ear hears pitch: a constant factor per sample.
        double frequency = note.frequency;
        // The factor is spread over the held samples: 440 to 880 Hz over 44100 samples gives
        // 2^(1/44100) each, which multiplies to 2 at the note's end. The release keeps the final
        // pitch. A frequencyEnd of 0 means no glide.
        const double glide = note.frequencyEnd > 0.0f && note.frequency > 0.0f && heldSamples > 0
                                 ? std::pow(static_cast<double>(note.frequencyEnd) / note.frequency, 1.0 / heldSamples)
                                 : 1.0;
        // Share of the distance to the input that each filter stage covers per sample; 1000 Hz at
        // a rate of 44100 gives about 0.133. A lowPass of 0 or less leaves it at 0, which switches
        // the filter off.
        const double smoothing =
            note.lowPass > 0.0f ? 1.0 - std::exp(-twoPi * std::min<double>(note.lowPass, rate / 2) / rate) : 0.0;
        // Built only from the seed and the note's index, so rendering the same list again gives
        // the same noise.
        NoiseSource noise{seed_ * 2654435761u + index * 40503u + 1u};
        if (noise.state == 0) noise.state = 0x9E3779B9u;
        float held = noise.Next();
        double phase = 0.0;
        double low1 = 0.0, low2 = 0.0;

        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = first + i;
            if (at >= total) {
                if (!wrap) break;
                at %= total;
            }
            // At no more than half a period per sample, the two smoothing windows of PolyBlep
            // cannot overlap.
            const double dt = std::min(frequency / rate, 0.5);
            double v;
            switch (note.waveform) {
                case Waveform::Sine:
                    v = std::sin(twoPi * phase);
                    break;
                case Waveform::Square:
                    // A square wave jumps twice per period, up at 0 and down at 0.5. The second
                    // correction is therefore shifted by half a period and has the opposite sign.
                    v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                    break;
                case Waveform::Triangle:
                    // A triangle has corners but no jumps, so it gets no step correction.
                    v = 1.0 - 4.0 * std::fabs(phase - 0.5);
                    break;
                case Waveform::Saw:
                    // The saw drops from 1 to -1 when the phase wraps, so the correction is
                    // subtracted: at phase 0 the value is -1 + 1 = 0.
                    v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                    break;
                case Waveform::Noise:
                default:
                    // The frequency of noise says how often its value changes: 441 Hz at a rate of
                    // 44100 holds each value for about 100 samples. At 0, or from the sample rate
                    // up, every sample is new.
                    v = (frequency <= 0.0 || frequency >= rate) ? noise.Next() : held;
                    break;
            }
            phase += dt;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                if (note.waveform == Waveform::Noise) held = noise.Next();
            }
            if (i < heldSamples) frequency *= glide;

            v *= EnvelopeLevel(note.envelope, static_cast<double>(i) / rate, note.duration);
            if (smoothing > 0.0) {
                // Two equal one-pole stages in a row, which cut more steeply than one. They follow
                // the envelope, so its corners are softened too.
                low1 += smoothing * (v - low1);
                low2 += smoothing * (low1 - low2);
                v = low2;
            }
            float* frame = out.data() + at * static_cast<std::size_t>(channels);
            // Notes are added to what is already there, so overlapping ones can sum beyond 1;
            // Deferred scales that down, while Render returns it as it is.
            frame[0] += static_cast<float>(v) * left;
            if (channels == 2) frame[1] += static_cast<float>(v) * right;
        }
    }
}

std::shared_ptr<AudioClip> Synth::Deferred(std::string name, std::span<const Note> notes, int channels, double length,
                                           bool wrap) const {
    // Checked now, because the mix runs later, when the caller can no longer be handed a null
    // clip.
    if (channels != 1 && channels != 2) {
        Log::Error("[AUDIO] The synthesiser renders mono or stereo only.");
        return nullptr;
    }
    const std::size_t frames = FrameCount(notes, length, true);
    // The notes are kept and mixed only when the clip's samples are first needed.
    return AudioClip::Deferred(
        std::move(name), frames, channels, sampleRate_,
        [synth = *this, kept = std::vector<Note>(notes.begin(), notes.end()), channels, length, wrap] {
            // Works on copies of the synth and the notes: the span and this object may be gone by
            // the time the samples are needed.
            std::vector<float> samples = synth.Mix(kept, channels, length, wrap, false);
            float peak = 0.0f;
            // Only a peak above 1 triggers the scaling: 1.5 is multiplied by 0.99 / 1.5 = 0.66,
            // while a quieter mix keeps its level.
            for (float v : samples) peak = std::max(peak, std::fabs(v));
            // Keep the balance of the notes, lose the clipping.
            if (peak > 1.0f) Normalize(samples, 0.99f);
            return AudioClip::ToPcm16(samples);
        });
}

std::shared_ptr<AudioClip> Synth::MakeClip(std::string name, std::span<const Note> notes, int channels,
                                           double length) const {
    return Deferred(std::move(name), notes, channels, length, false);
}

// Wrapping adds whatever sounds past the end to the beginning, so releases carry over the seam
// when the clip repeats.
std::shared_ptr<AudioClip> Synth::MakeLoop(std::string name, std::span<const Note> notes, double length,
                                           int channels) const {
    return Deferred(std::move(name), notes, channels, length, true);
}

// Bars are mixed only when the stream reads them. Each mix is one bar plus its tail, and the tail
// is added over the start of the next bar, so notes ring across the bar line. Note starts count
// from the beginning of their own bar.
std::shared_ptr<AudioClip> Synth::MakeStream(std::string name, int bars, double barSeconds,
                                             std::function<void(int bar, std::vector<Note>& notes)> notesOfBar,
                                             int channels, double tail) const {
    if (bars <= 0 || !(barSeconds > 0.0) || !notesOfBar || (channels != 1 && channels != 2)) {
        Log::Error("[AUDIO] The piece \"" + name + "\" cannot be made: it needs bars, a bar length and notes.");
        return nullptr;
    }
    const auto barFrames = static_cast<std::size_t>(std::llround(barSeconds * sampleRate_));
    // With the tail no longer than a bar, at most two bars sound at any frame.
    const auto tailFrames =
        std::min(barFrames, static_cast<std::size_t>(std::llround(std::max(tail, 0.0) * sampleRate_)));
    const auto ch = static_cast<std::size_t>(channels);
    // The last few bars mixed, kept while the stream reads through them; all buffers are reused, so
    // reading allocates nothing once the first bars are made.
    struct State {
        // -1 marks an empty slot, as bars are numbered from 0.
        int bar[3] = {-1, -1, -1};
        std::vector<float> mix[3];
        int next = 0;
        std::vector<Note> notes;
        std::vector<float> sum;
    };
    // Held by a shared pointer, so copies of the fill function work on one cache and not on
    // separate ones.
    auto state = std::make_shared<State>();
    // Room for the busiest bar up front: a bar with more notes than the ones before must not grow the
    // list in the middle of play.
    state->notes.reserve(512);
    const Synth synth = *this;
    // Computed back from whole frames, so the frame count of the mix matches the bar and tail used
    // in the addressing below.
    const double barLength = static_cast<double>(barFrames + tailFrames) / sampleRate_;
    const auto total = barFrames * static_cast<std::size_t>(bars);
    auto fill = [=](std::size_t first, std::span<std::int16_t> out) {
        State& st = *state;
        const auto barMix = [&](int bar) -> const std::vector<float>& {
            for (int i = 0; i < 3; ++i)
                if (st.bar[i] == bar) return st.mix[i];
            const int slot = st.next;
            st.next = (slot + 1) % 3;
            // The oldest slot is overwritten, so a returned mix is valid only until later calls
            // reuse its slot. The loop below finishes with each bar before it asks for the next.
            st.bar[slot] = bar;
            st.notes.clear();
            notesOfBar(bar, st.notes);
            // No wrapping, so a note still sounding after bar and tail is cut there. Reports stay
            // off, since this runs while the stream is being read.
            synth.MixInto(st.mix[slot], st.notes, channels, barLength, false, false);
            return st.mix[slot];
        };
        const std::size_t n = out.size() / ch;
        // Starts from silence, which is also what frames beyond the end of the piece keep.
        st.sum.assign(out.size(), 0.0f);
        const std::size_t last = std::min(first + n, total);
        if (first < last) {
            // Goes back by one tail to catch a bar that is still ringing. With bars of 1000 frames
            // and a tail of 200, a read from 1100 begins at bar 0, whose mix lasts to 1200; a read
            // from 1200 begins at bar 1.
            const int firstBar = static_cast<int>((first >= tailFrames ? first - tailFrames : 0) / barFrames);
            const int lastBar = static_cast<int>((last - 1) / barFrames);
            for (int b = firstBar; b <= lastBar && b < bars; ++b) {
                const std::vector<float>& mix = barMix(b);
                const std::size_t start = static_cast<std::size_t>(b) * barFrames;
                // Limits the sum to the frames that the request and this bar's mix have in common;
                // f counts from the start of the piece, and each buffer subtracts its own start.
                const std::size_t from = std::max(first, start), to = std::min(last, start + mix.size() / ch);
                for (std::size_t f = from; f < to; ++f)
                    for (std::size_t c = 0; c < ch; ++c) st.sum[(f - first) * ch + c] += mix[(f - start) * ch + c];
            }
        }
        // The sum is not scaled to its peak as in Deferred, so the volumes of the notes decide how
        // loud the piece is.
        AudioClip::ToPcm16(st.sum, out);
    };
    return AudioClip::Streamed(std::move(name), total, channels, sampleRate_, std::move(fill));
}

// Filters in place with the same two stages as a note's lowPass. The state runs from each sample
// to the next, so the span should hold a single channel; interleaved stereo would blend its sides.
// A cutoff that is 0, negative or NaN leaves the samples as they are.
void Synth::LowPass(std::span<float> samples, float cutoff, int sampleRate) {
    if (!(cutoff > 0.0f) || sampleRate <= 0) return;
    const double a = 1.0 - std::exp(-twoPi * std::min<double>(cutoff, sampleRate / 2.0) / sampleRate);
    double low1 = 0.0, low2 = 0.0;
    for (float& v : samples) {
        low1 += a * (v - low1);
        low2 += a * (low1 - low2);
        v = static_cast<float>(low2);
    }
}

// Brings the loudest sample to the given peak and returns the factor used. It raises as well as
// lowers: 0.5 with a peak of 0.99 gives 1.98.
float Synth::Normalize(std::span<float> samples, float peak) {
    float loudest = 0.0f;
    for (float v : samples) loudest = std::max(loudest, std::fabs(v));
    // Silence has no factor that would reach the peak, and an infinite sample would turn the gain
    // into 0; both are left unchanged.
    if (loudest <= 0.0f || !std::isfinite(loudest)) return 1.0f;
    float gain = peak / loudest;
    for (float& v : samples) v *= gain;
    return gain;
}

}  // namespace engine
