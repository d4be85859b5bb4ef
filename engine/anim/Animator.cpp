// Animator: states, triggers, transitions and the cross-fade of poses.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
// Runs the state machine: each step advances the current state and any fade, looks for a
// transition only when no fade runs, then poses the node. An index of -1 means no state in
// current_ and no fade in next_, and the guards before each controller lookup rest on that.
// Triggers wait in triggers_, indexed like the controller's own list, until a transition consumes
// them or they are cleared.
const std::string kNoState;
}

Animator::Animator(const Animator& other) : ComponentOf<Animator>(other), speed_(other.speed_) {
    // Sizes the flags and picks the state for the copy, so a running fade or a set trigger in the
    // source is not carried over.
    SetController(other.controller_);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The flags are sized only here and indexed directly by FindTrigger's result, so the
    // controller must not gain triggers while an animator holds it.
    triggers_.assign(controller_ ? controller_->Triggers().size() : 0, 0);
    EnterDefault();
}

// Leaves the triggers alone, so one set while the component was disabled is still set after
// OnEnable.
void Animator::EnterDefault() {
    next_ = -1;
    fadeTime_ = fadeDuration_ = 0.0f;
    currentTime_ = nextTime_ = 0.0f;
    current_ = controller_ && controller_->StateCount() > 0 ? controller_->DefaultState() : -1;
}

