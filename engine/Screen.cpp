// Screen: the process-wide surface size.
#include "engine/Screen.h"

namespace engine {
namespace {
int width = 1080;
int height = 1920;
float dpi = 160.0f;
ScreenInsets safeArea;

float Inset(float v) { return v > 0.0f && v < 1e6f ? v : 0.0f; }
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
float Screen::Dpi() { return dpi; }
void Screen::SetSize(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
}
void Screen::SetDpi(float d) { dpi = d > 0 ? d : 160.0f; }

ScreenInsets Screen::SafeAreaInsets() {
    // Never more than the whole screen, so the safe area is never inside out.
    ScreenInsets s = safeArea;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (s.left + s.right > w) s.left = s.right = 0.0f;
    if (s.top + s.bottom > h) s.top = s.bottom = 0.0f;
    return s;
}

void Screen::SetSafeAreaInsets(const ScreenInsets& insets) {
    safeArea = {Inset(insets.left), Inset(insets.right), Inset(insets.top), Inset(insets.bottom)};
}

}  // namespace engine
