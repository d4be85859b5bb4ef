// GameInput: camera placement, drag to height, taps, the level-start flight and the shake.
#include "input/GameInput.h"

#include <nlohmann/json.hpp>

#include "engine/FrameClock.h"
#include "engine/Input.h"
#include "engine/Quat.h"
#include "engine/RandomSource.h"
#include "engine/Scalar.h"
#include "engine/Vector.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/Level.h"
#include "input/CameraDrag.h"
#include "input/UiHoverListener.h"

// Turns touches, the wheel and the building's height range into a target camera height, then moves
// the camera holder towards it. Drag and wheel change only the target; CameraUpdatePos does the
// moving and derives pitch and offset from the height reached. Init has to run before that, since
// it stores the camera node and the resting position the offsets are added to. A shake changes
// only an offset, which shows at the next camera update.
GameInput::GameInput() {
    onTap += [](glm::vec2) {};
}

float GameInput::CamHeightMin() const {
    ::Level* level = Game::Level();
    return level ? level->HeightMin() : 0.0f;
}

float GameInput::CamHeightMax() const {
    ::Level* level = Game::Level();
    return level ? level->HeightMax() : 0.0f;
}

void GameInput::SetCamHeight(float height) {
    // Without a building both limits are 0, so the height becomes 0.
    camHeight = engine::Scalar::Clamp(height, CamHeightMin(), CamHeightMax());
}

// In play the holder follows almost at once, as the drag input is already smoothed; the longer
// time gives the slow flight in other states.
float GameInput::CamHeightTime() const { return Game::StateCurrent() == Game::State::Play ? 0.001f : 1.0f; }

bool GameInput::InitLevelCameraEnded() const {
    // Compares with the current target, so this also holds while the holder rests there before a
    // flight begins.
    return cameraHolder && glm::distance(cameraHolder->LocalPosition(), CamHolderTarget()) < 0.01f;
}

void GameInput::Init() {
    engine::Camera* cam = Game::Cam();
    camTransf = cam ? cam->GetNode() : nullptr;
    if (camTransf) camLocPos = camTransf->LocalPosition();
}

void GameInput::LevelInited() {
    SetCamHeight(CamHeightMin());
    CameraUpdatePos(true);
}

void GameInput::InitLevelCamera() {
    SetCamHeight(CamHeightMin());
    initLevelCameraCo = StartRoutine(InitLevelCameraCo());
}

engine::Routine GameInput::InitLevelCameraCo() {
    SetCamHeight(CamHeightMax());
    // The routine only waits; Update moves the holder during LevelInit. It finishes within 0.5 of
    // the target, earlier than the 0.01 InitLevelCameraEnded asks for.
    while (!cameraHolder || glm::distance(cameraHolder->LocalPosition(), CamHolderTarget()) >= 0.5f)
        co_await engine::NextFrame();
    initLevelCameraCo = {};
}

void GameInput::Update() {
    Game::State state = Game::StateCurrent();
    if (state == Game::State::LevelInit) {
        if (engine::Input::TouchCount() == 1 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
            // The touch that starts play also skips this frame's camera step.
            tapToStart = true;
            return;
        }
        CameraUpdatePos(false);
        return;
    }
    if (state == Game::State::End) return;

    camInput = cameraDrag ? cameraDrag->CamInput() : glm::vec2(0.0f);
    tapInput = TapInput();
    // Input left after the finger lifts keeps the height gliding until the smoothing reaches zero.
    if (cameraDrag && (cameraDrag->Dragging() || cameraDrag->InputNotZero())) CameraPositionH(camInput.y);
    // Desktop: the wheel scrolls the height the way a vertical drag does.
    glm::vec2 wheel = engine::Input::MouseScrollDelta();
    if (wheel.y != 0.0f && state >= Game::State::Play) {
        float dt = engine::Time::DeltaTime();
        // The minus cancels the one in CameraPositionH, so a positive wheel step raises the
        // camera.
        if (dt > 0.0f) CameraPositionH(-wheel.y * wheelPixelsPerNotch);
    }
    if (state != Game::State::Play) return;
    if (!(cameraDrag && cameraDrag->Dragging()) && tapInput != glm::vec2(-1.0f, -1.0f)) TapDo(tapInput);
    CameraUpdatePos(false);
}

glm::vec2 GameInput::TapInput() const {
    // Only a lone finger's release is a tap; (-1, -1) stands for none.
    if (engine::Input::TouchCount() == 1) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Ended) return touch.position;
    }
    return {-1.0f, -1.0f};
}

