// Pointer casting (topmost first, pointer targets, canvas groups, masks) and dispatch of clicks,
// drags and hover from injected touches and the mouse.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerListeners.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "support/UiTestHelpers.h"

using engine::Color;
using engine::PointerEvent;
using engine::UiBuilder;
using engine::UiImage;
using Place = engine::UiBuilder::Place;

namespace {

// Writes every pointer event it gets into a shared log, as "name:event".
class Recorder : public engine::ComponentOf<Recorder>,
                 public engine::PointerDownListener,
                 public engine::PointerUpListener,
                 public engine::PointerClickListener,
                 public engine::PointerEnterListener,
                 public engine::PointerExitListener,
                 public engine::DragBeginListener,
                 public engine::DragListener,
                 public engine::DragEndListener {
public:
    // The log is borrowed and must outlive the recorder. Several recorders can write to one log,
    // which keeps their events in a common order.
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(const PointerEvent&) override { Add("down"); }
    void OnPointerUp(const PointerEvent&) override { Add("up"); }
    void OnPointerClick(const PointerEvent&) override { Add("click"); }
    void OnPointerEnter(const PointerEvent&) override { Add("enter"); }
    void OnPointerExit(const PointerEvent&) override { Add("exit"); }
    // The starting position goes into the same list as the later ones, so the first entry is where
    // the drag began and the rest come from OnDrag.
    void OnDragBegin(const PointerEvent& e) override {
        Add("beginDrag");
        dragPositions.push_back(e.position);
    }
    void OnDrag(const PointerEvent& e) override {
        Add("drag");
        dragPositions.push_back(e.position);
    }
    void OnDragEnd(const PointerEvent&) override { Add("endDrag"); }
    std::vector<glm::vec2> dragPositions;

private:
    void Add(const char* what) { log_->push_back(name_ + ":" + what); }
    std::vector<std::string>* log_;
    std::string name_;
};

// Only the drag interfaces: a joystick-like area that takes drags but not clicks.
class DragArea : public engine::ComponentOf<DragArea>, public engine::DragListener, public engine::DragEndListener {
public:
    void OnDrag(const PointerEvent&) override { ++drags; }
    void OnDragEnd(const PointerEvent&) override { ++ends; }
    // Plain counters, because the tests need to know how often this area was called and not in
    // what order.
    int drags = 0, ends = 0;
};

// Keeps the order of the hits, so one comparison checks both which nodes were hit and which lies
// on top.
std::vector<std::string> Names(const std::vector<engine::PointerHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.node->Name());
    return out;
}

