// WorkerAnimator: the state machine of a painter's worker — "Idle" (the default), "Run" and "Paint",
// entered from any state by the triggers "stop", "run" and "paint" with a short cross-fade. Its poses
// move the figure's parts (WorkerFigure): legs and arms swing in the walk, the roller goes up and down
// the wall in the paint stroke. Built once and shared by every worker.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/anim/AnimatorController.h"

class WorkerAnimator {
public:
    static constexpr const char* triggerRun = "run";
    static constexpr const char* triggerStop = "stop";
    static constexpr const char* triggerPaint = "paint";

    static std::shared_ptr<const engine::AnimatorController> Controller();

    // Where the figure's joints are, in the worker's frame (feet at the origin, facing +z).
    static constexpr float hipHeight = 0.28f;
    static constexpr float hipSpread = 0.055f;
    static constexpr float shoulderHeight = 0.475f;
    static constexpr float shoulderSpread = 0.128f;
    static constexpr float neckHeight = 0.5f;
    static constexpr float armLength = 0.21f;    // shoulder to hand
    static constexpr float poleLength = 0.885f;  // grip to roller
};
