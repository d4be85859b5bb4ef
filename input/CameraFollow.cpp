// CameraFollow: the eased follow.
#include "input/CameraFollow.h"

#include <algorithm>

#include "engine/FrameClock.h"

// Start records the horizontal offset from the target, and Update closes part of the remaining gap
// each frame. Without a target both do nothing.
void CameraFollow::Start() {
    if (!target) return;
    glm::vec3 own = GetNode()->Position();
    glm::vec3 t = target->Position();
    XOffset = own.x - t.x;
    ZOffset = own.z - t.z;
}

void CameraFollow::Update() {
    if (!target) return;
    glm::vec3 own = GetNode()->Position();
    glm::vec3 t = target->Position();
    glm::vec3 wanted(t.x + XOffset, own.y, t.z + ZOffset);
    // At 1/60 s a third of the gap closes; from 0.05 s on, the cap prevents overshooting.
    float k = std::min(20.0f * engine::Time::DeltaTime(), 1.0f);
    GetNode()->SetPosition(own + (wanted - own) * k);
}
