// HudWidgets: the small builders every interface builder uses — a rectangle node placed by anchors,
// an image, a text, a button with the HUD's press feedback, an icon. Free functions over a World;
// the interface builders (Hud, Panels, HudEffects, LoadingCover) call them.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace HudWidgets {

// Where a rectangle sits in its parent: anchors, pivot, anchored position and size (canvas units).
struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // A fixed-size rectangle at one anchor point, pivot on that point unless given.
    static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return {anchor, anchor, anchor, position, size};
    }
    static Place At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        return {anchor, anchor, pivot, position, size};
    }
    // Filling the parent, inset by the margins.
    static Place Fill(float inset = 0.0f) {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2 * inset, -2 * inset}};
    }
    static Place Centered(glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
        return At({0.5f, 0.5f}, position, size);
    }
};

engine::Node* Rect(engine::World& world, engine::Node* parent, std::string name, const Place& place);

// An image on the node. Sliced when the sprite has borders, unless told otherwise.
engine::UiImage* AddImage(engine::Node* node, std::string_view sprite, const engine::Color& color,
                          bool takesPointer = false, float cornerScale = 1.0f);
// A rectangle with an image in one call.
engine::UiImage* Panel(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                       std::string_view sprite, const engine::Color& color, bool takesPointer = false,
                       float cornerScale = 1.0f);
// A square icon, aspect kept.
engine::UiImage* Icon(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                      std::string_view sprite, const engine::Color& color);

struct TextStyle {
    float size = 40.0f;
    engine::Color color = engine::Color::White();
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool bold = true;
    bool shadow = false;   // a soft drop shadow, for white text over the scene
    float outline = 0.0f;  // outline width; 0 for none
    engine::Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    float fitMin = 0.0f;  // above 0: a text too long for its box shrinks, down to this size
};
engine::Text* Label(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                    std::string_view text, const TextStyle& style);

// A button on an image: the image is the press target, presses darken it, disabled greys it.
engine::Button* AddButton(engine::UiImage* target,
                          const engine::Color& disabled = engine::Color(0.75f, 0.77f, 0.82f, 1.0f));
// The same with the button on another node (a raised panel's node, its face the target).
engine::Button* AddButton(engine::Node* node, engine::UiImage* target, const engine::Color& disabled);

// A soft drop shadow under a rounded panel of the given size, placed like it.
engine::UiImage* DropShadow(engine::World& world, engine::Node* parent, const Place& place, float strength = 0.35f);

// A raised panel: a node placed as asked holding a soft shadow and then the face, so whatever is
// added to the node afterwards draws over both.
struct Raised {
    engine::Node* node = nullptr;
    engine::UiImage* face = nullptr;
};
Raised RaisedPanel(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                   std::string_view sprite, const engine::Color& color, float cornerScale, float shadow = 0.25f);

}  // namespace HudWidgets
