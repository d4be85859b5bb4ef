// UiBuilder: node and component set-up for interface elements.
#include "engine/ui/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Creates interface nodes in layers: CreateRect makes a node with a UiRect and applies a Place,
// CreateImage and CreateText add a graphic to it, and the button, icon and label calls build on
// those. CreateCanvas stands apart because it makes a root node. A Place is plain data and changes
// nothing until Apply copies it to a UiRect. The calls that take a parent dereference it, so it
// must not be null. This overload reuses the anchor as pivot, so a corner anchor pins the matching
// corner.
UiBuilder::Place UiBuilder::Place::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return At(anchor, position, size, anchor);
}

UiBuilder::Place UiBuilder::Place::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    Place p;
    // Equal anchors leave no stretched span, so size is the rectangle's actual size.
    p.anchorMin = p.anchorMax = anchor;
    p.pivot = pivot;
    p.position = position;
    p.size = size;
    return p;
}

UiBuilder::Place UiBuilder::Place::Fill(const RectOffset& m) {
    Place p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.pivot = {0.5f, 0.5f};
    // With stretched anchors, size is added to the parent's size, so margins count negative.
    // Margins of left 10, right 30, top 5 and bottom 15 give size (-40, -20) and position (-10,
    // 5): in a parent 800 wide the rectangle spans 10 to 770.
    p.size = {-(m.left + m.right), -(m.top + m.bottom)};
    p.position = {(m.left - m.right) * 0.5f, (m.bottom - m.top) * 0.5f};
    return p;
}

UiBuilder::Place UiBuilder::Place::Top(float height, float inset) {
    Place p;
    p.anchorMin = {0.0f, 1.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.pivot = {0.5f, 1.0f};
    // The pivot lies on the top edge and y runs up, so the inset is negated. Height 100 with inset
    // 20 covers 20 to 120 units below the parent's top.
    p.position = {0.0f, -inset};
    p.size = {0.0f, height};
    return p;
}

UiBuilder::Place UiBuilder::Place::Bottom(float height, float inset) {
    Place p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 0.0f};
    p.pivot = {0.5f, 0.0f};
    p.position = {0.0f, inset};
    p.size = {0.0f, height};
    return p;
}

engine::Canvas* UiBuilder::CreateCanvas(World& world, std::string name, glm::vec2 reference, float match, int order) {
    Node* node = world.CreateNode(std::move(name));
    node->AddComponent<UiRect>();
    auto* scaler = node->AddComponent<CanvasScaling>();
    scaler->SetReferenceResolution(reference);
    scaler->SetMatchWidthOrHeight(match);
    auto* canvas = node->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(order);
    // Called last, once the scaler's reference resolution and match and the sorting order are set.
    canvas->UpdateRootTransform();
    return canvas;
}

// Overwrites all four placement properties, so it can also move an existing rectangle to a new
// Place.
void UiBuilder::Apply(UiRect& rect, const Place& place) {
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
}

UiRect* UiBuilder::CreateRect(Node* parent, std::string name, const Place& place) {
    Node* node = parent->GetWorld().CreateNode(std::move(name), parent);
    auto* rect = node->AddComponent<UiRect>();
    Apply(*rect, place);
    return rect;
}

UiImage* UiBuilder::CreateImage(Node* parent, std::string name, const Place& place, const Sprite* sprite,
                                const Color& color) {
    UiRect* rect = CreateRect(parent, std::move(name), place);
    auto* image = rect->GetNode()->AddComponent<UiImage>();
    image->SetSprite(sprite);
    image->SetColor(color);
    // The null test comes first because a plain quad has no sprite to ask. Without borders the
    // image keeps its default type.
    if (sprite && sprite->HasBorder()) image->SetType(ImageType::Sliced);
    return image;
}

engine::Text* UiBuilder::CreateText(Node* parent, std::string name, const Place& place, std::string_view text,
                                    float fontSize, const Color& color, TextAnchor alignment, bool bold) {
    UiRect* rect = CreateRect(parent, std::move(name), place);
    auto* t = rect->GetNode()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    t->SetBold(bold);
    return t;
}

engine::Button* UiBuilder::CreateButton(Node* parent, std::string name, const Place& place, const Sprite* background,
                                        const Color& color) {
    UiImage* image = CreateImage(parent, std::move(name), place, background, color);
    auto* button = image->GetNode()->AddComponent<engine::Button>();
    // Image and button share one node, and the image just made becomes the button's target.
    button->SetTargetGraphic(image);
    return button;
}

engine::Text* UiBuilder::CreateLabel(Node* parent, std::string_view text, float fontSize, const Color& color,
                                     bool bold) {
    engine::Text* t = CreateText(parent, "label", Place::Fill(), text, fontSize, color, TextAnchor::MiddleCenter, bold);
    // Keeps the label from taking the pointer in place of the button it covers.
    t->SetTakesPointer(false);
    // A label wider than its rectangle runs over the sides instead of wrapping; newlines in the
    // text still break.
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    return t;
}

UiImage* UiBuilder::CreateIcon(Node* parent, std::string name, const Sprite* sprite, const Color& color, float size,
                               glm::vec2 offset) {
    UiImage* icon = CreateImage(parent, std::move(name), Place::At({0.5f, 0.5f}, offset, {size, size}), sprite, color);
    // The box is square, so a sprite of another shape is fitted inside it rather than stretched.
    icon->SetPreserveAspect(true);
    icon->SetTakesPointer(false);
    return icon;
}

}  // namespace engine
