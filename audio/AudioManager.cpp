// AudioManager: the lists, the queue of early requests, lowering and the fade routines.
#include "audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RandomSource.h"
#include "engine/World.h"
#include "ui/OptionsManager.h"

namespace {

// The slot is a local static, so it exists from the first call on, however early that comes. Awake
// fills it, ResetForTests empties it, and the class-level operations reach the manager through it.
engine::Ref<AudioManager>& InstanceSlot() {
    static engine::Ref<AudioManager> slot;
    return slot;
}

void NotFound(const std::string& name) { engine::Log::Error("Sound name" + name + "not found!"); }

}  // namespace

// Requests gather here only while instance() is empty; Awake drains them in the order they were
// made.
std::deque<AudioManager::Request>& AudioManager::play() {
    static std::deque<Request> queue;
    return queue;
}

AudioManager* AudioManager::instance() { return InstanceSlot().Get(); }

std::size_t AudioManager::QueuedRequests() { return play().size(); }

void AudioManager::ResetForTests() {
    // Only the slot is cleared. The old manager object is not destroyed here, but the next one to
    // wake counts as the first again.
    InstanceSlot() = nullptr;
    play().clear();
}

// ---- wake and frame ------------------------------------------------------------------------------

void AudioManager::AddSource(engine::Node* node, AudioFile& file) {
    auto* source = node->AddComponent<engine::AudioSource>();
    source->SetClip(file.audioClip);
    // The entry's own volume is only a starting value: Awake scales it by the list's factor once
    // all sources exist.
    source->SetVolume(file.volume);
    source->SetLoop(file.isLooping);
    file.source = source;
}

void AudioManager::Awake() {
    if (instance() && instance() != this) {
        // The manager of an earlier scene lives on; this copy of the scene's is not needed.
        GetWorld().Destroy(GetNode());
        return;
    }
    // The slot must be filled before the volume calls below: they go through instance() and would
    // do nothing while it is empty.
    InstanceSlot() = this;
    GetWorld().SurviveSceneLoads(GetNode());

    // Sources come before volumes and queued requests, because both skip an entry that has no
    // source yet.
    for (AudioFile& file : musicFiles) {
        AddSource(GetNode(), file);
        if (file.playOnAwake && file.source) file.source->Play();
    }
    for (AudioFile& file : sfxFiles) AddSource(GetNode(), file);

    // The option becomes a factor of 1 or 0. With it off, an entry of volume 0.8 gets 0.8 x 0 = 0:
    // its source can still play, but silently.
    const float v = OptionsManager::GetOption(OptionsManager::OptionType::Music) ? 1.0f : 0.0f;
    SetMusicVolume(v);
    SetSfxVolume(v);

    // Requests made before any manager existed, oldest first. A request may queue nothing more:
    // the manager exists now.
    while (!play().empty()) {
        // The request is moved out and popped before it runs, so the queue no longer holds it
        // during the call. An empty function is skipped, since calling one would throw.
        Request request = std::move(play().front());
        play().pop_front();
        if (request) request(*this);
    }
}

void AudioManager::Update() {
    // Clearing the timer flag makes the restore happen once per lowering.
    if (timerIsSet && engine::Time::TimeSinceStart() >= timeToReset) {
        ResetVol();
        timerIsSet = false;
    }
}

// ---- lookups and playing -------------------------------------------------------------------------

AudioFile* AudioManager::Find(std::vector<AudioFile>& list, const std::string& name) {
    // With duplicate names the first entry wins. The result points into the list itself, so it is
    // valid only until the vector is resized or reallocated.
    for (AudioFile& file : list)
        if (file.audioName == name) return &file;
    NotFound(name);
    return nullptr;
}

// Searches by itself instead of through Find, so a missing name logs a warning here and not an
// error. An entry without a source is still returned, though nothing plays.
AudioFile* AudioManager::Play(std::vector<AudioFile>& am, const std::string& name, bool pitchVariation) {
    AudioFile* found = nullptr;
    for (AudioFile& file : am)
        if (file.audioName == name) {
            found = &file;
            break;
        }
    if (!found) {
        engine::Log::Warning("Sound name " + name + " not found!");
        return nullptr;
    }
    if (engine::AudioSource* source = found->source.Get()) {
        // The pitch is set on every play, because a source keeps its last one: without the reset
        // to 1, an earlier variation such as 1.05 would carry over to a plain play.
        source->SetPitch(pitchVariation ? 1.0f + engine::RandomSource::Shared().Range(-0.08f, 0.08f) : 1.0f);
        source->Play();
    }
    return found;
}

