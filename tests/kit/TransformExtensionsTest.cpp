// TransformExtensions and GameObjectExtensions: copies under a parent, pools (activation, reuse,
// order and initialisation indices, in the node and the component form), destroying children by
// index range, collecting children and the subtree component lookups with their filter rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiRect.h"
#include "kit/GameObjectExtensions.h"
#include "kit/TransformExtensions.h"
#include "support/TestWorld.h"

using engine::Node;
using engine::Ref;

namespace {

// Numbers itself in creation order when it wakes, so a pool's members can be told apart.
struct Member : engine::ComponentOf<Member> {
    // Shared by all tests in the process, so a test that relies on serials has to reset it first.
    static inline int woken = 0;
    // Stays -1 until the component wakes.
    int serial = -1;
    // Taken at the moment of waking, to show whether the parent was set before Awake ran. A root
    // records an empty name.
    std::string parentAtWake;
    void Awake() override {
        serial = woken++;
        parentAtWake = GetNode()->Parent() ? GetNode()->Parent()->Name() : "";
    }
};

// Several tags can sit on one node, and the id tells which of them a pool or a lookup returned.
struct Tag : engine::ComponentOf<Tag> {
    explicit Tag(std::string i = "") : id(std::move(i)) {}
    std::string id;
};

struct Recorder : engine::ComponentOf<Recorder> {
    // Not owned. Null means nothing is recorded; otherwise the list has to outlive the world,
    // because tearing the world down also calls OnDestroy.
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
        if (log) log->push_back(GetNode()->Name());
    }
};

// Rounds to thousandths, so vectors can be compared exactly in spite of small float errors.
glm::vec3 Near(const glm::vec3& v) { return glm::round(v * 1000.0f) / 1000.0f; }

// ---- InstantiateAsChild --------------------------------------------------------------------------

TEST(InstantiateAsChild, PlacesTheCopyUnderTheParentAtTheGivenLocalPlacement) {
    TestWorld tw;
    Node* parent = tw->CreateNode("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    // The template sits under a scaled holder, so its world scale (3) differs from its local scale
    // (1), and a mix-up of the two would show.
    Node* holder = tw->CreateNode("holder");
    holder->SetLocalScale({3, 3, 3});
    Node* templ = tw->CreateNode("template", holder);
    // Must not reach the copy, whose local position comes from the call.
    templ->SetLocalPosition({1, 2, 3});
    templ->AddComponent<Member>();
    tw->CreateNode("part", templ);

    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Keeping a world scale of 3 under a parent of scale 2 needs a local scale of 3 / 2 = 1.5; the
    // flag asks for 1 instead.
    struct Case {
        bool oneScale;
        glm::vec3 scale;
    } cases[] = {{false, {1.5f, 1.5f, 1.5f}}, {true, {1, 1, 1}}};  // world scale 3 kept under a parent of 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oneScale);
        Node* copy = TransformExtensions::InstantiateAsChild(parent, templ, {0, 1, 0}, turn, c.oneScale);
        EXPECT_EQ(copy->Parent(), parent);
        EXPECT_EQ(copy->Name(), "template");
        EXPECT_EQ(copy->ChildCount(), 1);
        EXPECT_EQ(Near(copy->LocalPosition()), glm::vec3(0, 1, 0));
        // The parent stands at x = 10 with scale 2, so local (0, 1, 0) lands at (10, 0 + 1 * 2,
        // 0).
        EXPECT_EQ(Near(copy->Position()), glm::vec3(10, 2, 0));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored.
        EXPECT_NEAR(std::abs(glm::dot(copy->LocalRotation(), turn)), 1.0f, 1e-5f);
        EXPECT_EQ(Near(copy->LocalScale()), c.scale);
        // The copy's components wake once, already under their parent.
        EXPECT_EQ(copy->GetComponent<Member>()->parentAtWake, "parent");
    }
}

// ---- pools ---------------------------------------------------------------------------------------

enum class Op { Set, Add, Off };

struct PoolStep {
    Op op;
    int n;  // count, add, or the list position to switch off
    bool inverse = false;
    const char* inits;   // "position:index" in call order
    const char* order;   // creation serials of the members, in list order
    const char* active;  // own active flags, in list order
};

