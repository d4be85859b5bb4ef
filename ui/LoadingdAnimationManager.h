// LoadingdAnimationManager: the full-screen cover that hides the game while a scene starts — two
// halves that slide apart by their own width, a centre emblem that shrinks away and a tint that
// fades. One instance for the whole run (it survives scene loads; later copies destroy themselves).
// StartLoading covers, CloseLoading reveals; both call an optional action when the movement ends.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Delegate.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "kit/InstantiatedCoroutine.h"

namespace engine {
class UiImage;
class UiRect;
}  // namespace engine

class LoadingdAnimationManager : public engine::ComponentOf<LoadingdAnimationManager> {
public:
    static constexpr float startDuration = 2.0f;  // seconds of game time to cover
    static constexpr float closeDuration = 1.5f;  // seconds of game time to reveal

    LoadingdAnimationManager() = default;

    // Designer-set.
    engine::Ref<engine::UiRect> c_Sx;    // first half; covers by moving toward +x
    engine::Ref<engine::UiRect> c_Dx;    // second half; covers by moving toward -x
    engine::Ref<engine::UiImage> i;      // tint
    engine::Ref<engine::UiRect> baloon;  // centre emblem
    engine::Curve anim_curve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Color a{1, 1, 1, 1};  // tint when covered
    engine::Color b{1, 1, 1, 0};  // tint when revealed

    static LoadingdAnimationManager* Singleton();
    // Cover / reveal over 2 s / 1.5 s of game time, then call the action. Without an instance
    // nothing happens and the action is never called. A new movement ends the running one at once
    // (its action is called first) and starts from wherever the elements stand.
    static void StartLoading(engine::Action action = nullptr);
    static void CloseLoading(engine::Action action = nullptr);

    bool IsMoving() const { return c && c->IsPlaying(); }

    void Awake() override;
    void Describe(nlohmann::json& out) const override;

private:
    void Init();
    void _StartLoading(engine::Action action);
    void _CloseLoading(engine::Action action);
    // k of this step: the curve at t, within 0 to 1.
    float Progress(float t) const;

    engine::Fresh<InstantiatedCoroutine::Field> c;  // runs the movements; made on wake
};
