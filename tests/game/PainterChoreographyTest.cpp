// The painter's choreography: the hired worker's walk over the roof (the legs of face 0 and face 1), the
// timing of one leg, the rig's platform move, the end of a section (cables dropped, the rig sinking),
// and every building of the table painted to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/BuildingTable.h"
#include "engine/Vector.h"
#include "game/Painter.h"
#include "support/TestWorld.h"
#include "support/game/BuildingFixtures.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The first frame at or after `from` on which the path comes within `tolerance` of the point; -1 if never.
int FirstVisit(const std::vector<glm::vec3>& path, const glm::vec3& point, float tolerance, int from = 0) {
    for (int i = from; i < static_cast<int>(path.size()); ++i)
        if (engine::Vector::Distance(path[static_cast<std::size_t>(i)], point) <= tolerance) return i;
    return -1;
}

// A rig whose worker moves the test drives directly.
class RigProbe : public engine::ComponentOf<RigProbe, Painter> {
public:
    using Painter::HumanMove;
    using Painter::PlatformMove;
};

struct Rig {
    RigProbe* probe;
    engine::Node* worker;
    engine::Node* platform;
};

Rig MakeRig(TestWorld& world) {
    engine::Node* root = world->CreateNode("Rig");
    RigProbe* probe = root->AddComponent<RigProbe>();
    engine::Node* platform = world->CreateNode("Platform", root);
    engine::Node* worker = world->CreateNode("Worker", root);
    probe->platform = platform;
    probe->human = worker;
    return {probe, worker, platform};
}

}  // namespace

// A worker hired for a face-0 section walks W0 → W1 → W2 → W3 → T and onto the platform; one for a
// face-1 section cuts the corner, W0 → W1 → W2 → T, and never reaches W3. The section is not advanced
// during the walk although the unit level counts it; the platform then swings in to its working place.
TEST(PainterChoreographyTest, HiredWorkerWalksTheLegsOfItsFace) {
    struct Case {
        const char* name;
        std::vector<int> order;  // section 1's column decides the face
        int face;
    };
    const Case cases[] = {{"face 0", {0, 1, 2, 3}, 0}, {"face 1", {0, 2, 1, 3}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        BuildingDesign design = PlayBuilding::Design();
        design.sectionOrder = c.order;
        PlayBuilding b(world, design);
        b.Start(1);
        b.player().SetUnitLvl(2);
        Painter& p = *b.PainterOf(1);
        ASSERT_EQ(b.level().PlatformSideIndex(1), c.face);
        ASSERT_EQ(p.RouteCount(), 4);
        std::vector<glm::vec3> w;
        for (int i = 0; i < 4; ++i) w.push_back(p.RoutePos(i));
        const glm::vec3 t = p.PlatformStartPos();
        const glm::vec3 waiting = p.platform->Position();
        // T lies on the roof edge of the section's face, at its along-face place.
        const float edge = design.HalfWidth();
        ExpectNear(t, c.face == 0 ? glm::vec3(b.level().PlatformPos(1, 0.0f).x, w[3].y, -edge)
                                  : glm::vec3(edge, w[3].y, b.level().PlatformPos(1, 0.0f).x));

        std::vector<glm::vec3> path;
        std::vector<std::string> states;
        for (int frame = 0; frame < 60 * 30 && !b.Section(1).painterReady; ++frame) {
            path.push_back(p.human->Position());
            const std::string& state = p.humanA->GetCurrentStateName();
            if (states.empty() || states.back() != state) states.push_back(state);
            b.PlayFrame(kFrame);
            if (!b.Section(1).painterReady) {
                EXPECT_EQ(b.Section(1).Progress(), 0.0f);
            }
        }
        ASSERT_TRUE(b.Section(1).painterReady);
        EXPECT_GT(b.Section(0).Progress(), 0.0f);  // the other section was painting all along

        const float tolerance = p.humanSpeed * kFrame * 1.01f + 1e-4f;
        std::vector<glm::vec3> legs = {w[0], w[1], w[2]};
        if (c.face == 0) legs.push_back(w[3]);
        legs.push_back(t);
        legs.push_back(waiting);
        int at = 0;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            SCOPED_TRACE("leg end " + std::to_string(i));
            const int visit = FirstVisit(path, legs[i], tolerance, at);
            ASSERT_GE(visit, at);
            at = visit;
        }
        if (c.face == 1) {
            EXPECT_EQ(FirstVisit(path, w[3], 0.1f), -1);
        }

        // Walked in, rode down and across to the facade, and painting now.
        EXPECT_EQ(states.front(), "Idle");
        EXPECT_NE(std::find(states.begin(), states.end(), "Run"), states.end());
        b.world().Step(30);
        EXPECT_EQ(p.humanA->GetCurrentStateName(), "Paint");
        ExpectNear(p.platform->LocalPosition(), b.level().PlatformPos(1), 1e-2f);
        ExpectNear(p.human->Position(), p.platform->Position(), 1e-2f);
        ExpectNear(p.human->Forward(), p.platform->Forward(), 1e-3f);
    }
}

