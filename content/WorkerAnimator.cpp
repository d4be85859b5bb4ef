// WorkerAnimator: the three states and their poses.
#include "content/WorkerAnimator.h"

#include <cmath>

#include "content/PainterRig.h"
#include "engine/Node.h"
#include "engine/Quat.h"
#include "engine/Scalar.h"
#include "engine/Vector.h"

namespace {

using engine::Node;
using engine::Quat::AngleAxis;
using W = WorkerAnimator;

constexpr glm::vec3 kX{1.0f, 0.0f, 0.0f};

struct Parts {
    Node* torso;
    Node* head;
    Node* armL;
    Node* armR;
    Node* legL;
    Node* legR;
    Node* roller;
    bool Complete() const { return torso && head && armL && armR && legL && legR && roller; }
};

Parts Find(Node& worker) {
    return {worker.FindChild("Torso"), worker.FindChild("Head"), worker.FindChild("ArmL"),  worker.FindChild("ArmR"),
            worker.FindChild("LegL"),  worker.FindChild("LegR"), worker.FindChild("Roller")};
}

// A hanging limb turned about x: negative degrees swing it forward (+z), positive backward.
glm::vec3 HandAt(const glm::vec3& shoulder, float degrees) {
    const float r = degrees * engine::Scalar::Deg2Rad;
    return shoulder + glm::vec3(0.0f, -W::armLength * std::cos(r), -W::armLength * std::sin(r));
}

// The upright body: legs and arms hang, the head sits on the torso; `bob` lifts the upper body.
void Stand(const Parts& p, float bob, float lean) {
    p.torso->SetLocalPosition({0.0f, W::hipHeight + bob, 0.0f});
    p.torso->SetLocalRotation(AngleAxis(lean, kX));
    const float forward = std::sin(lean * engine::Scalar::Deg2Rad) * (W::neckHeight - W::hipHeight);
    p.head->SetLocalPosition({0.0f, W::neckHeight + bob, forward});
    p.armL->SetLocalPosition({-W::shoulderSpread, W::shoulderHeight + bob, forward * 0.9f});
    p.armR->SetLocalPosition({W::shoulderSpread, W::shoulderHeight + bob, forward * 0.9f});
    p.legL->SetLocalPosition({-W::hipSpread, W::hipHeight + bob, 0.0f});
    p.legR->SetLocalPosition({W::hipSpread, W::hipHeight + bob, 0.0f});
}

// The roller held upright in the right hand, as it is carried.
void CarryRoller(const Parts& p, float armDegrees) {
    p.armR->SetLocalRotation(AngleAxis(armDegrees, kX));
    p.roller->SetLocalPosition(HandAt(p.armR->LocalPosition(), armDegrees) + glm::vec3(0.012f, 0.0f, 0.0f));
    p.roller->SetLocalRotation(engine::Quat::Identity());
}

void PoseIdle(Node& worker, float n, float) {
    const Parts p = Find(worker);
    if (!p.Complete()) return;
    const float breath = 0.004f * std::sin(n * 2.0f * engine::Scalar::PI);
    Stand(p, breath, 0.0f);
    p.head->SetLocalRotation(AngleAxis(3.0f * std::sin(n * 2.0f * engine::Scalar::PI), glm::vec3(0, 1, 0)));
    p.legL->SetLocalRotation(engine::Quat::Identity());
    p.legR->SetLocalRotation(engine::Quat::Identity());
    p.armL->SetLocalRotation(AngleAxis(4.0f, kX));
    CarryRoller(p, -30.0f);
}

void PoseRun(Node& worker, float n, float) {
    const Parts p = Find(worker);
    if (!p.Complete()) return;
    const float s = std::sin(n * 2.0f * engine::Scalar::PI);
    const float c = std::cos(n * 2.0f * engine::Scalar::PI);
    Stand(p, 0.016f * std::fabs(c), 7.0f);  // highest with the legs passing each other
    p.head->SetLocalRotation(AngleAxis(-4.0f, kX));
    p.legL->SetLocalRotation(AngleAxis(34.0f * s, kX));
    p.legR->SetLocalRotation(AngleAxis(-34.0f * s, kX));
    p.armL->SetLocalRotation(AngleAxis(-30.0f * s, kX));
    CarryRoller(p, -32.0f + 4.0f * s);
}

void PosePaint(Node& worker, float n, float) {
    const Parts p = Find(worker);
    if (!p.Complete()) return;
    const float s = std::sin(n * 2.0f * engine::Scalar::PI);
    Stand(p, 0.006f * s, 9.0f);
    p.head->SetLocalRotation(AngleAxis(14.0f, kX));  // watching the roller below
    p.legL->SetLocalRotation(AngleAxis(-4.0f, kX));
    p.legR->SetLocalRotation(AngleAxis(6.0f, kX));
    // Both hands on the pole: the arms lift and lower it, the roller runs up and down the wall just
    // above the brush tip, inside the paint it leaves.
    const float arm = -62.0f + 11.0f * s;
    p.armL->SetLocalRotation(AngleAxis(arm, kX));
    p.armR->SetLocalRotation(AngleAxis(arm, kX));
    glm::vec3 grip = HandAt(p.armR->LocalPosition(), arm);
    grip.x = 0.0f;
    const glm::vec3 tip = PainterRig::BrushTip();
    const glm::vec3 head{0.0f, tip.y + 0.05f + 0.045f * s, tip.z};
    p.roller->SetLocalPosition(grip);
    p.roller->SetLocalRotation(engine::Quat::FromToRotation(glm::vec3(0, 1, 0), head - grip));
}

std::shared_ptr<const engine::AnimatorController> Make() {
    auto controller = std::make_shared<engine::AnimatorController>("Worker");
    controller->AddState("Idle", 2.4f, PoseIdle);
    controller->AddState("Run", 0.56f, PoseRun);
    controller->AddState("Paint", 1.2f, PosePaint);
    controller->AddAnyStateTransition("Run", W::triggerRun).duration = 0.15f;
    controller->AddAnyStateTransition("Idle", W::triggerStop).duration = 0.25f;
    controller->AddAnyStateTransition("Paint", W::triggerPaint).duration = 0.3f;
    return controller;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> WorkerAnimator::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = Make();
    return controller;
}
