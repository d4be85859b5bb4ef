// Sounds: note tables for the game's sounds; the effects are mixed once when first played, the music
// bar by bar as it plays.
#include "content/Sounds.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Synth.h"

namespace Sounds {
namespace {

using engine::Synth;

// Three sounds are written out as lists of synth notes and rendered into clips. Each sound
// function keeps its clip in a local static filled by a lambda, so the first call renders it and
// later calls return the same shared clip. Inside a lambda, Pattern sets the timbre, the timing
// and pitch are filled in per note, and Synth turns the finished list into audio. BuildSounds then
// puts the three clips into the lists of a new AudioManager.
constexpr double beat = 60.0 / 96.0;  // 96 beats per minute
constexpr double bar = beat * 4.0;

// Sets only timbre, volume and pan. The caller still has to give start, duration and frequency,
// unless the note goes to Synth::Melody as the pattern for a tune.
Synth::Note Pattern(Synth::Waveform wave, float volume, Synth::Envelope env, float lowPass = 0.0f, float pan = 0.0f) {
    Synth::Note n;
    n.waveform = wave;
    n.volume = volume;
    n.envelope = env;
    n.lowPass = lowPass;
    n.pan = pan;
    return n;
}

void Add(std::vector<Synth::Note>& notes, std::vector<Synth::Note> more) {
    notes.insert(notes.end(), more.begin(), more.end());
}

// The music: 32 bars (about 80 s) in C, made bar by bar as it plays. Each four-bar phrase takes one
// of four progressions; the tune over it is drawn afresh per bar from the pentatonic scale (the same
// bar always draws the same tune), moving mostly by step; the shaker and the walking bass come and
// go by phrase. The last bar is a short chord that has faded before the piece starts over.
constexpr int musicBars = 32;

std::uint32_t Mix32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

void MusicBar(int index, std::vector<Synth::Note>& notes) {
    struct Chord {
        int root;      // bass note
        int tones[3];  // pad
    };
    // C, Am, F, G, Em, Dm as MIDI notes.
    const Chord C{48, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {53, 57, 60}}, G{43, {55, 59, 62}},
        Em{40, {55, 59, 64}}, Dm{38, {53, 57, 62}};
    const Chord progressions[4][4] = {{C, Am, F, G}, {F, G, Em, Am}, {Am, F, C, G}, {Dm, G, C, C}};
    const int phraseOrder[8] = {0, 0, 1, 2, 0, 3, 2, 3};
    const int phrase = index / 4;
    const Chord& chord = progressions[phraseOrder[phrase % 8]][index % 4];
    const Synth::Envelope padEnv{0.35f, 0.4f, 0.7f, 0.7f};
    const Synth::Envelope bassEnv{0.01f, 0.3f, 0.5f, 0.25f};
    const Synth::Envelope pluckEnv{0.004f, 0.22f, 0.0f, 0.18f};

    if (index == musicBars - 1) {  // the ending: one soft chord, gone before the bar is
        for (int v = 0; v < 3; ++v) {
            Synth::Note n = Pattern(Synth::Waveform::Triangle, 0.12f, padEnv, 1800.0f, (v - 1) * 0.35f);
            n.duration = 0.45 * 4.0 * beat;
            n.frequency = Synth::MidiFrequency(static_cast<float>(C.tones[v]));
            notes.push_back(n);
        }
        return;
    }
    for (int v = 0; v < 3; ++v) {
        Synth::Note n = Pattern(Synth::Waveform::Triangle, 0.12f, padEnv, 1800.0f, (v - 1) * 0.35f);
        n.duration = 4.0 * beat * 0.92;
        n.frequency = Synth::MidiFrequency(static_cast<float>(chord.tones[v]));
        notes.push_back(n);
    }
    const bool walking = phrase % 3 == 2;
    for (int k = 0; k < (walking ? 4 : 2); ++k) {
        Synth::Note n = Pattern(Synth::Waveform::Sine, 0.34f, bassEnv, 0.0f);
        n.start = k * beat * (walking ? 1.0 : 2.0);
        n.duration = beat * (walking ? 0.8 : 1.6);
        const int step = walking && k == 3 ? 7 : (walking && k == 2 ? 4 : 0);  // root, root, third, fifth
        n.frequency = Synth::MidiFrequency(static_cast<float>(chord.root + step));
        notes.push_back(n);
    }
    // The tune: eight half-beat steps on the pentatonic scale, starting near a chord tone.
    static const int scale[] = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81};
    const int scaleSize = static_cast<int>(sizeof scale / sizeof scale[0]);
    const Synth::Note pluck = Pattern(Synth::Waveform::Triangle, 0.2f, pluckEnv, 3200.0f, 0.15f);
    int degree = 3 + static_cast<int>(Mix32(static_cast<std::uint32_t>(index) * 977u + 11u) % 4u);
    const bool sparse = phrase == 0;  // the opening phrase leaves room
    for (int step = 0; step < 8; ++step) {
        const std::uint32_t r =
            Mix32(static_cast<std::uint32_t>(index) * 131u + static_cast<std::uint32_t>(step) * 7919u + 3u);
        if ((sparse && step % 2 == 1) || r % 5u == 0u) continue;  // a rest
        const int move = static_cast<int>(r / 5u % 5u) - 2;       // -2 .. 2 steps
        degree = std::clamp(degree + move, 0, scaleSize - 1);
        Synth::Note n = pluck;
        n.start = step * beat * 0.5;
        n.duration = beat * (r % 7u == 0u ? 0.9 : 0.42);
        n.frequency = Synth::MidiFrequency(static_cast<float>(scale[degree] + (phrase % 4 == 3 ? 12 : 0)));
        notes.push_back(n);
    }
    if (phrase != 0) {  // a quiet shaker on the off-beats keeps it moving
        const Synth::Note shaker =
            Pattern(Synth::Waveform::Noise, 0.035f, {0.002f, 0.05f, 0.0f, 0.04f}, 6000.0f, -0.2f);
        for (int i = 0; i < 4; ++i) {
            Synth::Note n = shaker;
            n.start = i * beat + beat * 0.5;
            n.duration = 0.03;
            notes.push_back(n);
        }
    }
}

}  // namespace

