// HorizontalLayoutGroup: lays the node's children out left to right (see LayoutGroup).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentOf<HorizontalLayoutGroup, LayoutGroup>(false) {}
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

}  // namespace engine
