// UiGeometry: quads, nine-slices and fills.
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SharedUiAtlas.h"

namespace engine {

// Turns rectangles and sprites into vertices, indices and draw commands in the context's list.
// Filled computes a cut and passes it to Sliced or Simple, Sliced falls back to Simple for sprites
// without borders, and all drawing ends in Quad, the one function here that writes to the list.
// Solid and the sprite functions multiply the context's alpha into the colour, while Quad takes
// its packed colour as it is. Set the matrix through SetMatrix, because edge softness depends on
// the pixelsPerUnit derived with it.
void UiDrawContext::SetMatrix(const glm::mat4& m) {
    matrix = m;
    // The square root of the area scale, taken from the 2D part of the matrix: scales of 2 and 8
    // give 4. The absolute value handles mirrored matrices, whose determinant is negative.
    pixelsPerUnit = std::sqrt(std::fabs(m[0][0] * m[1][1] - m[0][1] * m[1][0]));
}

namespace UiGeometry {
namespace {

// Applies only the 2D affine part; glm matrices are indexed by column, so m[3] holds the
// translation.
glm::vec2 ToScreen(const glm::mat4& m, glm::vec2 p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

std::uint32_t PackWithAlpha(const Color& c, float alpha) { return UiDrawList::Pack(Color(c.r, c.g, c.b, c.a * alpha)); }

}  // namespace

float Softness(float spreadTexels, float pixelsPerTexel) {
    if (spreadTexels <= 0.0f) return 0.0f;
    // Written as a negation so that NaN also takes this branch, along with zero and negative
    // scales.
    if (!(pixelsPerTexel > 1e-6f)) return 0.5f;
    // Alpha changes by 1 / (2 * spread) per texel; half a screen pixel each side of the edge.
    return std::clamp(0.25f / (spreadTexels * pixelsPerTexel), 0.004f, 0.5f);
}

void Quad(const UiDrawContext& ctx, glm::vec2 min, glm::vec2 max, glm::vec2 texMin, glm::vec2 texMax,
          std::uint32_t color, float softness, const Rect* clip) {
    // This clip is in local units and cuts the quad and its texels here, before the matrix.
    // ctx.clipRect is separate and is stored with the draw command.
    if (clip) {
        const glm::vec2 size = max - min;
        if (size.x <= 0.0f || size.y <= 0.0f) return;
        const glm::vec2 cMin = glm::max(min, clip->Min()), cMax = glm::min(max, clip->Max());
        if (cMin.x >= cMax.x || cMin.y >= cMax.y) return;
        // Texels follow the cut linearly; local y runs up, atlas rows down.
        const glm::vec2 t0 = (cMin - min) / size, t1 = (cMax - min) / size;
        // Copies are needed because texMin is overwritten before texMax is computed. For a quad 10
        // high showing rows 100 to 200, keeping the bottom 4 units gives rows 160 to 200.
        const glm::vec2 tex0 = texMin, tex1 = texMax;
        texMin = {tex0.x + (tex1.x - tex0.x) * t0.x, tex1.y + (tex0.y - tex1.y) * t1.y};
        texMax = {tex0.x + (tex1.x - tex0.x) * t1.x, tex1.y + (tex0.y - tex1.y) * t0.y};
        min = cMin;
        max = cMax;
    }
    // Drops empty quads, including the middle slices that collapse in Sliced when the borders use
    // up the whole rectangle.
    if (min.x >= max.x || min.y >= max.y) return;
    const float iw = 1.0f / SharedUiAtlas::width, ih = 1.0f / SharedUiAtlas::height;
    UiDrawList& list = *ctx.list;
    // Written straight into the list (same layout as UiDrawList::AddQuad, without its per-vertex
    // bookkeeping): this is the interface's innermost loop.
    if (list.commands.empty() || list.commands.back().clip != ctx.clip ||
        list.commands.back().clipRect != ctx.clipRect) {
        // A new command starts only when the clip state changes; otherwise the quad extends the
        // last one, so neighbouring quads share a command.
        UiDrawCommand cmd;
        cmd.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        cmd.clip = ctx.clip;
        cmd.clipRect = ctx.clipRect;
        list.commands.push_back(cmd);
    }
    const std::size_t nv = list.vertices.size(), ni = list.indices.size();
    // Reserving double the need keeps growth amortised: a full list of 100 vertices reserves 208,
    // not 104. The data pointers are taken after the resize, since growing may move the storage.
    if (nv + 4 > list.vertices.capacity()) list.vertices.reserve(2 * (nv + 4));
    if (ni + 6 > list.indices.capacity()) list.indices.reserve(2 * (ni + 6));
    list.vertices.resize(nv + 4);
    list.indices.resize(ni + 6);
    UiVertex* v = list.vertices.data() + nv;
    // Corners run counter-clockwise in local space from the bottom left. The lower corners take
    // texMax.y because atlas rows run down.
    v[0] = {ToScreen(ctx.matrix, min), {texMin.x * iw, texMax.y * ih}, color, softness};
    v[1] = {ToScreen(ctx.matrix, {max.x, min.y}), {texMax.x * iw, texMax.y * ih}, color, softness};
    v[2] = {ToScreen(ctx.matrix, max), {texMax.x * iw, texMin.y * ih}, color, softness};
    v[3] = {ToScreen(ctx.matrix, {min.x, max.y}), {texMin.x * iw, texMin.y * ih}, color, softness};
    const auto base = static_cast<std::uint32_t>(nv);
    std::uint32_t* ix = list.indices.data() + ni;
    ix[0] = base, ix[1] = base + 1, ix[2] = base + 2, ix[3] = base, ix[4] = base + 2, ix[5] = base + 3;
    list.commands.back().indexCount += 6;
}

void Solid(const UiDrawContext& ctx, const Rect& rect, const Color& color) {
    // Both texture corners are the same texel, so the whole quad samples one value and the colour
    // comes from the vertices.
    const glm::vec2 w = SharedUiAtlas::WhiteTexel();
    Quad(ctx, rect.Min(), rect.Max(), w, w, PackWithAlpha(color, ctx.alpha), 0.0f);
}

void Simple(const UiDrawContext& ctx, const Rect& rectIn, const Sprite& sprite, const Color& color, bool preserveAspect,
            const Rect* clip) {
    Rect rect = rectIn;
    const glm::vec2 shape = sprite.Size();
    if (shape.x <= 0.0f || shape.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (preserveAspect) {
        const float spriteAspect = shape.x / shape.y, rectAspect = rect.width / rect.height;
        // A 200 by 100 sprite in a 100 by 100 rectangle is the wider shape: its height becomes 50
        // and y moves up by 25 to centre it.
        if (spriteAspect > rectAspect) {
            const float h = rect.width / spriteAspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        } else {
            const float w = rect.height * spriteAspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        }
    }
    const glm::vec2 unitsPerTexel = rect.Size() / shape;
    // The region includes padding around the shape, so the quad grows by the same share to keep
    // the shape itself on the rectangle. At 0.5 units per texel, 8 texels of padding add 4 units
    // per side.
    const glm::vec2 grow = unitsPerTexel * sprite.padding;
    // Uneven stretching has two scales but softness is a single value, so their geometric mean is
    // used.
    const float pixelsPerTexel = ctx.pixelsPerUnit * std::sqrt(unitsPerTexel.x * unitsPerTexel.y);
    const glm::vec2 tMin(sprite.region.x, sprite.region.y);
    const glm::vec2 tMax(sprite.region.x + sprite.region.z, sprite.region.y + sprite.region.w);
    Quad(ctx, rect.Min() - grow, rect.Max() + grow, tMin, tMax, PackWithAlpha(color, ctx.alpha),
         Softness(sprite.sdfSpread, pixelsPerTexel), clip);
}

void Sliced(const UiDrawContext& ctx, const Rect& rect, const Sprite& sprite, const Color& color, float borderScale,
            const Rect* clip) {
    if (!sprite.HasBorder()) {
        Simple(ctx, rect, sprite, color, false, clip);
        return;
    }
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    const glm::vec4 b = sprite.border;  // left, bottom, right, top
    float s = borderScale > 0.0f ? borderScale : 1.0f;
    // Borders that do not fit shrink together, so a pill stays round at any height.
    if ((b.x + b.z) * s > rect.width) s = rect.width / (b.x + b.z);
    // Tests the scale already reduced for the width, so one factor fits both axes and corners keep
    // their proportions. Borders of 20 and 20 in a height of 30 give 0.75.
    if ((b.y + b.w) * s > rect.height) s = rect.height / (b.y + b.w);
    const float pad = sprite.padding;
    // Four cuts per axis make three bands: the outer ones have a fixed size and include the
    // padding, and the middle one stretches.
    const float xs[4] = {rect.x - pad * s, rect.x + b.x * s, rect.XMax() - b.z * s, rect.XMax() + pad * s};
    const float ys[4] = {rect.y - pad * s, rect.y + b.y * s, rect.YMax() - b.w * s, rect.YMax() + pad * s};
    const float rx = static_cast<float>(sprite.region.x), ry = static_cast<float>(sprite.region.y);
    const float rw = static_cast<float>(sprite.region.z), rh = static_cast<float>(sprite.region.w);
    // Texel cuts use the unscaled padding and borders, because s changes only the size on screen.
    const float txs[4] = {rx, rx + pad + b.x, rx + rw - pad - b.z, rx + rw};
    // Atlas rows run down: local bottom edge is the region's last row.
    const float tys[4] = {ry + rh, ry + rh - pad - b.y, ry + pad + b.w, ry};
    const std::uint32_t c = PackWithAlpha(color, ctx.alpha);
    // In the corners one texel covers s units, so this is their pixels per texel.
    const float soft = Softness(sprite.sdfSpread, ctx.pixelsPerUnit * s);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad(ctx, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {txs[i], tys[j + 1]}, {txs[i + 1], tys[j]}, c, soft,
                 clip);
}

void Filled(const UiDrawContext& ctx, const Rect& rect, const Sprite& sprite, const Color& color, float borderScale,
            FillMethod method, int origin, float amount, bool preserveAspect) {
    // The negated test also rejects NaN.
    if (!(amount > 0.0f)) return;
    // Geometry never reaches further out than the padding; a margin of the rectangle's own size is plenty.
    const float m = rect.width + rect.height + 1024.0f;
    Rect clip(rect.x - m, rect.y - m, rect.width + 2 * m, rect.height + 2 * m);
    if (amount < 1.0f) {
        // Everything on the origin side of the cut; a full fill also keeps the padding past the far edge.
        if (method == FillMethod::Horizontal) {
            // For x 100, width 200 and amount 0.25, origin 0 cuts at 150 and keeps the left part;
            // any other origin cuts at 250 and keeps the right.
            const float cut = origin == 0 ? rect.x + rect.width * amount : rect.XMax() - rect.width * amount;
            if (origin == 0) {
                clip.width = cut - clip.x;
            } else {
                // The far edge must be read before x changes, because XMax depends on x.
                clip.width = clip.XMax() - cut;
                clip.x = cut;
            }
        } else {
            const float cut = origin == 0 ? rect.y + rect.height * amount : rect.YMax() - rect.height * amount;
            if (origin == 0) {
                clip.height = cut - clip.y;
            } else {
                // Same order as for the width: height first, while YMax still gives the old edge.
                clip.height = clip.YMax() - cut;
                clip.y = cut;
            }
        }
    }
    // preserveAspect reaches only sprites without borders; a sliced sprite always fills the
    // rectangle.
    if (sprite.HasBorder())
        Sliced(ctx, rect, sprite, color, borderScale, &clip);
    else
        Simple(ctx, rect, sprite, color, preserveAspect, &clip);
}

}  // namespace UiGeometry
}  // namespace engine