AudioFile* AudioManager::PlayMusic(const std::string& name, bool pitchVariation) {
    if (AudioManager* m = instance()) return m->Play(m->musicFiles, name, pitchVariation);
    // The name is captured by value, as the caller's string may be gone by the time a manager
    // wakes and runs this.
    play().push_back([name, pitchVariation](AudioManager& m) { m.Play(m.musicFiles, name, pitchVariation); });
    return nullptr;
}

AudioFile* AudioManager::PlaySfx(const std::string& name, bool pitchVariation) {
    if (AudioManager* m = instance()) return m->Play(m->sfxFiles, name, pitchVariation);
    play().push_back([name, pitchVariation](AudioManager& m) { m.Play(m.sfxFiles, name, pitchVariation); });
    return nullptr;
}

void AudioManager::SetVolume(std::vector<AudioFile>& af, float v) {
    // Computed from the entry's volume, never from the source's current one, so repeated calls do
    // not compound: 0.8 at factor 0.5 gives 0.4 each time. It also overwrites the level a fade or
    // lowering has reached.
    for (AudioFile& file : af)
        if (engine::AudioSource* source = file.source.Get()) source->SetVolume(file.volume * v);
}

void AudioManager::SetMusicVolume(float v) {
    // Unlike a play request, a volume set before any manager exists is dropped, not queued.
    if (AudioManager* m = instance()) {
        m->musicVolumeFactor = v;
        m->SetVolume(m->musicFiles, v);
    }
}

void AudioManager::SetSfxVolume(float v) {
    if (AudioManager* m = instance()) {
        m->sfxVolumeFactor = v;
        m->SetVolume(m->sfxFiles, v);
    }
}

AudioFile* AudioManager::GetMusic(const std::string& name) {
    AudioManager* m = instance();
    return m ? Find(m->musicFiles, name) : nullptr;
}

AudioFile* AudioManager::GetSfx(const std::string& name) {
    AudioManager* m = instance();
    return m ? Find(m->sfxFiles, name) : nullptr;
}

void AudioManager::StopMusic(const std::string& name) {
    if (AudioFile* f = GetMusic(name); f && f->source) f->source->Stop();
}

void AudioManager::StopSfx(const std::string& name) {
    if (AudioFile* f = GetSfx(name); f && f->source) f->source->Stop();
}

void AudioManager::StopAllMusic() {
    if (AudioManager* m = instance())
        for (AudioFile& file : m->musicFiles)
            if (file.source) file.source->Stop();
}

bool AudioManager::MusicIsPlaying(const std::string& name) {
    AudioFile* f = GetMusic(name);
    return f && f->source && f->source->IsPlaying();
}

void AudioManager::PauseMusic(const std::string& name) {
    if (AudioFile* f = GetMusic(name); f && f->source) f->source->Pause();
}

void AudioManager::UnPauseMusic(const std::string& name) {
    if (AudioFile* f = GetMusic(name); f && f->source) f->source->UnPause();
}

// ---- lowering ------------------------------------------------------------------------------------

void AudioManager::LowerVolume(const std::string& name, float _duration) {
    AudioManager* m = instance();
    // A second request during a lowering neither extends the time nor switches to another music.
    if (!m || m->isLowered) return;
    AudioFile* f = Find(m->musicFiles, name);
    if (!f) return;
    m->tmpName = name;
    // The entry's volume is saved, not the source's, so ResetVol can apply whatever list factor
    // holds at that later moment. Entry 0.9 at factor 1 drops to 0.3 and returns to 0.9; if the
    // factor became 0 meanwhile, it returns to 0.
    m->tmpVol = f->volume;
    m->timeToReset = engine::Time::TimeSinceStart() + _duration;
    m->timerIsSet = true;
    if (f->source) f->source->SetVolume(f->source->Volume() / 3.0f);
    m->isLowered = true;
}

