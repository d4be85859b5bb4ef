// SceneryPreview: a still of the game's view for looking at the scenery — the city, the sun and one
// building of the table, seen by a camera placed as the game places it at a height of the building.
// Used by the scenery tests and for screenshots; the game itself never builds it.
#pragma once

namespace engine {
class World;
class Camera;
}  // namespace engine

// heightFraction: 0 with the camera at the building's lowest floor, 1 at its top floor, as the
// game's camera rides between them. withScenery false leaves the city out (to compare against).
engine::Camera* BuildSceneryPreviewScene(engine::World& world, int building, float heightFraction,
                                         bool withScenery = true);
