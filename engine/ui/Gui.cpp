// Gui: immediate-mode labels and boxes into the UI system's overlay list.
#include "engine/ui/Gui.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Turns immediate-mode calls into quads in the current UI system's GUI list. Label and Box return
// early when there is no UI system or the colour is fully transparent, flip the rectangle with
// ToScreen, and draw through a context aimed at that list. Label lays its text out in one glyph
// vector that lives across calls, so its storage is reused.
std::vector<GlyphQuad>& Scratch() {
    static std::vector<GlyphQuad> glyphs = [] {
        std::vector<GlyphQuad> v;
        v.reserve(256);
        return v;
    }();
    return glyphs;
}

}  // namespace

bool Gui::Available() { return UiSystem::Current() != nullptr; }

// Subtracting the height as well turns the top edge into the bottom one: on a screen 1080 high, y
// 0 with height 20 becomes y 1060.
Rect Gui::ToScreen(const Rect& r) {
    return {r.x, static_cast<float>(Screen::Height()) - r.y - r.height, r.width, r.height};
}

Rect Gui::FromScreen(const Rect& r) { return ToScreen(r); }  // the flip is its own inverse

void Gui::Label(const Rect& rect, std::string_view text, float fontSize, const Color& color, TextAnchor alignment,
                bool bold, bool wrap) {
    UiSystem* ui = UiSystem::Current();
    if (!ui || text.empty() || color.a <= 0.0f || fontSize <= 0.0f) return;
    const Rect screen = ToScreen(rect);
    TextSettings st;
    st.fontSize = fontSize;
    st.bold = bold;
    st.alignment = alignment;
    st.wrap = wrap;
    st.extents = screen.Size();
    std::vector<GlyphQuad>& glyphs = Scratch();
    TextLayout::Build(text, st, glyphs);
    UiDrawContext ctx;
    ctx.list = &ui->GuiList();
    // Glyph quads are relative to the rectangle's corner; this moves them to its place on screen.
    ctx.SetMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(screen.x, screen.y, 0.0f)));
    const float soft = UiGeometry::Softness(static_cast<float>(Font::sdfSpread), fontSize / Font::rasterEm);
    const std::uint32_t packed = UiDrawList::Pack(color);
    for (const GlyphQuad& q : glyphs) {
        // region holds a corner and a size, while Quad takes two corners.
        const glm::vec2 tMin(q.region.x, q.region.y), tMax(q.region.x + q.region.z, q.region.y + q.region.w);
        UiGeometry::Quad(ctx, q.min, q.max, tMin, tMax, packed, soft);
    }
}

void Gui::Box(const Rect& rect, const Color& color, const Sprite* sprite) {
    UiSystem* ui = UiSystem::Current();
    if (!ui || color.a <= 0.0f) return;
    UiDrawContext ctx;
    ctx.list = &ui->GuiList();
    ctx.SetMatrix(glm::mat4(1.0f));
    const Rect screen = ToScreen(rect);
    if (!sprite) {
        UiGeometry::Solid(ctx, screen, color);
    } else if (sprite->HasBorder()) {
        UiGeometry::Sliced(ctx, screen, *sprite, color, 1.0f / sprite->pixelsPerUnit);
    } else {
        UiGeometry::Simple(ctx, screen, *sprite, color);
    }
}

}  // namespace engine
