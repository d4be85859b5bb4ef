// SharedUiAtlas: storage and shelf packing of the interface atlas.
#include "engine/ui/SharedUiAtlas.h"

#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

// Packs rectangles into one fixed-size image by rows: a shelf has a fixed height and fills from
// left to right, and new shelves stack up from row zero. Regions are never given back, so usage
// only grows. The single store is built on first use, and the entry points that hand out the
// image, a region or the white point first reserve the white patch. Callers allocate, write
// through Texel, then call MarkChanged to raise the version.
struct Shelf {
    int y = 0;
    int height = 0;
    int usedWidth = 0;
};

struct Store {
    UiAtlas atlas;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
    long long usedArea = 0;
    glm::vec2 white{0.0f};
    bool warnedFull = false;
    bool keepPixels = true;

    Store() {
        atlas.width = SharedUiAtlas::width;
        atlas.height = SharedUiAtlas::height;
        atlas.version = 1;
        shelves.reserve(64);
    }
    // The image holds the rows handed out so far (the rest is empty by definition).
    void GrowTo(int rows) {
        if (!keepPixels) return;
        const std::size_t bytes = static_cast<std::size_t>(atlas.width) * rows * 4;
        if (bytes <= atlas.rgba.size()) return;
        // Room for the whole atlas at once: growing row by row would copy it again and again (and
        // hold two copies while it does); an image that draws fills most of it anyway.
        if (atlas.rgba.capacity() == 0) atlas.rgba.reserve(static_cast<std::size_t>(atlas.width) * atlas.height * 4);
        std::size_t i = atlas.rgba.size();
        atlas.rgba.resize(bytes);
        for (; i < bytes; i += 4) {
            atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
            atlas.rgba[i + 3] = 0;
        }
    }
};

Store& S() {
    static Store store;
    return store;
}

bool AllocateIn(Store& s, int w, int h, glm::ivec4& region) {
    const int paddedW = w + SharedUiAtlas::gutter;
    const int paddedH = h + SharedUiAtlas::gutter;
    if (paddedW > SharedUiAtlas::width || paddedH > SharedUiAtlas::height) return false;
    // The lowest shelf that takes it without wasting more than half its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : s.shelves) {
        if (shelf.height < paddedH || shelf.height > paddedH * 2) continue;
        if (shelf.usedWidth + paddedW > SharedUiAtlas::width) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        if (s.nextShelfY + paddedH > SharedUiAtlas::height) {
            // No new shelf fits: try any shelf tall enough, whatever the waste.
            for (Shelf& shelf : s.shelves)
                if (shelf.height >= paddedH && shelf.usedWidth + paddedW <= SharedUiAtlas::width) {
                    best = &shelf;
                    break;
                }
            if (!best) return false;
        } else {
            s.shelves.push_back({s.nextShelfY, paddedH, 0});
            s.nextShelfY += paddedH;
            best = &s.shelves.back();
        }
    }
    region = {best->usedWidth + SharedUiAtlas::gutter / 2, best->y + SharedUiAtlas::gutter / 2, w, h};
    s.GrowTo(s.nextShelfY);  // the image reaches every row handed out (no-op without pixels)
    best->usedWidth += paddedW;
    s.usedArea += static_cast<long long>(paddedW) * paddedH;
    return true;
}

void EnsureWhite(Store& s) {
    if (s.white != glm::vec2(0.0f)) return;
    glm::ivec4 r;
    if (!AllocateIn(s, 4, 4, r)) return;
    s.white = {r.x + 2.0f, r.y + 2.0f};
    s.atlas.version++;
    if (!s.keepPixels) return;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* t = &s.atlas.rgba[(static_cast<std::size_t>(r.y + y) * SharedUiAtlas::width + r.x + x) * 4];
            t[0] = t[1] = t[2] = t[3] = 255;
        }
}

}  // namespace

UiAtlas& SharedUiAtlas::Atlas() {
    Store& s = S();
    EnsureWhite(s);
    return s.atlas;
}

bool SharedUiAtlas::Allocate(int w, int h, glm::ivec4& region) {
    Store& s = S();
    EnsureWhite(s);
    if (w <= 0 || h <= 0) return false;
    if (AllocateIn(s, w, h, region)) return true;
    if (!s.warnedFull) {
        s.warnedFull = true;
        Log::Warning("[UI] The interface atlas is full; further sprites and glyphs are not drawn.");
    }
    return false;
}

std::uint8_t* SharedUiAtlas::Texel(int x, int y) {
    // No bounds check: x and y must lie inside the atlas, normally inside a region from Allocate.
    return &S().atlas.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
}

void SharedUiAtlas::MarkChanged() { S().atlas.version++; }

void SharedUiAtlas::KeepPixels(bool keep) {
    Store& s = S();
    if (s.keepPixels == keep) return;
    s.keepPixels = keep;
    if (!keep) {
        s.atlas.rgba.clear();
        s.atlas.rgba.shrink_to_fit();
    }
    s.atlas.version++;
}

bool SharedUiAtlas::KeepsPixels() { return S().keepPixels; }

glm::vec2 SharedUiAtlas::WhiteTexel() {
    Store& s = S();
    EnsureWhite(s);
    return s.white;
}

float SharedUiAtlas::Usage() { return static_cast<float>(S().usedArea) / (static_cast<float>(width) * height); }

}  // namespace engine