TEST(EventSystem, CastsTopmostFirstAndSkipsWhatTakesNoPointers) {
    UiTestScene scene;
    // The canvas centre is (540, 960). This image covers x 140 to 940 and y 560 to 1360, and the
    // front one x 440 to 640 and y 860 to 1060, so the centre lies in both.
    UiBuilder::CreateImage(scene.root(), "back", Place::At({0.5f, 0.5f}, {0, 0}, {800, 800}), nullptr);
    UiBuilder::CreateImage(scene.root(), "front", Place::At({0.5f, 0.5f}, {0, 0}, {200, 200}), nullptr);
    // Created after the front image and just as large, so it would be the upper hit if it took
    // pointers.
    UiBuilder::CreateImage(scene.root(), "decor", Place::At({0.5f, 0.5f}, {0, 0}, {200, 200}), nullptr)
        ->SetTakesPointer(false);
    UiBuilder::CreateImage(scene.root(), "hidden", Place::At({0.5f, 0.5f}, {0, 0}, {200, 200}), nullptr)
        ->GetNode()
        ->SetActive(false);
    // A passive group lets rays through its children, unless a child group ignores its parents.
    engine::Node* group = UiBuilder::CreateRect(scene.root(), "group", Place::Fill())->GetNode();
    group->AddComponent<engine::CanvasGroup>()->SetBlocksPointer(false);
    UiBuilder::CreateImage(group, "passive", Place::At({0.5f, 0.5f}, {0, 0}, {100, 100}), nullptr);
    engine::Node* island =
        UiBuilder::CreateImage(group, "island", Place::At({0.5f, 0.5f}, {300, 0}, {100, 100}), nullptr)->GetNode();
    auto* islandGroup = island->AddComponent<engine::CanvasGroup>();
    // With the parents ignored, the island's own blocking flag decides, and the passive group
    // above it has no say.
    islandGroup->SetIgnoreParentGroups(true);
    // A second canvas with a higher sorting order draws, and is hit, above the first.
    engine::Canvas* overlay = UiBuilder::CreateCanvas(scene.world(), "Overlay", {1080, 1920}, 0.5f, 5);
    // The popup covers x 490 to 690 and y 910 to 1110, so it includes the centre although it is
    // shifted from it.
    UiBuilder::CreateImage(overlay->GetNode(), "popup", Place::At({0.5f, 0.5f}, {50, 50}, {200, 200}), nullptr);
    // Children of a mask are cut to it.
    engine::Node* mask =
        UiBuilder::CreateRect(scene.root(), "mask", Place::At({0, 0}, {0, 0}, {100, 100}, {0, 0}))->GetNode();
    mask->AddComponent<engine::RectMask>();
    // The image is 300 wide but its mask is 100 wide, so x = 200 is inside the one and outside the
    // other.
    UiBuilder::CreateImage(mask, "clipped", Place::At({0, 0}, {0, 0}, {300, 100}, {0, 0}), nullptr);
    scene.Step();

    engine::EventSystem& events = scene.ui().Events();
    std::vector<engine::PointerHit> hits;
    events.CastPointer({540, 960}, hits);
    // The popup comes first by its canvas's sorting order. The decor, hidden and passive images
    // also cover this point and must be absent.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"popup", "front", "back"}));
    // Depth is compared within one canvas only; the popup belongs to another and is placed by
    // sorting order instead.
    EXPECT_GT(hits[1].depth, hits[2].depth);
    EXPECT_EQ(hits[0].sortingOrder, 5);

    // Each cast replaces the contents of `hits`, so the vector can be reused. At x = 840 the point
    // is past the front image and inside the island, which spans 790 to 890.
    events.CastPointer({540 + 300, 960}, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"island", "back"}));
    EXPECT_EQ(events.CastPointerTop({540 + 300, 960}).node->Name(), "island");

    events.CastPointer({50, 50}, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"clipped"}));
    events.CastPointer({200, 50}, hits);  // the image reaches here, its mask does not
    EXPECT_TRUE(hits.empty());

    EXPECT_TRUE(events.IsPointerOverUi({540, 960}));
    // This point is beyond the back image. The group that fills the canvas has no image of its own
    // and does not count as interface here.
    EXPECT_FALSE(events.IsPointerOverUi({1000, 1800}));
    // The group's own flag still applies when its parents are ignored. The change works on the
    // next cast, without a step, and the ray falls through to the back image.
    islandGroup->SetBlocksPointer(false);
    EXPECT_EQ(events.CastPointerTop({540 + 300, 960}).node->Name(), "back");
}

// Gives a case a fresh scene with one counted button, so clicks and pressed state cannot leak from
// one case to the next. The button covers x 390 to 690 and y 900 to 1020.
struct ButtonFixture {
    UiTestScene scene;
    engine::Button* button = nullptr;
    int clicks = 0;

    ButtonFixture() {
        button = UiBuilder::CreateButton(scene.root(), "btn", Place::At({0.5f, 0.5f}, {0, 0}, {300, 120}), nullptr);
        // The listener keeps the fixture's address, so the fixture must stay where it was built
        // while the button can still fire.
        button->onClick.AddListener([this] { ++clicks; });
        scene.Step();
    }
    // The tint shown at this moment, which may be partway through a fade.
    Color Tint() const { return button->TargetGraphic()->Tint(); }
};

struct TouchCase {
    const char* name;
    glm::vec2 down, up;
    // When set, the touch is cancelled where it went down and `up` is not used.
    bool cancel;
    int clicks;
};