struct PoolCase {
    const char* name;
    std::vector<PoolStep> steps;
};

enum class Form { Nodes, Components };

// Runs every case twice, once on a pool of nodes and once on a pool of components, against the
// same expected texts. Both pools start empty, and a test fills just the one its form selects.
class Pools : public ::testing::TestWithParam<std::tuple<PoolCase, Form>> {
protected:
    Pools() {
        Member::woken = 0;
        parent = tw->CreateNode("parent");
        templ = tw->CreateNode("template", parent);
        templ->AddComponent<Tag>("first");
        templMember = templ->AddComponent<Member>();
        Member::woken = 0;  // the template's own wake is not a copy
    }

    // Runs one call on the chosen form and returns the init calls as "position:index".
    std::string Run(const PoolStep& s, Form form) {
        std::vector<std::string> calls;
        if (form == Form::Nodes) {
            auto init = [&](Node* m, int i) { calls.push_back(fmt::format("{}:{}", PositionOf(m), i)); };
            if (s.op == Op::Set) TransformExtensions::SetPoolList(parent, templ, s.n, nodes, init, s.inverse);
            if (s.op == Op::Add) TransformExtensions::AddPoolList(parent, templ, s.n, nodes, init, s.inverse);
            // Stands for game code that switches a member off behind the pool's back. No init call
            // belongs to it, so its expected text is empty.
            if (s.op == Op::Off) nodes[s.n]->SetActive(false);
        } else {
            // Reports the node's position, so both forms give the same text.
            auto init = [&](Member* m, int i) { calls.push_back(fmt::format("{}:{}", PositionOf(m->GetNode()), i)); };
            if (s.op == Op::Set) TransformExtensions::SetPoolList(parent, templMember, s.n, members, init, s.inverse);
            if (s.op == Op::Add) TransformExtensions::AddPoolList(parent, templMember, s.n, members, init, s.inverse);
            if (s.op == Op::Off) members[s.n]->GetNode()->SetActive(false);
        }
        return Join(calls);
    }
    std::vector<Node*> MemberNodes(Form form) {
        std::vector<Node*> out;
        if (form == Form::Nodes)
            for (auto& r : nodes) out.push_back(r.Get());
        else
            for (auto& r : members) out.push_back(r->GetNode());
        return out;
    }
    // Looks in the pool as it is at the moment of the init call, not as it will be after the whole
    // call. A node that is not in the list gives the list's length.
    int PositionOf(Node* n) {
        auto list = MemberNodes(std::get<1>(GetParam()));
        return static_cast<int>(std::find(list.begin(), list.end(), n) - list.begin());
    }
    static std::string Join(const std::vector<std::string>& parts) {
        std::string out;
        for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
        return out;
    }

    TestWorld tw;
    Node* parent;
    Node* templ;
    Member* templMember;
    TransformExtensions::Pool<Node> nodes;
    TransformExtensions::Pool<Member> members;
};

// The steps of a case share one pool, so each expectation builds on what the earlier steps left.
// Serials identify the members: "0 2 1" means that the second copy moved to the end, not that new
// copies were made.
TEST_P(Pools, MembersActivationOrderAndInitIndices) {
    const auto& [c, form] = GetParam();
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        const PoolStep& s = c.steps[k];
        SCOPED_TRACE(fmt::format("step {}", k));
        EXPECT_EQ(Run(s, form), s.inits);
        std::vector<std::string> order, active;
        for (Node* n : MemberNodes(form)) {
            order.push_back(std::to_string(n->GetComponent<Member>()->serial));
            active.push_back(n->ActiveSelf() ? "1" : "0");
        }
        EXPECT_EQ(Join(order), s.order);
        EXPECT_EQ(Join(active), s.active);
        // The template is switched off by the pool calls and never becomes a member itself.
        EXPECT_FALSE(templ->ActiveSelf());
        // Every copy is a child of the pool's parent, beside the template; none is ever destroyed.
        EXPECT_EQ(parent->ChildCount(), 1 + static_cast<int>(MemberNodes(form).size()));
    }
}

