// Animation: clip states, playing and the per-frame advance.
#include "engine/anim/Animation.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    std::string name = clip->Name();
    AddClip(std::move(clip), std::move(name));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    // Overwriting in place keeps pointers handed out by State() valid, but the old state's time,
    // speed and playing flag are lost.
    if (AnimationState* existing = State(name)) {
        *existing = AnimationState(std::move(name), std::move(clip));
        return;
    }
    states_.emplace_back(std::move(name), std::move(clip));
}

void Animation::RemoveClip(std::string_view name) {
    states_.remove_if([name](const AnimationState& s) { return s.Name() == name; });
}

AnimationState* Animation::State(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.Name() == name) return &s;
    return nullptr;
}

const AnimationState* Animation::State(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.Name() == name) return &s;
    return nullptr;
}

// Matches by identity, not name, so two clips that share a name stay distinct. If one clip was
// added under several names, the first state wins.
AnimationState* Animation::StateOfClip(const AnimationClip* clip) {
    for (AnimationState& s : states_)
        if (s.Clip().get() == clip) return &s;
    return nullptr;
}

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    if (clip_ && !StateOfClip(clip_.get())) AddClip(clip_);
}

bool Animation::Play() {
    if (!clip_) return false;
    return Play(clip_);
}

bool Animation::Play(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) return false;
    AnimationState* state = StateOfClip(clip.get());
    if (!state) {
        // AddClip files the clip under its own name, replacing a state already there, so the
        // second lookup finds it and Begin gets a valid state.
        AddClip(clip);
        state = StateOfClip(clip.get());
    }
    Begin(*state);
    return true;
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) {
        Log::Warning("[ANIMATION] The animation state '" + std::string(name) +
                     "' could not be played because it does not exist.");
        return false;
    }
    Begin(*state);
    return true;
}

// Leaves one state playing: the others stop and rewind. A state that is already playing keeps its
// time, so calling Play every frame does not restart it.
void Animation::Begin(AnimationState& state) {
    for (AnimationState& other : states_) {
        if (&other == &state || !other.playing_) continue;
        other.playing_ = false;
        other.time_ = 0.0f;
    }
    if (!state.playing_) {
        state.playing_ = true;
        // Reverse playback starts at the end of the clip and runs down to 0.
        state.time_ = state.speed_ < 0.0f ? state.Length() : 0.0f;
        state.startFrame_ = GetNode() ? GetWorld().Clock().FrameCount() : 0;
    }
    // Poses the node now instead of waiting for AfterStep.
    if (IsLive()) SampleAt(state, AnimationClip::WrapTime(state.time_, state.Length(), state.EffectiveWrapMode()));
}

// Rewinds without sampling, so the node keeps the pose it had.
void Animation::Stop() {
    for (AnimationState& s : states_) {
        s.playing_ = false;
        s.time_ = 0.0f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) {
        s->playing_ = false;
        s->time_ = 0.0f;
    }
}

bool Animation::IsPlaying() const {
    for (const AnimationState& s : states_)
        if (s.playing_) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = State(name);
    return s && s->playing_;
}

// Applies the current times without advancing them.
void Animation::Sample() {
    for (AnimationState& s : states_)
        if (s.playing_) SampleAt(s, AnimationClip::WrapTime(s.time_, s.Length(), s.EffectiveWrapMode()));
}

void Animation::SampleAt(AnimationState& state, float time) {
    if (state.clip_ && GetNode()) state.clip_->Sample(*GetNode(), time);
}

void Animation::OnEnable() {
    if (playAutomatically_ && clip_) Play(clip_);
}

void Animation::AfterStep() {
    const FrameClock& clock = GetWorld().Clock();
    const float dt = clock.DeltaTime();
    const std::uint64_t frame = clock.FrameCount();
    for (AnimationState& s : states_) {
        if (!s.playing_) continue;
        // The frame in which play began adds no time, so the starting pose is shown first. With
        // length 1, speed 1 and dt 0.25, a play begun in frame 10 reaches 0.25 in frame 11 and
        // ends in frame 14.
        if (s.startFrame_ != frame) s.time_ += dt * s.speed_;
        const float length = s.Length();
        const WrapMode mode = s.EffectiveWrapMode();
        if (mode == WrapMode::Once) {
            // The end depends on direction: reverse play finishes at 0. An overshoot to 1.1 on a
            // clip of length 1 is sampled at exactly 1.
            const bool ended = s.speed_ >= 0.0f ? s.time_ >= length : s.time_ <= 0.0f;
            if (ended) {
                // A play that runs out rests on its last pose and rewinds.
                SampleAt(s, s.speed_ >= 0.0f ? length : 0.0f);
                s.playing_ = false;
                s.time_ = 0.0f;
                continue;
            }
        }
        // Only the sampled time is wrapped; time_ itself keeps running, past the length or below
        // 0.
        SampleAt(s, AnimationClip::WrapTime(s.time_, length, mode));
    }
}

void Animation::Describe(nlohmann::json& out) const {
    // This is the default clip, which may differ from the state being played; "playing" covers
    // every state.
    out["clip"] = clip_ ? clip_->Name() : std::string();
    out["playing"] = IsPlaying();
}

}  // namespace engine
