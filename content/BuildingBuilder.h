// BuildingBuilder: makes one building of the game into a world — its root with the Level and every
// designer value set, the floor, roof and painter templates (inactive, each under the holder its copies
// go to), the painter route, the corner pilasters and the pavement it stands on. The building stands on
// the world's vertical axis: keep `parent` at the origin, unturned. Level::Init then builds it for play.
//
// Below the root: "Floors" (template "Floor"), "Roofs" ("Roof"), "PainterRoute" (W0..W3), "Painters"
// ("Painter"), "Cables" ("Cable", shared by the painters), "Corners", "Pavement". The bottom floor's middle is at the
// root's height, so the ground is half a floor below it.
#pragma once

#include "content/BuildingDesign.h"
#include "engine/Node.h"
#include "engine/World.h"

class Level;

// Building `index` of the table (clamped to it, with a logged error).
Level* BuildBuilding(engine::World& world, int index, engine::Node* parent = nullptr);
// A building from any design (tests, previews).
Level* BuildBuilding(engine::World& world, const BuildingDesign& design, engine::Node* parent = nullptr);
// Height of the ground under a building of that design, in the root's frame.
float BuildingGroundHeight(const BuildingDesign& design);