std::shared_ptr<engine::AudioClip> MainMenuMusic() {
    static std::shared_ptr<engine::AudioClip> clip =
        Synth(32000, 7).MakeStream("mainmenu", musicBars, bar, MusicBar, 2);
    return clip;
}

std::shared_ptr<engine::AudioClip> Win() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        // A bright rising arpeggio that lands on a warm chord.
        std::vector<Synth::Note> notes;
        const Synth::Note bell = Pattern(Synth::Waveform::Triangle, 0.32f, {0.004f, 0.18f, 0.35f, 0.35f}, 5000.0f);
        // Four steps of 0.09 s end at 0.36 s, just where the chord below starts.
        Add(notes, Synth::Melody("C5 E5 G5 C6", 0.09, bell));
        const Synth::Envelope chordEnv{0.01f, 0.3f, 0.55f, 0.6f};
        const char* chord[] = {"C5", "E5", "G5", "C6"};
        for (int v = 0; v < 4; ++v) {
            Synth::Note n = Pattern(Synth::Waveform::Sine, 0.22f, chordEnv, 0.0f, (v - 1.5f) * 0.25f);
            n.start = 0.36;
            n.duration = 0.55;
            n.frequency = Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber(chord[v])));
            notes.push_back(n);
        }
        Synth::Note sparkle = Pattern(Synth::Waveform::Sine, 0.12f, {0.002f, 0.12f, 0.0f, 0.1f});
        // Starts at 0.40, 0.47, 0.54 and 0.61 s, over the held chord, each note two semitones
        // above the one before.
        for (int i = 0; i < 4; ++i) {
            Synth::Note n = sparkle;
            n.start = 0.4 + i * 0.07;
            n.duration = 0.05;
            n.frequency = Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber("G6") + i * 2));
            notes.push_back(n);
        }
        return Synth(48000, 11).MakeClip("win", notes, 2);
    }();
    return clip;
}

std::shared_ptr<engine::AudioClip> ClickMenu() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        // A short round pop: a sine gliding down with a quick decay.
        Synth::Note pop = Pattern(Synth::Waveform::Sine, 0.5f, {0.002f, 0.05f, 0.0f, 0.03f});
        pop.duration = 0.04;
        pop.frequency = 900.0f;
        pop.frequencyEnd = 560.0f;
        Synth::Note body = Pattern(Synth::Waveform::Triangle, 0.18f, {0.002f, 0.04f, 0.0f, 0.03f}, 2500.0f);
        body.duration = 0.03;
        body.frequency = 1800.0f;
        body.frequencyEnd = 1200.0f;
        const std::vector<Synth::Note> notes{pop, body};
        return Synth(48000, 3).MakeClip("ClickMenu", notes, 1);
    }();
    return clip;
}

std::shared_ptr<engine::AudioClip> Coin() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        // Two bright, soft taps a fifth apart: a small coin, not a jackpot.
        const Synth::Envelope tap{0.002f, 0.06f, 0.0f, 0.08f};
        Synth::Note low = Pattern(Synth::Waveform::Sine, 0.28f, tap);
        low.duration = 0.03;
        low.frequency = Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber("B5")));
        Synth::Note high = Pattern(Synth::Waveform::Triangle, 0.22f, {0.002f, 0.12f, 0.0f, 0.12f}, 6000.0f);
        high.start = 0.055;
        high.duration = 0.05;
        high.frequency = Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber("E6")));
        const std::vector<Synth::Note> notes{low, high};
        return Synth(48000, 5).MakeClip(coinName, notes, 1);
    }();
    return clip;
}

std::shared_ptr<engine::AudioClip> LevelUp() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        // A quick rising arpeggio over a soft fifth.
        std::vector<Synth::Note> notes;
        const Synth::Note bell = Pattern(Synth::Waveform::Triangle, 0.26f, {0.003f, 0.12f, 0.3f, 0.2f}, 5000.0f);
        Add(notes, Synth::Melody("G5 C6 E6", 0.065, bell));
        Synth::Note under = Pattern(Synth::Waveform::Sine, 0.16f, {0.01f, 0.15f, 0.4f, 0.25f});
        under.start = 0.13;
        under.duration = 0.18;
        under.frequency = Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber("C5")));
        notes.push_back(under);
        return Synth(48000, 13).MakeClip(levelUpName, notes, 1);
    }();
    return clip;
}

}  // namespace Sounds

AudioManager* BuildSounds(engine::World& world) {
    world.BeginBuild();
    auto* manager = world.CreateNode("AudioManager")->AddComponent<AudioManager>();
    manager->musicFiles.emplace_back("mainmenu", Sounds::MainMenuMusic(), 0.5f, true, true);
    manager->sfxFiles.emplace_back("win", Sounds::Win(), 0.8f);
    manager->sfxFiles.emplace_back("ClickMenu", Sounds::ClickMenu(), 0.6f);
    // Feedback for a paid floor and a collected level-up, kept below the music.
    manager->sfxFiles.emplace_back(Sounds::coinName, Sounds::Coin(), 0.3f);
    manager->sfxFiles.emplace_back(Sounds::levelUpName, Sounds::LevelUp(), 0.45f);
    world.EndBuild();
    return manager;
}
