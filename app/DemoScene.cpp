// DemoScene: the demo's building, its director and its interface.
#include "app/DemoScene.h"

#include <string>

#include <fmt/format.h>

#include "content/BuildingBuilder.h"
#include "content/BuildingDesign.h"
#include "content/BuildingGrounds.h"
#include "content/BuildingTable.h"
#include "content/PaintingDirector.h"
#include "content/Scenery.h"
#include "content/Sounds.h"
#include "engine/Color.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

using engine::Color;
using engine::Node;

namespace {

// The game's first building, the smallest of the table.
constexpr int kBuilding = 0;

// The button makes the painters hurry, as a tap does in the game.
class DemoHud : public engine::ComponentOf<DemoHud> {
public:
    // These are looked up with Get() at each use, and the code skips its work when one comes back
    // null. BuildHud fills them while it creates the interface.
    engine::Ref<PaintingDirector> painting;
    engine::Ref<engine::Text> stats;
    engine::Ref<engine::Text> buttonLabel;

    void Faster() {
        if (PaintingDirector* p = painting.Get()) {
            // Switches between normal and triple speed. The label names what the next press will
            // do, not the present state: at speed 3 it reads "Slow down".
            p->speed = p->speed > 1.0f ? 1.0f : 3.0f;
            if (engine::Text* label = buttonLabel.Get()) label->SetText(p->speed > 1.0f ? "Slow down" : "Paint faster");
        }
    }
    void Update() override {
        engine::Renderer* r = engine::Renderer::Current();
        engine::Text* t = stats.Get();
        // The text is renewed on the 1st, 16th, 31st frame and so on, which keeps the numbers
        // readable. The counter stands last in the condition, so it moves only once there is a
        // renderer and a text, and the first such frame fills the text at once.
        if (!r || !t || ++frames_ % 15 != 1) return;
        const engine::RenderStats& s = r->Stats();
        t->SetText(fmt::format("{} draw calls  |  {} triangles", s.drawCalls, s.triangles));
    }

private:
    int frames_ = 0;
};

// Both anchors are the same point, so box is the text's full size and not an addition to the
// parent's. The pivot is central, so position is the offset of the box's centre from the anchor.
// The text is returned so that the caller can style it further or keep it.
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

// Takes a director that already exists, since the button works on it.
void BuildHud(engine::World& world, PaintingDirector* painting) {
    Node* canvasNode = world.CreateNode("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
    auto* scaler = canvasNode->AddComponent<engine::CanvasScaling>();
    scaler->SetUiScaleMode(engine::CanvasScaling::ScaleMode::ScaleWithScreenSize);
    // All sizes and positions below are in units of a 1080x1920 layout. The match of 0.5 weighs
    // width and height equally when the screen has another shape.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasNode->AddComponent<engine::UiRect>();
    // Created before the texts and the button, because its references are filled in as those are
    // made.
    auto* hud = canvasNode->AddComponent<DemoHud>();
    hud->painting = painting;

    // Title plate.
    Node* plate = world.CreateNode("Title", canvasNode);
    auto* plateRect = plate->AddComponent<engine::UiRect>();
    plateRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Anchor and pivot both lie on the top edge, so the plate hangs from the top of the screen. It
    // reaches from 70 to 260 units below the top, and a change of height moves only its lower
    // edge.
    plateRect->SetPivot({0.5f, 1.0f});
    plateRect->SetAnchoredPosition({0, -70});
    plateRect->SetSizeDelta({900, 190});
    auto* plateImage = plate->AddComponent<engine::UiImage>();
    plateImage->SetSprite("rounded");
    plateImage->SetType(engine::ImageType::Sliced);
    plateImage->SetColor(Color(1, 1, 1, 0.86f));
    // The two texts share the plate without overlapping. The title, 100 high and centred at +28,
    // ends at -22, and the counter, 60 high and centred at -52, begins there. Both stay within the
    // plate's half height of 95.
    AddText(world, plate, "TitleText", "Gondola Painters", 76, {0.5f, 0.5f}, {0, 28}, {860, 100}, Color::Hex(0x2b3440))
        ->SetBold(true);
    hud->stats = AddText(world, plate, "Stats", "", 40, {0.5f, 0.5f}, {0, -52}, {860, 60}, Color::Hex(0x5a6472));

    // The button.
    Node* buttonNode = world.CreateNode("btn_faster", canvasNode);
    auto* buttonRect = buttonNode->AddComponent<engine::UiRect>();
    buttonRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // Mirrors the plate: anchored and pivoted at the bottom edge, the button takes the space from
    // 110 to 280 units above it.
    buttonRect->SetPivot({0.5f, 0.0f});
    buttonRect->SetAnchoredPosition({0, 110});
    buttonRect->SetSizeDelta({640, 170});
    auto* buttonImage = buttonNode->AddComponent<engine::UiImage>();
    buttonImage->SetSprite("pill");
    buttonImage->SetType(engine::ImageType::Sliced);
    buttonImage->SetColor(Color::Hex(0xf0a52c));
    auto* button = buttonNode->AddComponent<engine::Button>();
    button->SetTargetGraphic(buttonImage);
    // The listener calls Faster on this very hud, which sits on the canvas node above the button.
    button->onClick.AddListener(engine::Delegate<void()>::Bind(hud, &DemoHud::Faster));
    hud->buttonLabel =
        AddText(world, buttonNode, "Label", "Paint faster", 64, {0.5f, 0.5f}, {0, 0}, {600, 150}, Color::White());
    hud->buttonLabel->SetBold(true);
    hud->buttonLabel->SetShadow(Color(0, 0, 0, 0.25f), {0, -4});
}

}  // namespace

void BuildDemoScene(engine::World& world) {
    const BuildingDesign& design = BuildingTable::At(kBuilding);
    const float ground = BuildingGroundHeight(design);
    // Measured from the ground line, which is why ground is added wherever the camera uses it.
    const float height = static_cast<float>(design.floors) * design.floorHeight;

    Node* cameraNode = world.CreateNode("Camera");
    // The camera follows the design's height, so another building stays framed up and down. With 5
    // floors of 2 units, it stands 13 above the ground and looks at a point 5.1 above it. The
    // sideways offset and the distance are fixed and don't grow with the building.
    cameraNode->SetPosition({10.8f, ground + height + 3.0f, -13.0f});
    cameraNode->LookAt({0.3f, ground + height * 0.5f + 0.1f, 0.0f});
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->SetFieldOfView(45.0f);
    camera->SetClearMode(engine::CameraClear::Sky);

    BuildSun(world);

    BuildBuildingGrounds(world, nullptr, ground);
    Level* level = BuildBuilding(world, design);
    // The game's music and the coin the level plays for every painted floor (without a manager its
    // requests would wait in the audio queue for good).
    BuildSounds(world);

    // A painter on every column, each starting a moment after the one before, a column painted in
    // about ten seconds; three seconds after the last one is done the house starts over.
    auto* director = world.CreateNode("DemoPainting")->AddComponent<PaintingDirector>();
    director->level = level;
    // One painter per column from the start. The loop below adds exactly one target and one delay
    // for each of the same columns, so the counts agree.
    director->startUnits = design.Sections();
    director->descent = 0.1f;
    director->restartAfter = 3.0f;
    for (int s = 0; s < design.Sections(); ++s) {
        // A target of 1 means fully painted. The delays grow by 0.8 seconds per column: 0, 0.8,
        // 1.6 and so on, so the fourth painter starts after 2.4 seconds.
        director->targets.push_back(1.0f);
        director->delays.push_back(0.8f * static_cast<float>(s));
    }
    // Comes after the director is created, because the hud keeps a reference to it and the button
    // changes its speed.
    BuildHud(world, director);
}