// A 3-unit leg at speed 1 lasts 3 seconds and at most one frame more, ending past the target by at most
// one frame's share (no snap); the worker turns only on arrival, across the horizontal plane. A worker
// already at the target only turns. Nothing moves while the game's time scale is 0.
TEST(PainterChoreographyTest, ALegTakesItsLengthOverSpeed) {
    TestWorld world;
    Rig rig = MakeRig(world);
    world.Step();  // routines start inside a frame, with its frame time
    const double began = world->Clock().Time();
    engine::RoutineHandle leg =
        rig.probe->StartRoutine(rig.probe->HumanMove(glm::vec3(3, 0, 0), glm::vec3(3, 7, -1), 1.0f));
    // The first step is taken in the frame the leg starts in, with that frame's time.
    double walked = kFrame;
    for (int frame = 0; frame < 400 && rig.worker->Position().x < 3.0f; ++frame) {
        world.Step();
        walked = world->Clock().Time() - began + kFrame;
        if (frame == 90) ExpectNear(rig.worker->Forward(), {0, 0, 1});  // it turns only on arrival
    }
    EXPECT_GE(walked, 3.0 - 1e-4);
    EXPECT_LE(walked, 3.0 + kFrame + 1e-4);
    EXPECT_TRUE(leg.IsRunning());
    world.Step();  // the frame after arrival it turns and is done
    ASSERT_FALSE(leg.IsRunning());
    EXPECT_GE(rig.worker->Position().x, 3.0f);
    EXPECT_LE(rig.worker->Position().x, 3.0f + kFrame + 1e-5f);
    EXPECT_NEAR(rig.worker->Position().y, 0.0f, 1e-6f);
    ExpectNear(rig.worker->Forward(),
               engine::Vector::Normalize(glm::vec3(3.0f - rig.worker->Position().x, 0.0f, -1.0f)), 1e-4f);

    const glm::vec3 here = rig.worker->Position();
    engine::RoutineHandle turn = rig.probe->StartRoutine(rig.probe->HumanMove(here, here + glm::vec3(-1, 5, 0), 1.0f));
    EXPECT_FALSE(turn.IsRunning());  // already there: it only turns
    ExpectNear(rig.worker->Forward(), {-1, 0, 0}, 1e-4f);

    world->Clock().SetTimeScale(0.0f);
    world.Step();  // a frame of no game time
    engine::RoutineHandle paused = rig.probe->StartRoutine(rig.probe->HumanMove(here + glm::vec3(0, 0, 2), here, 1.0f));
    world.Step(20);
    ExpectNear(rig.worker->Position(), here);
    EXPECT_TRUE(paused.IsRunning());
    world->Clock().SetTimeScale(1.0f);
}

// The root goes to its target at the given speed while the platform's local move is timed to it; a
// root already at its target moves nothing, not even a platform with somewhere else to go.
TEST(PainterChoreographyTest, PlatformMoveIsTimedByTheRoot) {
    TestWorld world;
    Rig rig = MakeRig(world);
    world.Step();
    rig.platform->SetLocalPosition({0, 0, -2});
    engine::RoutineHandle still =
        rig.probe->StartRoutine(rig.probe->PlatformMove(glm::vec3(0), glm::vec3(5, 5, 5), 1.0f));
    EXPECT_FALSE(still.IsRunning());
    ExpectNear(rig.platform->LocalPosition(), {0, 0, -2});

    engine::RoutineHandle move =
        rig.probe->StartRoutine(rig.probe->PlatformMove(glm::vec3(0, -1, 0), glm::vec3(0, 0, -3), 0.5f));
    world.Step(59);  // one second in: halfway along the root's unit at half a unit per second
    EXPECT_NEAR(rig.probe->GetNode()->Position().y, -0.5f, 1e-3f);
    EXPECT_NEAR(rig.platform->LocalPosition().z, -2.5f, 1e-3f);
    ExpectNear(rig.worker->Position(), rig.platform->Position());
    ASSERT_TRUE(world.StepUntil([&] { return !move.IsRunning(); }, 200));
    EXPECT_LE(rig.probe->GetNode()->Position().y, -1.0f);
    EXPECT_GE(rig.probe->GetNode()->Position().y, -1.0f - 0.5f * kFrame - 1e-5f);
}

