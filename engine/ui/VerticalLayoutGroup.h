// VerticalLayoutGroup: lays the node's children out top to bottom (see LayoutGroup).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentOf<VerticalLayoutGroup, LayoutGroup>(true) {}
    std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

}  // namespace engine
