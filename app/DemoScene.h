// DemoScene: the engine's showcase (`gondola --scene demo`) — the game's first building, made by the
// content builders on its lawn and streets, a painter's gondola hung from the roof on every facade
// column, the columns painted top floor first with the gondolas riding the paint edge, and when all
// is painted a short pause and the painting starts over. Over it, an interface with a title, a live
// draw-call and triangle counter, and a button ("btn_faster") that makes the painters hurry.
#pragma once

namespace engine {
class World;
}

// Builds the demo into the world (registered as a scene by the program).
void BuildDemoScene(engine::World& world);
