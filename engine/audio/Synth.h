// Synth: makes the game's sounds in code — oscillators, an ADSR envelope, a low-pass filter and a
// mixer that renders a list of notes into samples or into an AudioClip that mixes them when first
// needed — so music loops and short effects need no sound files. Plain value object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Synth {
public:
    enum class Waveform { Sine, Square, Triangle, Saw, Noise };

    // Times in seconds, sustain as a level from 0 to 1. Attack and release shorter than a millisecond
    // are lengthened to one, so no note starts or ends with a click.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.05f;
        float sustain = 0.8f;
        float release = 0.05f;
    };

    struct Note {
        double start = 0.0;        // seconds from the start of the sound
        double duration = 0.25;    // seconds the note is held; its release rings on after
        float frequency = 440.0f;  // Hz; MidiFrequency turns a note number into one. For noise: the
                                   // rate of new random values (0: white noise)
        float volume = 1.0f;
        Waveform waveform = Waveform::Sine;
        Envelope envelope{};
        float frequencyEnd = 0.0f;  // when above 0, the pitch glides there over the held duration
        float lowPass = 0.0f;       // cut-off frequency in Hz of a gentle low-pass; 0 leaves it open
        float pan = 0.0f;           // -1 left to 1 right; stereo renders only
    };

    static constexpr int DefaultSampleRate = 48000;
    static constexpr double MaxLength = 600.0;  // seconds; longer sounds are cut

    explicit Synth(int sampleRate = DefaultSampleRate, std::uint32_t seed = 1);

    int SampleRate() const { return sampleRate_; }

    // Equal temperament: note 69 is A4 at 440 Hz, 60 is middle C.
    static float MidiFrequency(float noteNumber);
    // "C4" = 60, "F#3", "Bb2", "a5"; -1 when the name is malformed.
    static int NoteNumber(std::string_view name);
    // One cycle of a waveform at phase 0..1, from -1 to 1 (without band-limiting). Noise reads 0.
    static float Oscillator(Waveform waveform, double phase);
    // The envelope's level t seconds after a note of the given held duration started.
    static float EnvelopeLevel(const Envelope& envelope, double t, double duration);
    // Notes from a line of names, one step each: "C4 E4 G4:2 - C5". ":n" holds a note n steps, "-"
    // is a rest. Each note copies `pattern` (waveform, volume, envelope, ...) with its start, duration
    // and frequency set. A malformed name logs an "[AUDIO] " error and is a rest.
    static std::vector<Note> Melody(std::string_view names, double step, const Note& pattern, double start = 0.0);

    // Mixes the notes into interleaved samples (1 or 2 channels). length 0 runs until the last note
    // has faded; otherwise the sound lasts exactly `length` seconds and what rings past it is cut.
    std::vector<float> Render(std::span<const Note> notes, int channels = 1, double length = 0.0) const;
    // The same for a sound that loops: what rings past `length` is wrapped onto its start, so the
    // loop has no seam.
    std::vector<float> RenderLoop(std::span<const Note> notes, double length, int channels = 1) const;
    // Render or RenderLoop into a clip, deferred: its length is known at once, the notes are mixed
    // when its samples are first needed. A mix that would clip is scaled down to fit.
    std::shared_ptr<AudioClip> MakeClip(std::string name, std::span<const Note> notes, int channels = 1,
                                        double length = 0.0) const;
    std::shared_ptr<AudioClip> MakeLoop(std::string name, std::span<const Note> notes, double length,
                                        int channels = 1) const;

    // A long piece made bar by bar as it plays (a streamed clip): notesOfBar(b, notes) appends bar b's notes,
    // their starts counted from the bar's start; what rings past a bar (up to `tail` seconds) sounds
    // on into the next one, and past the last bar it is cut. The same bar always gives the same
    // notes, so the piece can be read from anywhere. Samples beyond full scale are clamped.
    std::shared_ptr<AudioClip> MakeStream(std::string name, int bars, double barSeconds,
                                          std::function<void(int bar, std::vector<Note>& notes)> notesOfBar,
                                          int channels = 2, double tail = 1.5) const;

    // Two-pole low-pass over mono samples, in place.
    static void LowPass(std::span<float> samples, float cutoff, int sampleRate);
    // Scales the samples so the loudest reaches `peak`; returns the gain used (1 for silence).
    static float Normalize(std::span<float> samples, float peak = 0.9f);

private:
    std::size_t FrameCount(std::span<const Note> notes, double length, bool report) const;
    std::vector<float> Mix(std::span<const Note> notes, int channels, double length, bool wrap,
                           bool report = true) const;
    void MixInto(std::vector<float>& out, std::span<const Note> notes, int channels, double length, bool wrap,
                 bool report) const;
    std::shared_ptr<AudioClip> Deferred(std::string name, std::span<const Note> notes, int channels, double length,
                                        bool wrap) const;

    int sampleRate_;
    std::uint32_t seed_;
};

}  // namespace engine
