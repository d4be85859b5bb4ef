// Level: building the level for play, the platform geometry, paint sections, the per-frame paint step
// and the section events.
#include "game/Level.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Quat.h"
#include "engine/Scalar.h"
#include "game/Painter.h"
#include "game/Player.h"
#include "kit/TransformExtensions.h"

// ---- PaintSection ----

Level::PaintSection::PaintSection(int sectionIndex) : index(sectionIndex) {}

Level::PaintSection::PaintSection(int sectionIndex, float startProgress)
    : index(sectionIndex), progress(startProgress) {}

// Clamped to 0 to 1, so a step past the end stops there: 0.98 plus 0.05 gives 1. Progress places
// the platform; how much wall is done is held apart, in paint.
void Level::PaintSection::SetProgress(float value) { progress = engine::Scalar::Clamp01(value); }

// Paint is the share of the wall, measured from the top, that counts as painted. Floor counts are
// taken from it and not from progress.
void Level::PaintSection::SetPaint(float value) { paint = engine::Scalar::Clamp01(value); }

::Painter* Level::PaintSection::Painter(const Level& level) const {
    // Only painters on active nodes count, so an inactive one left in the pool does not make its
    // section look staffed. UnitLvlUp relies on this to tell which sections still need a painter.
    for (const engine::Ref<::Painter>& ref : level.painters) {
        ::Painter* painter = ref.Get();
        if (painter && painter->GetNode() && painter->GetNode()->ActiveSelf() && painter->Index() == index)
            return painter;
    }
    return nullptr;
}

// The zero vector stands for no painter or no platform, and a caller cannot tell it from a real
// position at the origin.
glm::vec3 Level::PaintSection::PainterPosition(const Level& level) const {
    const ::Painter* painter = Painter(level);
    if (!painter || !painter->platform) return glm::vec3(0.0f);
    return painter->platform->Position();
}

// ---- Level ----

// ---- building the level ----

void Level::Init(::Player& owner) {
    BindPlayer(owner);

    const engine::MeshRenderer* facade = floorPrefab ? floorPrefab->sectionsRenderer.Get() : nullptr;
    if (!facade)
        engine::Log::Error("[LEVEL] '" + GetNode()->Name() + "' has no floor template with a section renderer.");
    // The new sections start at zero and must exist before the restore loop and the painters
    // below, which both index them. Without a facade the count is worked out from 0 materials.
    CreatePaintSections(SectionCountForMaterials(facade ? facade->MaterialCount() : 0));

    // Filled in by InitFloor through the reference captured below; the roof is then set on it, so
    // the floors have to be laid out first.
    Floor* topFloor = nullptr;
    if (Floor* floorTemplate = floorPrefab.Get())
        TransformExtensions::SetPoolList<Floor>(
            floorTemplate->GetNode()->Parent(), floorTemplate, floorsNumber, floors,
            [this, &topFloor](Floor* floor, int i) { InitFloor(floor, i, topFloor); }, false, true);

    if (engine::Node* roofTemplate = roofPrefab.Get())
        TransformExtensions::SetPoolList(
            roofTemplate->Parent(), roofTemplate, 1, roofs,
            [this, topFloor](engine::Node* roof, int) {
                const glm::vec3 base = topFloor ? topFloor->GetNode()->LocalPosition() : glm::vec3(0.0f);
                roof->SetLocalPosition(base + glm::vec3(0.0f, roofOffset, 0.0f));
                // The waypoints are the route's children: they come along onto the roof.
                if (engine::Node* route = painterRoute.Get()) route->SetPosition(roof->Position());
            },
            false, true);

    // Floors painted before the building was left: painted again, and their painters start below.
    for (std::size_t i = 0; floorsNumber > 0 && i < paintProgress.size() && i < paintedFloorsAtStart.size(); ++i) {
        // A kept count may exceed the present floor number and is limited to it. With 12 floors, 3
        // kept floors give f = 0.25.
        const int done = std::clamp(paintedFloorsAtStart[i], 0, floorsNumber);
        if (done == 0) continue;
        const float f = static_cast<float>(done) / static_cast<float>(floorsNumber);
        PaintSection& s = paintProgress[i];
        // Both values are needed: progress is handed to the painter as its starting point, and
        // paint is what floor counts are read from. This has to happen before the painters are set
        // up.
        s.SetProgress(f);
        s.SetPaint(f);
        const int column = ColumnOf(s.index);
        ForEachFloor([column, f](Floor& floor) { floor.SetProgressAtSection(column, f); }, false);
    }

    if (::Painter* painterTemplate = painterPrefab.Get()) {
        // Painter i works on section i, so there are never more painters than sections: unit level
        // 5 with 4 sections gives 4.
        const int count = std::min(owner.UnitLvl(), static_cast<int>(paintProgress.size()));
        TransformExtensions::SetPoolList<::Painter>(
            painterTemplate->GetNode()->Parent(), painterTemplate, count, painters,
            [this](::Painter* painter, int i) { InitPainter(painter, i, false); }, false, true);
    }

    const auto hire = engine::Event<int>::Handler::Bind(this, &Level::UnitLvlUp);
    owner.onLvlUpUnit -= hire;  // once, however often the level starts
    owner.onLvlUpUnit += hire;
}

