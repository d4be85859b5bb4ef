// EventSystem: pointer casting and event dispatch.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/FrameClock.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Keeps one slot per pointer and turns each frame's touches and mouse state into calls on handler
// components. Process feeds touches through Press, Move and Release, then cancels slots whose
// finger is gone, and handles the mouse last. Those steps cast the pointer through the world's
// root canvases in drawing order, so the last hit is the topmost. The hit node drives hover, and
// the nearest handler at or above it receives the press, click or drag. A slot carries the press
// and drag targets between frames, so a drag stays with the node found at the press.
EventSystem* current = nullptr;
constexpr int kMaxCanvases = 64;
constexpr float kDoubleClickSeconds = 0.3f;

bool Usable(const Component* c) { return c && !c->IsDestroyed() && c->IsActiveAndEnabled(); }

// Calls f on every usable component of the node that implements I; returns whether there was one.
template <class I, class F>
bool Execute(Node* node, F&& f) {
    if (!node || node->IsDestroyed() || !node->ActiveInHierarchy()) return false;
    bool any = false;
    // A handler may destroy the node or change its components, so the loop checks the reference
    // and rereads the count before each step.
    Ref<Node> keep(node);
    for (int i = 0; keep && i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!Usable(c)) continue;
        if (I* handler = dynamic_cast<I*>(c)) {
            any = true;
            f(*handler);
        }
    }
    return any;
}

// The nearest node from start upwards with a usable handler of kind I.
template <class I>
Node* FindHandler(Node* start) {
    for (Node* n = start; n; n = n->Parent()) {
        for (int i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (Usable(c) && dynamic_cast<I*>(c)) return n;
        }
    }
    return nullptr;
}

// Only the nearest node with a usable handler gets the call; it does not travel on to nodes
// further up. Returns that node, or null when there is none.
template <class I, class F>
Node* ExecuteHierarchy(Node* start, F&& f) {
    Node* target = FindHandler<I>(start);
    if (target) Execute<I>(target, f);
    return target;
}

// Visits, in drawing order, every graphic that takes a hit at point p; f(graphic, canvas, depth).
template <class F>
void CastNode(Node* node, const Rect& parentRect, glm::vec2 p, bool blocks, bool clipped, Canvas* canvas, int& depth, F& f) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    const RectTransform* rt = RectTransform::Of(node);
    if (!rt) return;  // not an interface node: nothing below it is drawn, so nothing is hit
    const RectTransform::Parts& parts = rt->UiParts();
    // A group that ignores its parents replaces the inherited flag instead of narrowing it, so its
    // subtree can take hits even below a group that lets rays through.
    if (const CanvasGroup* g = parts.group; g && g->Enabled())
        blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : blocks && g->BlocksRaycasts();
    const Rect rect = rt->RectIn(parentRect.Size());
    glm::vec2 local;
    const bool inside = rt->ScreenToLocal(p, local) && rect.Contains(local);
    for (Graphic* g : parts.graphics) {
        if (g->IsDestroyed() || !g->Enabled()) continue;
        // Counted for each enabled graphic, hit or not, so depth is its place in the canvas's
        // drawing order.
        ++depth;
        if (blocks && !clipped && inside && g->RaycastTarget()) f(g, canvas, depth);
    }
    // Set after the node's own graphics are tested, so the mask clips only what lies below it.
    if (parts.mask && parts.mask->Enabled() && !inside) clipped = true;
    // The flags go down by value, so one child's group or mask does not affect its siblings, while
    // depth is shared and keeps counting across them.
    for (int i = 0; i < node->ChildCount(); ++i) CastNode(node->Child(i), rect, p, blocks, clipped, canvas, depth, f);
}

template <class F>
void Cast(const World& world, glm::vec2 p, F&& f) {
    Canvas* canvases[kMaxCanvases];
    const int n = Canvas::SortedRoots(world, canvases, kMaxCanvases);
    for (int i = 0; i < n; ++i) {
        Node* root = canvases[i]->GetNode();
        const RectTransform* rt = RectTransform::Of(root);
        if (!rt) continue;
        int depth = 0;
        // The groups above the root are resolved here because CastNode reads only the groups from
        // the root downwards.
        CastNode(root, rt->ParentLocalRect(), p, CanvasGroup::AllowsRaycasts(root->Parent()), false, canvases[i], depth, f);
    }
}

