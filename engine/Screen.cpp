// Screen: the process-wide surface size.
#include "engine/Screen.h"

namespace engine {
namespace {
// Holds the surface size and density in process-wide variables; the setters replace non-positive
// values, so a size is at least 1.
int width = 1080;
int height = 1920;
float dpi = 160.0f;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
float Screen::Dpi() { return dpi; }
void Screen::SetSize(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
}
void Screen::SetDpi(float d) { dpi = d > 0 ? d : 160.0f; }

}  // namespace engine
