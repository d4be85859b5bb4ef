// Level: one building of the scene, on its root node — its floors, roof and painters, the geometry that
// places every painter's platform on the facade, and the paint progress of its vertical paint sections.
// The hub keeps one per building and plays the current one; Init builds it for play.
//
// Painting runs from the top of the building down. Each section carries two fractions in [0, 1]:
// Progress, advanced by play time, sets how far its painter's platform has travelled; Paint, read off
// the height of the painter's brush, is how much of the column is painted, and never shrinks. Floors are
// finished (and paid for) by Paint. The player model calls PaintProgressAdd once per frame in Play,
// passing its own three section events; the level's own events reach the painters.
//
// Geometry: the building stands on the world's vertical axis. Sections are spread over two faces of
// `columns per face` = sections / 2 columns each: face 0 looks towards -z, face 1 towards +x (a painter
// of face 1 is turned -90 degrees about y). A painter's root stands at (0, PlatformPos(progress), 0)
// turned by PlatformRot(index); its platform sits at PlatformPos(index, offset) in that frame.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "game/Floor.h"

class Painter;
class Player;

class Level : public engine::ComponentOf<Level> {
public:
    // One paint column of the building, worked by the painter whose Index equals `index`.
    class PaintSection {
    public:
        explicit PaintSection(int index);
        PaintSection(int index, float progress);  // progress stored as given, unclamped

        int index = 0;
        bool painterReady = false;  // set once the painter is on its platform and painting

        float Progress() const { return progress; }
        void SetProgress(float value);  // clamped to [0, 1]
        float Paint() const { return paint; }
        void SetPaint(float value);                         // clamped to [0, 1]
        bool Finished() const { return progress >= 1.0f; }  // by travel, not by paint

        // The first active painter of the level working this section; null when there is none.
        ::Painter* Painter(const Level& level) const;
        // World position of that painter's platform; the zero vector without one.
        glm::vec3 PainterPosition(const Level& level) const;

    private:
        float progress = 0.0f;
        float paint = 0.0f;
    };

    using SectionEvent = engine::Event<PaintSection&>;

    Level() = default;
    // A copy takes the designer-set values; it is bound to no player and has no sections yet.

    // Designer-set.
    engine::Ref<Floor> floorPrefab;            // template of one floor; its renderer fixes the section count
    int floorsNumber = 10;                     // at least 1
    float floorHeight = 1.0f;                  // vertical distance between floor origins, positive
    engine::Ref<engine::Node> roofPrefab;      // template of the roof; its parent holds the copy
    float roofOffset = 0.0f;                   // height of the roof above the top floor's origin
    std::vector<int> sectionOrder;             // material column painted by each section (and its face)
    std::vector<engine::Color> sectionColors;  // paint palette
    std::vector<int> sectionColorIndexes;      // palette index per material column
    engine::Ref<::Painter> painterPrefab;      // template of a rig; its parent holds every painter
    float buildingSide = 0.0f;                 // along a face, between the outermost platforms of the face
    float platformOffset = 0.0f;               // distance of a working platform from the building's axis
    float platformOffsetStart = 0.0f;          // distance of a hired painter's waiting platform; 0: platformOffset
    float platformOffsetHStart = 0.0f;         // height of that waiting platform above the painter's root
    engine::Ref<engine::Node> painterRoute;    // parent of the roof waypoints; Init moves it onto the roof
    float platformOffsetTop = -0.15f;          // added to the upper paint edge: platform height at progress 0
    float platformOffsetBot = 0.5f;            // added to the lower paint edge: platform height at progress 1
    float platformCablesOffset = 0.25f;        // cable tops moved outwards, away from the axis

    // Run time, set up when the level starts (Init).
    engine::Fresh<::Player*> player{nullptr};                     // owned by the hub; drives the level's unit count
    engine::Fresh<std::vector<engine::Ref<Floor>>> floors;        // element 0 is the top floor, the last the bottom one
    engine::Fresh<std::vector<engine::Ref<engine::Node>>> roofs;  // the one roof copy
    engine::Fresh<std::vector<engine::Ref<::Painter>>> painters;  // one per section that has a worker; any order

    // Raised for each advanced section (painters move their platforms and cables), and relayed from the
    // player's floor and section events. Each starts with one handler that does nothing.
    engine::Fresh<SectionEvent> onSectionProgress{[](PaintSection&) {}};
    engine::Fresh<SectionEvent> onSectionFloorCompleted{[](PaintSection&) {}};
    engine::Fresh<SectionEvent> onSectionCompleted{[](PaintSection&) {}};

    int FloorNum() const { return floorsNumber; }
    float FloorHeight() const { return floorHeight; }
    std::vector<PaintSection>& PaintProgress() { return paintProgress; }
    const std::vector<PaintSection>& PaintProgress() const { return paintProgress; }

    // World heights of the top and bottom floors' nodes; 0 without floors.
    float HeightMax() const;
    float HeightMin() const;
    engine::Node* PainterRoute() const { return painterRoute.Get(); }