// When its section is finished the worker stops, the cables are dropped where they hung, and the rig
// sinks to -0.35 at 2 units per second whatever the tap boost, no longer following the section.
TEST(PainterChoreographyTest, FinishedSectionDropsTheCablesAndSinks) {
    TestWorld world;
    PlayBuilding b(world);
    b.Start(1);
    ASSERT_TRUE(b.StepUntilReady(0));
    Painter& p = *b.PainterOf(0);
    int completed = 0;
    b.level().onSectionCompleted += [&](Level::PaintSection& s) { completed += s.index == 0 ? 1 : 0; };
    for (int frame = 0; frame < 1000 && completed == 0; ++frame) b.PlayFrame(20.0f);
    ASSERT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(b.Section(0).Paint(), 1.0f);  // the brush reached the bottom floor's lower edge

    std::vector<glm::vec3> cablesAt;
    for (const Painter::Cable& c : p.Cables()) {
        EXPECT_FALSE(c.transf->ActiveSelf());
        cablesAt.push_back(c.transf->Position());
    }
    const glm::vec3 platformLocal = p.platform->LocalPosition();
    b.player().SpeedBoost();
    float y = p.GetNode()->Position().y;
    int frames = 0;
    while (y > Painter::sinkHeight && frames < 2000) {
        b.PlayFrame(kFrame);
        const float now = p.GetNode()->Position().y;
        if (now > Painter::sinkHeight) {
            EXPECT_NEAR(y - now, Painter::sinkSpeed * kFrame, 1e-3f);
        }
        y = now;
        frames++;
    }
    EXPECT_GE(y, Painter::sinkHeight - Painter::sinkSpeed * kFrame - 1e-4f);
    b.world().Step(10);
    b.PlayFrame(kFrame);
    EXPECT_FLOAT_EQ(p.GetNode()->Position().y, y);  // at rest, and the paint steps no longer move it
    ExpectNear(p.platform->LocalPosition(), platformLocal);
    ExpectNear(p.human->Position(), p.platform->Position(), 1e-4f);
    for (std::size_t i = 0; i < cablesAt.size(); ++i) ExpectNear(p.Cables()[i].transf->Position(), cablesAt[i]);
    EXPECT_EQ(p.humanA->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(b.Section(0).painterReady);
    EXPECT_FLOAT_EQ(b.Section(0).Paint(), 1.0f);
}

// The brush reaches the lower edge of the bottom floor at progress 1 on every building of the table, so
// every section completes once and the level's painted fraction reaches 1.
TEST(PainterChoreographyTest, EveryBuildingOfTheTableCanBePaintedToTheEnd) {
    for (const BuildingDesign& design : BuildingTable::Buildings()) {
        SCOPED_TRACE(design.name);
        TestWorld world;
        PlayBuilding b(world, design);
        b.Start(design.Sections());
        ASSERT_TRUE(b.StepUntilAllReady());
        std::vector<int> completed(static_cast<std::size_t>(design.Sections()), 0);
        b.level().onSectionCompleted += [&](Level::PaintSection& s) { completed[static_cast<std::size_t>(s.index)]++; };
        const float perFrame = 2.5f * static_cast<float>(design.floors);  // about half a floor per frame
        for (int frame = 0; frame < 400 && b.player().LevelProgress() < 1.0f; ++frame) b.PlayFrame(perFrame);
        EXPECT_FLOAT_EQ(b.player().LevelProgress(), 1.0f);
        for (int n : completed) EXPECT_EQ(n, 1);
        for (Floor* floor : {b.level().floors.front().Get(), b.level().floors.back().Get()})
            for (int column : design.sectionOrder)
                EXPECT_FLOAT_EQ(floor->sectionsRenderer->MaterialAt(column)->GetFloat("_Cutoff"), 1.0f);
    }
}
