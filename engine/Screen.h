// Screen: the size of the drawable surface in pixels (the window's, or the virtual screen of a
// headless run) and its density. Set by the platform layer; read by the canvas, cameras and input.
#pragma once

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