void GameInput::TapDo(glm::vec2 tapPos) {
    if (UiHoverListener::IsUIOverride()) return;
    onTap.Raise(tapPos);
}

void GameInput::CameraUpdatePos(bool instant) {
    if (!cameraHolder) return;
    glm::vec3 target = CamHolderTarget();
    if (instant) {
        cameraHolder->SetLocalPosition(target);
    } else {
        cameraHolder->SetLocalPosition(engine::Scalar::SmoothDamp(cameraHolder->LocalPosition(), target, camHeightVel,
                                                                  CamHeightTime(), engine::Scalar::Infinity,
                                                                  engine::Time::DeltaTime()));
    }
    float lo = CamHeightMin();
    float hi = CamHeightMax();
    // The guard avoids a division by zero when the range is empty. Using the reached height, not
    // the target, keeps the pitch in step with the eased movement.
    float h = lo == hi ? 0.0f : engine::Scalar::InverseLerp(lo, hi, cameraHolder->LocalPosition().y);
    if (!camTransf) return;
    // Halfway up, h = 0.5 gives a pitch of 15 degrees and offsets of 0.25 in y and 0.5 in z.
    camTransf->SetLocalRotation(engine::Quat::AngleAxis(engine::Scalar::Lerp(25.0f, 5.0f, h), {1.0f, 0.0f, 0.0f}));
    glm::quat r = camTransf->Rotation();
    camTransf->SetLocalPosition(
        camLocPos + glm::vec3(0.0f, engine::Scalar::Lerp(0.5f, 0.0f, h), engine::Scalar::Lerp(1.0f, 0.0f, h)) +
        r * camShakeOffset);
}

void GameInput::CameraPositionH(float posChange) {
    ::Level* level = Game::Level();
    float span = level ? level->HeightMax() - level->HeightMin() : 0.0f;
    // A positive change lowers the camera, and faster in a taller building: a span of 15 gives a
    // factor of -1, a span of 35 gives -2.
    SetCamHeight(CamHeight() + cameraPosSpeed * engine::Time::DeltaTime() * ((span + 5.0f) / -20.0f * posChange));
}

void GameInput::CameraRotate(float deg) {
    if (!cameraHolder) return;
    glm::vec3 e = cameraHolder->LocalEulerAngles();
    cameraHolder->SetLocalEulerAngles(e + glm::vec3(0.0f, cameraRotSpeed * engine::Time::DeltaTime() * deg, 0.0f));
}

void GameInput::Shake(float duration, float force) {
    // A request weaker than what is left of the running shake is dropped: force 2 at shakeTime
    // 0.25 leaves 1.5, so 1 is ignored and 1.5 takes over.
    if (force < shakeForce * (1.0f - shakeTime)) return;
    shakeForce = force;
    auto& random = engine::RandomSource::Shared();
    float u1 = random.Range(-force, force);
    float u2 = random.Range(-force, force);
    shakeTarget_ = {0.0f, u1, u2};
    InstantiatedCoroutine& co = shakeCo.GetOrCreate(this);
    co.Start(
        duration,
        [this, force](float t) {
            shakeTime = t;
            camShakeOffset = engine::Scalar::SmoothDamp(camShakeOffset, shakeTarget_, camShakeOffsetVel, 0.01f,
                                                        engine::Scalar::Infinity, engine::Time::DeltaTime());
            if (glm::distance(camShakeOffset, shakeTarget_) < 0.05f) {
                float u = engine::RandomSource::Shared().Range(-force, force);
                // After the first target in y and z, later ones lie along x and shrink with time:
                // at t = 0.5 a force of 2 reaches at most 1.5 either way.
                shakeTarget_ = {(1.0f - 0.5f * t) * u, 0.0f, 0.0f};
            }
        },
        [this] {
            // A negative force keeps the finished shake from blocking the next one.
            shakeForce = -1.0f;
            // Reuses the same coroutine object to blend the remaining offset to zero, so the
            // camera does not snap back.
            shakeCo->Start(0.5f, [this](float t) { camShakeOffset = glm::mix(camShakeOffset, glm::vec3(0.0f), t); });
        },
        true);
}

void GameInput::Describe(nlohmann::json& out) const {
    out["camHeight"] = camHeight;
    out["tapToStart"] = tapToStart;
}
