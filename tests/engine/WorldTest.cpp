// World: template copies with reference remapping, scene loads with survivors, clock and frame count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Fresh.h"
#include "engine/Log.h"
#include "support/TestWorld.h"

using engine::ComponentOf;
using engine::Node;
using engine::Ref;

namespace {

// Exercises a world through small components that count their wake-ups and destructions or hold
// references to other nodes. Copy tests build a template tree, instantiate it and check where the
// copy's references point; scene tests register a builder function and watch which objects outlive
// a reload. The clock tests compare scaled and unscaled time after known steps. Counter keeps its
// totals in static members, so tests that read them reset them first.
struct Platform : ComponentOf<Platform> {
    float speed = 1.0f;
};

// A rig that points at parts of its own tree and at something outside it.
struct Rig : ComponentOf<Rig> {
    Ref<Node> platformNode;
    Ref<Platform> platform;
    std::vector<Ref<Node>> cables;
    Ref<Node> outside;
    int awakes = 0;
    void Awake() override { awakes++; }
};

// Designer fields beside run-time state: the state starts over in a copy, from its declared value,
// and references held anywhere in the copied fields (here inside records) follow the copy.
struct Crew : ComponentOf<Crew> {
    struct Seat {
        Ref<Node> node;
        float height = 0.0f;
    };
    std::vector<Seat> seats;                     // designer data
    engine::Fresh<int> hired{-1};                // run time
    engine::Fresh<std::vector<Ref<Node>>> pool;  // run time
    engine::Fresh<engine::Event<>> onHire{[] {}};
};

struct Counter : ComponentOf<Counter> {
    // Shared by all instances and by the tests in this program, so the value carries over unless
    // it is reset.
    static inline int awakes = 0;
    static inline int destroys = 0;
    void Awake() override { awakes++; }
    void OnDestroy() override { destroys++; }
};

}  // namespace

TEST(WorldTest, CopyingATemplateRemapsReferencesInsideTheTree) {
    TestWorld tw;
    Node* outside = tw->CreateNode("building");
    Node* root = tw->CreateNode("painter");
    Node* platformNode = tw->CreateNode("platform", root);
    Node* cable0 = tw->CreateNode("cable0", platformNode);
    Node* cable1 = tw->CreateNode("cable1", platformNode);
    auto* platform = platformNode->AddComponent<Platform>();
    platform->speed = 3.0f;
    auto* rig = root->AddComponent<Rig>();
    rig->platformNode = platformNode;
    rig->platform = platform;
    rig->cables = {cable0, cable1};
    rig->outside = outside;
    root->SetPosition({1, 2, 3});

    Rig* copy = tw->Instantiate(rig, nullptr);
    ASSERT_NE(copy, nullptr);
    Node* copyRoot = copy->GetNode();
    EXPECT_NE(copyRoot, root);
    EXPECT_EQ(copy->platformNode.Get(), copyRoot->FindChild("platform"));
    EXPECT_EQ(copy->platform.Get(), copyRoot->FindChild("platform")->GetComponent<Platform>());
    EXPECT_FLOAT_EQ(copy->platform->speed, 3.0f);
    ASSERT_EQ(copy->cables.size(), 2u);
    EXPECT_EQ(copy->cables[1].Get(), copyRoot->Find("platform/cable1"));
    EXPECT_EQ(copy->outside.Get(), outside);   // outside the tree: shared
    EXPECT_EQ(copy->awakes, rig->awakes + 1);  // fields are copied, then the copy wakes once
    EXPECT_NEAR(copyRoot->Position().y, 2.0f, 1e-6);

    // Under a parent the copy keeps the source's local placement.
    Node* holder = tw->CreateNode("holder");
    holder->SetPosition({10, 0, 0});
    Node* second = tw->Instantiate(root, holder);
    EXPECT_NEAR(second->Position().x, 11.0f, 1e-5);
    EXPECT_EQ(second->Parent(), holder);
}

TEST(WorldTest, ACopyStartsItsRunTimeStateAfreshAndFollowsReferencesInsideRecords) {
    TestWorld tw;
    Node* root = tw->CreateNode("crew");
    Node* seat = tw->CreateNode("seat", root);
    Node* elsewhere = tw->CreateNode("elsewhere");
    auto* crew = root->AddComponent<Crew>();
    crew->seats = {{seat, 1.5f}, {elsewhere, 2.0f}};
    crew->hired = 4;
    crew->pool.push_back(seat);
    int extra = 0;
    crew->onHire += [&extra] { ++extra; };

    Crew* copy = tw->Instantiate(crew, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->seats.size(), 2u);
    EXPECT_EQ(copy->seats[0].node.Get(), copy->GetNode()->FindChild("seat"));
    EXPECT_FLOAT_EQ(copy->seats[0].height, 1.5f);
    EXPECT_EQ(copy->seats[1].node.Get(), elsewhere);
    EXPECT_EQ(copy->hired, -1);
    EXPECT_TRUE(copy->pool.empty());
    copy->onHire.Raise();  // the declared do-nothing handler only, not the source's subscriber
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(crew->hired, 4);  // the source keeps its own
    EXPECT_EQ(crew->seats[0].node.Get(), seat);
}