// The section must be a valid index, as it is not checked. With 10 floors a paint of 0.55 gives 5:
// a floor begun but not finished is not counted.
int Level::PaintedFloor(int section) const {
    return std::clamp(GetFloorIndex(paintProgress[static_cast<std::size_t>(section)].Paint()), 0, floorsNumber);
}

// The highest floor is found by comparing local heights, so the roof does not depend on the order
// in which the pool hands out floors.
void Level::InitFloor(Floor* floor, int i, Floor*& topFloor) {
    floor->Init(*this, i, &sectionColors, &sectionColorIndexes);
    if (!topFloor || floor->GetNode()->LocalPosition().y > topFloor->GetNode()->LocalPosition().y) topFloor = floor;
}

// Passes the section's current progress, so a painter of a restored section starts where the work
// was left, not at the top.
void Level::InitPainter(::Painter* painter, int i, bool humanReachAnim) {
    if (i < 0 || i >= static_cast<int>(paintProgress.size())) return;
    painter->Init(*this, i, paintProgress[static_cast<std::size_t>(i)].Progress(), GetSectionColor(i), humanReachAnim);
}

// Runs on each unit level the player reports. At level 3 sections 0 to 2 are checked, and those
// that already have an active painter are left alone, so a repeated call adds nobody.
void Level::UnitLvlUp(int unitLevel) {
    // Every section already has its painter.
    if (unitLevel > static_cast<int>(paintProgress.size()) || unitLevel < 1) return;
    ::Painter* painterTemplate = painterPrefab.Get();
    if (!painterTemplate) return;
    // A purchase raises the level by one: the painter of section unitLevel - 1 is hired. Should the level
    // jump further, every section it skipped is hired too, or that section would never be painted.
    for (int section = 0; section < unitLevel; ++section) {
        if (paintProgress[static_cast<std::size_t>(section)].Painter(*this)) continue;
        TransformExtensions::AddPoolList<::Painter>(
            painterTemplate->GetNode()->Parent(), painterTemplate, 1, painters,
            [this, section](::Painter* painter, int) { InitPainter(painter, section, true); }, false, true);
    }
}

// ---- platform geometry ----

int Level::PlatformSideIndex(int index) const {
    // Integer division turns a column into a face: with 3 columns per face, column 4 lies on face
    // 1. An index without a column falls back to face 0.
    const int c = ColumnsPerFace();
    const int m = ColumnOf(index);
    return c > 0 && m >= 0 ? m / c : 0;
}

