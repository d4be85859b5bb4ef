// PainterTemplate: the gondola, its cable and its worker.
#include "content/PainterTemplate.h"

#include <string>
#include <vector>

#include "content/BuildingParts.h"
#include "content/PainterRig.h"
#include "content/WorkerFigure.h"
#include "engine/render/Meshes.h"
#include "game/Painter.h"

namespace {

using BuildingParts::Bar;
using BuildingParts::Box;
using BuildingParts::Placed;
using engine::Color;
using R = PainterRig;

const Color kDeck = Color::Hex(0x6d7885);
const Color kRail = Color::Hex(0xf2c230);
const Color kFrame = Color::Hex(0x3d4450);
const Color kHoist = Color::Hex(0xc8432f);
const Color kWheel = Color::Hex(0x22252a);
const Color kCable = Color::Hex(0x2a2c30);

// The deck's top surface is y = 0: its box is lowered by half its thickness, so fittings above
// count up from zero and the casters count down. The wall side is +z. All parts are combined into
// one mesh, so the whole gondola hangs on a single node.
std::shared_ptr<engine::Mesh> PlatformMesh() {
    std::vector<engine::MeshPart> parts;
    const float hw = R::deckWidth * 0.5f, hd = R::deckDepth * 0.5f;
    parts.push_back(Box({R::deckWidth, R::deckThickness, R::deckDepth}, {0.0f, -R::deckThickness * 0.5f, 0.0f}, kDeck));
    // Toe boards all round.
    for (float z : {-hd, hd}) parts.push_back(Box({R::deckWidth, 0.06f, 0.012f}, {0.0f, 0.03f, z}, kRail));
    for (float x : {-hw, hw}) parts.push_back(Box({0.012f, 0.06f, R::deckDepth}, {x, 0.03f, 0.0f}, kRail));
    // Rails: high behind the worker, lower towards the wall.
    const float back = R::railHeight, front = R::railHeight * 0.7f;
    // The outer posts stand 0.015 in from the deck's ends, while the two inner ones divide the
    // span. Back and front posts share the same x but end at different heights.
    for (float x : {-hw + 0.015f, -0.16f, 0.16f, hw - 0.015f}) {
        parts.push_back(Bar({x, 0.0f, -hd}, {x, back, -hd}, 0.018f, kRail));
        parts.push_back(Bar({x, 0.0f, hd}, {x, front, hd}, 0.018f, kRail));
    }
    parts.push_back(Bar({-hw, back, -hd}, {hw, back, -hd}, 0.02f, kRail));
    parts.push_back(Bar({-hw, back * 0.5f, -hd}, {hw, back * 0.5f, -hd}, 0.014f, kRail));
    parts.push_back(Bar({-hw, front, hd}, {hw, front, hd}, 0.02f, kRail));
    // The end rails slope, joining the high back rail to the lower front one.
    for (float x : {-hw, hw}) {
        parts.push_back(Bar({x, back, -hd}, {x, front, hd}, 0.018f, kRail));
    }
    // End frames carrying the hoists; the cables hang from their tops.
    for (float x : {-R::attachX, R::attachX}) {
        parts.push_back(Bar({x, 0.0f, -R::attachZ}, {x, R::frameHeight, -R::attachZ}, 0.026f, kFrame));
        parts.push_back(Bar({x, 0.0f, R::attachZ}, {x, R::frameHeight, R::attachZ}, 0.026f, kFrame));
        parts.push_back(
            Bar({x, R::frameHeight, -R::attachZ - 0.015f}, {x, R::frameHeight, R::attachZ + 0.015f}, 0.03f, kFrame));
        parts.push_back(Box({0.05f, 0.1f, 0.12f}, {x, R::frameHeight * 0.62f, 0.0f}, kHoist));
    }
    // Casters: a finished rig comes to rest on them at the foot of the building.
    auto wheel = engine::Meshes::Cylinder(0.03f, 0.024f, 8, engine::Axis::X);
    for (float x : {-hw + 0.08f, hw - 0.08f}) {
        for (float z : {-hd + 0.05f, hd - 0.05f}) {
            // The leg fills the gap between the deck's underside and the top of the wheel, which
            // is 0.06 across. With a deck 0.04 thick and a drop of 0.2 it would be 0.1 long, from
            // -0.04 to -0.14. casterDrop must stay above deckThickness + 0.06, or the length is no
            // longer positive.
            parts.push_back(Box({0.03f, R::casterDrop - 0.06f - R::deckThickness, 0.03f},
                                {x, -R::deckThickness - (R::casterDrop - 0.06f - R::deckThickness) * 0.5f, z}, kFrame));
            // Raised by its radius, so the wheel's lowest point lies exactly casterDrop below the
            // deck's top.
            parts.push_back(Placed(wheel, {x, -R::casterDrop + 0.03f, z}, kWheel));
        }
    }
    return BuildingParts::Combine(parts, "Gondola");
}

}  // namespace

Painter* BuildPainterTemplate(engine::World& world, engine::Node* parent, engine::Node* cables) {
    engine::Node* root = world.CreateNode("Painter", parent);
    Painter* painter = root->AddComponent<Painter>();

    engine::Node* platform = BuildingParts::AddLitMesh(world, "Platform", root, PlatformMesh());
    painter->platform = platform;
    for (int i = 0; i < R::attachmentCount; ++i) {
        engine::Node* attach = world.CreateNode("Attach" + std::to_string(i), platform);
        // The list keeps the index order of R::Attachment. RoofLayout::CableHooks places the
        // roof's hooks from the odd indices of the same function, so renumbering the attachments
        // moves those hooks too.
        attach->SetLocalPosition(R::Attachment(i));
        painter->cableAttachments.emplace_back(attach);
    }
    engine::Node* tip = world.CreateNode("BrushTip", platform);
    tip->SetLocalPosition(R::BrushTip());
    painter->brushLoc = tip;

    // One unit long, so a z scale equal to the span gives a cable of that length with its
    // thickness unchanged.
    auto cableMesh = engine::Meshes::Box({0.016f, 0.016f, 1.0f});
    cableMesh->SetAllColors(kCable);
    engine::Node* cable = BuildingParts::AddLitMesh(world, "Cable", cables, cableMesh);
    cable->SetActive(false);
    painter->cablePrefab = cable;

    // The worker is a child of the root, not of the platform, so moving the platform alone does
    // not carry the figure along.
    const WorkerFigure worker = WorkerFigure::Build(world, root);
    painter->human = worker.node;
    painter->humanA = worker.animator;
    painter->brushRenderer = worker.brush;
    painter->humanSpeed = 1.0f;

    root->SetActive(false);
    return painter;
}
