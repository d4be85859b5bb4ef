// RoofTemplate: the roof body, its davits and the painter route.
#include "content/RoofTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/BuildingParts.h"
#include "content/PainterRig.h"
#include "engine/Quat.h"
#include "engine/render/Meshes.h"

namespace {

using BuildingParts::Bar;
using BuildingParts::Box;
using BuildingParts::Placed;
using engine::Color;

const Color kDavit = Color::Hex(0x4a5260);
const Color kDavitTip = Color::Hex(0xf2c230);
const Color kDoor = Color::Hex(0x4b5563);
const Color kUnit = Color::Hex(0xc9ced3);
const Color kFan = Color::Hex(0x3a3f45);

// Turn of a painted face about y: face 1 is turned -90 degrees, like its painters.
glm::quat FaceTurn(int face) { return engine::Quat::AngleAxis(-90.0f * static_cast<float>(face), {0.0f, 1.0f, 0.0f}); }

// Middle of a face's column k, along the face.
float ColumnMiddle(const BuildingDesign& d, int k) {
    return -d.HalfWidth() + d.ColumnWidth() * (static_cast<float>(k) + 0.5f);
}

struct HutPlace {
    glm::vec3 center;
    glm::vec3 size;
};

HutPlace Hut(const BuildingDesign& d) {
    const float p = d.HalfWidth() - RoofLayout::walkway;
    return {{-0.45f * p, RoofLayout::walkHeight, 0.45f * p}, {0.95f, 0.82f, 0.75f}};
}

const Color kTank = Color::Hex(0x8a6a4f);
const Color kTankBand = Color::Hex(0x5b4636);
const Color kSoil = Color::Hex(0x6b4f3a);
const Color kLeaves = Color::Hex(0x5f9e4a);
const Color kLeavesLight = Color::Hex(0x8cc56a);
const Color kMast = Color::Hex(0xb8bec6);
const Color kBeacon = Color::Hex(0xe04a3a);
const Color kPanel = Color::Hex(0x2c4a7a);
const Color kPanelFrame = Color::Hex(0xd7dbe0);

void AddRoofFeature(std::vector<engine::MeshPart>& parts, const BuildingDesign& d, glm::vec3 at) {
    switch (d.roof) {
        case RoofFeature::Units:
            parts.push_back(Box({0.62f, 0.3f, 0.46f}, at + glm::vec3(0, 0.15f, 0), kUnit));
            parts.push_back(Placed(engine::Meshes::Cylinder(0.15f, 0.03f, 14), at + glm::vec3(0, 0.31f, 0), kFan));
            if (d.width >= 4.4f) {  // a wide roof has room for a second, smaller unit beside it
                const glm::vec3 second{at.x, at.y, 0.0f};
                parts.push_back(Box({0.5f, 0.26f, 0.4f}, second + glm::vec3(0, 0.13f, 0), kUnit));
                parts.push_back(
                    Placed(engine::Meshes::Cylinder(0.12f, 0.03f, 14), second + glm::vec3(0, 0.27f, 0), kFan));
            }
            break;
        case RoofFeature::WaterTank:
            for (float dx : {-0.18f, 0.18f})
                for (float dz : {-0.18f, 0.18f})
                    parts.push_back(Bar(at + glm::vec3(dx, 0.0f, dz), at + glm::vec3(dx, 0.45f, dz), 0.04f, kDavit));
            parts.push_back(Placed(engine::Meshes::Cylinder(0.3f, 0.55f, 16), at + glm::vec3(0, 0.72f, 0), kTank));
            parts.push_back(Placed(engine::Meshes::Cylinder(0.31f, 0.04f, 16), at + glm::vec3(0, 0.62f, 0), kTankBand));
            parts.push_back(Placed(engine::Meshes::Cone(0.34f, 0.22f, 16), at + glm::vec3(0, 1.1f, 0), kTankBand));
            break;
        case RoofFeature::Garden:
            for (float dz : {-0.25f, 0.25f}) {
                parts.push_back(Box({0.9f, 0.16f, 0.34f}, at + glm::vec3(0, 0.08f, dz), d.palette.trim));
                parts.push_back(Box({0.84f, 0.02f, 0.28f}, at + glm::vec3(0, 0.165f, dz), kSoil));
                for (float dx : {-0.28f, 0.0f, 0.28f})
                    parts.push_back(Placed(engine::Meshes::Sphere(0.13f, 8, 6), at + glm::vec3(dx, 0.27f, dz),
                                           dx == 0.0f ? kLeavesLight : kLeaves));
            }
            break;
        case RoofFeature::Antenna:
            parts.push_back(Box({0.3f, 0.1f, 0.3f}, at + glm::vec3(0, 0.05f, 0), kUnit));
            parts.push_back(Bar(at + glm::vec3(0, 0.1f, 0), at + glm::vec3(0, 2.2f, 0), 0.05f, kMast));
            for (float y : {0.8f, 1.4f})
                parts.push_back(Bar(at + glm::vec3(-0.22f, y, 0), at + glm::vec3(0.22f, y, 0), 0.03f, kMast));
            parts.push_back(Placed(engine::Meshes::Sphere(0.06f, 8, 6), at + glm::vec3(0, 2.24f, 0), kBeacon));
            break;
        case RoofFeature::SolarPanels: {
            const glm::quat tilt = engine::Quat::Euler({-25.0f, 0.0f, 0.0f});
            for (float dz : {-0.3f, 0.15f}) {
                parts.push_back(Box({0.95f, 0.04f, 0.42f}, at + glm::vec3(0, 0.22f, dz), kPanelFrame, tilt));
                parts.push_back(Box({0.9f, 0.02f, 0.38f}, at + glm::vec3(0, 0.245f, dz), kPanel, tilt));
                parts.push_back(
                    Bar(at + glm::vec3(0, 0.0f, dz + 0.12f), at + glm::vec3(0, 0.28f, dz + 0.12f), 0.03f, kDavit));
            }
            break;
        }
    }
}

}  // namespace

