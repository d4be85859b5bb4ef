// UiBuilder: short calls that content code builds the interface with — a canvas with its scaler, and
// rectangles, images, texts and buttons placed by anchors. Everything it makes is ordinary nodes and
// components that can be changed afterwards. Stateless.
//
//     engine::Canvas* canvas = UiBuilder::CreateCanvas(world, "Canvas");
//     auto* pause = UiBuilder::CreateButton(canvas->GetNode(), "btn_pause",
//         UiBuilder::Place::At({1, 1}, {-90, -90}, {140, 140}), Sprites::Get("circle"), Color::Hex(0x2E86DE));
//     UiBuilder::CreateIcon(pause->GetNode(), "icon", Sprites::Get("pause"), Color::White(), 70);
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiBuilder {
public:
    // Where a new rectangle goes: anchors, pivot, anchored position and size (canvas units).
    struct Place {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
        glm::vec2 position{0.0f};
        glm::vec2 size{100.0f};

        // Anchored at one point of the parent (0,0 bottom-left .. 1,1 top-right); the pivot
        // defaults to the anchor, so At({1, 1}, {-20, -20}, ...) keeps 20 units from the top-right.
        static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
        static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot);
        // Fills the parent, inset by the margins.
        static Place Fill(const RectOffset& margins = {});
        // A band along an edge, stretched across the parent: height for top/bottom, width for left/right.
        static Place Top(float height, float inset = 0);
        static Place Bottom(float height, float inset = 0);
    };

    UiBuilder() = delete;

    // A screen-overlay canvas (root node with Canvas, CanvasScaling and UiRect).
    static engine::Canvas* CreateCanvas(World& world, std::string name, glm::vec2 referenceResolution = {1080, 1920},
                                        float matchWidthOrHeight = 0.5f, int sortingOrder = 0);
    static UiRect* CreateRect(Node* parent, std::string name, const Place& place);
    static void Apply(UiRect& rect, const Place& place);
    // An image; a sprite with borders is drawn nine-sliced. nullptr draws a plain quad.
    static UiImage* CreateImage(Node* parent, std::string name, const Place& place, const Sprite* sprite,
                                const Color& color = Color::White());
    static engine::Text* CreateText(Node* parent, std::string name, const Place& place, std::string_view text,
                                    float fontSize, const Color& color = Color::White(),
                                    TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
    // A button with a background image as its target graphic.
    static engine::Button* CreateButton(Node* parent, std::string name, const Place& place, const Sprite* background,
                                        const Color& color = Color::White());
    // A centred label filling a button (or any rectangle), not a pointer target.
    static engine::Text* CreateLabel(Node* parent, std::string_view text, float fontSize,
                                     const Color& color = Color::White(), bool bold = true);
    // A square icon centred on its parent (offset from the centre), not a pointer target.
    static UiImage* CreateIcon(Node* parent, std::string name, const Sprite* sprite, const Color& color, float size,
                               glm::vec2 offset = {0, 0});
};

}  // namespace engine