void AudioManager::ResetVol() {
    // Back to the entry's volume times the list's factor, so a music the options muted stays muted.
    if (AudioFile* f = Find(musicFiles, tmpName); f && f->source) f->source->SetVolume(tmpVol * musicVolumeFactor);
    // Cleared even when the entry or its source is gone, otherwise LowerVolume would refuse every
    // later request.
    isLowered = false;
}

// ---- fades ---------------------------------------------------------------------------------------

void AudioManager::FadeOut(const std::string& name, float duration) {
    if (AudioManager* m = instance()) m->StartRoutine(m->IFadeOut(name, duration));
}

void AudioManager::FadeIn(const std::string& name, float targetVolume, float duration) {
    if (AudioManager* m = instance()) m->StartRoutine(m->IFadeIn(name, targetVolume, duration));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first suspension.
engine::Routine AudioManager::IFadeIn(std::string name, float targetVolume, float duration) {
    AudioFile* f = Find(musicFiles, name);
    if (!f) {
        co_await engine::NextFrame{};
        co_return;
    }
    if (fadeIn) {
        engine::Log::Info("Could not handle two fade ins at once: " + name + " , " + fadeInUsedString +
                          "! Played the music " + name);
        // The newcomer replaces the music being faded in and starts at once, without a ramp. The
        // flag is left alone, since the first routine still runs and clears it at its own end.
        StopMusic(fadeInUsedString);
        PlayMusic(name, false);
        co_return;
    }
    fadeIn = true;
    fadeInUsedString = name;
    // The routine keeps the source reference, not the entry pointer, across frames, and tests it
    // again on each pass.
    engine::Ref<engine::AudioSource> source = f->source;
    if (source) {
        source->SetVolume(0.0f);
        source->Play();
    }
    // A source's volume stops at 1, so a higher target is reached there.
    const float target = std::min(targetVolume, 1.0f);
    while (source && source->Volume() < target) {
        // The step is measured against full volume, not the target: with duration 2 and frames of
        // 0.02 s it is 0.01, so a target of 0.5 takes about one second. The last step may pass the
        // target slightly.
        source->SetVolume(source->Volume() + engine::Time::DeltaTime() / duration);
        co_await engine::NextFrame{};
    }
    // The flag stays set for a further full duration after the ramp, and a fade-in requested in
    // that time still takes the branch above.
    co_await engine::WaitSeconds(duration);
    fadeIn = false;
}

engine::Routine AudioManager::IFadeOut(std::string name, float duration) {
    AudioFile* f = Find(musicFiles, name);
    if (!f) {
        co_await engine::NextFrame{};
        co_return;
    }
    if (fadeOut) {
        engine::Log::Info("Could not handle two fade outs at once : " + name + " , " + fadeOutUsedString +
                          "! Stopped the music " + name);
        // Here the newly named music is the one cut off; the fade already running goes on
        // undisturbed.
        StopMusic(name);
        co_return;
    }
    fadeOut = true;
    engine::Ref<engine::AudioSource> source = f->source;
    // Read once, so that the steps stay equal: from 0.6 over 2 s, frames of 0.02 s take off 0.006
    // each, about 100 frames. Steps based on the current volume would shrink along with it. A
    // source already at 0 skips the loop and is stopped directly.
    const float startVolume = source ? source->Volume() : 0.0f;
    fadeOutUsedString = name;
    while (source && source->Volume() > 0.0f) {
        source->SetVolume(source->Volume() - startVolume * engine::Time::DeltaTime() / duration);
        co_await engine::NextFrame{};
    }
    if (source) source->Stop();
    co_await engine::WaitSeconds(duration);
    fadeOut = false;
}

void AudioManager::Describe(nlohmann::json& out) const {
    auto list = [](const std::vector<AudioFile>& files) {
        nlohmann::json a = nlohmann::json::array();
        for (const AudioFile& f : files) {
            // An entry whose source is not made yet is listed as not playing, at volume 0.
            engine::AudioSource* s = f.source.Get();
            a.push_back({{"name", f.audioName}, {"playing", s && s->IsPlaying()}, {"volume", s ? s->Volume() : 0.0f}});
        }
        return a;
    };
    out["music"] = list(musicFiles);
    out["sfx"] = list(sfxFiles);
    out["lowered"] = isLowered.Value();
}