TEST(EventSystem, ClickIsAReleaseOverThePressedButton) {
    // The edge point at x = 680 is still inside the button, whose side is at 690, while y = 1300
    // is well past its end at 1020.
    const glm::vec2 on(540, 960), off(540, 1300), edge(540 + 140, 960);
    const TouchCase cases[] = {
        {"tap on it", on, on, false, 1},
        {"moved within it", on, edge, false, 1},
        {"pressed on it, released off it", on, off, false, 0},
        {"pressed off it, released on it", off, on, false, 0},
        {"cancelled by the system", on, on, true, 0},
    };
    for (const TouchCase& c : cases) {
        ButtonFixture f;
        f.scene.Down(c.down);
        if (c.cancel) {
            // A cancel ends the touch without a release, so the button must let go of its pressed
            // state but not click. It takes effect in the step that follows.
            engine::Input::InjectTouchCancel(0);
            f.scene.Step();
        } else {
            if (c.up != c.down) f.scene.Move(c.up);
            f.scene.Up(c.up);
        }
        EXPECT_EQ(f.clicks, c.clicks) << c.name;
        // Checked for each outcome, because a button left pressed would be wrong even when the
        // click count is right.
        EXPECT_FALSE(f.button->IsPressed()) << c.name;
    }
}

TEST(EventSystem, NonInteractableButtonsTakeNoClickAndShowTheDisabledTint) {
    ButtonFixture f;
    const engine::ColorBlock& colors = f.button->Colors();
    EXPECT_EQ(f.Tint(), colors.normalColor);

    f.scene.Down({540, 960});
    f.scene.Step(10);  // tints fade over 0.1 s of real time
    // The comparison is exact, so it holds only when the fade has ended; too few steps would leave
    // a colour in between.
    EXPECT_EQ(f.Tint(), colors.pressedColor);
    f.scene.Up({540, 960});
    EXPECT_EQ(f.clicks, 1);

    f.button->SetInteractable(false);
    f.scene.Step(10);
    EXPECT_EQ(f.Tint(), colors.disabledColor);
    f.scene.Tap({540, 960});
    EXPECT_EQ(f.clicks, 1);
    f.button->Press();  // from code too
    EXPECT_EQ(f.clicks, 1);

    // A canvas group above it that is not interactable does the same; the flag itself stays set.
    f.button->SetInteractable(true);
    // The group sits on the root, an ancestor of the button, so the state has to come down through
    // the hierarchy.
    auto* group = f.scene.root()->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    f.scene.Step(10);
    // Interactable() is the button's own flag, and IsInteractable() also takes the groups above it
    // into account. Code that asks whether a press will work needs the second.
    EXPECT_TRUE(f.button->Interactable());
    EXPECT_FALSE(f.button->IsInteractable());
    EXPECT_EQ(f.Tint(), colors.disabledColor);
    f.scene.Tap({540, 960});
    EXPECT_EQ(f.clicks, 1);

    // Lifting the group's block is enough to restore the button, because its own flag was not
    // changed.
    group->SetInteractable(true);
    f.scene.Step(10);
    EXPECT_EQ(f.Tint(), colors.normalColor);
    f.scene.Tap({540, 960});
    EXPECT_EQ(f.clicks, 2);
}

TEST(EventSystem, ClickListAddsRemovesAndClears) {
    ButtonFixture f;
    struct Counter {
        int n = 0;
        void Hit() { ++n; }
    } counter;
    const auto bound = engine::Action::Bind(&counter, &Counter::Hit);
    f.button->onClick.AddListener(bound);
    f.scene.Tap({540, 960});
    // The action is bound anew, so removal has to match by object and method and not by the
    // identity of the earlier value.
    f.button->onClick.RemoveListener(engine::Action::Bind(&counter, &Counter::Hit));
    f.scene.Tap({540, 960});
    // The first tap reaches both listeners and the second only the fixture's own, so the counter
    // stays at 1 while the clicks reach 2.
    EXPECT_EQ(counter.n, 1);
    EXPECT_EQ(f.clicks, 2);
    f.button->onClick.RemoveAllListeners();
    f.scene.Tap({540, 960});
    EXPECT_EQ(f.clicks, 2);
}

