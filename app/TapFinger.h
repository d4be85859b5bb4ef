// TapFinger: one injected finger that lifts a press on the frame after it, the way a quick tap
// reaches the game. Used by the bot and by input scripts.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Input.h"

class TapFinger {
public:
    explicit TapFinger(int fingerId) : id_(fingerId) {}

    void Press(glm::vec2 at) {
        engine::Input::InjectTouchDown(id_, at);
        LiftNextFrame(at);
    }
    // The finger is down already (a drag that ends): it lifts at `at` on the next frame.
    void LiftNextFrame(glm::vec2 at) {
        lifting_ = true;
        liftAt_ = at;
    }
    // Sends a pending lift; true when it did, so the frame's other input waits.
    bool LiftIfPending() {
        if (!lifting_) return false;
        engine::Input::InjectTouchUp(id_, liftAt_);
        lifting_ = false;
        return true;
    }
    bool Lifting() const { return lifting_; }

private:
    int id_;
    bool lifting_ = false;
    glm::vec2 liftAt_{0.0f};
};
