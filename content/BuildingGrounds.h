// BuildingGrounds: the ground the buildings stand on — a wide lawn, the two streets in front of the
// painted faces and a few low-poly trees, clear of the largest building of the table and its pavement.
// Built once per scene, around the building's axis at the world origin.
#pragma once

#include "engine/Node.h"
#include "engine/World.h"

// "Grounds" under `parent` (a root when null), the lawn's top at `groundHeight` (BuildingGroundHeight).
engine::Node* BuildBuildingGrounds(engine::World& world, engine::Node* parent, float groundHeight);
