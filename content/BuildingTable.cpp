// BuildingTable: five buildings, from a corner bakery to a hotel tower.
#include "content/BuildingTable.h"

#include <string>

#include "engine/Log.h"

namespace {

using engine::Color;

std::vector<BuildingDesign> MakeBuildings() {
    std::vector<BuildingDesign> rows;

    BuildingDesign bakery;
    bakery.name = "Bakery Row";
    bakery.floors = 6;
    bakery.columnsPerFace = 2;
    bakery.width = 4.0f;
    bakery.sectionOrder = {1, 2, 0, 3};
    bakery.paintIndexes = {0, 1, 2, 3};
    bakery.palette = {Color::Hex(0xefe6d2),
                      Color::Hex(0x3e5c76),
                      Color::Hex(0xb39b7d),
                      Color::Hex(0x8f8a84),
                      {Color::Hex(0xe8604c), Color::Hex(0x3fa7a0), Color::Hex(0xf2b33d), Color::Hex(0x5b8fd1)}};
    rows.push_back(bakery);

    BuildingDesign harbour;
    harbour.name = "Harbour Flats";
    harbour.floors = 8;
    harbour.columnsPerFace = 3;
    harbour.width = 4.5f;
    harbour.sectionOrder = {1, 4, 0, 3, 2, 5};
    harbour.paintIndexes = {0, 1, 2, 3, 0, 1};
    harbour.palette = {Color::Hex(0xdfe4e8),
                       Color::Hex(0x35536b),
                       Color::Hex(0x6b7c8f),
                       Color::Hex(0x7d8791),
                       {Color::Hex(0x6fc49b), Color::Hex(0xf08a6c), Color::Hex(0xf4cf5f), Color::Hex(0x8f80d0)}};
    rows.push_back(harbour);

    BuildingDesign garden;
    garden.name = "Garden Court";
    garden.floors = 10;
    garden.columnsPerFace = 2;
    garden.width = 4.2f;
    garden.sectionOrder = {2, 0, 3, 1};
    garden.paintIndexes = {0, 1, 2, 1};
    garden.palette = {Color::Hex(0xeadcc4),
                      Color::Hex(0x44616e),
                      Color::Hex(0xa8654a),
                      Color::Hex(0x8c7f72),
                      {Color::Hex(0x86b37a), Color::Hex(0xe07a8f), Color::Hex(0xe9a23b)}};
    rows.push_back(garden);

    BuildingDesign offices;
    offices.name = "Clock Tower Offices";
    offices.floors = 12;
    offices.columnsPerFace = 3;
    offices.width = 5.0f;
    offices.sectionOrder = {3, 1, 5, 0, 4, 2};
    offices.paintIndexes = {0, 1, 2, 3, 4, 0};
    offices.palette = {
        Color::Hex(0xe4e1da),
        Color::Hex(0x2f4a66),
        Color::Hex(0x555b66),
        Color::Hex(0x6f737a),
        {Color::Hex(0x3d6fd1), Color::Hex(0xf28e2b), Color::Hex(0x9cc63b), Color::Hex(0x9a5a9a), Color::Hex(0x2bb3b1)}};
    rows.push_back(offices);

    BuildingDesign hotel;
    hotel.name = "Skyline Hotel";
    hotel.floors = 15;
    hotel.columnsPerFace = 4;
    hotel.width = 6.0f;
    hotel.sectionOrder = {5, 0, 6, 2, 4, 7, 1, 3};
    hotel.paintIndexes = {0, 1, 2, 3, 4, 0, 1, 2};
    hotel.palette = {
        Color::Hex(0xf2f1ec),
        Color::Hex(0x274b6d),
        Color::Hex(0x9c7a4d),
        Color::Hex(0x7a746c),
        {Color::Hex(0xd9485f), Color::Hex(0xf6c445), Color::Hex(0x4aa3df), Color::Hex(0x58b368), Color::Hex(0xf08c3a)}};
    rows.push_back(hotel);

    return rows;
}

}  // namespace

const std::vector<BuildingDesign>& BuildingTable::Buildings() {
    static const std::vector<BuildingDesign> rows = MakeBuildings();
    return rows;
}

const BuildingDesign& BuildingTable::At(int index) {
    const std::vector<BuildingDesign>& rows = Buildings();
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        engine::Log::Error("[BUILDINGS] No building " + std::to_string(index) + "; the table has " +
                           std::to_string(rows.size()) + ".");
        index = index < 0 ? 0 : static_cast<int>(rows.size()) - 1;
    }
    return rows[static_cast<std::size_t>(index)];
}
