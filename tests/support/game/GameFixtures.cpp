// Game fixtures: the scripted hub and the stacked test building.
#include "support/game/GameFixtures.h"

#include <glm/vec3.hpp>

#include "content/Facade.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// Assembles a level by hand: its fields and paint sections first, then the floors that are
// initialised from them, then the painter rigs. Tests steer painting through brush heights, which
// SetBrushAtPaint sets directly and FollowProgress ties to section progress, and read the outcome
// with Cutoff. The hub's `scripts` is static, so it stays set for later hubs until a test replaces
// or clears it.
std::function<void()> TestHub::scripts;

// Only the test's scripts: the game's own would replace them.
void TestHub::InitEvents() {
    // Calling an empty std::function would throw, so a hub without scripts simply builds none.
    if (scripts) scripts();
}

TestBuilding::TestBuilding(engine::World& world, const BuildingShape& shape) {
    engine::Node* root = world.CreateNode("Building");
    level_ = root->AddComponent<Level>();
    level_->floorsNumber = shape.floors;
    level_->floorHeight = shape.floorHeight;
    level_->sectionOrder = shape.sectionOrder;
    if (level_->sectionOrder.empty())
        for (int i = 0; i < shape.sections; ++i) level_->sectionOrder.push_back(i);
    // Column c takes palette colour c; the palette holds one distinct colour per column.
    for (int c = 0; c < 2 * shape.sections; ++c) {
        // Only red varies: with 4 sections, columns 0 to 7 run from 0.0 to 0.7.
        level_->sectionColors.push_back(engine::Color(0.1f * static_cast<float>(c), 0.5f, 1.0f, 1.0f));
        level_->sectionColorIndexes.push_back(c);
    }
    level_->CreatePaintSections(shape.sections);

    for (int i = 0; i < shape.floors; ++i) {
        engine::Node* node = world.CreateNode("Floor " + std::to_string(i), root);
        auto* renderer = node->AddComponent<engine::MeshRenderer>(std::vector<engine::Material>(
            static_cast<std::size_t>(2 * shape.sections), engine::Material(Facade::Shader())));
        Floor* floor = node->AddComponent<Floor>();
        floor->sectionsRenderer = renderer;
        // Init receives the addresses of the level's own colour lists, which is why both are
        // filled before the floors are made.
        floor->Init(*level_, i, &level_->sectionColors, &level_->sectionColorIndexes);
        level_->floors.emplace_back(floor);
    }

    for (int i = 0; i < shape.painters; ++i) {
        engine::Node* node = world.CreateNode("Painter " + std::to_string(i), root);
        auto* painter = node->AddComponent<PainterStandIn>();
        painter->SetIndex(i);
        engine::Node* platform = world.CreateNode("platform", node);
        platform->SetLocalPosition(glm::vec3(static_cast<float>(i), 0.0f, -2.0f));
        engine::Node* brush = world.CreateNode("brush", platform);
        painter->platform = platform;
        painter->brushLoc = brush;
        painters_.push_back(painter);
        level_->painters.emplace_back(painter);
    }
    // This waits until the floors and rigs exist, because the height is worked out from the level
    // and applied to a rig's brush.
    for (int i = 0; i < shape.painters; ++i) SetBrushAtPaint(i, -1.0f);  // above the roof: nothing painted
}

float TestBuilding::Cutoff(int floor, int column) {
    return FloorAt(floor).sectionsRenderer->MaterialAt(column)->GetFloat("_Cutoff");
}

// Only y changes; the brush keeps its x and z. With HeightMax 9, HeightMin 0 and floor height 1,
// top is 9.5 and bottom -0.5, so f = 0.25 puts the brush at 7 and f = -1 at 19.5.
void TestBuilding::SetBrushAtPaint(int section, float f) {
    const float top = level_->HeightMax() + level_->floorHeight * 0.5f;
    const float bottom = level_->HeightMin() - level_->floorHeight * 0.5f;
    Painter& painter = PainterOf(section);
    glm::vec3 p = painter.brushLoc->Position();
    p.y = top + (bottom - top) * f;
    painter.brushLoc->SetPosition(p);
}

void TestBuilding::FollowProgress() {
    // The handler captures this, so the building must outlive any progress event of the level.
    // Sections without a rig are passed over, as PainterOf would throw for them: with 4 sections
    // and 2 painters, 2 and 3 are ignored.
    level_->onSectionProgress += [this](Level::PaintSection& s) {
        if (s.index < static_cast<int>(painters_.size())) SetBrushAtPaint(s.index, s.Progress());
    };
}

void TestBuilding::ReadyAll() {
    // Iterating by reference sets the flag in the level's own sections.
    for (Level::PaintSection& s : level_->PaintProgress())
        if (s.index < static_cast<int>(painters_.size())) s.painterReady = true;
}

void TestBuilding::StartWith(Player& player) {
    player.StartLevel(level_);
    level_->BindPlayer(player);
}
