// BuildingGrounds: lawn, streets and trees.
#include "content/BuildingGrounds.h"

#include "content/BuildingParts.h"
#include "engine/render/Meshes.h"

namespace {

using engine::Color;

// The tree stands on y = 0, so its node goes straight to the spot on the ground. Everything but
// the trunk's radius scales with the height: at 2.0 the trunk is 0.8 long and placed at 0.4, the
// two crowns at 1.1 and 1.6.
std::shared_ptr<engine::Mesh> TreeMesh(float height, const Color& leaves) {
    const Color trunk = Color::Hex(0x7a5a3c);
    return BuildingParts::Combine(
        {BuildingParts::Placed(engine::Meshes::Cylinder(0.07f, height * 0.4f, 7), {0.0f, height * 0.2f, 0.0f}, trunk),
         BuildingParts::Placed(engine::Meshes::Cone(height * 0.28f, height * 0.55f, 9), {0.0f, height * 0.55f, 0.0f},
                               leaves),
         BuildingParts::Placed(engine::Meshes::Cone(height * 0.22f, height * 0.45f, 9), {0.0f, height * 0.8f, 0.0f},
                               leaves)},
        "Tree");
}

}  // namespace

engine::Node* BuildBuildingGrounds(engine::World& world, engine::Node* parent, float ground) {
    engine::Node* grounds = world.CreateNode("Grounds", parent);
    const Color lawn = Color::Hex(0x8fbf6a);
    const Color street = Color::Hex(0x6e7075);
    const Color line = Color::Hex(0xe9e4d6);
    // Heights are stacked so that no two visible faces share a plane: the lawn's top lies at
    // ground - 0.05, the streets' at ground - 0.04 and the lines' at ground - 0.03, all under the
    // pavement's top at ground.
    BuildingParts::AddLitMesh(
        world, "Lawn", grounds,
        BuildingParts::Combine({BuildingParts::Box({90.0f, 0.1f, 90.0f}, {0.0f, ground - 0.1f, 0.0f}, lawn)}, "Lawn"));
    std::vector<engine::MeshPart> streets = {
        BuildingParts::Box({3.0f, 0.02f, 90.0f}, {7.6f, ground - 0.05f, 0.0f}, street),
        BuildingParts::Box({90.0f, 0.02f, 3.0f}, {0.0f, ground - 0.05f, -7.6f}, street)};
    // One counter serves both streets: d is z along the first and x along the second.
    for (float d = -40.0f; d < 40.0f; d += 2.0f) {
        streets.push_back(BuildingParts::Box({0.08f, 0.01f, 0.8f}, {7.6f, ground - 0.035f, d}, line));
        if (d > -5.0f && d < 10.0f) continue;  // the crossing
        streets.push_back(BuildingParts::Box({0.8f, 0.01f, 0.08f}, {d, ground - 0.035f, -7.6f}, line));
    }
    BuildingParts::AddLitMesh(world, "Streets", grounds, BuildingParts::Combine(streets, "Streets"));

    struct TreePlace {
        glm::vec3 at;
        float height;
        unsigned leaves;
    };
    // Trees keep off the widest pavement, which reaches 4.36 from the axis ((6.0 + 2.6 + 0.12) /
    // 2), and off the streets, which cover 6.1 to 9.1. A wider building in the table needs these
    // places checked again.
    const TreePlace trees[] = {
        {{-5.0f, 0, -4.6f}, 1.9f, 0x5f9e4f}, {{4.8f, 0, 5.0f}, 2.2f, 0x4f8f48},    {{-5.2f, 0, 3.8f}, 2.4f, 0x6aa85a},
        {{10.6f, 0, -3.0f}, 2.0f, 0x5f9e4f}, {{3.5f, 0, -10.8f}, 1.8f, 0x6aa85a},  {{-2.0f, 0, -10.6f}, 2.3f, 0x4f8f48},
        {{10.8f, 0, 5.0f}, 2.1f, 0x5f9e4f},  {{-9.0f, 0, -11.0f}, 2.6f, 0x5a9850}, {{11.4f, 0, 12.0f}, 2.4f, 0x6aa85a}};
    // Each tree gets its own mesh, since height and leaf colour are baked into the parts.
    for (const TreePlace& t : trees)
        BuildingParts::AddLitMesh(world, "Tree", grounds, TreeMesh(t.height, Color::Hex(t.leaves)),
                                  t.at + glm::vec3(0.0f, ground, 0.0f));
    return grounds;
}
