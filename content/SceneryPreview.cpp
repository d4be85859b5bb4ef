// SceneryPreview: the game's camera rig rebuilt without its controller, at a fixed height.
#include "content/SceneryPreview.h"

#include <algorithm>
#include <memory>

#include "content/BuildingBuilder.h"
#include "content/BuildingTable.h"
#include "content/GameScene.h"
#include "content/Scenery.h"
#include "engine/Fresh.h"
#include "engine/Quat.h"
#include "engine/Scalar.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "game/Level.h"
#include "game/Player.h"

namespace {

// Owns the preview's player and starts the building with a few painters, as the hub would.
class SceneryPreviewLevel : public engine::ComponentOf<SceneryPreviewLevel> {
public:
    SceneryPreviewLevel() = default;

    engine::Ref<Level> level;

    void Start() override {
        if (!level) return;
        player = std::make_unique<Player>();
        player->SetUnitLvl(3);
        player->StartLevel(level.Get());
        level->Init(*player);
    }

private:
    engine::Fresh<std::unique_ptr<Player>> player;
};

}  // namespace

engine::Camera* BuildSceneryPreviewScene(engine::World& world, int building, float heightFraction, bool withScenery) {
    const BuildingDesign& design = BuildingTable::At(building);
    const GameCameraLayout layout;
    const float h = std::clamp(heightFraction, 0.0f, 1.0f);

    BuildSun(world);

    if (withScenery) BuildScenery(world, BuildingGroundHeight(design));
    Level* level = BuildBuilding(world, design);
    world.CreateNode("PreviewLevel")->AddComponent<SceneryPreviewLevel>()->level = level;

    // The holder rides from the middle of the lowest floor to the middle of the top one; the camera
    // tilts from 25 degrees down at the bottom to 5 at the top and comes a little closer and higher
    // at the bottom, as the game's camera does.
    const float top = static_cast<float>(design.floors - 1) * design.floorHeight;
    engine::Node* holder = world.CreateNode("CameraHolder");
    holder->SetPosition({0.0f, top * h, 0.0f});
    holder->SetLocalRotation(engine::Quat::Euler({0.0f, layout.holderYaw, 0.0f}));
    engine::Node* cameraNode = world.CreateNode("Main Camera", holder);
    cameraNode->SetLocalPosition({0.0f, layout.restHeight + engine::Scalar::Lerp(0.5f, 0.0f, h),
                                  -layout.restDistance + engine::Scalar::Lerp(1.0f, 0.0f, h)});
    cameraNode->SetLocalRotation(engine::Quat::AngleAxis(engine::Scalar::Lerp(25.0f, 5.0f, h), {1.0f, 0.0f, 0.0f}));
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetFieldOfView(layout.fieldOfView);
    camera->SetFarClipPlane(200.0f);
    return camera;
}
