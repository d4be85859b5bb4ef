// Scenery: the static city around the building — ground with the block's lawn, sidewalks and streets,
// trees and bushes near the plot, a hazy skyline in several depths, low hills and soft clouds. Built
// once into the game scene by the scene assembler; nothing in it moves or is touched afterwards.
#pragma once

namespace engine {
class Node;
class World;
}  // namespace engine

// Everything stays clear of the building's plot (at least 6 units from the vertical axis) and of the
// view from the camera's side, (+x, -z), to the building; the city rises behind it, towards (-x, +z).
// groundHeight is the height of the plot's pavement (BuildingGroundHeight of the designs).
void BuildScenery(engine::World& world, float groundHeight);

// The game's sun ("Sun"): the one light of the game scene and of the scenes that show its buildings,
// shining the way the distant city's baked colours are shaded for.
engine::Node* BuildSun(engine::World& world);
