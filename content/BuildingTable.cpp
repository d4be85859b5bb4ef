// BuildingTable: twelve buildings, from a corner bakery to a grand plaza tower, each taller than the
// last, with its own columns, palette, roof piece and street furniture.
#include "content/BuildingTable.h"

#include <string>

#include "engine/Log.h"

namespace {

using engine::Color;

// Each row must hold 2 * columns entries in both lists. The order names every column from 0 to 2 *
// columns - 1 once, while paints may repeat but must stay below the number of paints in the
// palette. Harbour Flats has 3 columns a face, so six entries each, and its four paints start over
// at the fifth column: 0, 1, 2, 3, 0, 1.
std::vector<BuildingDesign> MakeBuildings() {
    // One row a building, in playing order: name, floors, columns per face, width, roof, street, the
    // paint order and colour of each column, and the palette.
    struct Row {
        // A plain literal is enough here: the design's std::string takes its own copy below.
        const char* name;
        // Floors must rise from row to row, 6 to 24 now. Floor height has no place in a row, so
        // each design keeps its default of 1.0 and the number of floors is also the building's
        // height.
        int floors, columns;
        // Width and columns together set the column width, now between 1.45 (5.8 / 4) and 2.3 (4.6
        // / 2). The trees and streets of BuildingGrounds are laid out for widths up to 6.0.
        float width;
        RoofFeature roof;
        StreetProps street;
        // The two lists are indexed differently: order by section, giving a column; paints by
        // column, giving a colour of the palette. In Market Hall Tower, section 1 works on column
        // 3, and paints[3] is 0, the palette's first paint. In Grand Plaza the order 7, 0, 6, 1
        // closes in from both ends of the painted columns.
        std::vector<int> order, paints;
        Palette palette;
    };
    // Values are matched to members by position, so floors and columns, both int, can be swapped
    // without a compile error. A row's place is also its index: the preview scene asks for
    // building 1, Harbour Flats, and a row inserted above it would change what the preview shows.
    const Row table[] = {
        {"Bakery Row",
         6,
         2,
         4.0f,
         RoofFeature::Units,
         StreetProps::Planters,
         {1, 2, 0, 3},
         {0, 1, 2, 3},
         {Color::Hex(0xefe6d2),
          Color::Hex(0x3e5c76),
          Color::Hex(0xb39b7d),
          Color::Hex(0x8f8a84),
          {Color::Hex(0xe8604c), Color::Hex(0x3fa7a0), Color::Hex(0xf2b33d), Color::Hex(0x5b8fd1)}}},
        {"Harbour Flats",
         8,
         3,
         4.5f,
         RoofFeature::WaterTank,
         StreetProps::Bikes,
         {1, 4, 0, 3, 2, 5},
         {0, 1, 2, 3, 0, 1},
         {Color::Hex(0xdfe4e8),
          Color::Hex(0x35536b),
          Color::Hex(0x6b7c8f),
          Color::Hex(0x7d8791),
          {Color::Hex(0x6fc49b), Color::Hex(0xf08a6c), Color::Hex(0xf4cf5f), Color::Hex(0x8f80d0)}}},
        {"Garden Court",
         10,
         2,
         4.2f,
         RoofFeature::Garden,
         StreetProps::Benches,
         {2, 0, 3, 1},
         {0, 1, 2, 1},
         {Color::Hex(0xeadcc4),
          Color::Hex(0x44616e),
          Color::Hex(0xa8654a),
          Color::Hex(0x8c7f72),
          {Color::Hex(0x86b37a), Color::Hex(0xe07a8f), Color::Hex(0xe9a23b)}}},
        {"Clock Tower Offices",
         12,
         3,
         5.0f,
         RoofFeature::Antenna,
         StreetProps::Lamps,
         {3, 1, 5, 0, 4, 2},
         {0, 1, 2, 3, 4, 0},
         {Color::Hex(0xe4e1da),
          Color::Hex(0x2f4a66),
          Color::Hex(0x555b66),
          Color::Hex(0x6f737a),
          {Color::Hex(0x3d6fd1), Color::Hex(0xf28e2b), Color::Hex(0x9cc63b), Color::Hex(0x9a5a9a),
           Color::Hex(0x2bb3b1)}}},
        {"Skyline Hotel",
         15,
         4,
         6.0f,
         RoofFeature::SolarPanels,
         StreetProps::Planters,
         {5, 0, 6, 2, 4, 7, 1, 3},
         {0, 1, 2, 3, 4, 0, 1, 2},
         {Color::Hex(0xf2f1ec),
          Color::Hex(0x274b6d),
          Color::Hex(0x9c7a4d),
          Color::Hex(0x7a746c),
          {Color::Hex(0xd9485f), Color::Hex(0xf6c445), Color::Hex(0x4aa3df), Color::Hex(0x58b368),
           Color::Hex(0xf08c3a)}}},
        {"Corner Library",
         16,
         2,
         4.4f,
         RoofFeature::Garden,
         StreetProps::Benches,
         {3, 0, 2, 1},
         {0, 1, 2, 3},
         {Color::Hex(0xe9dfcf),
          Color::Hex(0x314b5e),
          Color::Hex(0x7b4b3a),
          Color::Hex(0x847a70),
          {Color::Hex(0x8e5ea2), Color::Hex(0xe9c46a), Color::Hex(0x2a9d8f), Color::Hex(0xe76f51)}}},
        {"Riverside Lofts",
         17,
         3,
         5.2f,
         RoofFeature::WaterTank,
         StreetProps::Bikes,
         {2, 5, 1, 4, 0, 3},
         {0, 1, 2, 0, 1, 2},
         {Color::Hex(0xd9d4cc),
          Color::Hex(0x2d4457),
          Color::Hex(0x8d5b4c),
          Color::Hex(0x6e6a66),
          {Color::Hex(0xc8553d), Color::Hex(0x588b8b), Color::Hex(0xffd5c2)}}},
        {"Market Hall Tower",
         18,
         2,
         4.6f,
         RoofFeature::Antenna,
         StreetProps::Planters,
         {0, 3, 1, 2},
         {3, 2, 1, 0},
         {Color::Hex(0xf1ebe0),
          Color::Hex(0x3b5a73),
          Color::Hex(0x9b8b6e),
          Color::Hex(0x8a8179),
          {Color::Hex(0xef476f), Color::Hex(0xffd166), Color::Hex(0x06d6a0), Color::Hex(0x118ab2)}}},
        {"Sunrise Apartments",
         19,
         3,
         5.4f,
         RoofFeature::SolarPanels,
         StreetProps::Lamps,
         {4, 1, 3, 0, 5, 2},
         {0, 1, 2, 3, 4, 5},
         {Color::Hex(0xf6efe4),
          Color::Hex(0x35506b),
          Color::Hex(0xc08552),
          Color::Hex(0x7f786f),
          {Color::Hex(0xff9f1c), Color::Hex(0xffbf69), Color::Hex(0x2ec4b6), Color::Hex(0xcbf3f0), Color::Hex(0xe71d36),
           Color::Hex(0x6a4c93)}}},
        {"Harbour Watch",
         20,
         4,
         5.8f,
         RoofFeature::Units,
         StreetProps::Bikes,
         {6, 2, 5, 1, 7, 3, 4, 0},
         {0, 1, 2, 3, 0, 1, 2, 3},
         {Color::Hex(0xe3e8ec),
          Color::Hex(0x26425a),
          Color::Hex(0x4f6d7a),
          Color::Hex(0x6b7780),
          {Color::Hex(0x3a86ff), Color::Hex(0xff006e), Color::Hex(0xfb5607), Color::Hex(0xffbe0b)}}},
        {"Observatory Heights",
         22,
         3,
         5.6f,
         RoofFeature::Antenna,
         StreetProps::Benches,
         {1, 3, 5, 0, 2, 4},
         {2, 0, 1, 2, 0, 1},
         {Color::Hex(0xe7e3ef),
          Color::Hex(0x2b3a55),
          Color::Hex(0x5c5470),
          Color::Hex(0x726c80),
          {Color::Hex(0x9d4edd), Color::Hex(0xf4a261), Color::Hex(0x43aa8b)}}},
        {"Grand Plaza",
         24,
         4,
         6.0f,
         RoofFeature::Garden,
         StreetProps::Lamps,
         {7, 0, 6, 1, 5, 2, 4, 3},
         {0, 1, 2, 3, 4, 5, 0, 1},
         {Color::Hex(0xf4f1ea),
          Color::Hex(0x1f3b57),
          Color::Hex(0xb08d57),
          Color::Hex(0x80786c),
          {Color::Hex(0xc1121f), Color::Hex(0xfdf0d5), Color::Hex(0x669bbc), Color::Hex(0x003049), Color::Hex(0xf77f00),
           Color::Hex(0x80b918)}}},
    };
    std::vector<BuildingDesign> rows;
    // Fields are copied by name, so a member added to Row has no effect until it is copied here
    // too. Members of BuildingDesign that no row sets keep the defaults from its declaration.
    for (const Row& r : table) {
        BuildingDesign d;
        d.name = r.name;
        d.floors = r.floors;
        d.columnsPerFace = r.columns;
        d.width = r.width;
        d.roof = r.roof;
        d.street = r.street;
        d.sectionOrder = r.order;
        d.paintIndexes = r.paints;
        d.palette = r.palette;
        rows.push_back(std::move(d));
    }
    return rows;
}

}  // namespace

const std::vector<BuildingDesign>& BuildingTable::Buildings() {
    // The table is built on the first call and never changes afterwards, so references to it or to
    // its rows stay valid until the program ends. Callers can keep a design by reference, as the
    // preview scene does.
    static const std::vector<BuildingDesign> rows = MakeBuildings();
    return rows;
}

const BuildingDesign& BuildingTable::At(int index) {
    const std::vector<BuildingDesign>& rows = Buildings();
    // The size is cast to int so that both comparisons are signed.
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        // Logged before clamping, so the message shows the index that was asked for.
        engine::Log::Error("[BUILDINGS] No building " + std::to_string(index) + "; the table has " +
                           std::to_string(rows.size()) + ".");
        // A negative index gives the first row and one too large the last: -3 becomes 0, and 12
        // becomes 11 with twelve rows. This relies on the table having at least one row, since an
        // empty one would leave -1 here.
        index = index < 0 ? 0 : static_cast<int>(rows.size()) - 1;
    }
    return rows[static_cast<std::size_t>(index)];
}
