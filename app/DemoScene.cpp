// DemoScene: built in code from a few tables, like every scene of the game.
#include "app/DemoScene.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "content/Facade.h"
#include "engine/Color.h"
#include "engine/FrameClock.h"
#include "engine/Quat.h"
#include "engine/Scalar.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

using engine::Color;
using engine::Material;
using engine::Node;
using engine::ShaderKind;

namespace {

constexpr int kFloors = 5;
constexpr float kFloorHeight = 1.2f;
constexpr float kSide = 4.0f;  // the building's width and depth
constexpr int kColumnsPerFace = 2;
constexpr int kSections = 2 * kColumnsPerFace;  // painted columns: faces 0 and 1
const Color kWall = Color::Hex(0xe9e2d4);
const std::array<Color, kSections> kPaint = {Color::Hex(0xe8604c), Color::Hex(0xf2b33d), Color::Hex(0x3fa7a0),
                                             Color::Hex(0x5b7fd1)};

Node* AddMesh(engine::World& world, const char* name, Node* parent, std::shared_ptr<engine::Mesh> mesh,
              std::vector<Material> materials, glm::vec3 position, glm::vec3 euler = {0, 0, 0},
              glm::vec3 scale = {1, 1, 1}) {
    Node* n = world.CreateNode(name, parent);
    n->SetLocalPosition(position);
    n->SetLocalRotation(engine::Quat::Euler(euler));
    n->SetLocalScale(scale);
    n->AddComponent<engine::MeshFilter>(std::move(mesh));
    n->AddComponent<engine::MeshRenderer>(std::move(materials));
    return n;
}

Material Lit(const Color& c) { return Material(ShaderKind::Lit, c); }

// Paints the columns over time, top floor first, and moves each column's gondola with the paint
// edge; cables stay taut between the roof and the platform.
class DemoPainting : public engine::ComponentOf<DemoPainting> {
public:
    struct Column {
        engine::Ref<Node> platform;
        std::array<engine::Ref<Node>, 2> cables;
        std::array<engine::Ref<Node>, 2> attachments;
        std::array<glm::vec3, 2> tops;
        float delay = 0.0f;
    };
    std::vector<engine::Ref<engine::MeshRenderer>> floors;  // floor 0 is the top
    std::vector<Column> columns;
    float duration = 14.0f;  // seconds to paint one column
    float speed = 1.0f;
    float startTime = 7.0f;  // the demo opens with the painting under way

    void Update() override {
        if (time_ < 0.0f) time_ = startTime;
        time_ += engine::Time::DeltaTime() * speed;
        const float cycle = duration + 6.0f;  // a pause when all is painted, then again
        for (int s = 0; s < static_cast<int>(columns.size()); ++s) {
            const float t = std::fmod(std::max(0.0f, time_ - columns[s].delay), cycle + columns[s].delay);
            const float paint = engine::Scalar::Clamp01(t / duration);
            for (int i = 0; i < static_cast<int>(floors.size()); ++i) {
                // The share of floor i above the paint edge (0 at the building's top, 1 at its foot).
                const float k = paint * kFloors - static_cast<float>(i);
                if (engine::MeshRenderer* r = floors[i].Get())
                    r->MaterialAt(s)->SetFloat("_Cutoff", engine::Scalar::Clamp01(k));
            }
            PlaceGondola(columns[s], paint);
        }
    }

private:
    void PlaceGondola(Column& c, float paint) {
        Node* platform = c.platform.Get();
        if (!platform) return;
        const float top = kFloors * kFloorHeight - 0.15f, bottom = 0.45f;
        glm::vec3 p = platform->LocalPosition();
        p.y = engine::Scalar::Lerp(top, bottom, paint);
        platform->SetLocalPosition(p);
        for (int i = 0; i < 2; ++i) {
            Node* cable = c.cables[i].Get();
            Node* attach = c.attachments[i].Get();
            if (!cable || !attach) continue;
            const glm::vec3 from = attach->Position(), to = c.tops[i];
            cable->SetPosition((from + to) * 0.5f);
            cable->SetRotation(engine::Quat::LookRotation(to - from));
            const glm::vec3 s = cable->LocalScale();
            cable->SetLocalScale({s.x, s.y, glm::length(to - from)});
        }
    }

