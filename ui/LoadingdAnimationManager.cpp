// LoadingdAnimationManager: each step eases every element from where it stands toward its target.
#include "ui/LoadingdAnimationManager.h"

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Scalar.h"
#include "engine/Vector.h"
#include "engine/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace {

// Moves the cover's parts between a covered and a revealed pose. The static calls forward to the
// instance in this slot, which Awake must have filled; each starts a timed movement on the shared
// coroutine c, whose steps blend the parts toward their targets and whose end runs the caller's
// action.
engine::Ref<LoadingdAnimationManager>& SingletonSlot() {
    static engine::Ref<LoadingdAnimationManager> slot;
    return slot;
}

// Blends from the current position, not from a remembered start, so the steps compound: from 0
// toward 100, two steps with k at 0.5 reach 50 and then 75. A k of 1 lands on the target.
void MoveToward(engine::UiRect* r, glm::vec2 target, float k) {
    if (r) r->SetAnchoredPosition(engine::Vector::Lerp(r->AnchoredPosition(), target, k));
}

void ScaleToward(engine::UiRect* r, glm::vec3 target, float k) {
    if (engine::Node* n = r ? r->GetNode() : nullptr)
        n->SetLocalScale(engine::Vector::Lerp(n->LocalScale(), target, k));
}

void TintToward(engine::UiImage* image, const engine::Color& target, float k) {
    if (image) image->SetColor(engine::Color::Lerp(image->Color(), target, k));
}

// Null gives 0 because the targets are worked out before MoveToward can skip a missing half.
float Width(const engine::UiRect* r) { return r ? r->SizeDelta().x : 0.0f; }

}  // namespace

LoadingdAnimationManager* LoadingdAnimationManager::Singleton() { return SingletonSlot().Get(); }

void LoadingdAnimationManager::StartLoading(engine::Action action) {
    if (LoadingdAnimationManager* m = Singleton()) m->_StartLoading(std::move(action));
}

void LoadingdAnimationManager::CloseLoading(engine::Action action) {
    if (LoadingdAnimationManager* m = Singleton()) m->_CloseLoading(std::move(action));
}

void LoadingdAnimationManager::Awake() {
    // The second test lets the registered instance wake again without destroying itself.
    if (Singleton() && Singleton() != this) {
        // The cover of an earlier scene lives on and keeps its state across the reload.
        GetWorld().Destroy(GetNode());
        // Leaves before the slot is written, so the copy never replaces the running cover.
        return;
    }
    SingletonSlot() = this;
    GetWorld().SurviveSceneLoads(GetNode());
    Init();
}

// Called again before each movement, so c exists by the time it is started.
void LoadingdAnimationManager::Init() { c.GetOrCreate(this); }

float LoadingdAnimationManager::Progress(float t) const { return engine::Scalar::Clamp01(anim_curve.Evaluate(t)); }

void LoadingdAnimationManager::_StartLoading(engine::Action action) {
    Init();
    c->Start(
        startDuration,
        [this](float t) {
            const float k = Progress(t);
            // Each half travels its own width: halves 540 wide end at x = 540 and x = -540, and
            // revealing brings both back to 0.
            MoveToward(c_Sx.Get(), {Width(c_Sx.Get()), 0.0f}, k);
            MoveToward(c_Dx.Get(), {-Width(c_Dx.Get()), 0.0f}, k);
            ScaleToward(baloon.Get(), {1.0f, 1.0f, 0.0f}, k);
            TintToward(i.Get(), a, k);
        },
        [action = std::move(action)] {
            if (action) action();
        },
        false);
}

void LoadingdAnimationManager::_CloseLoading(engine::Action action) {
    Init();
    c->Start(
        closeDuration,
        [this](float t) {
            const float k = Progress(t);
            ScaleToward(baloon.Get(), {0.0f, 0.0f, 0.0f}, k);
            MoveToward(c_Sx.Get(), {0.0f, 0.0f}, k);
            MoveToward(c_Dx.Get(), {0.0f, 0.0f}, k);
            TintToward(i.Get(), b, k);
        },
        [action = std::move(action)] {
            if (action) action();
        },
        false);
}

void LoadingdAnimationManager::Describe(nlohmann::json& out) const {
    out["moving"] = IsMoving();
    // Parts that are not set are left out of the report.
    if (c_Sx) out["c_Sx"] = {c_Sx->AnchoredPosition().x, c_Sx->AnchoredPosition().y};
    if (c_Dx) out["c_Dx"] = {c_Dx->AnchoredPosition().x, c_Dx->AnchoredPosition().y};
    if (baloon && baloon->GetNode()) out["baloonScale"] = baloon->GetNode()->LocalScale().x;
}
