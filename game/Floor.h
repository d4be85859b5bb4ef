// Floor: one storey of a building. Its section renderer's materials are the facade's material columns;
// the floor places itself in the stack, colours its columns and shows a section's paint on its own share
// of the column ("_Cutoff"). Made by the level from the floor template, one per floor.
#pragma once

#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/MeshRenderer.h"

class Level;

class Floor : public engine::ComponentOf<Floor> {
public:
    // Designer-set: the facade; material i is material column i. Each floor owns its materials.
    engine::Ref<engine::MeshRenderer> sectionsRenderer;
    int index = 0;  // 0 is the top floor, floorsNumber - 1 the bottom one

    // Takes its place and index in `level`, shows every section's current state, and colours column s
    // with paintColors[paintColorIndexes[s]] (no colouring when either list is missing).
    void Init(Level& level, int index, const std::vector<engine::Color>* paintColors,
              const std::vector<int>* paintColorIndexes);
    // The same with one colour for every column; transparent black leaves the template's colours.
    void Init(Level& level, int index, const engine::Color& paintColor);

    // Shows the building's paint fraction `progress` on column `section` of this floor: 1 above the
    // paint edge, the floor's painted share where the edge is, 0 below. Out-of-range columns: nothing.
    void SetProgressAtSection(int section, float progress);

private:
    void Init(Level& level, int index, const std::function<engine::Color(int)>& color);

    Level* level = nullptr;  // the building this floor belongs to; it outlives its floors
};
