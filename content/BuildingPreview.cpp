// BuildingPreview: the scene and the director that paints it.
#include "content/BuildingPreview.h"
#include "engine/Fresh.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/BuildingBuilder.h"
#include "content/BuildingGrounds.h"
#include "content/BuildingTable.h"
#include "engine/Quat.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/Level.h"
#include "game/Player.h"

namespace {

constexpr int kBuilding = 1;

// Owns the player of the preview, starts the level with four painters, hires a fifth, and lowers each
// working section to its own height, as quickly as a long play would.
class PaintingPreview : public engine::ComponentOf<PaintingPreview> {
public:
    PaintingPreview() = default;

    engine::Ref<Level> level;
    std::vector<float> targets;  // progress each working section is lowered to
    int startUnits = 4;
    float hireAt = 1.4f;   // seconds before the fifth painter is hired
    float descent = 0.4f;  // progress per second

    void Start() override {
        if (!level) return;
        player = std::make_unique<Player>();
        player->SetUnitLvl(startUnits);
        player->StartLevel(level.Get());
        level->Init(*player);
    }

    void Update() override {
        Level* building = level.Get();
        if (!building || !player) return;
        const float dt = GetWorld().Clock().DeltaTime();
        time += dt;
        if (!hired && time >= hireAt) {
            hired = true;
            player->SetUnitLvl(startUnits + 1);
        }
        for (Level::PaintSection& s : building->PaintProgress()) {
            if (!s.painterReady || s.index >= static_cast<int>(targets.size())) continue;
            s.SetProgress(std::min(targets[static_cast<std::size_t>(s.index)], s.Progress() + descent * dt));
        }
        building->PaintProgressAdd(0.0f, player->onSectionProgress, player->onSectionFloorCompleted,
                                   player->onSectionCompleted);
    }

private:
    engine::Fresh<std::unique_ptr<Player>> player;
    engine::Fresh<float> time{0.0f};
    engine::Fresh<bool> hired{false};
};

}  // namespace

void BuildBuildingPreviewScene(engine::World& world) {
    const BuildingDesign& design = BuildingTable::At(kBuilding);
    const float ground = BuildingGroundHeight(design);
    const float height = static_cast<float>(design.floors) * design.floorHeight;

    engine::Node* sun = world.CreateNode("Sun");
    sun->SetRotation(engine::Quat::LookRotation({-0.45f, -0.75f, 0.55f}));
    sun->AddComponent<engine::Light>();

    engine::Node* cameraNode = world.CreateNode("Camera");
    const glm::vec3 target{0.0f, ground + height * 0.5f - 0.2f, 0.0f};
    cameraNode->SetPosition({12.0f, ground + height + 3.2f, -13.2f});
    cameraNode->SetRotation(engine::Quat::LookRotation(target - cameraNode->Position()));
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->SetFieldOfView(40.0f);

    BuildBuildingGrounds(world, nullptr, ground);
    Level* level = BuildBuilding(world, design);

    engine::Node* director = world.CreateNode("PaintingPreview");
    auto* preview = director->AddComponent<PaintingPreview>();
    preview->level = level;
    preview->targets = {0.72f, 0.5f, 0.62f, 0.4f};
}
