// Screen: the size of the drawable surface in pixels (the window's, or the virtual screen of a
// headless run), its density and its safe area (what a notch, rounded corners or a home bar leave
// free). Set by the platform layer; read by the canvas, cameras and input.
#pragma once

namespace engine {

// Pixels cut off each edge of the screen by the device; all zero when the platform reports none.
struct ScreenInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // The safe area as insets from the edges, in pixels; kept within the screen, negatives as zero.
    static ScreenInsets SafeAreaInsets();
    static void SetSafeAreaInsets(const ScreenInsets& insets);
};

}  // namespace engine
