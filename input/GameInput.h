// GameInput: the game camera and the tap. Keeps the camera height within the building, eases the
// camera holder towards it, follows vertical drags, recognises taps during play (onTap), notices the
// first touch on the start screen, flies the camera up at level start and can shake it.
// One per scene; the hub hands it out as Game::GameInput().
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "input/CameraDrag.h"
#include "kit/InstantiatedCoroutine.h"

class GameInput : public engine::ComponentOf<GameInput> {
public:
    GameInput();

    // Set-up steps of the hub's scripts.
    void Init();
    void LevelInited();
    void InitLevelCamera();
    bool TapToStart() const { return tapToStart; }
    bool InitLevelCameraEnded() const;

    void Shake(float duration, float force);

    float CamHeightMin() const;
    float CamHeightMax() const;
    float CamHeight() const { return camHeight; }
    void SetCamHeight(float height);
    glm::vec3 CamHolderTarget() const { return {0.0f, CamHeight(), 0.0f}; }
    float CamHeightTime() const;

    void Update() override;
    void Describe(nlohmann::json& out) const override;

    // Designer-set.
    engine::Ref<CameraDrag> cameraDrag;
    engine::Ref<engine::Node> cameraHolder;
    float cameraPosSpeed = 0.8f;
    float cameraRotSpeed = 10.0f;
    // Desktop addition: one wheel notch moves the height as a drag of this many pixels would.
    float wheelPixelsPerNotch = 60.0f;

    // Run-time state.
    engine::Ref<engine::Node> camTransf;
    glm::vec3 camLocPos{0.0f};
    float camHeight = 0.0f;
    glm::vec3 camHeightVel{0.0f};
    float shakeForce = -1.0f;
    float shakeTime = -1.0f;
    InstantiatedCoroutine::Field shakeCo;
    glm::vec3 camShakeOffset{0.0f};
    glm::vec3 camShakeOffsetVel{0.0f};
    bool tapToStart = false;
    engine::Event<glm::vec2> onTap;
    glm::vec2 camInput{0.0f};
    glm::vec2 tapInput{-1.0f, -1.0f};
    engine::RoutineHandle initLevelCameraCo;

private:
    glm::vec2 TapInput() const;
    void TapDo(glm::vec2 tapPos);
    void CameraUpdatePos(bool instant);
    void CameraPositionH(float posChange);
    void CameraRotate(float deg);
    engine::Routine InitLevelCameraCo();
    glm::vec3 shakeTarget_{0.0f};
};
