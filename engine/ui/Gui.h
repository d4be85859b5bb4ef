// Gui: the immediate-mode overlay — labels and boxes drawn on top of every canvas for the current
// frame only, called from components' DrawOverlay (a diagnostic overlay such as the frame-rate display).
// Rectangles are in GUI coordinates: screen pixels from the TOP-left corner, y growing downwards, the
// way overlay layouts are written (Rect(0, 0, w, 20) is a strip along the top edge).
#pragma once

#include <string_view>

#include "engine/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Gui {
public:
    Gui() = delete;

    // Text inside rect, font size in pixels, aligned within it; no wrapping unless asked.
    static void Label(const Rect& rect, std::string_view text, float fontSize, const Color& color,
                      TextAnchor alignment = TextAnchor::UpperLeft, bool bold = false, bool wrap = false);
    // A filled rectangle, or a sprite (sliced when it has borders) tinted with the colour.
    static void Box(const Rect& rect, const Color& color, const Sprite* sprite = nullptr);

    // GUI rectangle to screen pixels (origin bottom-left) and back.
    static Rect ToScreen(const Rect& guiRect);
    static Rect FromScreen(const Rect& screenRect);
    // Whether a UI system is there to draw into (otherwise the calls do nothing).
    static bool Available();
};

}  // namespace engine
