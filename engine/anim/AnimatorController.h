// AnimatorController: the shared description of a state machine — states with their pose functions,
// the transitions between them (fired by named triggers and/or the end of a state) and the clips they
// use. Built once in code, then shared as std::shared_ptr<const AnimatorController> by every animator
// that plays it, so the copies of a template all run the same machine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Node;

class AnimatorController {
public:
    // Poses the animator's node: normalizedTime counts cycles of the state (2.25 is a quarter into the
    // third cycle; a state that does not loop holds at 1), elapsed is the state's time in seconds.
    using PoseFunction = std::function<void(Node& node, float normalizedTime, float elapsed)>;

    static constexpr int AnyState = -1;

    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // optional; poses the node when there is no pose function
        float length = 1.0f;  // seconds of one cycle at speed 1; the clip's length when there is a clip
        float speed = 1.0f;   // multiplies the animator's speed while this state plays
        bool loop = true;     // a state that does not loop holds its last pose
        PoseFunction pose;
    };

    struct Transition {
        int from = AnyState;  // a state index, or AnyState
        int to = 0;
        int trigger = -1;          // index into Triggers(), or -1 for none
        bool hasExitTime = false;  // waits until the source state's normalised time reaches exitTime
        float exitTime = 1.0f;
        float duration = 0.0f;             // cross-fade, seconds of animator time
        bool canTransitionToSelf = false;  // any-state transitions only: may restart the state it is in
    };

    explicit AnimatorController(std::string name = {});

    const std::string& Name() const { return name_; }

    // States. The first one added is the default state. Returns the state's index.
    int AddState(std::string name, float length, PoseFunction pose, bool loop = true);
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, PoseFunction pose = {});
    // Valid until the next AddState.
    State& GetState(int index) { return states_[static_cast<std::size_t>(index)]; }
    const State& GetState(int index) const { return states_[static_cast<std::size_t>(index)]; }
    int StateCount() const { return static_cast<int>(states_.size()); }
    int FindState(std::string_view name) const;  // -1 when there is none
    int DefaultState() const { return defaultState_; }
    void SetDefaultState(std::string_view name);

    // Transitions, checked in the order they were added (any-state ones first). A transition without
    // a trigger always waits for its exit time. The reference is valid until the next AddTransition.
    // Unknown state names are reported and give a transition that never fires.
    Transition& AddTransition(std::string_view from, std::string_view to, std::string_view trigger = {});
    Transition& AddAnyStateTransition(std::string_view to, std::string_view trigger);
    const std::vector<Transition>& Transitions() const { return transitions_; }

    // Trigger names the transitions use; an animator keeps one flag per entry.
    const std::vector<std::string>& Triggers() const { return triggers_; }
    int FindTrigger(std::string_view name) const;  // -1 when no transition uses it

    // Every clip of the controller: those of its states and those added on their own, in the order
    // they came, each once.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    const std::vector<std::shared_ptr<const AnimationClip>>& AnimationClips() const { return clips_; }

private:
    Transition& PushTransition(int from, std::string_view to, std::string_view trigger);

    std::string name_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    int defaultState_ = 0;
};

}  // namespace engine
