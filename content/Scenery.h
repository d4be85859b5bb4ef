// Scenery: the static city around the building — ground with the block's lawn, sidewalks and streets,
// trees and bushes near the plot, a hazy skyline in several depths, low hills and soft clouds. Built
// once into the game scene by the scene assembler; nothing in it moves or is touched afterwards.
#pragma once

namespace engine {
class World;
}

// Everything stays clear of the building's plot (at least 6 units from the vertical axis) and of the
// view from the camera's side, (+x, -z), to the building; the city rises behind it, towards (-x, +z).
// groundHeight is the height of the plot's pavement (BuildingGroundHeight of the designs).
void BuildScenery(engine::World& world, float groundHeight);
