// Image: an RGBA8 picture in memory, top row first — a frame read back from the GPU for a
// screenshot or a render test — and its PNG writer (stb_image_write from the system's libstb).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

    // The pixel at (x, y) counted from the bottom-left corner, as screen positions are.
    Color PixelFromBottom(int x, int y) const;
    // Writes a PNG; false (with an error in the log) when the file cannot be written.
    bool WritePng(const std::string& path) const;
};

}  // namespace engine
