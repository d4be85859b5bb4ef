// DemoScene: the engine's showcase (`gondola --scene demo`) — a small building whose facade columns
// are painted floor by floor from gondola platforms hung on stretched cables, lit boxes and trees on
// a lawn under a sky gradient, and an interface with a title, a live draw-call counter and a button.
#pragma once

namespace engine {
class World;
}

// Builds the demo into the world (registered as a scene by the program).
void BuildDemoScene(engine::World& world);
