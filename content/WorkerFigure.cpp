// WorkerFigure: the figure's parts, each one combined mesh on its joint.
#include "content/WorkerFigure.h"

#include <vector>

#include "content/BuildingParts.h"
#include "content/PainterRig.h"
#include "content/WorkerAnimator.h"
#include "engine/Quat.h"
#include "engine/render/Meshes.h"

namespace {

using BuildingParts::Box;
using BuildingParts::Placed;
using engine::Color;

const Color kVest = Color::Hex(0xf57c1f);
const Color kStripe = Color::Hex(0xe8eef0);
const Color kShirt = Color::Hex(0x3b5b8c);
const Color kTrousers = Color::Hex(0x2e3a52);
const Color kSkin = Color::Hex(0xe3b08d);
const Color kHelmet = Color::Hex(0xf7d23e);
const Color kShoe = Color::Hex(0x3a2e26);
const Color kPole = Color::Hex(0x9aa3ad);

std::shared_ptr<const engine::Mesh> Capsule(float radius, float length) {
    return engine::Meshes::Capsule(radius, length, 8, 2);
}

// The joint becomes the node's position and the part coordinates are relative to it, so turning
// the node swings the geometry about the joint. The name has to match the one WorkerAnimator looks
// up: if any of its seven parts is not found, its poses return without moving anything.
engine::Node* Part(engine::World& world, const char* name, engine::Node* parent, const glm::vec3& joint,
                   const std::vector<engine::MeshPart>& parts) {
    return BuildingParts::AddLitMesh(world, name, parent, BuildingParts::Combine(parts, name), joint);
}

}  // namespace

WorkerFigure WorkerFigure::Build(engine::World& world, engine::Node* parent) {
    using W = WorkerAnimator;
    WorkerFigure figure;
    engine::Node* worker = world.CreateNode("Worker", parent);
    figure.node = worker;

    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -W::hipSpread : W::hipSpread;
        const float legLength = W::hipHeight - 0.02f;
        // Relative to the hip, the shoe's centre is at -0.28 + 0.02 = -0.26 and its box is 0.04
        // high, so the sole ends at -0.28, which is y = 0 in the worker's frame. The 0.022 in z
        // pushes the toes forward.
        Part(world, side == 0 ? "LegL" : "LegR", worker, {x, W::hipHeight, 0.0f},
             {Placed(Capsule(0.042f, legLength), {0.0f, -legLength * 0.5f, 0.0f}, kTrousers),
              Box({0.075f, 0.04f, 0.125f}, {0.0f, -W::hipHeight + 0.02f, 0.022f}, kShoe)});
    }

    const float torso = W::neckHeight - W::hipHeight;
    // With torso = 0.22 the vest is 0.2 high around 0.12, so it runs from 0.02 to 0.22 and ends at
    // neck height. The stripe is 0.005 wider and deeper than the vest; at equal size their faces
    // would coincide and flicker.
    Part(world, "Torso", worker, {0.0f, W::hipHeight, 0.0f},
         {Box({0.17f, 0.07f, 0.1f}, {0.0f, 0.0f, 0.0f}, kTrousers),
          Box({0.2f, torso - 0.02f, 0.115f}, {0.0f, torso * 0.5f + 0.01f, 0.0f}, kVest),
          Box({0.205f, 0.022f, 0.12f}, {0.0f, torso * 0.42f, 0.0f}, kStripe),
          Box({0.16f, 0.03f, 0.105f}, {0.0f, torso - 0.005f, 0.0f}, kShirt)});

    auto head = engine::Meshes::Sphere(0.066f, 10, 7);
    auto helmet = engine::Meshes::Sphere(0.074f, 10, 6);
    auto brim = engine::Meshes::Cylinder(0.082f, 0.012f, 12);
    // Parented to the worker, not the torso, so a leaning torso does not carry the head along; the
    // poses shift head and arms to match the lean.
    Part(world, "Head", worker, {0.0f, W::neckHeight, 0.0f},
         {Placed(engine::Meshes::Cylinder(0.03f, 0.04f, 8), {0.0f, 0.01f, 0.0f}, kSkin),
          Placed(head, {0.0f, 0.072f, 0.0f}, kSkin),
          Placed(helmet, {0.0f, 0.112f, -0.004f}, kHelmet, engine::Quat::Identity(), {1.0f, 0.72f, 1.05f}),
          Placed(brim, {0.0f, 0.094f, 0.012f}, kHelmet)});

    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -W::shoulderSpread : W::shoulderSpread;
        // The hand's centre is armLength below the shoulder, the same distance WorkerAnimator uses
        // to put the roller's grip in the hand.
        Part(world, side == 0 ? "ArmL" : "ArmR", worker, {x, W::shoulderHeight, 0.0f},
             {Placed(Capsule(0.034f, W::armLength), {0.0f, -W::armLength * 0.45f, 0.0f}, kShirt),
              Placed(engine::Meshes::Sphere(0.03f, 8, 5), {0.0f, -W::armLength, 0.0f}, kSkin)});
    }

    // The roller: grip at the node, the pole along +y, the roller's head across it at the far end.
    engine::Node* roller = Part(world, "Roller", worker, {W::shoulderSpread, W::shoulderHeight - W::armLength, 0.0f},
                                {Placed(engine::Meshes::Cylinder(0.011f, W::poleLength + 0.1f, 6),
                                        {0.0f, (W::poleLength - 0.1f) * 0.5f, 0.0f}, kPole),
                                 Box({0.2f, 0.014f, 0.014f}, {0.0f, W::poleLength - 0.03f, 0.0f}, kPole)});
    // The cover gets its own mesh and node because its renderer is handed out as the brush; merged
    // into the roller, it could not be coloured apart from the pole. As the roller's child it
    // follows every pose.
    auto cover = engine::Meshes::Cylinder(PainterRig::rollerRadius, 0.24f, 10, engine::Axis::X);
    cover->SetAllColors(Color::Hex(0xf4f1ea));
    engine::Node* rollerHead =
        BuildingParts::AddLitMesh(world, "RollerHead", roller, cover, {0.0f, W::poleLength, 0.0f});
    figure.brush = rollerHead->GetComponent<engine::MeshRenderer>();

    // The controller is shared between workers: its poses look up the parts under the node they
    // are given, so it holds no pointers to one figure.
    figure.animator = worker->AddComponent<engine::Animator>();
    figure.animator->SetController(WorkerAnimator::Controller());
    return figure;
}
