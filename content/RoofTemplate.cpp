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

    // Roof units and vents, out of the painters' way.
    const glm::vec3 unit{0.5f * p, y0, 0.45f * p};
    parts.push_back(Box({0.62f, 0.3f, 0.46f}, unit + glm::vec3(0, 0.15f, 0), kUnit));
    parts.push_back(Placed(engine::Meshes::Cylinder(0.15f, 0.03f, 14), unit + glm::vec3(0, 0.31f, 0), kFan));
    if (d.width >= 4.4f) {
        const glm::vec3 second{0.5f * p, y0, 0.0f};
        parts.push_back(Box({0.5f, 0.26f, 0.4f}, second + glm::vec3(0, 0.13f, 0), kUnit));
        parts.push_back(Placed(engine::Meshes::Cylinder(0.12f, 0.03f, 14), second + glm::vec3(0, 0.27f, 0), kFan));
    }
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
