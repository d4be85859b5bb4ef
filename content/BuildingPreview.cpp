// BuildingPreview: the scene and how its director paints it.
#include "content/BuildingPreview.h"

#include "content/BuildingBuilder.h"
#include "content/BuildingGrounds.h"
#include "content/BuildingTable.h"
#include "content/PaintingDirector.h"
#include "content/Scenery.h"
#include "engine/Quat.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

namespace {

// Sets up a small scene around this row of the table and plays it without the game hub.
// BuildBuildingPreviewScene places sun, camera, grounds and building, then adds the director and
// fills in its level and targets. The director's Start creates the player and initialises the
// level; its Update hires one more painter after a delay and moves the sections towards their
// targets each frame.
constexpr int kBuilding = 1;

}  // namespace

void BuildBuildingPreviewScene(engine::World& world) {
    const BuildingDesign& design = BuildingTable::At(kBuilding);
    const float ground = BuildingGroundHeight(design);
    const float height = static_cast<float>(design.floors) * design.floorHeight;

    BuildSun(world);

    engine::Node* cameraNode = world.CreateNode("Camera");
    const glm::vec3 target{0.0f, ground + height * 0.5f - 0.2f, 0.0f};
    cameraNode->SetPosition({12.0f, ground + height + 3.2f, -13.2f});
    cameraNode->SetRotation(engine::Quat::LookRotation(target - cameraNode->Position()));
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->SetFieldOfView(40.0f);

    BuildBuildingGrounds(world, nullptr, ground);
    Level* level = BuildBuilding(world, design);

    // Four painters at work, a fifth hired a moment after the start, each working section lowered to
    // its own height as quickly as a long play would.
    auto* director = world.CreateNode("PaintingPreview")->AddComponent<PaintingDirector>();
    director->level = level;
    director->startUnits = 4;
    director->hireAt = 1.4f;
    director->descent = 0.4f;
    director->targets = {0.72f, 0.5f, 0.62f, 0.4f};
}
