// GameScene: the order of creation is the order of waking — the interface first (the options and
// the store's version check run before anything else reads the store), then the world, then the hub.
#include "content/GameScene.h"

#include "content/BuildingBuilder.h"
#include "content/BuildingTable.h"
#include "content/Hud.h"
#include "content/Scenery.h"
#include "engine/Quat.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "input/CameraDrag.h"
#include "input/CameraFraming.h"
#include "input/GameInput.h"
#include "input/InputHandler.h"
#include "input/UiHoverListener.h"
#include "ui/CanvasCoreManager.h"

void BuildGameScene(engine::World& world) {
    const GameCameraLayout layout;
    world.BeginBuild();

    // The camera first exists so the interface can aim its tap effects through it.
    engine::Node* rig = world.CreateNode("CameraRig");
    engine::Node* holder = world.CreateNode("CameraHolder", rig);
    holder->SetLocalRotation(engine::Quat::Euler({0.0f, layout.holderYaw, 0.0f}));
    engine::Node* cameraNode = world.CreateNode("Main Camera", holder);
    cameraNode->SetLocalPosition({0.0f, layout.restHeight, -layout.restDistance});
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetFieldOfView(layout.fieldOfView);
    camera->SetFarClipPlane(200.0f);

    HudSetup hudSetup;
    hudSetup.camera = camera;
    hudSetup.position_1 = cameraNode->LocalPosition();
    hudSetup.position_2 = cameraNode->LocalPosition() + glm::vec3(0.0f, 1.0f, 3.0f);
    hudSetup.rotation_2 = engine::Quat::Euler({8.0f, 0.0f, 0.0f});
    const InterfaceBuild ui = BuildInterface(world, hudSetup);

    BuildSun(world);

    BuildScenery(world, BuildingGroundHeight(BuildingTable::At(0)));
    engine::Node* buildings = world.CreateNode("Buildings");
    std::vector<engine::Ref<Level>> levels;
    for (int i = 0; i < BuildingTable::Count(); ++i) {
        Level* level = BuildBuilding(world, i, buildings);
        level->GetNode()->SetActive(false);
        levels.emplace_back(level);
    }

    engine::Node* inputNode = world.CreateNode("GameInput", rig);
    auto* drag = inputNode->AddComponent<CameraDrag>();
    auto* gameInput = inputNode->AddComponent<GameInput>();
    gameInput->cameraDrag = drag;
    gameInput->cameraHolder = holder;
    // The picture fits the clear band between the top bar and the upgrade cards.
    auto* framing = cameraNode->AddComponent<CameraFraming>();
    framing->camera = camera;
    framing->gameInput = gameInput;
    if (engine::Node* top = ui.hud.canvas->Find("HUD/Top/LevelPanel"))
        framing->bandTop = top->GetComponent<engine::UiRect>();
    if (engine::Node* cards = ui.hud.canvas->Find("HUD/Bottom"))
        framing->bandBottom = cards->GetComponent<engine::UiRect>();
    engine::Node* pointer = world.CreateNode("Pointer");
    pointer->AddComponent<InputHandler>();
    pointer->AddComponent<UiHoverListener>();

    engine::Node* hubNode = world.CreateNode("Game");
    auto* hub = hubNode->AddComponent<Game>();
    hub->cam = camera;
    hub->gameInput = gameInput;
    hub->levels = std::move(levels);

    world.EndBuild();
}

void RegisterGameScenes(engine::World& world) { world.RegisterScene(kGameSceneIndex, BuildGameScene); }
