// RectMask: clips everything below its node to its rectangle (a scissor), for bars that reveal their
// content and for scrolling areas. Pointer hits outside the rectangle miss the clipped children too.
#pragma once

#include "engine/Component.h"

namespace engine {

class RectMask : public ComponentOf<RectMask> {
public:
    std::string TypeName() const override { return "RectMask"; }
};

}  // namespace engine
