// SafeAreaFit: screen insets in pixels become edge offsets in canvas units.
#include "ui/SafeAreaFit.h"

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

void SafeAreaFit::Awake() {
    rect_ = GetComponent<engine::UiRect>();
    // Stops at the nearest enclosing Canvas; with none found, Apply uses a scale of 1.
    for (engine::Node* n = GetNode(); n && !canvas_; n = n->Parent()) canvas_ = n->GetComponent<engine::Canvas>();
}

void SafeAreaFit::Apply() {
    engine::UiRect* rect = rect_.Get();
    if (!rect) return;
    const float scale = canvas_ ? canvas_->ScaleFactor() : 1.0f;
    const engine::ScreenInsets inset = engine::Screen::SafeAreaInsets();
    // At scale factor 2 a 90-pixel inset becomes 45 units; a scale of zero must not reach the
    // division.
    const float k = scale > 0.0f ? 1.0f / scale : 1.0f;
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({inset.left * k, inset.bottom * k});
    // Negative, because the top-right corner moves inward from its anchor.
    rect->SetOffsetMax({-inset.right * k, -inset.top * k});
}
