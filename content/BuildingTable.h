// BuildingTable: the buildings of the game in playing order, each taller than the last, with its own
// palette and paint order. Plain data, made once; the scene assembler builds level i from row i.
#pragma once

#include <vector>

#include "content/BuildingDesign.h"

class BuildingTable {
public:
    static const std::vector<BuildingDesign>& Buildings();
    static int Count() { return static_cast<int>(Buildings().size()); }
    // Row `index`; an index past either end is reported and clamped to the table.
    static const BuildingDesign& At(int index);
};