    // Builds the level for play: binds the player, creates the sections (half the floor template's
    // material count), stacks the floors, puts the roof on top and the route onto it, makes one painter
    // per bought unit (at most one per section) and from then on adds a walking-in painter for every
    // unit bought (and for any section a jump of the unit level skips). Called once per level start,
    // after Player::StartLevel.
    void Init(::Player& player);
    // Whole floors already painted per section when the building is entered again (the hub reads
    // them from the store before Init); Init paints them and starts each painter below them. Empty
    // for a fresh building. Values are clamped to the floors there are.
    std::vector<int> paintedFloorsAtStart;
    // Whole floors painted so far in that section, as they are stored.
    int PaintedFloor(int section) const;

    // Platform geometry (see the top of this file). Columns per face c = sections / 2.
    int ColumnsPerFace() const { return static_cast<int>(paintProgress.size()) / 2; }
    // The face of section `index`: sectionOrder[index] / c (0 when c is 0).
    int PlatformSideIndex(int index) const;
    // -90 degrees about y per face.
    glm::quat PlatformRot(int index) const;
    // World height of a platform at that progress (clamped to [0, 1]): from the top floor's upper edge
    // plus platformOffsetTop down to the bottom floor's lower edge plus platformOffsetBot.
    float PlatformPos(float progress) const;
    // Local position of section `index`'s platform in its painter's frame, `offset` from the axis:
    // (along-face position, 0, -offset). The face's columns are spread evenly over buildingSide; a face
    // of a single column puts it at the middle.
    glm::vec3 PlatformPos(int index, float offset) const;
    glm::vec3 PlatformPos(int index) const { return PlatformPos(index, platformOffset); }

    // Stores the player and subscribes the level to its section events: PaintSectionProgress to
    // onSectionProgress, the relays to onSectionFloorCompleted and onSectionCompleted (once, however
    // often it is called).
    void BindPlayer(::Player& player);
    // A fresh array of `count` idle sections replaces the old one (element i has index i).
    void CreatePaintSections(int count);
    // Sections for a floor template whose section renderer has `materialCount` materials: two per section.
    static int SectionCountForMaterials(int materialCount) { return materialCount > 0 ? materialCount / 2 : 0; }

    // The per-frame step: advances every ready section that has a painter by `add` and raises the given
    // events — progress for each advanced section, floor-completed once when its paint entered a new
    // floor, section-completed when that floor was the bottom one. Must not be called from a handler.
    void PaintProgressAdd(float add, const SectionEvent& onSectionProgress, const SectionEvent& onSectionFloorCompleted,
                          const SectionEvent& onSectionCompleted);
    // Raises the level's onSectionProgress (the platform follows), then recomputes the paint.
    void PaintSectionProgress(PaintSection& section);
    // Paint from the brush height between the top floor's upper edge and the bottom floor's lower edge,
    // never lower than before, pushed to every floor's column.
    void PaintProgressSet(PaintSection& section);

    // floor(floorsNumber × progress): 0 is the top floor, floorsNumber one past the bottom one.
    int GetFloorIndex(float progress) const;
    // sectionColors[sectionColorIndexes[sectionOrder[index]]]; clear, with a logged error, when the
    // designer data does not cover the index.
    engine::Color GetSectionColor(int index) const;

    // Calls the action for every floor: fromBottom true in list order (top floor first), false from the
    // last element to the first.
    template <class F>
    void ForEachFloor(F&& action, bool fromBottom) {
        if (fromBottom) {
            for (std::size_t i = 0; i < floors.size(); ++i)
                if (Floor* floor = floors[i].Get()) action(*floor);
        } else {
            for (std::size_t i = floors.size(); i-- > 0;)
                if (Floor* floor = floors[i].Get()) action(*floor);
        }
    }
    // Calls the action for every painter in list order whose own node is active.
    template <class F, class P = ::Painter>
    void ForEachPainter(F&& action);

    void Describe(nlohmann::json& out) const override;

private:
    // The material column that section `index` paints; -1 when sectionOrder does not name one.
    int ColumnOf(int index) const;
    // A unit was bought (new unit level): one more painter, who walks in over the roof.
    void UnitLvlUp(int unitLevel);
    void InitFloor(Floor* floor, int index, Floor*& topFloor);
    void InitPainter(::Painter* painter, int index, bool humanReachAnim);
    void RelaySectionFloorCompleted(PaintSection& section);
    void RelaySectionCompleted(PaintSection& section);

    engine::Fresh<std::vector<PaintSection>> paintProgress;
};

// The painter loop needs the whole painter: a caller includes game/Painter.h (which includes this header).

template <class F, class P>
void Level::ForEachPainter(F&& action) {
    for (std::size_t i = 0; i < painters.size(); ++i) {
        P* painter = painters[i].Get();
        if (painter && painter->GetNode() && painter->GetNode()->ActiveSelf()) action(*painter);
    }
}