    float time_ = -1.0f;
};

// The button makes the painters hurry, as a tap does in the game.
class DemoHud : public engine::ComponentOf<DemoHud> {
public:
    engine::Ref<DemoPainting> painting;
    engine::Ref<engine::Text> stats;
    engine::Ref<engine::Text> buttonLabel;

    void Faster() {
        if (DemoPainting* p = painting.Get()) {
            p->speed = p->speed > 1.0f ? 1.0f : 3.0f;
            if (engine::Text* label = buttonLabel.Get()) label->SetText(p->speed > 1.0f ? "Slow down" : "Paint faster");
        }
    }
    void Update() override {
        engine::Renderer* r = engine::Renderer::Current();
        engine::Text* t = stats.Get();
        if (!r || !t || ++frames_ % 15 != 1) return;
        const engine::RenderStats& s = r->Stats();
        t->SetText(fmt::format("{} draw calls  |  {} triangles", s.drawCalls, s.triangles));
    }

private:
    int frames_ = 0;
};

void BuildBuilding(engine::World& world, Node* root, DemoPainting* painting) {
    const auto floorMesh = Facade::BoxFacade(kSide, kSide, kFloorHeight, kColumnsPerFace);
    const auto slab = engine::Meshes::Box({kSide + 0.16f, 0.08f, kSide + 0.16f});
    for (int i = 0; i < kFloors; ++i) {
        std::vector<Material> columns;
        for (int c = 0; c < 4 * kColumnsPerFace; ++c) {
            Material m(Facade::Shader(), kWall);
            if (c < kSections) m.SetColor("_FadeColor", kPaint[c]);
            m.SetFloat("_Windows", 2);
            columns.push_back(std::move(m));
        }
        const float y = kFloorHeight * (kFloors - 1 - i) + kFloorHeight * 0.5f;
        Node* floor = AddMesh(world, "Floor", root, floorMesh, std::move(columns), {0, y, 0});
        painting->floors.emplace_back(floor->GetComponent<engine::MeshRenderer>());
        AddMesh(world, "Ledge", root, slab, {Lit(Color::Hex(0xb9b2a6))}, {0, y - kFloorHeight * 0.5f + 0.04f, 0});
    }
    // A closed core behind the facades, so the building reads as solid from every angle.
    AddMesh(world, "Core", root, engine::Meshes::Box({kSide - 0.02f, kFloors * kFloorHeight, kSide - 0.02f}),
            {Lit(Color::Hex(0x8c857a))}, {0, kFloors * kFloorHeight * 0.5f, 0});
    const float roofY = kFloors * kFloorHeight;
    AddMesh(world, "Roof", root, engine::Meshes::Box({kSide + 0.3f, 0.22f, kSide + 0.3f}), {Lit(Color::Hex(0x6e6a64))},
            {0, roofY + 0.11f, 0});
    AddMesh(world, "RoofHut", root, engine::Meshes::Box({1.3f, 0.7f, 1.0f}), {Lit(Color::Hex(0xd9d2c5))},
            {-0.8f, roofY + 0.57f, 0.6f});
    AddMesh(world, "Tank", root, engine::Meshes::Cylinder(0.35f, 0.8f, 14), {Lit(Color::Hex(0x9aa3ad))},
            {1.1f, roofY + 0.62f, 1.0f});

    // One gondola per painted column: faces 0 (looking -z) and 1 (looking +x).
    const auto platformMesh = engine::Meshes::Box({0.95f, 0.1f, 0.38f});
    const auto railMesh = engine::Meshes::Box({0.95f, 0.05f, 0.04f});
    const auto cableMesh = engine::Meshes::Cylinder(0.012f, 1.0f, 6, engine::Axis::Z);
    const auto bucketMesh = engine::Meshes::Cylinder(0.08f, 0.14f, 10);
    const auto figureMesh = engine::Meshes::Capsule(0.09f, 0.5f, 10, 3);
    auto cableMaterial = std::make_shared<Material>(ShaderKind::Lit, Color::Hex(0x2f3136));
    for (int s = 0; s < kSections; ++s) {
        const int face = s / kColumnsPerFace, column = s % kColumnsPerFace;
        const float along = (column + 0.5f) * (kSide / kColumnsPerFace) - kSide * 0.5f;
        Node* rig = world.CreateNode("Gondola", root);
        rig->SetLocalRotation(engine::Quat::Euler(0, -90.0f * face, 0));
        Node* platform = AddMesh(world, "Platform", rig, platformMesh, {Lit(Color::Hex(0xf0c419))},
                                 {along, kFloors * kFloorHeight, -kSide * 0.5f - 0.32f});
        AddMesh(world, "Rail", platform, railMesh, {Lit(Color::Hex(0x44474d))}, {0, 0.32f, -0.17f});
        AddMesh(world, "Bucket", platform, bucketMesh, {Lit(kPaint[s])}, {0.3f, 0.12f, 0.02f});
        AddMesh(world, "Painter", platform, figureMesh, {Lit(Color::Hex(0xf4f4f4))}, {-0.15f, 0.3f, 0.02f});
        DemoPainting::Column c;
        c.platform = platform;
        c.delay = 1.5f * s;
        for (int i = 0; i < 2; ++i) {
            Node* attach = world.CreateNode("Attach", platform);
            attach->SetLocalPosition({i == 0 ? -0.42f : 0.42f, 0.33f, -0.17f});
            c.attachments[i] = attach;
            Node* cable = AddMesh(world, "Cable", rig, cableMesh, {}, {0, 0, 0});
            cable->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({cableMaterial});
            c.cables[i] = cable;
            // The roof end: above the attachment, a little out from the wall.
            const glm::vec3 local(along + (i == 0 ? -0.42f : 0.42f), kFloors * kFloorHeight + 0.25f,
                                  -kSide * 0.5f - 0.42f);
            c.tops[i] = rig->TransformPoint(local);
        }
        painting->columns.push_back(std::move(c));
    }
}

void BuildGrounds(engine::World& world, Node* root) {
    AddMesh(world, "Lawn", root, engine::Meshes::Plane({80, 80}, 1), {Lit(Color::Hex(0x8dbb6a))}, {0, 0, 0});
    AddMesh(world, "Pavement", root, engine::Meshes::Box({kSide + 2.4f, 0.06f, kSide + 2.4f}),
            {Lit(Color::Hex(0xc9c4bb))}, {0, 0.03f, 0});
    AddMesh(world, "Road", root, engine::Meshes::Box({80, 0.04f, 3.2f}), {Lit(Color::Hex(0x55585e))},
            {0, 0.02f, -6.5f});
    for (int i = -6; i <= 6; ++i)
        AddMesh(world, "Stripe", root, engine::Meshes::Box({1.2f, 0.045f, 0.14f}), {Lit(Color::Hex(0xf2f2f2))},
                {i * 3.0f, 0.02f, -6.5f});

    // Crates and paint tins by the door.
    struct Crate {
        glm::vec3 position;
        glm::vec3 size;
        float yaw;
        unsigned color;
    };
    const Crate crates[] = {
        {{3.6f, 0.3f, -3.0f}, {0.6f, 0.6f, 0.6f}, 15, 0xc58b4c},
        {{4.3f, 0.25f, -2.6f}, {0.5f, 0.5f, 0.5f}, -20, 0xb07a40},
        {{3.85f, 0.85f, -2.9f}, {0.5f, 0.5f, 0.5f}, 40, 0xd49a59},
        {{-3.4f, 0.35f, -3.3f}, {1.2f, 0.7f, 0.8f}, -8, 0x5b7fd1},
        {{-3.4f, 0.8f, -3.3f}, {0.9f, 0.2f, 0.6f}, -8, 0xe8604c},
    };
    const auto box = engine::Meshes::Box();
    for (const Crate& c : crates)
        AddMesh(world, "Crate", root, box, {Lit(Color::Hex(c.color))}, c.position, {0, c.yaw, 0}, c.size);
    const auto tin = engine::Meshes::Cylinder(0.18f, 0.3f, 14);
    const unsigned tins[] = {0xe8604c, 0xf2b33d, 0x3fa7a0};
    for (int i = 0; i < 3; ++i)
        AddMesh(world, "Tin", root, tin, {Lit(Color::Hex(tins[i]))}, {2.6f + 0.42f * i, 0.21f, -3.6f});

    // Trees: a trunk and two cones.
    const auto trunk = engine::Meshes::Cylinder(0.12f, 0.8f, 8);
    const auto crown = engine::Meshes::Cone(0.8f, 1.4f, 10);
    const glm::vec3 trees[] = {{6.5f, 0, 2}, {-6, 0, 1}, {-8, 0, 6}, {9, 0, 7}, {-3, 0, 9}, {4, 0, 10}};
    for (const glm::vec3& t : trees) {
        AddMesh(world, "Trunk", root, trunk, {Lit(Color::Hex(0x7a5436))}, t + glm::vec3(0, 0.4f, 0));
        AddMesh(world, "Crown", root, crown, {Lit(Color::Hex(0x4f9a52))}, t + glm::vec3(0, 1.35f, 0));
        AddMesh(world, "Crown", root, crown, {Lit(Color::Hex(0x5fae5c))}, t + glm::vec3(0, 2.0f, 0), {0, 20, 0},
                {0.75f, 0.8f, 0.75f});
    }
}

engine::Text* AddText(engine::World& world, Node* parent, const char* name, const std::string& text, float size,
                      glm::vec2 anchor, glm::vec2 position, glm::vec2 box, const Color& color) {
    Node* n = world.CreateNode(name, parent);
    auto* rect = n->AddComponent<engine::UiRect>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(box);
    auto* t = n->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    return t;
}

void BuildHud(engine::World& world, DemoPainting* painting) {
    Node* canvasNode = world.CreateNode("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
    auto* scaler = canvasNode->AddComponent<engine::CanvasScaling>();
    scaler->SetUiScaleMode(engine::CanvasScaling::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasNode->AddComponent<engine::UiRect>();
    auto* hud = canvasNode->AddComponent<DemoHud>();
    hud->painting = painting;

    // Title plate.
    Node* plate = world.CreateNode("Title", canvasNode);
    auto* plateRect = plate->AddComponent<engine::UiRect>();
    plateRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    plateRect->SetPivot({0.5f, 1.0f});
    plateRect->SetAnchoredPosition({0, -70});
    plateRect->SetSizeDelta({900, 190});
    auto* plateImage = plate->AddComponent<engine::UiImage>();
    plateImage->SetSprite("rounded");
    plateImage->SetType(engine::ImageType::Sliced);
    plateImage->SetColor(Color(1, 1, 1, 0.86f));
    AddText(world, plate, "TitleText", "Gondola Painters", 76, {0.5f, 0.5f}, {0, 28}, {860, 100}, Color::Hex(0x2b3440))
        ->SetBold(true);
    hud->stats = AddText(world, plate, "Stats", "", 40, {0.5f, 0.5f}, {0, -52}, {860, 60}, Color::Hex(0x5a6472));

    // The button.
    Node* buttonNode = world.CreateNode("btn_faster", canvasNode);
    auto* buttonRect = buttonNode->AddComponent<engine::UiRect>();
    buttonRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    buttonRect->SetPivot({0.5f, 0.0f});
    buttonRect->SetAnchoredPosition({0, 110});
    buttonRect->SetSizeDelta({640, 170});
    auto* buttonImage = buttonNode->AddComponent<engine::UiImage>();
    buttonImage->SetSprite("pill");
    buttonImage->SetType(engine::ImageType::Sliced);
    buttonImage->SetColor(Color::Hex(0xf0a52c));
    auto* button = buttonNode->AddComponent<engine::Button>();
    button->SetTargetGraphic(buttonImage);
    button->onClick.AddListener(engine::Delegate<void()>::Bind(hud, &DemoHud::Faster));
    hud->buttonLabel =
        AddText(world, buttonNode, "Label", "Paint faster", 64, {0.5f, 0.5f}, {0, 0}, {600, 150}, Color::White());
    hud->buttonLabel->SetBold(true);
    hud->buttonLabel->SetShadow(Color(0, 0, 0, 0.25f), {0, -4});
}

}  // namespace

void BuildDemoScene(engine::World& world) {
    Node* cameraNode = world.CreateNode("Camera");
    cameraNode->SetPosition({8.6f, 5.2f, -12.4f});
    cameraNode->LookAt({0.2f, 3.05f, 0});
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->SetFieldOfView(50);
    camera->SetClearMode(engine::CameraClear::Sky);

    Node* sun = world.CreateNode("Sun");
    sun->SetRotation(engine::Quat::Euler(45, -20, 0));
    sun->AddComponent<engine::Light>();

    Node* scene = world.CreateNode("Scene");
    BuildGrounds(world, scene);
    Node* building = world.CreateNode("Building", scene);
    auto* painting = building->AddComponent<DemoPainting>();
    BuildBuilding(world, building, painting);
    BuildHud(world, painting);
}