TEST(EventSystem, DesktopMouseClicksOnceWhetherOrNotItPlaysAFinger) {
    for (bool mouseAsTouch : {true, false}) {
        ButtonFixture f;
        engine::Input::SetMouseAsTouch(mouseAsTouch);
        engine::Input::InjectMouseMove({540, 960});
        // Injected input is seen in the next step, so the hover can be checked only after it.
        f.scene.Step();
        EXPECT_TRUE(f.button->IsHovered()) << mouseAsTouch;
        engine::Input::InjectMouseButton(0, true);
        f.scene.Step();
        engine::Input::InjectMouseButton(0, false);
        // The second step gives a duplicate click time to appear, in case the mouse and the finger
        // it plays both reported the release.
        f.scene.Step(2);
        EXPECT_EQ(f.clicks, 1) << "mouse as touch: " << mouseAsTouch;
        engine::Input::InjectMouseMove({10, 10});
        f.scene.Step();
        EXPECT_FALSE(f.button->IsHovered()) << mouseAsTouch;
    }
}

TEST(EventSystem, DragBeginsPastTheThresholdAndFollowsEveryMove) {
    UiTestScene scene;
    std::vector<std::string> log;
    engine::Node* pad =
        UiBuilder::CreateImage(scene.root(), "pad", Place::At({0.5f, 0.5f}, {0, 0}, {600, 600}), nullptr)->GetNode();
    auto* rec = pad->AddComponent<Recorder>(&log, "pad");
    // Set explicitly so the moves below fall on known sides of it: 5 pixels from the press point
    // is under 10, and 20 is over.
    scene.ui().Events().SetDragThreshold(10);
    scene.Step();

    scene.Down({540, 960});
    scene.Move({545, 960});  // under the threshold: no drag yet
    scene.Move({560, 960});
    scene.Move({600, 1000});
    scene.Up({600, 1000});
    // Crossing the threshold gives the begin and the first drag in the same move. The pad takes
    // both the press and the drag, so the release still counts as a click, and it comes before the
    // end of the drag. The exit is last, when the finger is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"pad:enter", "pad:down", "pad:beginDrag", "pad:drag", "pad:drag", "pad:up",
                                             "pad:click", "pad:endDrag", "pad:exit"}));
    // The drag begins at (560, 960), where the threshold was found to be passed, and not at the
    // press point. The first drag repeats that position.
    EXPECT_EQ(rec->dragPositions, (std::vector<glm::vec2>{{560, 960}, {560, 960}, {600, 1000}}));
}

TEST(EventSystem, ADragTakenByAParentReleasesTheButtonWithoutAClick) {
    UiTestScene scene;
    engine::Node* area = UiBuilder::CreateImage(scene.root(), "area", Place::Fill(), nullptr)->GetNode();
    auto* drag = area->AddComponent<DragArea>();
    // The button is a child of the area and lies over it, so it gets the press, while the drag
    // goes up to the parent that listens for drags.
    engine::Button* button = UiBuilder::CreateButton(area, "btn", Place::At({0.5f, 0.5f}, {0, 0}, {400, 400}), nullptr);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    scene.Step();

    scene.Drag({540, 960}, {600, 960}, 3);
    // The area's taking of the drag cancels the button's press, so the release clicks nothing
    // although (600, 960) is still over the button.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drag->drags, 3);
    EXPECT_EQ(drag->ends, 1);
    EXPECT_FALSE(button->IsPressed());

    scene.Tap({540, 960});  // a tap without movement still clicks
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, TwoFingersAreTwoPointers) {
    ButtonFixture f;
    // Shifted by 400, it covers y 1300 to 1420 and does not overlap the first button, so each
    // finger has one target.
    engine::Button* other =
        UiBuilder::CreateButton(f.scene.root(), "other", Place::At({0.5f, 0.5f}, {0, 400}, {300, 120}), nullptr);
    int otherClicks = 0;
    other->onClick.AddListener([&] { ++otherClicks; });
    f.scene.Step();

    // The ids are neither zero-based nor adjacent, so pointers must be matched by id and not by
    // position in a list.
    engine::Input::InjectTouchDown(3, {540, 960});
    engine::Input::InjectTouchDown(7, {540, 1360});
    f.scene.Step();
    // The finger that went down second is lifted first. Its release must click its own button and
    // leave the other finger's press as it was.
    engine::Input::InjectTouchUp(7, {540, 1360});
    f.scene.Step();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_TRUE(f.button->IsPressed());
    // The remaining press still ends in a click, so it outlived the other finger's release.
    engine::Input::InjectTouchUp(3, {540, 960});
    f.scene.Step();
    EXPECT_EQ(f.clicks, 1);
}

}  // namespace