// Set makes the first n members active and initialises all of them, reused or not; the index
// equals the position. Add first moves the active members to the front, then takes spares, then
// creates. In the batch case, 0 and 2 of four are off: the list becomes 1 3 0 2, a new copy 4
// follows, and positions 2, 3 and 4 get the batch indices 0, 1 and 2. An add of zero or less
// initialises nothing but still reorders, as the change from "0 1" to "1 0" shows. Inverse
// reverses the init calls, not the list.
const PoolCase kPoolCases[] = {
    {"SetShrinkThenGrowReusesSpares",
     {{Op::Set, 5, false, "0:0 1:1 2:2 3:3 4:4", "0 1 2 3 4", "1 1 1 1 1"},
      {Op::Set, 3, false, "0:0 1:1 2:2", "0 1 2 3 4", "1 1 1 0 0"},
      {Op::Set, 5, false, "0:0 1:1 2:2 3:3 4:4", "0 1 2 3 4", "1 1 1 1 1"}}},
    {"SetZeroOrBelowDeactivatesEverything",
     {{Op::Set, 3, false, "0:0 1:1 2:2", "0 1 2", "1 1 1"},
      {Op::Set, 0, false, "", "0 1 2", "0 0 0"},
      {Op::Set, 2, false, "0:0 1:1", "0 1 2", "1 1 0"},
      {Op::Set, -4, false, "", "0 1 2", "0 0 0"}}},
    {"SetInverseInitialisesTheHighestIndexFirst", {{Op::Set, 3, true, "2:2 1:1 0:0", "0 1 2", "1 1 1"}}},
    {"AddReordersAndReusesTheSpare",
     {{Op::Set, 3, false, "0:0 1:1 2:2", "0 1 2", "1 1 1"},
      {Op::Off, 1, false, "", "0 1 2", "1 0 1"},
      {Op::Add, 1, false, "2:0", "0 2 1", "1 1 1"}}},
    {"AddOnAFullPoolAppends",
     {{Op::Set, 2, false, "0:0 1:1", "0 1", "1 1"}, {Op::Add, 1, false, "2:0", "0 1 2", "1 1 1"}}},
    {"AddIndexIsThePositionInTheBatch",
     {{Op::Set, 4, false, "0:0 1:1 2:2 3:3", "0 1 2 3", "1 1 1 1"},
      {Op::Off, 0, false, "", "0 1 2 3", "0 1 1 1"},
      {Op::Off, 2, false, "", "0 1 2 3", "0 1 0 1"},
      {Op::Add, 3, false, "2:0 3:1 4:2", "1 3 0 2 4", "1 1 1 1 1"}}},
    {"AddInverse", {{Op::Set, 1, false, "0:0", "0", "1"}, {Op::Add, 3, true, "3:2 2:1 1:0", "0 1 2 3", "1 1 1 1"}}},
    {"AddZeroOrBelowDoesNothing",
     {{Op::Set, 2, false, "0:0 1:1", "0 1", "1 1"},
      {Op::Off, 0, false, "", "0 1", "0 1"},
      {Op::Add, 0, false, "", "1 0", "1 0"},
      {Op::Add, -2, false, "", "1 0", "1 0"}}},
    {"AddOnAnEmptyPoolCreates", {{Op::Add, 2, false, "0:0 1:1", "0 1", "1 1"}}},
};

// Combines each case with both forms; the suffix keeps the generated test names distinct.
INSTANTIATE_TEST_SUITE_P(TransformExtensions, Pools,
                         ::testing::Combine(::testing::ValuesIn(kPoolCases),
                                            ::testing::Values(Form::Nodes, Form::Components)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Form::Nodes ? "_Nodes" : "_Components");
                         });

TEST(PoolList, ComponentFormHoldsTheCopysCounterpartOfTheTemplateComponent) {
    TestWorld tw;
    Node* parent = tw->CreateNode("parent");
    Node* templ = tw->CreateNode("template", parent);
    templ->AddComponent<Tag>("a");
    // The template carries two components of one type. The pool is given the second, so taking the
    // first match on each copy would yield "a" and fail.
    Tag* second = templ->AddComponent<Tag>("b");
    TransformExtensions::Pool<Tag> pool;
    TransformExtensions::SetPoolList(parent, second, 2, pool);
    ASSERT_EQ(pool.size(), 2u);
    for (auto& t : pool) {
        EXPECT_EQ(t->id, "b");
        EXPECT_NE(t->GetNode(), templ);
        EXPECT_TRUE(t->GetNode()->ActiveSelf());
    }
}

