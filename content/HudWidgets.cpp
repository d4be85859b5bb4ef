// HudWidgets: node, image, text and button helpers of the interface builders.
#include "content/HudWidgets.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Sprites.h"

namespace HudWidgets {

engine::Node* Rect(engine::World& world, engine::Node* parent, std::string name, const Place& place) {
    engine::Node* node = world.CreateNode(std::move(name), parent);
    auto* rect = node->AddComponent<engine::UiRect>();
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetPivot(place.pivot);
    // The size adds to the span between the anchors. With both anchors on one point it is the
    // rectangle's own size; with stretched anchors it is a difference, so Fill(10) passes -20 and
    // leaves 10 free on each side.
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.position);
    return node;
}

engine::UiImage* AddImage(engine::Node* node, std::string_view sprite, const engine::Color& color, bool takesPointer,
                          float cornerScale) {
    auto* image = node->AddComponent<engine::UiImage>();
    if (!sprite.empty()) image->SetSprite(sprite);
    // The sprite pointer can be null, so it is tested before its borders are read. Without borders
    // the image keeps its default type and cornerScale has no effect.
    if (const engine::Sprite* s = image->Sprite(); s && s->HasBorder()) {
        image->SetType(engine::ImageType::Sliced);
        // The multiplier is the inverse of the corner size: a cornerScale of 2 gives 0.5 and
        // corners twice as large. It must not be zero.
        image->SetPixelsPerUnitMultiplier(1.0f / cornerScale);
    }
    image->SetColor(color);
    image->SetTakesPointer(takesPointer);
    return image;
}

engine::UiImage* Panel(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                       std::string_view sprite, const engine::Color& color, bool takesPointer, float cornerScale) {
    return AddImage(Rect(world, parent, std::move(name), place), sprite, color, takesPointer, cornerScale);
}

engine::UiImage* Icon(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                      std::string_view sprite, const engine::Color& color) {
    engine::UiImage* image = AddImage(Rect(world, parent, std::move(name), place), sprite, color, false);
    // Has to follow AddImage, which picks Sliced for a sprite with borders; an icon must scale as
    // a whole.
    image->SetType(engine::ImageType::Simple);
    image->SetPreserveAspect(true);
    return image;
}

engine::Text* Label(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                    std::string_view text, const TextStyle& style) {
    engine::Node* node = Rect(world, parent, std::move(name), place);
    auto* label = node->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(style.size);
    label->SetColor(style.color);
    label->SetAlignment(style.alignment);
    label->SetBold(style.bold);
    label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    // Text lets the pointer through, so a press on a button's caption reaches the image behind it.
    label->SetTakesPointer(false);
    if (style.shadow) label->SetShadow(engine::Color(0.0f, 0.0f, 0.0f, 0.35f), glm::vec2(0.0f, -4.0f));
    if (style.outline > 0.0f) label->SetOutline(style.outlineColor, style.outline);
    // The style's size is the upper limit, so short text does not grow: size 50 with fitMin 30
    // stays between 30 and 50.
    if (style.fitMin > 0.0f) {
        label->SetResizeTextForBestFit(true);
        label->SetResizeTextMinSize(style.fitMin);
        label->SetResizeTextMaxSize(style.size);
    }
    return label;
}

engine::Button* AddButton(engine::UiImage* target, const engine::Color& disabled) {
    return AddButton(target->GetNode(), target, disabled);
}

engine::Button* AddButton(engine::Node* node, engine::UiImage* target, const engine::Color& disabled) {
    // Images are built ignoring the pointer unless asked otherwise, so the press target is
    // switched on here, even when the button sits on another node.
    target->SetTakesPointer(true);
    auto* button = node->AddComponent<engine::Button>();
    button->SetTargetGraphic(target);
    engine::ColorBlock colors;
    colors.highlightedColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    colors.pressedColor = engine::Color(0.82f, 0.84f, 0.9f, 1.0f);
    colors.disabledColor = disabled;
    colors.fadeDuration = 0.08f;
    button->SetColors(colors);
    return button;
}

engine::UiImage* DropShadow(engine::World& world, engine::Node* parent, const Place& place, float strength) {
    Place p = place;
    p.position += glm::vec2(0.0f, -8.0f);
    // With a centred pivot this adds 14 on each side; after the shift down by 8 the shadow shows
    // 22 below the panel and 6 above. With a pivot on an edge, the growth all goes away from that
    // edge.
    p.size += glm::vec2(28.0f, 28.0f);
    return Panel(world, parent, "Shadow", p, "shadow", engine::Color(0.0f, 0.0f, 0.0f, strength));
}

Raised RaisedPanel(engine::World& world, engine::Node* parent, std::string name, const Place& place,
                   std::string_view sprite, const engine::Color& color, float cornerScale, float shadow) {
    Raised out;
    out.node = Rect(world, parent, std::move(name), place);
    // Created before the face because later siblings draw on top. A strength of 0 leaves the
    // shadow out.
    if (shadow > 0.0f) DropShadow(world, out.node, Place::Fill(), shadow);
    // The face takes the pointer even without a button, so the panel stops presses from reaching
    // what lies behind it.
    out.face = Panel(world, out.node, "Face", Place::Fill(), sprite, color, true, cornerScale);
    return out;
}

}  // namespace HudWidgets