void Animator::SetTrigger(std::string_view name) {
    int index = controller_ ? controller_->FindTrigger(name) : -1;
    if (index < 0) {
        Log::Warning("[ANIMATOR] Trigger '" + std::string(name) + "' does not exist on '" +
                     (GetNode() ? GetNode()->Name() : std::string("?")) + "'.");
        return;
    }
    triggers_[static_cast<std::size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int index = controller_ ? controller_->FindTrigger(name) : -1;
    if (index >= 0) triggers_[static_cast<std::size_t>(index)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int index = controller_ ? controller_->FindTrigger(name) : -1;
    return index >= 0 && triggers_[static_cast<std::size_t>(index)] != 0;
}

const std::string& Animator::GetCurrentStateName() const {
    return current_ >= 0 ? controller_->GetState(current_).name : kNoState;
}

const std::string& Animator::GetNextStateName() const {
    return next_ >= 0 ? controller_->GetState(next_).name : kNoState;
}

float Animator::GetCurrentStateNormalizedTime() const {
    if (current_ < 0) return 0.0f;
    float length = controller_->GetState(current_).length;
    return length > 0.0f ? currentTime_ / length : 0.0f;
}

float Animator::GetCurrentStateTime() const { return currentTime_; }

// A looping state keeps counting: 4.5 seconds in a 2-second state gives 2.25, where a state that
// does not loop gives 1. A state without length reads as 1.
float Animator::Normalized(int state, float elapsed) const {
    const AnimatorController::State& s = controller_->GetState(state);
    float n = s.length > 0.0f ? elapsed / s.length : 1.0f;
    return s.loop ? n : std::clamp(n, 0.0f, 1.0f);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("[ANIMATOR] State '" + std::string(stateName) + "' does not exist on '" +
                     (GetNode() ? GetNode()->Name() : std::string("?")) + "'.");
        return;
    }
    current_ = index;
    // Converts cycles to seconds: 0.5 in a 2-second state starts at 1 second. The node itself is
    // not posed until the next Advance.
    currentTime_ = normalizedTime * controller_->GetState(index).length;
    next_ = -1;
    fadeTime_ = fadeDuration_ = 0.0f;
}

void Animator::Advance(float deltaTime) {
    if (current_ < 0 || !GetNode()) return;
    const float step = deltaTime * speed_;
    currentTime_ += step * controller_->GetState(current_).speed;
    if (next_ >= 0) {
        nextTime_ += step * controller_->GetState(next_).speed;
        // The fade runs on animator time, without the states' own speeds: at animator speed 2, a
        // 0.1-second frame adds 0.2 even if a state runs at half speed. The absolute value lets a
        // fade finish when the speed is negative.
        fadeTime_ += std::fabs(step);
        if (fadeTime_ >= fadeDuration_) {
            current_ = next_;
            // The target keeps the time it gathered during the fade, so its motion goes on without
            // a jump.
            currentTime_ = nextTime_;
            next_ = -1;
        }
    }
    // Also runs in the step that ended a fade, so the new state may leave at once. While a fade
    // runs, triggers stay set and wait.
    if (next_ < 0) CheckTransitions();
    ApplyPose();
}

void Animator::CheckTransitions() {
    const float normalized = GetCurrentStateNormalizedTime();
    for (const AnimatorController::Transition& t : controller_->Transitions()) {
        if (t.from == AnimatorController::AnyState) {
            // The trigger stays set when the transition is skipped here.
            if (t.to == current_ && !t.canTransitionToSelf) continue;
        } else if (t.from != current_) {
            continue;
        }
        if (t.trigger >= 0 && !triggers_[static_cast<std::size_t>(t.trigger)]) continue;
        if (t.hasExitTime && normalized < t.exitTime) continue;
        // Consumed only after every condition holds, so an early trigger waits: with exitTime 0.75
        // in a 2-second state, it is kept until 1.5 seconds.
        if (t.trigger >= 0) triggers_[static_cast<std::size_t>(t.trigger)] = 0;
        StartTransition(t);
        return;  // one transition per frame
    }
}

void Animator::StartTransition(const AnimatorController::Transition& transition) {
    // With a duration, the current state keeps running as the fade's source. Without one the
    // switch is immediate, and the same Advance poses the new state at time 0.
    if (transition.duration > 0.0f) {
        next_ = transition.to;
        nextTime_ = 0.0f;
        fadeTime_ = 0.0f;
        fadeDuration_ = transition.duration;
    } else {
        current_ = transition.to;
        currentTime_ = 0.0f;
        next_ = -1;
    }
}

void Animator::PoseState(int state, float elapsed) {
    const AnimatorController::State& s = controller_->GetState(state);
    Node& node = *GetNode();
    // A pose function wins over the clip. For a clip, the state's loop flag decides the wrapping,
    // not the clip's own wrap mode.
    if (s.pose) {
        s.pose(node, Normalized(state, elapsed), elapsed);
    } else if (s.clip) {
        s.clip->Sample(
            node, AnimationClip::WrapTime(elapsed, s.clip->Length(), s.loop ? WrapMode::Loop : WrapMode::ClampForever));
    }
}

void Animator::CapturePose(std::vector<PartPose>& out) {
    out.clear();
    // The node's parts, depth first; the node itself is placed by game code, not by its poses.
    struct Walk {
        static void Parts(Node* n, std::vector<PartPose>& list) {
            for (int i = 0; i < n->ChildCount(); ++i) {
                Node* c = n->Child(i);
                list.push_back({c, c->LocalPosition(), c->LocalRotation(), c->LocalScale()});
                Parts(c, list);
            }
        }
    };
    Walk::Parts(GetNode(), out);
}

void Animator::ApplyPose() {
    if (next_ < 0) {
        PoseState(current_, currentTime_);
        return;
    }
    // Cross-fade: pose both states, then blend the parts' local placements by the fade's progress.
    PoseState(current_, currentTime_);
    // Must come before the second pose, since both states write to the same nodes. A part the
    // target does not move still holds the source's placement, so it blends to that same value.
    CapturePose(fadeFrom_);
    PoseState(next_, nextTime_);
    CapturePose(fadeTo_);
    if (fadeFrom_.size() != fadeTo_.size()) return;  // a pose changed the hierarchy: show the target
    // The target's weight: 0.1 seconds into a 0.4-second fade gives 0.25.
    const float w = fadeDuration_ > 0.0f ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    for (std::size_t i = 0; i < fadeTo_.size(); ++i) {
        const PartPose& a = fadeFrom_[i];
        const PartPose& b = fadeTo_[i];
        // Equal counts do not prove equal hierarchies, so a pair with different nodes is left in
        // the target's pose.
        if (a.node != b.node) continue;
        b.node->SetLocalPosition(glm::mix(a.position, b.position, w));
        b.node->SetLocalRotation(glm::slerp(a.rotation, b.rotation, w));
        b.node->SetLocalScale(glm::mix(a.scale, b.scale, w));
    }
}

void Animator::OnEnable() {
    // Each time the node comes back (a pooled copy reused), the machine starts from its default state.
    EnterDefault();
}

// Keeps a trigger set before the node was disabled from firing after it comes back.
void Animator::OnDisable() { std::fill(triggers_.begin(), triggers_.end(), 0); }

void Animator::AfterStep() { Advance(GetWorld().Clock().DeltaTime()); }

void Animator::Describe(nlohmann::json& out) const {
    out["state"] = GetCurrentStateName();
    out["speed"] = speed_;
    if (next_ >= 0) out["next"] = GetNextStateName();
}

}  // namespace engine
