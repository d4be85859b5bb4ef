// BuildingBuilder: the level's designer values and the building's nodes.
#include "content/BuildingBuilder.h"

#include <vector>

#include "audio/AudioManager.h"
#include "content/BuildingParts.h"
#include "content/BuildingTable.h"
#include "content/FloorTemplate.h"
#include "content/PainterRig.h"
#include "content/PainterTemplate.h"
#include "content/RoofTemplate.h"
#include "content/Sounds.h"
#include "game/Level.h"

namespace {
const engine::Color kPavement = engine::Color::Hex(0xc9c4ba);
const engine::Color kKerb = engine::Color::Hex(0xa9a59d);
}  // namespace

float BuildingGroundHeight(const BuildingDesign& design) { return -design.floorHeight * 0.5f; }

Level* BuildBuilding(engine::World& world, int index, engine::Node* parent) {
    return BuildBuilding(world, BuildingTable::At(index), parent);
}

Level* BuildBuilding(engine::World& world, const BuildingDesign& d, engine::Node* parent) {
    engine::Node* root = world.CreateNode(d.name, parent);
    Level* level = root->AddComponent<Level>();
    // Every paid floor clinks, quietly, under the sound-effects volume.
    level->onSectionFloorCompleted += [](Level::PaintSection&) { AudioManager::PlaySfx(Sounds::coinName); };

    level->floorsNumber = d.floors;
    level->floorHeight = d.floorHeight;
    level->floorPrefab = BuildFloorTemplate(world, world.CreateNode("Floors", root), d);
    level->roofPrefab = BuildRoofTemplate(world, world.CreateNode("Roofs", root), d);
    level->roofOffset = d.floorHeight * 0.5f;  // the roof sits on the top floor's upper edge
    level->painterRoute = BuildPainterRoute(world, root, d);
    // Made one by one: the order of a call's arguments is left to the compiler, and the scene (and
    // its dump) must come out the same from every build.
    engine::Node* painters = world.CreateNode("Painters", root);
    engine::Node* cables = world.CreateNode("Cables", root);
    level->painterPrefab = BuildPainterTemplate(world, painters, cables);

    level->sectionOrder = d.sectionOrder;
    level->sectionColors = d.palette.paints;
    level->sectionColorIndexes = d.SectionColorIndexes();

    level->buildingSide = d.BuildingSide();
    level->platformOffset = PainterRig::WorkingOffset(d.HalfWidth());
    level->platformOffsetStart = level->platformOffset + PainterRig::waitFurther;
    level->platformOffsetHStart = -PainterRig::waitDrop;
    level->platformCablesOffset = PainterRig::cablesOffset;
    level->platformOffsetTop = -0.15f;
    level->platformOffsetBot = 0.5f;

    // Pilasters at the four corners, from the ground to the roof, and the pavement round the foot.
    const float ground = BuildingGroundHeight(d);
    const float height = static_cast<float>(d.floors) * d.floorHeight;
    const float e = d.HalfWidth() - 0.02f;
    std::vector<engine::MeshPart> corners;
    for (float x : {-e, e})
        for (float z : {-e, e})
            corners.push_back(
                BuildingParts::Box({0.14f, height, 0.14f}, {x, ground + height * 0.5f, z}, d.palette.trim));
    BuildingParts::AddLitMesh(world, "Corners", root, BuildingParts::Combine(corners, "Corners"));

    const float pave = d.width + 2.6f;
    BuildingParts::AddLitMesh(
        world, "Pavement", root,
        BuildingParts::Combine(
            {BuildingParts::Box({pave, 0.06f, pave}, {0.0f, ground - 0.03f, 0.0f}, kPavement),
             BuildingParts::Box({pave + 0.12f, 0.05f, pave + 0.12f}, {0.0f, ground - 0.045f, 0.0f}, kKerb)},
            "Pavement"));
    return level;
}
