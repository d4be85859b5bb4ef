// BuildingPreview: a scene for screenshots of a building being painted — building 1 of the table on a
// lawn with trees, four painters at work at different heights, and a fifth hired a moment after the
// start, who walks over the roof to the platform waiting at the corner column. Runs without the game
// hub: a small director owns the player and drives the painting. About three seconds (180 frames at
// 60 per second) in, every working platform has reached its height and the new worker is on the roof.
#pragma once

namespace engine {
class World;
}

void BuildBuildingPreviewScene(engine::World& world);
