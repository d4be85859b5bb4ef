// Image: pixel access and PNG writing. libstb holds the compiled writer; only the header is used here.
#include "engine/render/Image.h"

#include <stb_image_write.h>

#include <string>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

Color Image::PixelFromBottom(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

bool Image::WritePng(const std::string& path) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("[RENDER] No picture to write to " + path + ".");
        return false;
    }
    // Encoded in memory and written through the file helper, so that a write that fails part-way (a
    // full disk) is an error and not a cut-off picture.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0 ||
        !Files::WriteText(path, png)) {
        Log::Error("[RENDER] Could not write the PNG file " + path + ".");
        return false;
    }
    return true;
}

}  // namespace engine
