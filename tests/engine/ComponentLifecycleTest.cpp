// Components: callback order, activation, destruction (deferred and immediate) and empty references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using engine::Component;
using engine::ComponentOf;
using engine::Node;
using engine::Ref;

namespace {

// Records component callbacks as "tag:callback" strings, so that whole sequences can be compared
// with an expected list. Probes write through this pointer into the log of the running test's
// fixture. A test builds nodes, steps the world and reads the log, clearing it where earlier
// entries would get in the way. While the pointer is null, callbacks go unrecorded.
std::vector<std::string>* journal = nullptr;

struct Probe : ComponentOf<Probe> {
    std::string tag;
    explicit Probe(std::string t = "") : tag(std::move(t)) {}
    // A probe tagged "a" waking up adds "a:Awake". The null check lets probes outlive the test
    // body, since the world may still call them while it is torn down.
    void Note(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void AfterStep() override { Note("AfterStep"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Destroys another node from its per-frame step, immediately or at the end of the frame.
struct Destroyer : ComponentOf<Destroyer> {
    Ref<Node> victim;
    bool immediate = false;
    void Update() override {
        // The reference reads empty once the victim is gone, so later frames do nothing instead of
        // destroying it twice.
        if (!victim) return;
        if (immediate)
            GetWorld().DestroyImmediate(victim);
        else
            GetWorld().Destroy(victim);
    }
};

class ComponentLifecycleTest : public ::testing::Test {
protected:
    // The world is a member and already exists here, so callbacks from its construction would not
    // be logged.
    void SetUp() override { journal = &log; }
    // Runs before the members are destroyed, so the world's own teardown finds a null journal and
    // adds nothing.
    void TearDown() override { journal = nullptr; }
    // Declared before the world and therefore destroyed after it.
    std::vector<std::string> log;
    TestWorld tw;
};

}  // namespace

TEST_F(ComponentLifecycleTest, CallbacksRunInOrderAndInCreationOrder) {
    tw.Build([](engine::World& w) {
        Node* n = w.CreateNode("n");
        n->AddComponent<Probe>("a");
        n->AddComponent<Probe>("b");
    });
    // Waking goes component by component: "a" is awake and enabled before "b" begins. The step
    // below goes stage by stage instead, with both Starts before the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    log.clear();
    tw.Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:AfterStep", "b:AfterStep"}));
}

TEST_F(ComponentLifecycleTest, ComponentAddedOutsideABuildWakesAtOnceAndStartsNextFrame) {
    Node* n = tw->CreateNode("n");
    tw.Step();
    n->AddComponent<Probe>("late");
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    tw.Step();
    // Entries 0 and 1 are Awake and OnEnable, so Start must be the first thing the next frame
    // adds.
    EXPECT_EQ(log.at(2), "late:Start");
}

TEST_F(ComponentLifecycleTest, InactiveNodeWakesOnlyWhenActivated) {
    Node* parent = tw->CreateNode("parent");
    parent->SetActive(false);
    Node* child = tw->CreateNode("child", parent);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(log.empty());
    // The child's own flag stays true; it is the inactive parent that makes it inactive in the
    // hierarchy and holds back its Awake.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    // Switching off and on again repeats OnDisable and OnEnable but not Awake, which comes once
    // per component. No Start shows up because no frame is stepped.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(ComponentLifecycleTest, DisabledComponentGetsNoUpdateButAwakes) {
    Node* n = tw->CreateNode("n");
    // An open build holds back the wake-up, so the component can be disabled before its first
    // OnEnable. Outside a build, AddComponent would have enabled it at once.
    tw->BeginBuild();
    auto* p = n->AddComponent<Probe>("p");
    p->SetEnabled(false);
    tw->EndBuild();
    tw.Step();
    EXPECT_EQ(log, std::vector<std::string>{"p:Awake"});
    // Enabling brings the postponed OnEnable immediately, and Start follows in the next frame,
    // ahead of the first Update.
    p->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:AfterStep"}));
}

TEST_F(ComponentLifecycleTest, DeferredDestructionHappensAtTheEndOfTheFrameAndRefsReadEmpty) {
    // The victim is created before the killer, so its update comes first in the frame.
    Node* victim = tw->CreateNode("victim");
    auto* probe = victim->AddComponent<Probe>("v");
    Node* killer = tw->CreateNode("killer");
    killer->AddComponent<Destroyer>()->victim = victim;
    Ref<Node> nodeRef(victim);
    Ref<Probe> compRef(probe);
    tw.Step();
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(compRef);
    // Get gives null for a destroyed target, not the stale address.
    EXPECT_EQ(compRef.Get(), nullptr);
    // It still got this frame's update (it ran before the killer) and then its disable and destroy.
    EXPECT_EQ(log.back(), "v:OnDestroy");
    EXPECT_EQ(tw->Find("victim"), nullptr);
}

TEST_F(ComponentLifecycleTest, DestroyingANodeDuringIterationSkipsItSafely) {
    // The killer runs first and destroys the victim immediately: the victim's update never runs.
    Node* killer = tw->CreateNode("killer");
    auto* d = killer->AddComponent<Destroyer>();
    d->immediate = true;
    Node* victim = tw->CreateNode("victim");
    victim->AddComponent<Probe>("v");
    d->victim = victim;
    // Drops the victim's Awake and OnEnable, which creation has already logged.
    log.clear();
    tw.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "v:Update"), 0);
    // Start is still there because the frame's Starts precede its Updates, and the destruction
    // happens inside the killer's Update.
    EXPECT_EQ(log, (std::vector<std::string>{"v:Start", "v:OnDisable", "v:OnDestroy"}));
    // More frames show that iteration holds up after the removal; the killer's reference is empty
    // by now and its Update returns early.
    tw.Step(3);
}

TEST_F(ComponentLifecycleTest, ReparentingKeepsWorldPlacementUnlessToldOtherwise) {
    Node* a = tw->CreateNode("a");
    a->SetPosition({10, 0, 0});
    a->SetLocalScale({2, 2, 2});
    Node* b = tw->CreateNode("b");
    b->SetPosition({1, 2, 3});
    // Keeping the world placement means recomputing the local one: (1 - 10) / 2 = -4.5 in x, and a
    // local scale of a half to keep the world scale at 1.
    b->SetParent(a);
    EXPECT_NEAR(b->Position().x, 1, 1e-5);
    EXPECT_NEAR(b->Position().z, 3, 1e-5);
    EXPECT_NEAR(b->LocalPosition().x, -4.5f, 1e-5);
    EXPECT_NEAR(b->WorldScale().x, 1, 1e-5);
    Node* c = tw->CreateNode("c");
    c->SetLocalPosition({1, 0, 0});
    // With false the local values are kept, so the node moves in the world: 10 + 2 * 1 = 12.
    c->SetParent(a, false);
    EXPECT_NEAR(c->Position().x, 12, 1e-5);
    EXPECT_EQ(a->Find("b"), b);
    EXPECT_EQ(c->Path(), "a/c");
}

TEST_F(ComponentLifecycleTest, ClassLevelSingletonHeldAsRefNeverDangles) {
    // Being static, it lives past this test and its world, so it must notice the node's end by
    // itself.
    static Ref<Probe> singleton;
    Node* n = tw->CreateNode("single");
    singleton = n->AddComponent<Probe>("s");
    EXPECT_TRUE(singleton);
    // Takes effect at once; no step is needed before the reference reads empty.
    tw->DestroyImmediate(n);
    EXPECT_FALSE(singleton);
}
