// EasedPause: the pause and resume the animation wrappers share — Pause eases the playback speed
// to 0 and Resume back to 1, over about 0.1 s of scaled time, one easing at a time. The wrapper
// derives from EasedPause<Itself> and gives the easing routine, SpeedChange(target), which damps its
// speed with speedVelocity and clears speedChange when it arrives.
#pragma once

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Routine.h"

template <class Derived>
class EasedPause : public engine::ComponentOf<Derived> {
public:
    void Pause() {
        StartSpeedChange(0.0f);
        paused_ = true;
    }
    void Resume() {
        StartSpeedChange(1.0f);
        paused_ = false;
    }
    bool Paused() const { return paused_; }

protected:
    static constexpr float easeTime = 0.1f;  // smooth-damping time of the speed, seconds

    void StartSpeedChange(float target) {
        StopSpeedChange();
        speedChange = this->StartRoutine(static_cast<Derived*>(this)->SpeedChange(target));
    }
    void StopSpeedChange() {
        if (speedChange) this->StopRoutine(speedChange);
        speedChange = engine::RoutineHandle{};
    }

    engine::Fresh<float> speedVelocity{0.0f};
    engine::Fresh<engine::RoutineHandle> speedChange;
    engine::Fresh<bool> paused_{false};
};
