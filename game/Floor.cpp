// Floor: placing a floor in the stack and showing the paint on its columns.
#include "game/Floor.h"

#include <glm/vec3.hpp>

#include "engine/Node.h"
#include "game/Level.h"

// Places a floor and paints its columns. Both public Init forms reduce their colours to a function
// from column to colour, empty when the template's colours should stay, and pass it to the private
// Init. That one stores level and index before calling SetProgressAtSection, which needs both.
void Floor::Init(Level& owner, int floorIndex, const std::vector<engine::Color>* paintColors,
                 const std::vector<int>* paintColorIndexes) {
    if (!paintColors || !paintColorIndexes) {
        Init(owner, floorIndex, std::function<engine::Color(int)>());
        return;
    }
    Init(owner, floorIndex, std::function<engine::Color(int)>([paintColors, paintColorIndexes](int s) {
             // A bad column or colour index gives transparent black instead of reading outside a
             // list. The captured pointers need to live only until Init returns, as the function
             // is not kept.
             if (s < 0 || s >= static_cast<int>(paintColorIndexes->size())) return engine::Color::Clear();
             const int c = (*paintColorIndexes)[static_cast<std::size_t>(s)];
             if (c < 0 || c >= static_cast<int>(paintColors->size())) return engine::Color::Clear();
             return (*paintColors)[static_cast<std::size_t>(c)];
         }));
}

void Floor::Init(Level& owner, int floorIndex, const engine::Color& paintColor) {
    if (paintColor == engine::Color::Clear()) {
        Init(owner, floorIndex, std::function<engine::Color(int)>());
        return;
    }
    Init(owner, floorIndex, std::function<engine::Color(int)>([paintColor](int) { return paintColor; }));
}

void Floor::Init(Level& owner, int floorIndex, const std::function<engine::Color(int)>& color) {
    level = &owner;
    index = floorIndex;
    // Index 0 is the highest: with 5 floors of height 3 it sits at 12, and index 4 at 0.
    GetNode()->SetLocalPosition(
        glm::vec3(0.0f, owner.floorHeight * static_cast<float>(owner.floorsNumber - 1 - floorIndex), 0.0f));
    if (!sectionsRenderer) return;
    const int sections = static_cast<int>(owner.PaintProgress().size());
    for (int s = 0; s < sections && s < sectionsRenderer->MaterialCount(); ++s) {
        SetProgressAtSection(s, owner.PaintProgress()[static_cast<std::size_t>(s)].Progress());
        if (color) sectionsRenderer->MaterialAt(s)->SetColor("_FadeColor", color(s));
    }
}

void Floor::SetProgressAtSection(int section, float progress) {
    if (!sectionsRenderer || !level || section < 0 || section >= sectionsRenderer->MaterialCount()) return;
    const int k = level->GetFloorIndex(progress);
    float cutoff = 0.0f;
    if (index < k)
        cutoff = 1.0f;
    else if (index == k)
        cutoff = static_cast<float>(level->floorsNumber) * progress - static_cast<float>(index);
    sectionsRenderer->MaterialAt(section)->SetFloat("_Cutoff", cutoff);
}
