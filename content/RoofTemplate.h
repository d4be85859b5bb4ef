// RoofTemplate: the flat roof of a building and the route its hired painters walk. The roof's origin is
// the top floor's upper edge on the building's axis. A walkway runs round the roof edge outside a low
// parapet, which is open at the corner between face 0 (-z) and face 1 (+x); davits over the two painted
// faces hold the cable tops of every column's rig; a stair hut, where new painters come out, and a few
// roof units complete it. Built by the building builder.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "content/BuildingDesign.h"
#include "engine/Node.h"
#include "engine/World.h"

struct RoofLayout {
    static constexpr float walkHeight = 0.06f;  // the roof's walking surface above its origin
    static constexpr float walkway = 0.35f;     // from the edge in to the parapet's middle line
    static constexpr float parapetHeight = 0.22f;
    static constexpr float parapetThickness = 0.08f;
    static constexpr float cornerOpening = 0.55f;  // the parapet stops this far short of the front corner

    // The cable tops of a building's rigs, in the roof's frame: two per painted column (cables 0/1 and 2/3
    // of the rig meet in one), in column order.
    static std::vector<glm::vec3> CableHooks(const BuildingDesign& design);
    // The painter route's waypoints in the roof's frame: out of the stair hut, across the roof, through
    // the corner opening onto the walkway, and last the roof's corner between face 0 and face 1.
    static std::vector<glm::vec3> RouteWaypoints(const BuildingDesign& design);
};

// The roof template "Roof" under `parent`, inactive; its davit tips carry "CableHook" nodes.
engine::Node* BuildRoofTemplate(engine::World& world, engine::Node* parent, const BuildingDesign& design);
// The route "PainterRoute" under `parent` with one child per waypoint ("W0", "W1", ...), placed for a
// roof at the parent's origin; the level moves it onto the roof copy.
engine::Node* BuildPainterRoute(engine::World& world, engine::Node* parent, const BuildingDesign& design);