TEST(PoolList, CopiesAreAwakeUnderTheirParentWhenInitialised) {
    TestWorld tw;
    Member::woken = 0;
    Node* parent = tw->CreateNode("parent");
    // Here the template does not live under the pool's parent, so the copies have to be moved
    // there, and the holder must not gain a child.
    Node* holder = tw->CreateNode("holder");
    Node* templ = tw->CreateNode("template", holder);
    templ->AddComponent<Member>();
    templ->SetLocalScale({2, 2, 2});
    // Drops the template's own wake, so that a count of 1 at init means the copy.
    Member::woken = 0;
    TransformExtensions::Pool<Node> pool;
    int wokenAtInit = -1;
    // The last two arguments keep the normal order and ask for unit scale. Without the latter the
    // template's scale of 2 would carry over.
    TransformExtensions::SetPoolList(
        parent, templ, 1, pool, [&](Node*, int) { wokenAtInit = Member::woken; }, false, true);
    EXPECT_EQ(wokenAtInit, 1);  // the copy was active (and awake) before its initialisation
    EXPECT_EQ(pool[0]->Parent(), parent);
    EXPECT_EQ(pool[0]->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(holder->ChildCount(), 1);  // the template stays where it is, inactive
    EXPECT_FALSE(templ->ActiveSelf());
}

TEST(PoolList, ForgetsMembersDestroyedFromOutside) {
    TestWorld tw;
    Node* parent = tw->CreateNode("parent");
    Node* templ = tw->CreateNode("template", parent);
    TransformExtensions::Pool<Node> pool;
    TransformExtensions::SetPoolList(parent, templ, 3, pool);
    Node* kept = pool[2].Get();
    // Leaves a dead entry in the middle of the pool. The next call drops it, so the former third
    // member moves up to position 1 and one new copy fills position 2.
    tw->DestroyImmediate(pool[1].Get());
    std::vector<int> indices;
    TransformExtensions::SetPoolList(parent, templ, 3, pool, [&](Node*, int i) { indices.push_back(i); });
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool[1].Get(), kept);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    // The template and three members: the surviving copies were reused, and just one was added.
    EXPECT_EQ(parent->ChildCount(), 4);
}

// Engine fault: World::Destroy queues the node but never marks it, so until the end of the frame
// IsDestroyed() reads false and a pool (or a copy of its tree) still takes it for a live member.
TEST(PoolList, EngineMarksADeferredDestroyAtOnce) {
    TestWorld tw;
    Node* parent = tw->CreateNode("parent");
    Node* templ = tw->CreateNode("template", parent);
    TransformExtensions::Pool<Node> pool;
    TransformExtensions::SetPoolList(parent, templ, 2, pool);
    tw->Destroy(pool[1].Get());
    EXPECT_TRUE(pool[1]->IsDestroyed());
    TransformExtensions::SetPoolList(parent, templ, 2, pool);
    tw.Step();
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_TRUE(pool[0] && pool[1]);  // both members still alive after the frame
}

struct RowCase {
    const char* name;
    int count;
    bool inverse;
    float width;  // padding 10 + 20, spacing 5; each member's init makes it (index + 1) * 10 wide
    const char* inits;
};

class RowLayout : public ::testing::TestWithParam<RowCase> {};