glm::quat Level::PlatformRot(int index) const {
    // Each face is a quarter turn further about the vertical axis: face 0 gets 0 degrees, face 1
    // gets -90.
    return engine::Quat::AngleAxis(-90.0f * static_cast<float>(PlatformSideIndex(index)), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Progress 0 is the top and 1 the bottom. Half a floor is added at each end because the floor
// positions are taken as centres: with floors from 0 to 9, a height of 3 and no offsets, the range
// is 10.5 down to -1.5, and progress 0.5 gives 4.5.
float Level::PlatformPos(float progress) const {
    const float top = HeightMax() + floorHeight * 0.5f + platformOffsetTop;
    const float bottom = HeightMin() - floorHeight * 0.5f + platformOffsetBot;
    return engine::Scalar::Lerp(top, bottom, progress);
}

// Spreads the columns evenly over the face, centred on 0: a side of 8 with 3 columns puts them at
// -4, 0 and 4. The result has no height and no turn for the face; those come from the other
// PlatformPos and from PlatformRot.
glm::vec3 Level::PlatformPos(int index, float offset) const {
    const int c = ColumnsPerFace();
    const int m = std::max(ColumnOf(index), 0);
    // A face of one column has no spacing to divide: its platform goes to the middle of the face.
    const float a =
        c > 1 ? (buildingSide / static_cast<float>(c - 1)) * static_cast<float>(m % c) - buildingSide * 0.5f : 0.0f;
    return glm::vec3(a, 0.0f, -offset);
}

// Takes the first entry as the highest floor, so the list must run from top to bottom. Without
// floors the height is 0.
float Level::HeightMax() const {
    const Floor* top = floors.empty() ? nullptr : floors.front().Get();
    return top ? top->GetNode()->Position().y : 0.0f;
}

// The counterpart of HeightMax, reading the last entry. In a building of one floor both give the
// same height, and floorHeight alone spans the wall.
float Level::HeightMin() const {
    const Floor* bottom = floors.empty() ? nullptr : floors.back().Get();
    return bottom ? bottom->GetNode()->Position().y : 0.0f;
}

void Level::BindPlayer(::Player& owner) {
    player = &owner;
    const auto paint = SectionEvent::Handler::Bind(this, &Level::PaintSectionProgress);
    const auto floorDone = SectionEvent::Handler::Bind(this, &Level::RelaySectionFloorCompleted);
    const auto sectionDone = SectionEvent::Handler::Bind(this, &Level::RelaySectionCompleted);
    // A second binding must not paint or relay twice.
    owner.onSectionProgress -= paint;
    owner.onSectionFloorCompleted -= floorDone;
    owner.onSectionCompleted -= sectionDone;
    owner.onSectionProgress += paint;
    owner.onSectionFloorCompleted += floorDone;
    owner.onSectionCompleted += sectionDone;
}

// The whole list is replaced, so a reference to a section kept from before is no longer valid. A
// negative count gives an empty list.
void Level::CreatePaintSections(int count) {
    std::vector<PaintSection> sections;
    sections.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) sections.emplace_back(i);
    paintProgress = std::move(sections);
}

void Level::PaintProgressAdd(float add, const SectionEvent& onSectionProgress,
                             const SectionEvent& onSectionFloorCompleted, const SectionEvent& onSectionCompleted) {
    const int units = player ? player->UnitLvl() : 0;
    for (std::size_t i = 0; i < paintProgress.size(); ++i) {
        PaintSection& s = paintProgress[i];
        // Unit level 2 lets sections 0 and 1 move; the others wait for a painter to be hired, and
        // a hired one counts only once it is ready.
        if (s.index >= units || !s.painterReady) continue;
        // Taken before progress changes, for comparison with the value after the event. With 10
        // floors, paint going from 0.29 to 0.31 moves the index from 2 to 3, which completes a
        // floor.
        const int before = GetFloorIndex(s.Paint());
        s.SetProgress(s.Progress() + add);
        // The platform moves and the paint is recomputed here, before the floor test.
        onSectionProgress.Raise(s);
        const int after = GetFloorIndex(s.Paint());
        if (before < after) {
            onSectionFloorCompleted.Raise(s);
            // Leaving the last floor index means the section is fully painted: with 10 floors the
            // index goes from 9 to 10, which only paint 1 reaches.
            if (before == floorsNumber - 1) onSectionCompleted.Raise(s);
        }
    }
}

// The level's own listeners come first, so that a platform moved by them is in place before the
// brush height is read for the paint.
void Level::PaintSectionProgress(PaintSection& section) {
    onSectionProgress.Raise(section);
    PaintProgressSet(section);
}

void Level::PaintProgressSet(PaintSection& section) {
    // The wall itself is measured here, without the platform offsets used in PlatformPos. With a
    // top of 10.5 and a bottom of -1.5, a brush at 7.5 gives 0.25.
    const float top = HeightMax() + floorHeight * 0.5f;
    const float bottom = HeightMin() - floorHeight * 0.5f;
    // A ready section always has its painter; without one there is no brush to read.
    const ::Painter* painter = section.Painter(*this);
    if (!painter) return;
    const float brush = painter->BrushHeight();
    const float f = engine::Scalar::InverseLerp(top, bottom, brush);
    // Paint never goes back: a brush that is higher than before leaves the painted share as it
    // was.
    section.SetPaint(std::max(section.Paint(), f));
    // Floors are addressed by column and sections by their place in sectionOrder, so the index has
    // to be translated first.
    const int column = ColumnOf(section.index);
    const float paint = section.Paint();
    ForEachFloor([column, paint](Floor& floor) { floor.SetProgressAtSection(column, paint); }, false);
}

// Rounds down to whole floors: 12 floors at 0.25 give 3. Full paint gives 12, one past the last
// floor index, and the test for a completed section in PaintProgressAdd depends on that.
int Level::GetFloorIndex(float progress) const {
    const float scaled = static_cast<float>(floorsNumber) * progress;
    // Keep the conversion defined for values no paint fraction takes (NaN, huge).
    if (std::isnan(scaled)) return 0;
    const float lowest = -2147483648.0f;
    const float highest = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int>(std::floor(engine::Scalar::Clamp(scaled, lowest, highest)));
}

// Sections are numbered in painting order: with a sectionOrder of 2, 0, 1, section 0 paints column
// 2. An index outside the list gives -1, which callers have to handle before using it as a column.
int Level::ColumnOf(int index) const {
    if (index < 0 || index >= static_cast<int>(sectionOrder.size())) return -1;
    return sectionOrder[static_cast<std::size_t>(index)];
}

// Goes through two tables, from section to column and from column to colour number, and checks
// each step. If one fails, the error is logged and a clear colour returned, so the level still
// starts.
engine::Color Level::GetSectionColor(int index) const {
    const int column = ColumnOf(index);
    if (column >= 0 && column < static_cast<int>(sectionColorIndexes.size())) {
        const int colour = sectionColorIndexes[static_cast<std::size_t>(column)];
        if (colour >= 0 && colour < static_cast<int>(sectionColors.size()))
            return sectionColors[static_cast<std::size_t>(colour)];
    }
    engine::Log::Error("[LEVEL] No paint colour for section " + std::to_string(index) + " of '" +
                       (GetNode() ? GetNode()->Name() : std::string("?")) + "'.");
    return engine::Color::Clear();
}

// Passes the player's event on under the level's own, so listeners can subscribe to the building
// without knowing the player.
void Level::RelaySectionFloorCompleted(PaintSection& section) { onSectionFloorCompleted.Raise(section); }

void Level::RelaySectionCompleted(PaintSection& section) { onSectionCompleted.Raise(section); }

// Progress and paint are both written since they can differ: one follows the platform, the other
// the brush.
void Level::Describe(nlohmann::json& out) const {
    out["floorsNumber"] = floorsNumber;
    out["floorHeight"] = floorHeight;
    nlohmann::json sections = nlohmann::json::array();
    for (const PaintSection& s : paintProgress)
        sections.push_back(
            {{"index", s.index}, {"ready", s.painterReady}, {"progress", s.Progress()}, {"paint", s.Paint()}});
    out["paintProgress"] = std::move(sections);
}