std::vector<glm::vec3> RoofLayout::CableHooks(const BuildingDesign& d) {
    std::vector<glm::vec3> hooks;
    const float e = d.HalfWidth();
    for (int m = 0; m < d.Sections(); ++m) {
        const int face = m / d.columnsPerFace;
        const float a = ColumnMiddle(d, m % d.columnsPerFace);
        for (int j = 1; j < PainterRig::attachmentCount; j += 2) {
            const glm::vec3 l = PainterRig::Attachment(j);
            const glm::vec3 local{a + l.x, walkHeight + l.y, -e + l.z - PainterRig::cablesOffset};
            hooks.push_back(FaceTurn(face) * local);
        }
    }
    return hooks;
}

std::vector<glm::vec3> RoofLayout::RouteWaypoints(const BuildingDesign& d) {
    const float e = d.HalfWidth();
    const float p = e - walkway;
    const HutPlace hut = Hut(d);
    const float inner = p - 0.3f;
    const float onWalkway = e - walkway * 0.5f;
    return {{hut.center.x, walkHeight, hut.center.z - hut.size.z * 0.5f - 0.18f},
            {inner, walkHeight, -inner},
            {onWalkway, walkHeight, -onWalkway},
            {e, walkHeight, -e}};
}

engine::Node* BuildRoofTemplate(engine::World& world, engine::Node* parent, const BuildingDesign& d) {
    using L = RoofLayout;
    const Palette& pal = d.palette;
    const Color cap = Color::Lerp(pal.trim, Color::White(), 0.35f);
    const float e = d.HalfWidth();
    const float p = e - L::walkway;
    const float h = L::parapetHeight, t = L::parapetThickness, y0 = L::walkHeight;
    std::vector<engine::MeshPart> parts;

    // The slab with its cornice, the walkway on top of it, the roofing inside the parapet.
    parts.push_back(Box({d.width + 0.1f, 0.1f, d.width + 0.1f}, {0.0f, y0 - 0.05f, 0.0f}, pal.trim));
    parts.push_back(Box({2.0f * p - t, 0.012f, 2.0f * p - t}, {0.0f, y0 + 0.006f, 0.0f}, pal.roof));

    // The parapet, open at the front corner (+x, -z).
    auto wall = [&](glm::vec3 from, glm::vec3 to) {
        const glm::vec3 mid = (from + to) * 0.5f;
        const glm::vec3 size{std::max(std::fabs(to.x - from.x), t), h, std::max(std::fabs(to.z - from.z), t)};
        parts.push_back(Box(size, {mid.x, y0 + h * 0.5f, mid.z}, pal.wall));
        parts.push_back(Box(size + glm::vec3(0.03f, 0.03f, 0.03f), {mid.x, y0 + h, mid.z}, cap));
    };
    const float o = L::cornerOpening;
    wall({-p - t * 0.5f, 0, p}, {p + t * 0.5f, 0, p});  // back, face 2
    wall({-p, 0, -p - t * 0.5f}, {-p, 0, p});           // side, face 3
    wall({-p - t * 0.5f, 0, -p}, {p - o, 0, -p});       // face 0
    wall({p, 0, -p + o}, {p, 0, p + t * 0.5f});         // face 1

    // Stair hut with its door towards the front.
    const HutPlace hut = Hut(d);
    parts.push_back(Box(hut.size, hut.center + glm::vec3(0, hut.size.y * 0.5f, 0), pal.wall));
    parts.push_back(
        Box({hut.size.x + 0.1f, 0.06f, hut.size.z + 0.1f}, hut.center + glm::vec3(0, hut.size.y + 0.03f, 0), pal.trim));
    parts.push_back(
        Box({0.34f, 0.68f, 0.02f}, hut.center + glm::vec3(0.0f, 0.34f, -hut.size.z * 0.5f - 0.005f), kDoor));

    // The roof's own piece in the back quarter, out of the painters' way: units, a water tank, a
    // garden, an antenna or solar panels, as the building's row says.
    AddRoofFeature(parts, d, {0.5f * p, y0, 0.45f * p});
    for (float dz : {0.0f, 0.35f})
        parts.push_back(
            Placed(engine::Meshes::Cylinder(0.045f, 0.28f, 8), {-0.75f * p, y0 + 0.14f, -0.35f * p + dz}, kUnit));

    // Davits over the painted faces: a post on the parapet line, a beam out over the edge and a block
    // at its tip where the cable hangs.
    const std::vector<glm::vec3> hooks = RoofLayout::CableHooks(d);
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        const int face = static_cast<int>(i) / (2 * d.columnsPerFace);
        const glm::quat turn = FaceTurn(face);
        const glm::vec3 hook = glm::inverse(turn) * hooks[i];  // in the face's frame, the face towards -z
        const float beamY = hook.y + 0.05f;
        const float postZ = -p;
        // No post in the corner opening, where the painters walk through: such a davit stands beside
        // it and reaches its hook at a slant. The corner is at +x on face 0 and at -x on face 1.
        const float clear = p - o - 0.06f;
        const float postX = face == 0 ? std::min(hook.x, clear) : std::max(hook.x, -clear);
        parts.push_back(Box({0.12f, 0.04f, 0.18f}, turn * glm::vec3(postX, y0 + h + 0.03f, postZ), kDavit, turn));
        parts.push_back(
            Bar(turn * glm::vec3(postX, y0 + h, postZ), turn * glm::vec3(postX, beamY + 0.02f, postZ), 0.04f, kDavit));
        parts.push_back(Bar(turn * glm::vec3(postX, beamY, postZ + 0.08f),
                            turn * glm::vec3(hook.x, beamY, hook.z - 0.06f), 0.04f, kDavit));
        parts.push_back(
            Box({0.045f, 0.05f, 0.05f}, turn * glm::vec3(hook.x, hook.y + 0.025f, hook.z), kDavitTip, turn));
    }

    engine::Node* roof = world.CreateNode("Roof", parent);
    BuildingParts::AddLitMesh(world, "RoofBody", roof, BuildingParts::Combine(parts, "Roof"));
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        engine::Node* hookNode = world.CreateNode("CableHook" + std::to_string(i), roof);
        hookNode->SetLocalPosition(hooks[i]);
    }
    roof->SetActive(false);
    return roof;
}

engine::Node* BuildPainterRoute(engine::World& world, engine::Node* parent, const BuildingDesign& design) {
    engine::Node* route = world.CreateNode("PainterRoute", parent);
    const std::vector<glm::vec3> points = RoofLayout::RouteWaypoints(design);
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::Node* w = world.CreateNode("W" + std::to_string(i), route);
        w->SetLocalPosition(points[i]);
    }
    return route;
}
