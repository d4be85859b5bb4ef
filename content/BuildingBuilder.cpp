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
#include "engine/Quat.h"
#include "game/Level.h"
#include "game/Painter.h"

namespace {
const engine::Color kPavement = engine::Color::Hex(0xc9c4ba);
const engine::Color kKerb = engine::Color::Hex(0xa9a59d);
const engine::Color kWood = engine::Color::Hex(0x9a6b43);
const engine::Color kIron = engine::Color::Hex(0x3b4048);
const engine::Color kPot = engine::Color::Hex(0xb5674a);
const engine::Color kShrub = engine::Color::Hex(0x5c9c48);
const engine::Color kLampGlow = engine::Color::Hex(0xfff1b8);
const engine::Color kBikeFrames[] = {engine::Color::Hex(0xd9485f), engine::Color::Hex(0x3c7bff),
                                     engine::Color::Hex(0xf2b33d)};

// The street props of the row on the pavement at the foot, along the two plain sides at the back
// (towards +z and -x) and at the far ends of the painted faces, so the painted floors stay in view.
void AddStreetProps(std::vector<engine::MeshPart>& parts, const BuildingDesign& d, float ground) {
    using BuildingParts::Bar;
    using BuildingParts::Box;
    using BuildingParts::Placed;
    const float e = d.HalfWidth();
    const float out = e + 0.75f;  // between the wall and the pavement's edge
    // Places along the back sides, each with its turn: facing the street.
    struct Spot {
        glm::vec3 at;
        float yaw;
    };
    std::vector<Spot> spots;
    for (float t : {-0.6f, 0.0f, 0.6f}) {
        spots.push_back({{t * e, ground, out}, 0.0f});    // behind, along +z
        spots.push_back({{-out, ground, t * e}, 90.0f});  // the left side, along -x
    }
    spots.push_back({{-out, ground, -out}, 45.0f});  // the far end of face 0
    spots.push_back({{out, ground, out}, 45.0f});    // the far end of face 1
    int n = 0;
    for (const Spot& s : spots) {
        const glm::quat turn = engine::Quat::Euler({0.0f, s.yaw, 0.0f});
        auto at = [&](glm::vec3 local) { return s.at + turn * local; };
        switch (d.street) {
            case StreetProps::Planters:
                parts.push_back(Placed(engine::Meshes::Cylinder(0.26f, 0.32f, 10), at({0, 0.16f, 0}), kPot));
                parts.push_back(Placed(engine::Meshes::Sphere(0.3f, 8, 6), at({0, 0.5f, 0}), kShrub));
                break;
            case StreetProps::Benches:
                parts.push_back(Box({1.0f, 0.06f, 0.34f}, at({0, 0.36f, 0}), kWood, turn));
                parts.push_back(Box({1.0f, 0.26f, 0.05f}, at({0, 0.56f, 0.16f}), kWood, turn));
                for (float x : {-0.42f, 0.42f})
                    parts.push_back(Box({0.05f, 0.36f, 0.3f}, at({x, 0.18f, 0}), kIron, turn));
                break;
            case StreetProps::Bikes: {
                const engine::Color frame = kBikeFrames[n % 3];
                for (float x : {-0.3f, 0.3f})
                    parts.push_back(Placed(engine::Meshes::Cylinder(0.22f, 0.04f, 12), at({x, 0.22f, 0}), kIron,
                                           turn * engine::Quat::Euler({90.0f, 0.0f, 0.0f})));
                parts.push_back(Bar(at({-0.3f, 0.22f, 0}), at({0.05f, 0.5f, 0}), 0.04f, frame));
                parts.push_back(Bar(at({0.05f, 0.5f, 0}), at({0.3f, 0.22f, 0}), 0.04f, frame));
                parts.push_back(Bar(at({0.05f, 0.5f, 0}), at({0.05f, 0.6f, 0}), 0.03f, kIron));
                break;
            }
            case StreetProps::Lamps:
                parts.push_back(Bar(at({0, 0.0f, 0}), at({0, 1.9f, 0}), 0.07f, kIron));
                parts.push_back(Placed(engine::Meshes::Sphere(0.14f, 10, 8), at({0, 1.98f, 0}), kLampGlow));
                break;
        }
        ++n;
    }
}
}  // namespace

// Floor 0 is centred on y = 0, so its lower edge, the ground, lies half a storey below the origin:
// a floorHeight of 3 gives -1.5.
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
    std::vector<engine::MeshPart> pavement = {
        BuildingParts::Box({pave, 0.06f, pave}, {0.0f, ground - 0.03f, 0.0f}, kPavement),
        BuildingParts::Box({pave + 0.12f, 0.05f, pave + 0.12f}, {0.0f, ground - 0.045f, 0.0f}, kKerb)};
    AddStreetProps(pavement, d, ground);
    BuildingParts::AddLitMesh(world, "Pavement", root, BuildingParts::Combine(pavement, "Pavement"));
    return level;
}
