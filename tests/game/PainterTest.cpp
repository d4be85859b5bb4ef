// The painter rig: the brush's colour, where a platform waits and works, and the cables — their tops
// shared per pair on the roof's davits, stretched between attachment and top, following only their own
// section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/PainterRig.h"
#include "engine/Vector.h"
#include "engine/render/Material.h"
#include "game/Painter.h"
#include "support/TestWorld.h"
#include "support/game/BuildingFixtures.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The cable's node spans its attachment and its top: in the middle, forward up the cable, as long as
// the distance between them.
void ExpectStretched(const Painter::Cable& cable) {
    const glm::vec3 bottom = cable.attach->Position();
    ExpectNear(cable.transf->Position(), (bottom + cable.top) * 0.5f);
    ExpectNear(cable.transf->Forward(), engine::Vector::Normalize(cable.top - bottom));
    EXPECT_NEAR(cable.transf->LocalScale().z, engine::Vector::Distance(bottom, cable.top), 1e-4f);
}

}  // namespace

TEST(PainterTest, BrushShowsTheSectionColourAtNinetyPercent) {
    TestWorld world;
    BuildingDesign design = PlayBuilding::Design();
    design.palette.paints[0] = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    PlayBuilding b(world, design);
    b.Start(2);
    const engine::Color shown = b.PainterOf(0)->brushRenderer->MaterialAt(0)->GetColor("_FadeColor");
    EXPECT_FLOAT_EQ(shown.r, 0.9f);
    EXPECT_FLOAT_EQ(shown.g, 0.45f);
    EXPECT_FLOAT_EQ(shown.b, 0.0f);
    EXPECT_FLOAT_EQ(shown.a, 0.9f);
    // Each rig shows its own section's colour on its own material.
    EXPECT_EQ(b.PainterOf(1)->brushRenderer->MaterialAt(0)->GetColor("_FadeColor"), design.palette.paints[1] * 0.9f);
}

// A hired painter's platform waits platformOffsetStart from the axis (platformOffset when that is 0),
// raised by platformOffsetHStart; at work it is platformOffset from the axis, not raised.
TEST(PainterTest, PlatformWaitsAndWorksAtTheirDistances) {
    struct Case {
        float offsetStart;
        float heightStart;
        float waitsAt;  // 0: the level's platformOffset
    };
    const Case cases[] = {{0.0f, 0.3f, 0.0f}, {3.1f, -0.2f, 3.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("start offset " + std::to_string(c.offsetStart));
        TestWorld world;
        PlayBuilding b(world);
        b.level().platformOffsetStart = c.offsetStart;
        b.level().platformOffsetHStart = c.heightStart;
        b.Start(1);
        const float working = b.level().platformOffset;
        const glm::vec3 place0 = b.level().PlatformPos(0, working);
        ExpectNear(b.PainterOf(0)->platform->LocalPosition(), place0);

        b.player().SetUnitLvl(2);
        const Painter& hired = *b.PainterOf(1);
        const float waitsAt = c.waitsAt == 0.0f ? working : c.waitsAt;
        const glm::vec3 place1 = b.level().PlatformPos(1, waitsAt);
        ExpectNear(hired.platform->LocalPosition(), place1 + glm::vec3(0.0f, c.heightStart, 0.0f));

        ASSERT_TRUE(b.StepUntilReady(1, 60 * 30));
        // The move may pass its end by one frame's share: at a quarter unit per second over the root's
        // drop of about 0.2, about 2 percent of the platform's way.
        const float share = 0.025f * engine::Vector::Distance(place1 + glm::vec3(0.0f, c.heightStart, 0.0f),
                                                              b.level().PlatformPos(1, working));
        ExpectNear(hired.platform->LocalPosition(), b.level().PlatformPos(1, working), share + 1e-4f);
        ExpectNear(hired.human->Position(), hired.platform->Position(), 1e-4f);
    }
}

// Four attachments: cables 0 and 1 run up to one point above attachment 1, cables 2 and 3 to one above
// attachment 3, each moved outwards by platformCablesOffset from the waiting place on the roof edge;
// every such top is the tip of one of the roof's davits.
TEST(PainterTest, CablesOfAPairMeetInOneTopOnTheRoof) {
    TestWorld world;
    BuildingDesign design = PlayBuilding::Design(8, 3, 4.5f);
    design.sectionOrder = {4, 0, 2, 5, 1, 3};
    PlayBuilding b(world, design);
    b.Start(6);
    std::vector<glm::vec3> hooks;
    for (int i = 0; i < b.level().roofs[0]->ChildCount(); ++i) {
        const engine::Node* n = b.level().roofs[0]->Child(i);
        if (n->Name().rfind("CableHook", 0) == 0) hooks.push_back(n->Position());
    }
    ASSERT_EQ(hooks.size(), 12u);
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE("section " + std::to_string(s));
        const Painter& p = *b.PainterOf(s);
        const auto& cables = p.Cables();
        ASSERT_EQ(cables.size(), 4u);
        ExpectNear(cables[0].top, cables[1].top, 1e-6f);
        ExpectNear(cables[2].top, cables[3].top, 1e-6f);
        EXPECT_GT(engine::Vector::Distance(cables[0].top, cables[2].top), 0.5f);
        const glm::quat turn = b.level().PlatformRot(s);
        for (int pair : {1, 3}) {
            const glm::vec3 attachment = p.cableAttachments[static_cast<std::size_t>(pair)]->LocalPosition();
            ExpectNear(
                cables[static_cast<std::size_t>(pair)].top,
                p.PlatformStartPos() + turn * (attachment + glm::vec3(0.0f, 0.0f, -b.level().platformCablesOffset)));
            bool onHook = false;
            for (const glm::vec3& h : hooks)
                onHook = onHook || engine::Vector::Distance(h, cables[static_cast<std::size_t>(pair)].top) < 1e-4f;
            EXPECT_TRUE(onHook);
        }
        for (const Painter::Cable& cable : cables) ExpectStretched(cable);
    }
}

// The cables follow their own section's progress and nothing else; a removed cable keeps its last pose.
TEST(PainterTest, CablesFollowTheirSectionUntilRemoved) {
    TestWorld world;
    PlayBuilding b(world);
    b.Start(2);
    ASSERT_TRUE(b.StepUntilAllReady());
    Painter& p = *b.PainterOf(0);
    const glm::vec3 platformBefore = p.platform->Position();
    std::vector<glm::vec3> before;
    for (const Painter::Cable& c : p.Cables()) before.push_back(c.transf->Position());

    // Another section's event moves nothing on this rig, even with this section's progress changed.
    b.Section(0).SetProgress(0.4f);
    b.level().onSectionProgress.Raise(b.Section(1));
    ExpectNear(p.platform->Position(), platformBefore);
    for (std::size_t i = 0; i < before.size(); ++i) ExpectNear(p.Cables()[i].transf->Position(), before[i]);

    // Its own section's event moves the platform and stretches every cable again.
    b.level().onSectionProgress.Raise(b.Section(0));
    EXPECT_NEAR(p.platform->Position().y, b.level().PlatformPos(0.4f), 1e-4f);
    for (const Painter::Cable& c : p.Cables()) ExpectStretched(c);

    Painter::Cable dropped = p.Cables()[0];
    dropped.Remove();
    EXPECT_FALSE(dropped.transf->ActiveSelf());
    const glm::vec3 kept = dropped.transf->Position();
    b.Section(0).SetProgress(0.8f);
    b.level().onSectionProgress.Raise(b.Section(0));
    ExpectNear(dropped.transf->Position(), kept);
    ExpectStretched(p.Cables()[1]);
}