RaycastResult MakeResult(Graphic* g, Canvas* canvas, int depth, glm::vec2 p) {
    RaycastResult r;
    r.graphic = g;
    r.node = g->GetNode();
    r.canvas = canvas;
    r.screenPosition = p;
    r.sortingOrder = canvas->SortingOrder();
    r.depth = depth;
    return r;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(&world) { current = this; }

EventSystem::~EventSystem() {
    // A system that became current later stays in place when an older one is destroyed.
    if (current == this) current = nullptr;
}

EventSystem* EventSystem::Current() { return current; }
void EventSystem::MakeCurrent() { current = this; }

float EventSystem::DragThreshold() const {
    if (dragThreshold_ >= 0.0f) return dragThreshold_;
    // Gives 10 pixels at 160 dpi, 20 at 320, and still 10 at 80 because the factor does not go
    // below 1. A negative stored threshold selects this default.
    return 10.0f * std::max(1.0f, Screen::Dpi() / 160.0f);
}

void EventSystem::RaycastAll(glm::vec2 p, std::vector<RaycastResult>& results) const {
    results.clear();
    Cast(*world_, p, [&](Graphic* g, Canvas* canvas, int depth) { results.push_back(MakeResult(g, canvas, depth, p)); });
    std::reverse(results.begin(), results.end());  // cast in drawing order; the last drawn is on top
}

RaycastResult EventSystem::RaycastTop(glm::vec2 p) const {
    RaycastResult top;
    // Each hit overwrites the one before, so what remains is the graphic drawn last.
    Cast(*world_, p, [&](Graphic* g, Canvas* canvas, int depth) { top = MakeResult(g, canvas, depth, p); });
    return top;
}

bool EventSystem::IsPointerOverUi(glm::vec2 p) const {
    bool hit = false;
    Cast(*world_, p, [&](Graphic*, Canvas*, int) { hit = true; });
    return hit;
}

const PointerEventData* EventSystem::FindPointer(int id) const {
    for (const Slot& s : slots_)
        if (s.used && s.data.pointerId == id) return &s.data;
    return nullptr;
}

EventSystem::Slot* EventSystem::SlotFor(int id, bool create) {
    // An existing slot is looked for before a free one is taken, so an id does not occupy two
    // slots.
    for (Slot& s : slots_)
        if (s.used && s.data.pointerId == id) return &s;
    if (!create) return nullptr;
    for (Slot& s : slots_)
        if (!s.used) {
            s = Slot();
            s.used = true;
            s.data.pointerId = id;
            return &s;
        }
    return nullptr;  // more pointers than slots: the extra finger is ignored
}

void EventSystem::Reset() {
    for (Slot& s : slots_) s = Slot();
}

// Compares the old chain of hovered nodes with the new one and notifies only the difference.
// Moving between two buttons in one panel sends exit to the first and enter to the second, while
// the panel hears nothing. A null target leaves everything. Ancestors beyond maxHoverDepth get no
// hover events.
void EventSystem::UpdateHover(Slot& s, Node* target) {
    Node* chain[maxHoverDepth];
    int count = 0;
    for (Node* n = target; n && count < maxHoverDepth; n = n->Parent()) chain[count++] = n;
    const auto inChain = [&](Node* n) { return std::find(chain, chain + count, n) != chain + count; };
    PointerEventData& d = s.data;
    d.pointerEnter = target;
    // Leave what is no longer under the pointer (leaf first), then enter what is new.
    for (int i = 0; i < s.hoveredCount; ++i) {
        Node* old = s.hovered[i].Get();
        if (old && !inChain(old)) Execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // The old chain is copied before being overwritten, because the enter pass still needs it to
    // tell new nodes from those already hovered.
    Ref<Node> previous[maxHoverDepth];
    const int previousCount = s.hoveredCount;
    for (int i = 0; i < previousCount; ++i) previous[i] = s.hovered[i];
    for (int i = 0; i < count; ++i) s.hovered[i] = chain[i];
    s.hoveredCount = count;
    for (int i = 0; i < count; ++i) {
        bool was = false;
        for (int k = 0; k < previousCount && !was; ++k) was = previous[k].Get() == chain[i];
        if (!was) Execute<IPointerEnterHandler>(chain[i], [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::Press(Slot& s, glm::vec2 position) {
    PointerEventData& d = s.data;
    d.position = position;
    d.delta = {0.0f, 0.0f};
    d.pressPosition = position;
    d.pressed = true;
    d.dragging = false;
    d.eligibleForClick = true;
    d.pointerCurrentRaycast = RaycastTop(position);
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    Node* hit = d.pointerCurrentRaycast.node;
    // Hover is brought up to date first, so a handler gets its enter before the press.
    UpdateHover(s, hit);

    Node* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // A node that handles only clicks still has to be remembered as pressed, since Release
    // compares it with the click target.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    const float now = static_cast<float>(world_->Clock().UnscaledTime());
    if (press && press == d.pointerPress.Get() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = press;
    d.rawPointerPress = hit;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
}

void EventSystem::Move(Slot& s, glm::vec2 position) {
    PointerEventData& d = s.data;
    // The delta must be taken before the stored position is overwritten.
    d.delta = position - d.position;
    d.position = position;
    const bool moved = d.delta != glm::vec2(0.0f);
    // Cast every frame, not only on movement: panels open and close under a resting pointer.
    d.pointerCurrentRaycast = RaycastTop(position);
    UpdateHover(s, d.pointerCurrentRaycast.node);
    Node* drag = d.pointerDrag.Get();
    if (!d.pressed || !drag) return;
    // Measured from the press point, not per frame: with a threshold of 10, steps of 4 pixels in
    // one direction begin the drag on the third, at 12.
    if (!d.dragging && glm::length(position - d.pressPosition) >= DragThreshold()) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (d.dragging && moved) {
        // When one node is both pressed and dragged it keeps its press and can still be clicked on
        // release. Otherwise clearing the press here prevents a second pointer-up in Release.
        if (Node* press = d.pointerPress.Get(); press != drag) {
            // The drag took over this pointer: what it pressed is released without a click.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

// Sends pointer-up, then a click if one is due, then end-drag. The targets and flags are cleared
// only afterwards, so the handlers still see them.
void EventSystem::Release(Slot& s, glm::vec2 position, bool cancelled) {
    PointerEventData& d = s.data;
    // Catches up on movement that arrived together with the release, so hover and drag reach the
    // final position first.
    if (position != d.position) Move(s, position);
    d.pointerCurrentRaycast = RaycastTop(position);
    Node* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Node* clickTarget = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.node);
    // A click needs the release to land on the pressed node's own click handler: pressing one
    // button and letting go over another sends the first a pointer-up and no click.
    if (!cancelled && press && press == clickTarget && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void EventSystem::Process() {
    MakeCurrent();
    // The mouse has no entry in the touch list, so its slot is marked as seen to keep it out of
    // the cancelling pass below.
    for (Slot& s : slots_) s.seen = s.data.pointerId == PointerEventData::mousePointerId;

    for (const Touch& t : Input::Touches()) {
        // Only a touch that begins may claim a slot. One that is already down without a slot, for
        // example after Reset, is ignored until it lifts.
        Slot* s = SlotFor(t.fingerId, t.phase == TouchPhase::Began);
        if (!s) continue;
        s->seen = true;
        switch (t.phase) {
            case TouchPhase::Began: Press(*s, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: Move(*s, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Release(*s, t.position, t.phase == TouchPhase::Canceled);
                UpdateHover(*s, nullptr);  // a lifted finger is over nothing
                *s = Slot();
                break;
            }
        }
    }
    // Fingers that vanished without a release (input reset): cancel them.
    for (Slot& s : slots_) {
        if (!s.used || s.seen) continue;
        // The cancelled release still delivers pointer-up and end-drag, so no handler is left in a
        // pressed or dragging state, but it sends no click.
        Release(s, s.data.position, true);
        UpdateHover(s, nullptr);
        s = Slot();
    }
    ProcessMouse();
}

void EventSystem::ProcessMouse() {
    const glm::vec2 mouse = Input::MousePosition();
    // While the mouse plays as a finger its button arrives through the touch list, so here it only
    // hovers.
    const bool buttons = !Input::MouseAsTouch();
    // The mouse takes part once it has moved or clicked; a machine without one never hovers.
    if (!mouseSeen_) {
        if (mouse == lastMouse_ && !(buttons && Input::GetMouseButtonDown(0))) return;
        mouseSeen_ = true;
    }
    lastMouse_ = mouse;
    Slot* s = SlotFor(PointerEventData::mousePointerId, true);
    if (!s) return;
    if (buttons && Input::GetMouseButtonDown(0)) {
        // Moves hover to the new place before the press, which then resets the delta to zero.
        if (mouse != s->data.position) Move(*s, mouse);
        Press(*s, mouse);
    } else {
        Move(*s, mouse);
    }
    // Not an else branch, so a button pressed and released within one frame gets both events. The
    // pressed check drops a release whose press was not seen here.
    if (buttons && Input::GetMouseButtonUp(0) && s->data.pressed) Release(*s, mouse, false);
}

}  // namespace engine
