// FloorTemplate: the template of one storey — a square box of facade columns, columnsPerFace per face,
// drawn by the facade shader (wall with windows, paint from the floor's upper edge down to "_Cutoff").
// Material columns 0..2c-1 are the two faces the camera sees (face 0 towards -z, face 1 towards +x),
// the paint sections' columns; 2c..4c-1 are the plain back sides. Built by the building builder.
#pragma once

#include "content/BuildingDesign.h"
#include "engine/Node.h"
#include "engine/World.h"

class Floor;

// The floor template "Floor" under `parent`, inactive: the level's floor pool copies it.
Floor* BuildFloorTemplate(engine::World& world, engine::Node* parent, const BuildingDesign& design);
