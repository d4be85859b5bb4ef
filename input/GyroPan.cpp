// GyroPan: the disc-limited pan.
#include "input/GyroPan.h"

#include "engine/FrameClock.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scalar.h"
#include "engine/Vector.h"

// Adds the gyroscope's rotation rate to a pan target on each update and eases the node's local
// position after it. The gyro's own enabled flag is the switch, and switching off recentres target
// and node at once.
bool GyroPan::GyroEnabled() const { return engine::Input::Gyro().enabled; }

void GyroPan::SetGyroEnabled(bool enabled) {
    engine::Input::Gyro().enabled = enabled;
    if (!enabled) {
        panTarget = glm::vec3(0.0f);
        GetNode()->SetLocalPosition(glm::vec3(0.0f));
    }
}

void GyroPan::Start() {
    SetGyroEnabled(false);
    SetGyroEnabled(true);
}

void GyroPan::Update() {
    if (!GyroEnabled()) return;
    glm::vec3 r = engine::Input::Gyro().rotationRate;
    // Clamping the sum keeps the target itself on the disc, so turning back moves it without first
    // unwinding any excess.
    panTarget = engine::Vector::ClampMagnitude(panTarget + glm::vec3(r.y, -r.x, 0.0f) * gyroSensitivity, maxPan);
    GetNode()->SetLocalPosition(engine::Scalar::SmoothDamp(GetNode()->LocalPosition(), panTarget, panVel, 0.05f,
                                                           engine::Scalar::Infinity, engine::Time::DeltaTime()));
}
