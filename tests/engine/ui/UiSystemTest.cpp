// The draw pass: one draw call for a plain canvas, one per clip change, canvas groups fading their
// subtree, sorting order between canvases, and the immediate-mode labels on top.
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "support/UiTestHelpers.h"

using engine::UiBuilder;
using Place = engine::UiBuilder::Place;

namespace {

TEST(UiSystem, DrawsACanvasInOneCallAndOneMoreForEachClipChange) {
    UiTestScene scene;
    // Images and texts alternate in sibling order, so the single command expected below also shows
    // that switching between sprite and text does not split the batch. Ten of each give the 20
    // graphics.
    for (int i = 0; i < 10; ++i) {
        UiBuilder::CreateImage(scene.root(), "img", Place::At({0, 0}, {i * 100.0f, 0}, {80, 80}, {0, 0}),
                               engine::Sprites::Get("circle"));
        UiBuilder::CreateText(scene.root(), "txt", Place::At({0, 0}, {i * 100.0f, 100}, {80, 80}, {0, 0}), "42", 40);
    }
    scene.Step();
    EXPECT_EQ(scene.ui().CanvasDrawList().commands.size(), 1u);
    EXPECT_EQ(scene.ui().LastStats().graphics, 20);

    engine::Node* mask =
        UiBuilder::CreateRect(scene.root(), "mask", Place::At({0.5f, 0.5f}, {0, 0}, {200, 200}))->GetNode();
    mask->AddComponent<engine::RectMask>();
    UiBuilder::CreateImage(mask, "inside", Place::At({0.5f, 0.5f}, {0, 0}, {400, 100}), nullptr);
    UiBuilder::CreateImage(mask, "away", Place::At({0.5f, 0.5f}, {2000, 0}, {100, 100}), nullptr);  // culled
    // A later sibling of the mask, not a child, so it has to be drawn with clipping off again,
    // which forces the third command.
    UiBuilder::CreateImage(scene.root(), "after", Place::At({0.5f, 0.5f}, {0, 0}, {10, 10}), nullptr);
    scene.Step();
    const auto& cmds = scene.ui().CanvasDrawList().commands;
    // An assertion that stops the test, because the lines below index commands 1 and 2.
    ASSERT_EQ(cmds.size(), 3u);  // before the mask, inside it, after it
    EXPECT_TRUE(cmds[1].clip);
    // x, y, width, height in pixels from the bottom-left: the 200 px mask is centred on (540,
    // 960), so it starts at 540 - 100 = 440 and 960 - 100 = 860.
    EXPECT_EQ(cmds[1].clipRect, glm::ivec4(440, 860, 200, 200));
    // Six indices are the two triangles of one quad, the "inside" image. Had "away" not been
    // culled, its quad would raise the count.
    EXPECT_EQ(cmds[1].indexCount, 6u);
    EXPECT_FALSE(cmds[2].clip);
}

TEST(UiSystem, CanvasGroupAlphaFadesItsSubtreeAndSortingOrderStacksCanvases) {
    UiTestScene scene(540, 960);
    engine::Node* panel =
        UiBuilder::CreateImage(scene.root(), "panel", Place::Fill(), nullptr, engine::Color(1, 0, 0, 0.8f))->GetNode();
    UiBuilder::CreateText(panel, "title", Place::Fill(), "Pause", 60, engine::Color(0, 0, 1, 1));
    // The group sits on the panel's own node, so it fades the panel's image as well as the title
    // below it.
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    engine::Canvas* top = UiBuilder::CreateCanvas(scene.world(), "Top", {1080, 1920}, 0.5f, 10);
    UiBuilder::CreateImage(top->GetNode(), "cover", Place::Fill(), nullptr, engine::Color(0, 1, 0, 1));
    top->SetSortingOrder(-1);  // now below the first canvas
    scene.Step();

    const auto& v = scene.ui().CanvasDrawList().vertices;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front().color, engine::UiDrawList::Pack(engine::Color(0, 1, 0, 1)));  // lower canvas first
    bool sawPanel = false;
    // The group's alpha multiplies the graphic's own: 0.8 * 0.5 = 0.4 for the panel, and 1 * 0.5 =
    // 0.5 for the title.
    for (const auto& vert : v)
        if (vert.color == engine::UiDrawList::Pack(engine::Color(1, 0, 0, 0.4f))) sawPanel = true;
    EXPECT_TRUE(sawPanel);
    EXPECT_EQ(v.back().color, engine::UiDrawList::Pack(engine::Color(0, 0, 1, 0.5f)));  // the title, last

    group->SetAlpha(0.0f);
    scene.Step();
    // At alpha 0 the panel and title are left out of the count altogether, not drawn transparent.
    EXPECT_EQ(scene.ui().LastStats().graphics, 1);  // only the cover
}

// A component that draws the frame-rate style overlay label.
class OverlayLabel : public engine::ComponentOf<OverlayLabel> {
public:
    void DrawOverlay() override {
        const float w = static_cast<float>(engine::Screen::Width());
        // Integer arithmetic, so the size is cut to whole pixels: 1920 * 2 / 100 = 38.
        const float size = static_cast<float>(engine::Screen::Height() * 2 / 100);
        engine::Gui::Label(engine::Rect(0, 0, w, size), "16.7 ms (60 fps)", size, engine::Color(0, 0, 0.5f, 1));
    }
};

TEST(Gui, LabelsAreLaidOutFromTheTopLeftAndDrawnForTheCurrentFrameOnly) {
    UiTestScene scene(1080, 1920);
    engine::Node* n = scene.world().CreateNode("fps");
    n->AddComponent<OverlayLabel>();
    scene.Step();
    const auto& gui = scene.ui().GuiDrawList();
    ASSERT_FALSE(gui.vertices.empty());
    float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : gui.vertices)
        minX = std::min(minX, v.position.x), minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    EXPECT_LT(minX, 10.0f);
    // The label is placed at y = 0 from the top, but the vertices count y upwards from the bottom,
    // so the text lies near 1920 and not below 1870.
    EXPECT_GT(minY, 1920.0f - 38.0f - 12.0f);  // within the top strip of 38 pixels (plus field padding)
    EXPECT_LE(maxY, 1920.0f + 8.0f);

    scene.world().Destroy(n);
    scene.Step(2);
    // With no component left to call Label, the list must come out empty; labels kept from an
    // earlier frame would show here.
    EXPECT_TRUE(scene.ui().GuiDrawList().vertices.empty());
}

}  // namespace
