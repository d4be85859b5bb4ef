// GameScene: assembles the game scene, build index 0 — the interface (loading cover, sounds, HUD),
// the sun, the buildings of the table (all inactive; the hub shows the current one), the camera rig
// with its controller and drag reader, the pointer readers and the game hub that runs it all.
#pragma once

namespace engine {
class World;
}

// The camera's rest placement inside its holder, and the holder's turn: it looks at the corner
// between the building's face 0 (towards -z) and face 1 (towards +x).
struct GameCameraLayout {
    float holderYaw = -45.0f;
    float restHeight = 2.6f;     // above the holder
    float restDistance = 16.0f;  // behind the holder, along the holder's -z
    float fieldOfView = 54.0f;   // until the framing (CameraFraming, tuned there) fits the lens to the screen
};

void BuildGameScene(engine::World& world);
// Registers the game scene under build index 0.
void RegisterGameScenes(engine::World& world);

inline constexpr int kGameSceneIndex = 0;