TEST(WorldTest, ACopyOfAnInactiveTemplateStaysAsleepUntilActivated) {
    TestWorld tw;
    Counter::awakes = 0;
    Node* templ = tw->CreateNode("template");
    // Deactivated before the component is added, so Awake does not run on the template and the
    // count stays 0.
    templ->SetActive(false);
    templ->AddComponent<Counter>();
    Node* copy = tw->Instantiate(templ, nullptr);
    EXPECT_EQ(Counter::awakes, 0);
    EXPECT_FALSE(copy->ActiveSelf());
    copy->SetActive(true);
    EXPECT_EQ(Counter::awakes, 1);
}

TEST(WorldTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
    TestWorld tw;
    Counter::awakes = 0;
    Counter::destroys = 0;
    int builds = 0;
    Ref<Node> survivor;
    tw->RegisterScene(0, [&](engine::World& w) {
        builds++;
        Node* level = w.CreateNode("level");
        level->AddComponent<Counter>();
        if (!survivor) {
            Node* audio = w.CreateNode("audio");
            audio->AddComponent<Counter>();
            w.SurviveSceneLoads(audio);
            survivor = audio;
        }
    });
    tw->LoadSceneNow(0);
    EXPECT_EQ(Counter::awakes, 2);
    Ref<Node> firstLevel(tw->Find("level"));

    tw->LoadScene(0);
    EXPECT_TRUE(firstLevel);  // not before the end of the frame
    tw.Step();
    EXPECT_FALSE(firstLevel);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(survivor);
    EXPECT_EQ(Counter::destroys, 1);
    EXPECT_EQ(Counter::awakes, 3);
    EXPECT_NE(tw->Find("level"), nullptr);
    EXPECT_EQ(tw->ActiveSceneIndex(), 0);
}

TEST(WorldTest, UnknownSceneIsReportedAndChangesNothing) {
    TestWorld tw;
    engine::LogCapture capture;
    tw->CreateNode("keep");
    tw->LoadSceneNow(7);
    // The index has to be checked before the current nodes are torn down, or a bad one would leave
    // an empty world.
    EXPECT_NE(tw->Find("keep"), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[SCENE] No scene is registered at build index 7."));
}

TEST(WorldTest, FixedStepClockAdvancesScaledAndUnscaledTime) {
    TestWorld tw;
    tw.Step(60);
    EXPECT_EQ(tw->Clock().FrameCount(), 60u);
    EXPECT_NEAR(tw->Clock().Time(), 1.0, 1e-9);
    tw->Clock().SetTimeScale(0.5f);
    tw.Step(60);
    // Sixty more frames at half scale add 0.5 s to the scaled time but a full second to the
    // unscaled time.
    EXPECT_NEAR(tw->Clock().Time(), 1.5, 1e-9);
    EXPECT_NEAR(tw->Clock().UnscaledTime(), 2.0, 1e-9);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 60.0f);
}

TEST(WorldTest, MeasuredFramesAreClampedAgainstHitches) {
    engine::World w;
    w.Step(5.0);  // a five-second hitch counts as a third of a second
    EXPECT_NEAR(w.Clock().UnscaledDeltaTime(), 1.0 / 3.0, 1e-6);
    // Below the cap the measured time passes through, and nothing of the cut-off hitch is carried
    // over into this frame.
    w.Step(0.02);
    EXPECT_NEAR(w.Clock().UnscaledDeltaTime(), 0.02, 1e-6);
}

TEST(WorldTest, EulerAnglesFollowTheEngineConventions) {
    TestWorld tw;
    Node* n = tw->CreateNode("n");
    n->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(n->Forward().x, 1.0f, 1e-5);  // +z turns towards +x
    n->SetEulerAngles({30, 0, 0});
    // At 30 degrees the forward y is -sin(30) = -0.5; the limit leaves room for rounding.
    EXPECT_LT(n->Forward().y, -0.49f);  // positive pitch looks down
    // Three different non-zero angles reveal a wrong rotation order, and a yaw of 200 must be read
    // back as 200, not as -160.
    n->SetEulerAngles({10, 200, 30});
    glm::vec3 e = n->EulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

// Indexes past the end are our own bug: a debug build stops there, a release build reports the broken
// check and hands back nothing instead of reading past the list.
TEST(WorldTest, IndexesOutsideTheListsAreCaught) {
    TestWorld tw;
    Node* node = tw->CreateNode("one");
    node->AddComponent<Platform>();
    ASSERT_EQ(node->ComponentAt(0), node->GetComponent<Platform>());
    ASSERT_EQ(tw->Root(0), node);
#ifdef NDEBUG
    engine::LogCapture capture;
    EXPECT_EQ(node->ComponentAt(1), nullptr);
    EXPECT_EQ(node->ComponentAt(-1), nullptr);
    EXPECT_EQ(tw->Root(tw->RootCount()), nullptr);
    const auto errors = capture.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("index >= 0 && index < ComponentCount() does not hold"), std::string::npos);
    EXPECT_NE(errors[2].find("index >= 0 && index < RootCount() does not hold"), std::string::npos);
#else
    EXPECT_DEATH(node->ComponentAt(1), "index >= 0 && index < ComponentCount\\(\\) does not hold");
    EXPECT_DEATH(tw->Root(-1), "index >= 0 && index < RootCount\\(\\) does not hold");
#endif
}
