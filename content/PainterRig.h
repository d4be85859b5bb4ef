// PainterRig: the measures of the gondola rig — deck, end frames, cable attachments, brush tip — shared
// by the painter template and the roof, whose davits must hold the cables where the rig puts their tops.
// Lengths in world units; a floor is 1 high, a worker about 0.65.
#pragma once

#include <glm/vec3.hpp>

struct PainterRig {
    static constexpr float deckWidth = 1.0f;       // along the face
    static constexpr float deckDepth = 0.26f;      // across it
    static constexpr float deckThickness = 0.05f;  // below the platform's origin, the deck's top
    static constexpr float wallGap = 0.12f;        // between the wall and the deck's front edge
    static constexpr float railHeight = 0.3f;
    static constexpr float frameHeight = 0.75f;  // the end frames; the cables hang from their tops
    static constexpr float attachX = 0.42f;      // attachments left and right of the middle
    static constexpr float attachZ = 0.11f;      // and in front of / behind it
    static constexpr int attachmentCount = 4;
    // The brush tip hangs this far below the deck: at least the level's platformOffsetBot (0.5), so that
    // at progress 1 it reaches the lower edge of the bottom floor and the section can finish.
    static constexpr float brushDrop = 0.55f;
    static constexpr float rollerRadius = 0.035f;
    static constexpr float waitFurther = 0.15f;   // a hired worker's platform waits further out ...
    static constexpr float waitDrop = 0.2f;       // ... and this far below the roof walk
    static constexpr float cablesOffset = 0.25f;  // the level's platformCablesOffset
    static constexpr float casterDrop = 0.15f;    // casters under the deck: a sunk rig rests on them

    // Distance of a working platform's origin from the building's axis.
    static constexpr float WorkingOffset(float halfWidth) { return halfWidth + wallGap + deckDepth * 0.5f; }
    // Where the wall is in front of the platform's origin (its +z).
    static constexpr float WallAhead() { return wallGap + deckDepth * 0.5f; }
    // Attachment i in the platform's frame: 0 left front, 1 left back, 2 right front, 3 right back
    // (front is towards the wall, +z). Cables 0 and 1 meet above 1, cables 2 and 3 above 3.
    static constexpr glm::vec3 Attachment(int i) {
        return {i < 2 ? -attachX : attachX, frameHeight, i % 2 == 0 ? attachZ : -attachZ};
    }
    static constexpr glm::vec3 BrushTip() { return {0.0f, -brushDrop, WallAhead() - rollerRadius}; }
};
