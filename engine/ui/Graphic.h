// Graphic: the base of everything an interface draws (Image, Text). A graphic has a colour, may be a
// target for pointer hits, and carries the tint its button's transitions put on it. The UI system
// visits graphics in hierarchy order to draw them and to find what lies under a pointer.
#pragma once

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class UiRect;

class Graphic : public Component {
public:
    engine::Color Color() const { return color_; }
    void SetColor(const engine::Color& c) { color_ = c; }
    // Whether pointer events and the hover test see this graphic (on by default). Switch it off for
    // decoration and full-screen fades, or they swallow taps meant for the scene.
    bool TakesPointer() const { return takesPointer_; }
    void SetTakesPointer(bool v) { takesPointer_ = v; }
    // Multiplied with Color when drawn; written by a button's colour transitions.
    engine::Color Tint() const { return tint_; }
    void SetTint(const engine::Color& c) { tint_ = c; }

    UiRect* GetUiRect() const;
    // True when the screen point lies inside the graphic's rectangle.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Writes the graphic in its own local frame (ctx carries the matrix); rect is its rectangle.
    virtual void Populate(const UiDrawContext& ctx, const engine::Rect& rect) = 0;
    // In frames that draw nothing (headless): keeps up whatever Populate would have worked out
    // besides geometry, such as a text's lines.
    virtual void Refresh(const engine::Rect&) {}
    // What a layout group that controls sizes gives it (canvas units); negative: no preference.
    virtual glm::vec2 PreferredSize() const { return {-1.0f, -1.0f}; }

    void Describe(nlohmann::json& out) const override;
    static void WriteColor(nlohmann::json& out, const char* key, const engine::Color& c);

protected:
    engine::Color DrawColor() const { return color_ * tint_; }

private:
    engine::Color color_ = engine::Color::White();
    engine::Color tint_ = engine::Color::White();
    bool takesPointer_ = true;
    mutable Ref<UiRect> rect_;
};

}  // namespace engine
