// Sounds: note tables for the three sounds, rendered once and kept for the run.
#include "content/Sounds.h"

#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Synth.h"

namespace Sounds {
namespace {

using engine::Synth;

constexpr double beat = 60.0 / 96.0;  // 96 beats per minute
constexpr double bar = beat * 4.0;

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

}  // namespace

std::shared_ptr<engine::AudioClip> MainMenuMusic() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        // Four bars, C - Am - F - G, looped: a soft pad, a round bass and a plucked pentatonic tune.
        std::vector<Synth::Note> notes;
        const Synth::Envelope padEnv{0.35f, 0.4f, 0.7f, 0.7f};
        const Synth::Envelope bassEnv{0.01f, 0.3f, 0.5f, 0.25f};
        const Synth::Envelope pluckEnv{0.004f, 0.22f, 0.0f, 0.18f};
        const char* chords[4][3] = {{"C4", "E4", "G4"}, {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"G3", "B3", "D4"}};
        const char* roots[4] = {"C3", "A2", "F2", "G2"};
        for (int b = 0; b < 4; ++b) {
            for (int v = 0; v < 3; ++v) {
                Synth::Note n = Pattern(Synth::Waveform::Triangle, 0.12f, padEnv, 1800.0f, (v - 1) * 0.35f);
                n.start = b * bar;
                n.duration = bar * 0.92;
                n.frequency = Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber(chords[b][v])));
                notes.push_back(n);
            }
            for (int k = 0; k < 2; ++k) {
                Synth::Note n = Pattern(Synth::Waveform::Sine, 0.34f, bassEnv, 0.0f);
                n.start = b * bar + k * beat * 2.0;
                n.duration = beat * 1.6;
                n.frequency = Synth::MidiFrequency(static_cast<float>(Synth::NoteNumber(roots[b])));
                notes.push_back(n);
            }
        }
        const Synth::Note pluck = Pattern(Synth::Waveform::Triangle, 0.2f, pluckEnv, 3200.0f, 0.15f);
        Add(notes, Synth::Melody("E5 G5 A5 G5 E5 D5 C5 D5 "
                                 "E5 - C5 A4 C5 - E5 D5 "
                                 "C5 A4 C5 D5 C5 A4 G4 A4 "
                                 "B4 D5 G5 - D5 B4 D5:2",
                                 beat * 0.5, pluck));
        // A quiet shaker on the off-beats keeps it moving.
        const Synth::Note shaker =
            Pattern(Synth::Waveform::Noise, 0.035f, {0.002f, 0.05f, 0.0f, 0.04f}, 6000.0f, -0.2f);
        for (int i = 0; i < 16; ++i) {
            Synth::Note n = shaker;
            n.start = i * beat + beat * 0.5;
            n.duration = 0.03;
            notes.push_back(n);
        }
        return Synth(32000, 7).MakeLoop("mainmenu", notes, bar * 4.0, 2);
    }();
    return clip;
}

std::shared_ptr<engine::AudioClip> Win() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        // A bright rising arpeggio that lands on a warm chord.
        std::vector<Synth::Note> notes;
        const Synth::Note bell = Pattern(Synth::Waveform::Triangle, 0.32f, {0.004f, 0.18f, 0.35f, 0.35f}, 5000.0f);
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

}  // namespace Sounds

AudioManager* BuildSounds(engine::World& world) {
    world.BeginBuild();
    auto* manager = world.CreateNode("AudioManager")->AddComponent<AudioManager>();
    manager->musicFiles.emplace_back("mainmenu", Sounds::MainMenuMusic(), 0.5f, true, true);
    manager->sfxFiles.emplace_back("win", Sounds::Win(), 0.8f);
    manager->sfxFiles.emplace_back("ClickMenu", Sounds::ClickMenu(), 0.6f);
    world.EndBuild();
    return manager;
}
