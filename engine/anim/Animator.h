// Animator: the state-machine animator component. Plays a shared AnimatorController on its node:
// named triggers fire transitions, a playback speed scales time, each frame the current state's pose
// function moves the node's parts, and short transitions cross-fade the poses of the two states.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animator : public ComponentOf<Animator> {
public:
    Animator() = default;
    // A copy plays the same controller at the same speed, starting afresh in its default state.
    Animator(const Animator& other);

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    // Enters the controller's default state and clears every trigger.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Playback speed: multiplies the scaled frame time (2 runs twice as fast, 0 freezes).
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // A trigger stays set until a transition uses it or it is reset. Unknown names are reported.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // The state playing (the source while a cross-fade runs); empty without a controller.
    const std::string& GetCurrentStateName() const;
    float GetCurrentStateNormalizedTime() const;  // cycles of the current state, not wrapped
    float GetCurrentStateTime() const;            // seconds in the current state
    // The state being faded to; empty when no transition runs.
    const std::string& GetNextStateName() const;
    bool IsInTransition() const { return next_ >= 0; }

    // Jumps to a state at once (no cross-fade), at a normalised time.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // Advances by deltaTime seconds (before speed) and poses the node; AfterStep calls it each frame
    // with the scaled frame time.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void AfterStep() override;
    void Describe(nlohmann::json& out) const override;

private:
    struct PartPose {
        Node* node;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };

    void EnterDefault();
    void CheckTransitions();
    void StartTransition(const AnimatorController::Transition& transition);
    float Normalized(int state, float elapsed) const;
    void PoseState(int state, float elapsed);
    void ApplyPose();
    void CapturePose(std::vector<PartPose>& out);

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;

    int current_ = -1;
    float currentTime_ = 0.0f;
    int next_ = -1;  // target of the running cross-fade
    float nextTime_ = 0.0f;
    float fadeTime_ = 0.0f;
    float fadeDuration_ = 0.0f;
    std::vector<unsigned char> triggers_;  // one flag per controller trigger
    std::vector<PartPose> fadeFrom_;       // reused cross-fade buffers
    std::vector<PartPose> fadeTo_;
};

}  // namespace engine
