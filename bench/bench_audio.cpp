// Audio cost per frame: N looping sources on the loopback mixer, each faded every frame as the audio
// manager does, beside the same world with no sound; plus the synthesiser rendering a music loop.
// Reports time and heap allocations per frame; the steady state must allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Application.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"

namespace {

// Fades its source up and down every frame, as a music fade does.
struct Fader : engine::ComponentOf<Fader> {
    engine::AudioSource* source = nullptr;
    float phase = 0.0f;
    void Update() override {
        phase += engine::Time::UnscaledDeltaTime();
        source->SetVolume(0.5f + 0.5f * std::sin(phase));
        if (!source->IsPlaying()) source->Play();
    }
};

std::shared_ptr<engine::AudioClip> MusicLoop(double seconds) {
    engine::Synth synth;
    engine::Synth::Note pattern;
    pattern.waveform = engine::Synth::Waveform::Triangle;
    pattern.volume = 0.4f;
    std::vector<engine::Synth::Note> notes;
    for (double at = 0.0; at < seconds; at += 2.0) {
        auto bar = engine::Synth::Melody("C4 E4 G4 C5 G4 E4 D4 B3", 0.25, pattern, at);
        notes.insert(notes.end(), bar.begin(), bar.end());
    }
    return synth.MakeLoop("music", notes, seconds);
}

void BM_AudioFrame(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    engine::ProcessServices::Get().ResetForTests();
    engine::Application::SetHeadless(true);
    engine::AudioDevice::Shared().OpenLoopback();
    auto clip = MusicLoop(4.0);
    engine::World world;
    world.Clock().SetFixedStep(1.0 / 60.0);
    engine::AudioDevice::Shared().Attach(world);
    world.BeginBuild();
    for (int i = 0; i < sources; ++i) {
        engine::Node* node = world.CreateNode("sound");
        auto* source = node->AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        source->SetPitch(1.0f + 0.01f * i);
        source->SetPlayOnAwake(true);
        node->AddComponent<Fader>()->source = source;
    }
    world.EndBuild();
    world.StepFrames(120);  // warm up
    gp_bench::MeasureFrames(state, [&](long long) { world.Step(); });
    state.counters["sources"] = sources;
    state.counters["peak"] = engine::AudioDevice::Shared().Peak();
    world.Clear();
    engine::ProcessServices::Get().ResetForTests();
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_SynthMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MusicLoop(16.0));
    state.counters["seconds_of_sound"] = 16.0;
}
BENCHMARK(BM_SynthMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