// The width is the padding, the members' widths and the gaps between them. For three members that
// is 10 + (10 + 20 + 30) + 2 * 5 + 20 = 100, whatever the init order. The inactive template, also
// a child of the holder, counts for neither width nor gap.
TEST_P(RowLayout, HolderIsAsWideAsTheRow) {
    const RowCase& c = GetParam();
    TestWorld tw;
    Node* holder = tw->CreateNode("row");
    auto* holderRect = holder->AddComponent<engine::UiRect>();
    // A width of 1 matches no expected result, so the call has to set it; the height of 80 has to
    // stay.
    holderRect->SetSizeDelta({1, 80});
    auto* layout = holder->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetPadding({10, 20, 0, 0});
    layout->SetSpacing(5);
    Node* templ = tw->CreateNode("item", holder);
    // Each init replaces this width of 100, so the row must be measured after the init calls, not
    // before.
    templ->AddComponent<engine::UiRect>()->SetSizeDelta({100, 50});
    templ->SetLocalScale({2, 2, 2});
    Tag* item = templ->AddComponent<Tag>("item");
    TransformExtensions::Pool<Tag> pool;
    std::string inits;
    // The first function finds a member's rectangle, from which its width is read; the second is
    // the usual init.
    TransformExtensions::SetPoolListLayoutHorizontal<Tag>(
        holder, item, holderRect, layout, c.count, pool, [](Tag* t) { return t->GetComponent<engine::UiRect>(); },
        [&](Tag* t, int i) {
            inits += (inits.empty() ? "" : " ") + std::to_string(i);
            t->GetComponent<engine::UiRect>()->SetSizeDelta({(i + 1) * 10.0f, 50});
        },
        c.inverse);
    EXPECT_FLOAT_EQ(holderRect->Size().x, c.width);
    EXPECT_FLOAT_EQ(holderRect->Size().y, 80.0f);
    EXPECT_EQ(inits, c.inits);
    for (auto& t : pool) EXPECT_EQ(t->GetNode()->LocalScale(), glm::vec3(1.0f));  // always unit scale
}

