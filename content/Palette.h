// Palette: the colours of one building — its plain wall, glass, trim and roof, and the paints its
// painters bring. Plain data; the building table holds one per building.
#pragma once

#include <vector>

#include "engine/Color.h"

struct Palette {
    engine::Color wall;                 // the facade before painting, and the plain sides
    engine::Color window;               // window glass
    engine::Color trim;                 // corners, cornice and parapet
    engine::Color roof;                 // the roof surface inside the parapet
    std::vector<engine::Color> paints;  // the level's sectionColors
};
