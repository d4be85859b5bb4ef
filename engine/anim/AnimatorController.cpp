// AnimatorController: building states, transitions and the clip list.
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

// Builds a state machine held in flat vectors, where states, transitions and triggers refer to
// each other by index. States must be added before the transitions that name them, because names
// are turned into indices at once; a trigger instead comes into being when a transition first
// names it. Both public transition calls end in PushTransition, which keeps any-state transitions
// at the front and returns a reference for the caller to adjust. A misnamed state is logged and
// leaves an inert transition, so building goes on.
AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

int AnimatorController::AddState(std::string name, float length, PoseFunction pose, bool loop) {
    State state;
    state.name = std::move(name);
    // A negative or NaN length fails the comparison and is stored as 0.
    state.length = length > 0.0f ? length : 0.0f;
    state.loop = loop;
    state.pose = std::move(pose);
    states_.push_back(std::move(state));
    return StateCount() - 1;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, PoseFunction pose) {
    State state;
    state.name = std::move(name);
    // Without a clip the state keeps its defaults: a one-second cycle that loops.
    if (clip) {
        state.length = clip->Length();
        state.loop = clip->WrapMode() == WrapMode::Loop || clip->WrapMode() == WrapMode::PingPong;
        AddClip(clip);
    }
    state.clip = std::move(clip);
    state.pose = std::move(pose);
    states_.push_back(std::move(state));
    return StateCount() - 1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int index = FindState(name);
    // An unknown name leaves the earlier default in place.
    if (index < 0) {
        Log::Error("[ANIMATOR] Controller '" + name_ + "' has no state '" + std::string(name) + "'.");
        return;
    }
    defaultState_ = index;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

AnimatorController::Transition& AnimatorController::PushTransition(int from, std::string_view to,
                                                                   std::string_view trigger) {
    Transition t;
    t.from = from;
    t.to = FindState(to);
    if (t.to < 0) {
        Log::Error("[ANIMATOR] Controller '" + name_ + "' has no state '" + std::string(to) + "'.");
        t.to = 0;
        t.from = -2;  // matches no state: never fires
    }
    if (!trigger.empty()) {
        t.trigger = FindTrigger(trigger);
        if (t.trigger < 0) {
            // Triggers are only appended, so indices already stored in other transitions stay
            // valid.
            triggers_.emplace_back(trigger);
            t.trigger = static_cast<int>(triggers_.size()) - 1;
        }
    } else {
        t.hasExitTime = true;
    }
    transitions_.push_back(t);
    // Any-state transitions are checked before those of a given state.
    if (from == AnyState) {
        // The search stops short of the new entry. With any-state A, own B and C, then any-state D
        // added, it finds B and the rotation gives A, D, B, C. If no own transition exists, it
        // yields the new entry itself and nothing moves.
        auto firstOwn = std::find_if(transitions_.begin(), transitions_.end() - 1,
                                     [](const Transition& x) { return x.from != AnyState; });
        std::rotate(firstOwn, transitions_.end() - 1, transitions_.end());
        return *firstOwn;
    }
    return transitions_.back();
}

AnimatorController::Transition& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                                  std::string_view trigger) {
    int source = FindState(from);
    if (source < 0) {
        Log::Error("[ANIMATOR] Controller '" + name_ + "' has no state '" + std::string(from) + "'.");
        // FindState's -1 equals AnyState, so passing it on would make the transition fire from
        // every state.
        source = -2;  // matches no state: never fires
    }
    return PushTransition(source, to, trigger);
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(std::string_view to,
                                                                          std::string_view trigger) {
    return PushTransition(AnyState, to, trigger);
}

void AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // Compares pointers, so two clips with equal content both stay in the list.
    if (std::find(clips_.begin(), clips_.end(), clip) == clips_.end()) clips_.push_back(std::move(clip));
}

}  // namespace engine