INSTANTIATE_TEST_SUITE_P(TransformExtensions, RowLayout,
                         ::testing::Values(RowCase{"Three", 3, false, 10 + 60 + 10 + 20, "0 1 2"},
                                           RowCase{"ThreeInverse", 3, true, 10 + 60 + 10 + 20, "2 1 0"},
                                           RowCase{"One", 1, false, 10 + 10 + 20, "0"},
                                           RowCase{"NoneIsJustThePadding", 0, false, 30, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- destroying children -------------------------------------------------------------------------

struct DestroyCase {
    const char* name;
    // Fields that the chosen form does not take are left at 0 in the table and are not passed on.
    int args;  // which form: (parent), (parent, start) or (parent, start, end)
    int start;
    int end;
    const char* remaining;
    const char* destroyedOrder;
};

// The flag selects the immediate calls; the same ranges and the same order are expected from both
// kinds.
class DestroyChilds : public ::testing::TestWithParam<std::tuple<DestroyCase, bool>> {};

TEST_P(DestroyChilds, DestroysTheIndexRangeFromTheHighestDown) {
    const auto& [c, immediate] = GetParam();
    std::vector<std::string> destroyed;  // outlives the world, whose teardown destroys the rest
    TestWorld tw;
    Node* parent = tw->CreateNode("parent");
    for (int i = 0; i < 5; ++i)
        tw->CreateNode("c" + std::to_string(i), parent)->AddComponent<Recorder>()->log = &destroyed;

    if (immediate) {
        // The shorter forms are called as such, so that their default range is tested and not just
        // the full signature.
        if (c.args == 1)
            TransformExtensions::DestroyImmediateChilds(parent);
        else if (c.args == 2)
            TransformExtensions::DestroyImmediateChilds(parent, c.start);
        else
            TransformExtensions::DestroyImmediateChilds(parent, c.start, c.end);
    } else {
        if (c.args == 1)
            TransformExtensions::DestroyChilds(parent);
        else if (c.args == 2)
            TransformExtensions::DestroyChilds(parent, c.start);
        else
            TransformExtensions::DestroyChilds(parent, c.start, c.end);
        EXPECT_EQ(parent->ChildCount(), 5);  // deferred to the end of the frame
        tw.Step();
    }
    // Names and order are read while the world still lives, since its teardown would add the
    // remaining children to the list.
    std::vector<std::string> names;
    for (int i = 0; i < parent->ChildCount(); ++i) names.push_back(parent->Child(i)->Name());
    auto join = [](const std::vector<std::string>& v) {
        std::string out;
        for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
        return out;
    };
    EXPECT_EQ(join(names), c.remaining);
    EXPECT_EQ(join(destroyed), c.destroyedOrder);
}

// The end is exclusive, so 1 to 3 destroys c2 and then c1. Bounds outside the children are cut to
// them: an end of 10 acts as 5 and a start of -5 as 0. A start at or past the end destroys
// nothing.
const DestroyCase kDestroyCases[] = {
    {"StartAndExclusiveEnd", 3, 1, 3, "c0 c3 c4", "c2 c1"}, {"FromStartToTheLastChild", 2, 3, 0, "c0 c1 c2", "c4 c3"},
    {"AllChildren", 1, 0, 0, "", "c4 c3 c2 c1 c0"},         {"EndBeyondTheChildCount", 3, 2, 10, "c0 c1", "c4 c3 c2"},
    {"EmptyRange", 3, 3, 1, "c0 c1 c2 c3 c4", ""},          {"NegativeStart", 3, -5, 2, "c2 c3 c4", "c1 c0"},
};

INSTANTIATE_TEST_SUITE_P(TransformExtensions, DestroyChilds,
                         ::testing::Combine(::testing::ValuesIn(kDestroyCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Immediate" : "_Deferred");
                         });

// ---- collecting children -------------------------------------------------------------------------

// root ─ a"x" ─ a1"y" ─ a1a"x"
//      ├ b"y" ─ b1"x"
//      └ c"X"
class Hierarchy : public ::testing::Test {
protected:
    // Names repeat on purpose. An "x" lies below a "y", so a search has to go on beneath nodes
    // that do not match, and the capital "X" differs from "x" in case alone.
    Hierarchy() {
        root = tw->CreateNode("root");
        a = tw->CreateNode("x", root);
        a1 = tw->CreateNode("y", a);
        a1a = tw->CreateNode("x", a1);
        b = tw->CreateNode("y", root);
        b1 = tw->CreateNode("x", b);
        c = tw->CreateNode("X", root);
        b->SetActive(false);  // inactive nodes are searched like any other
    }
    TestWorld tw;
    // The variables name places in the tree, not the nodes' names. The world owns the nodes.
    Node *root, *a, *a1, *a1a, *b, *b1, *c;
};

TEST_F(Hierarchy, CollectingAppendsInDepthFirstOrder) {
    std::vector<Node*> list{root};  // not cleared by the calls
    TransformExtensions::GetChilds(root, list);
    // Direct children only, put after what the list already held.
    EXPECT_EQ(list, (std::vector<Node*>{root, a, b, c}));

    list.clear();
    TransformExtensions::GetALLChilds(root, list);
    // The whole subtree of a child comes before its next sibling, so a1a precedes b.
    EXPECT_EQ(list, (std::vector<Node*>{a, a1, a1a, b, b1, c}));

    list.clear();
    TransformExtensions::GetALLChilds(
        root, [](Node* n) { return n->Name() == "y"; }, list);
    EXPECT_EQ(list, (std::vector<Node*>{a1, b}));

    // Matches below non-matching nodes are found; names compare exactly.
    list.clear();
    TransformExtensions::FindALLChilds(root, "x", list);
    EXPECT_EQ(list, (std::vector<Node*>{a, a1a, b1}));
    list.clear();
    TransformExtensions::FindALLChilds(a1, "x", list);
    EXPECT_EQ(list, (std::vector<Node*>{a1a}));
    list.clear();
    TransformExtensions::FindALLChilds(root, "root", list);
    EXPECT_TRUE(list.empty());  // the parent itself is not a child
}

// ---- component lookups ---------------------------------------------------------------------------

// root[r1 r2] ─ a[a1] ─ aa[aa1 aa2]
//             ├ b[]
//             └ c[c1]
class Lookups : public Hierarchy {
protected:
    // The root and a1 carry two tags each, which separates the lookups that take the first match
    // per node from those that take all. The nodes b and b1 have none and must leave no gap. Mind
    // the ids: the tags on node a1 are aa1 and aa2, while the tag a1 sits on node a.
    Lookups() {
        root->AddComponent<Tag>("r1");
        root->AddComponent<Tag>("r2");
        a->AddComponent<Tag>("a1");
        a1->AddComponent<Tag>("aa1");
        a1->AddComponent<Tag>("aa2");
        c->AddComponent<Tag>("c1");
    }
    static std::string Ids(const std::vector<Tag*>& tags) {
        std::string out;
        for (Tag* t : tags) out += (out.empty() ? "" : " ") + t->id;
        return out;
    }
};

TEST_F(Lookups, FilterRulePerOperation) {
    using TE = TransformExtensions;
    using GE = GameObjectExtensions;
    // Builds a filter that passes every tag but the named one. The inner function holds its own
    // copy of the id, as it is used after this call has returned.
    auto reject = [](const std::string& id) { return [id](Tag* t) { return t->id != id; }; };
    struct Case {
        const char* name;
        std::string got;
        const char* expected;
    };
    // Lookups that start at the parent itself do not filter the parent's own components: rejecting
    // r1 or r2 changes nothing there. Below the parent the filter applies, and the one-per-node
    // form then takes the next match, so without aa1 the node yields aa2. A node whose tags are
    // all rejected drops out, but its descendants are still visited: rejecting a1 leaves aa1 and
    // c1.
    const Case cases[] = {
        {"GetComponent", TE::GetComponent<Tag>(root)->id, "r1"},
        {"GetComponentFiltered", TE::GetComponent<Tag>(root, reject("r1"))->id, "r2"},
        {"GetComponents", Ids(TE::GetComponents<Tag>(root)), "r1 r2"},
        {"GetComponentsFiltered", Ids(TE::GetComponents<Tag>(root, reject("r2"))), "r1"},
        {"GetComponentInALL", Ids(TE::GetComponentInALL<Tag>(root)), "r1 a1 aa1 c1"},
        {"GetComponentInALLKeepsTheParentsOwn", Ids(TE::GetComponentInALL<Tag>(root, reject("r1"))), "r1 a1 aa1 c1"},
        {"GetComponentInALLFiltersDescendants", Ids(TE::GetComponentInALL<Tag>(root, reject("aa1"))), "r1 a1 aa2 c1"},
        {"GetComponentInALLChildren", Ids(TE::GetComponentInALLChildren<Tag>(root)), "a1 aa1 c1"},
        {"GetComponentInALLChildrenFiltered", Ids(TE::GetComponentInALLChildren<Tag>(root, reject("a1"))), "aa1 c1"},
        {"GetComponentsInALL", Ids(TE::GetComponentsInALL<Tag>(root)), "r1 r2 a1 aa1 aa2 c1"},
        {"GetComponentsInALLKeepsTheParentsOwn", Ids(TE::GetComponentsInALL<Tag>(root, reject("r2"))),
         "r1 r2 a1 aa1 aa2 c1"},
        {"GetComponentsInALLFiltersDescendants", Ids(TE::GetComponentsInALL<Tag>(root, reject("aa1"))),
         "r1 r2 a1 aa2 c1"},
        {"GetComponentsInALLChildren", Ids(TE::GetComponentsInALLChildren<Tag>(root)), "a1 aa1 aa2 c1"},
        {"GetComponentsInALLChildrenFiltered", Ids(TE::GetComponentsInALLChildren<Tag>(root, reject("c1"))),
         "a1 aa1 aa2"},
        {"ObjectGetComponentsInALL", Ids(GE::GetComponentsInALL<Tag>(root, reject("r1"))), "r1 r2 a1 aa1 aa2 c1"},
        {"ObjectGetComponentsInALLChildren", Ids(GE::GetComponentsInALLChildren<Tag>(a, reject("aa2"))), "aa1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // No node here has this component: the single lookup gives null and the collecting one an
    // empty list. A filter that refuses everything gives null as well.
    EXPECT_EQ(TE::GetComponent<Member>(root), nullptr);
    EXPECT_TRUE(TE::GetComponentsInALL<Member>(root).empty());
    EXPECT_EQ(TE::GetComponent<Tag>(root, [](Tag*) { return false; }), nullptr);
}

}  // namespace
