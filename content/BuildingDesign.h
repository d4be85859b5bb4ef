// BuildingDesign: one row of the building table — size, floors, columns, paint order and palette of a
// building — and the measures derived from it that the floor, roof and painter builders share.
// Plain data; the content builders read it, the game never does.
#pragma once

#include <string>
#include <vector>

#include "content/Palette.h"

// What stands on the roof beside the stair hut, in the quarter away from the painters' route.
enum class RoofFeature { Units, WaterTank, Garden, Antenna, SolarPanels };
// What stands on the pavement round the building's foot, clear of the painted faces.
enum class StreetProps { Planters, Benches, Bikes, Lamps };

struct BuildingDesign {
    std::string name;
    RoofFeature roof = RoofFeature::Units;
    StreetProps street = StreetProps::Planters;
    int floors = 10;
    float floorHeight = 1.0f;
    int columnsPerFace = 2;         // paint columns on each of the two faces the camera sees
    float width = 4.0f;             // the plan is square: width along x and depth along z
    std::vector<int> sectionOrder;  // the material column of each section, every column 0..2c-1 once
    std::vector<int> paintIndexes;  // per paint column 0..2c-1: its colour in palette.paints
    Palette palette;

    int Sections() const { return 2 * columnsPerFace; }
    int MaterialColumns() const { return 4 * columnsPerFace; }  // two painted faces and two plain sides
    float HalfWidth() const { return width * 0.5f; }
    float ColumnWidth() const { return columnsPerFace > 0 ? width / static_cast<float>(columnsPerFace) : width; }
    // Between the middles of a face's outermost columns.
    float BuildingSide() const { return width - ColumnWidth(); }
    // The level's palette index per material column; the plain sides take paint 0 and are never painted.
    std::vector<int> SectionColorIndexes() const {
        std::vector<int> indexes(static_cast<std::size_t>(MaterialColumns()), 0);
        for (std::size_t i = 0; i < paintIndexes.size() && i < indexes.size(); ++i) indexes[i] = paintIndexes[i];
        return indexes;
    }
};
