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
#include "engine/ui/PointerListeners.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr int kMaxCanvases = 64;
constexpr float kDoubleClickSeconds = 0.3f;

bool Usable(const Component* c) { return c && !c->IsDestroyed() && c->IsLive(); }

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
void CastNode(Node* node, const Rect& parentRect, glm::vec2 p, bool blocks, bool clipped, Canvas* canvas, int& depth,
              F& f) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    const UiRect* rt = UiRect::Of(node);
    if (!rt) return;  // not an interface node: nothing below it is drawn, so nothing is hit
    const UiRect::Parts& parts = rt->UiParts();
    if (const CanvasGroup* g = parts.group; g && g->Enabled())
        blocks = g->IgnoreParentGroups() ? g->BlocksPointer() : blocks && g->BlocksPointer();
    const Rect rect = rt->RectIn(parentRect.Size());
    glm::vec2 local;
    const bool inside = rt->ScreenToLocal(p, local) && rect.Contains(local);
    for (Graphic* g : parts.graphics) {
        if (g->IsDestroyed() || !g->Enabled()) continue;
        ++depth;
        if (blocks && !clipped && inside && g->TakesPointer()) f(g, canvas, depth);
    }
    if (parts.mask && parts.mask->Enabled() && !inside) clipped = true;
    for (int i = 0; i < node->ChildCount(); ++i) CastNode(node->Child(i), rect, p, blocks, clipped, canvas, depth, f);
}

template <class F>
void Cast(const World& world, glm::vec2 p, F&& f) {
    Canvas* canvases[kMaxCanvases];
    const int n = Canvas::SortedRoots(world, canvases, kMaxCanvases);
    for (int i = 0; i < n; ++i) {
        Node* root = canvases[i]->GetNode();
        const UiRect* rt = UiRect::Of(root);
        if (!rt) continue;
        int depth = 0;
        CastNode(root, rt->ParentLocalRect(), p, CanvasGroup::AllowsPointer(root->Parent()), false, canvases[i], depth,
                 f);
    }
}

PointerHit MakeResult(Graphic* g, Canvas* canvas, int depth, glm::vec2 p) {
    PointerHit r;
    r.graphic = g;
    r.node = g->GetNode();
    r.canvas = canvas;
    r.screenPosition = p;
    r.sortingOrder = canvas->SortingOrder();
    r.depth = depth;
    return r;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(&world) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->Events() : nullptr;
}

float EventSystem::DragThreshold() const {
    if (dragThreshold_ >= 0.0f) return dragThreshold_;
    // Gives 10 pixels at 160 dpi, 20 at 320, and still 10 at 80 because the factor does not go
    // below 1. A negative stored threshold selects this default.
    return 10.0f * std::max(1.0f, Screen::Dpi() / 160.0f);
}

void EventSystem::CastPointer(glm::vec2 p, std::vector<PointerHit>& results) const {
    results.clear();
    Cast(*world_, p,
         [&](Graphic* g, Canvas* canvas, int depth) { results.push_back(MakeResult(g, canvas, depth, p)); });
    std::reverse(results.begin(), results.end());  // cast in drawing order; the last drawn is on top
}

PointerHit EventSystem::CastPointerTop(glm::vec2 p) const {
    PointerHit top;
    Cast(*world_, p, [&](Graphic* g, Canvas* canvas, int depth) { top = MakeResult(g, canvas, depth, p); });
    return top;
}

bool EventSystem::IsPointerOverUi(glm::vec2 p) const {
    bool hit = false;
    Cast(*world_, p, [&](Graphic*, Canvas*, int) { hit = true; });
    return hit;
}

const PointerEvent* EventSystem::FindPointer(int id) const {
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

void EventSystem::UpdateHover(Slot& s, Node* target) {
    Node* chain[maxHoverDepth];
    int count = 0;
    for (Node* n = target; n && count < maxHoverDepth; n = n->Parent()) chain[count++] = n;
    const auto inChain = [&](Node* n) { return std::find(chain, chain + count, n) != chain + count; };
    PointerEvent& d = s.data;
    d.hoverTarget = target;
    // Leave what is no longer under the pointer (leaf first), then enter what is new.
    for (int i = 0; i < s.hoveredCount; ++i) {
        Node* old = s.hovered[i].Get();
        if (old && !inChain(old))
            Execute<PointerExitListener>(old, [&](PointerExitListener& h) { h.OnPointerExit(d); });
    }
    Ref<Node> previous[maxHoverDepth];
    const int previousCount = s.hoveredCount;
    for (int i = 0; i < previousCount; ++i) previous[i] = s.hovered[i];
    for (int i = 0; i < count; ++i) s.hovered[i] = chain[i];
    s.hoveredCount = count;
    for (int i = 0; i < count; ++i) {
        bool was = false;
        for (int k = 0; k < previousCount && !was; ++k) was = previous[k].Get() == chain[i];
        if (!was) Execute<PointerEnterListener>(chain[i], [&](PointerEnterListener& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::Press(Slot& s, glm::vec2 position) {
    PointerEvent& d = s.data;
    d.position = position;
    d.delta = {0.0f, 0.0f};
    d.pressPosition = position;
    d.pressed = true;
    d.dragging = false;
    d.clickPending = true;
    d.currentHit = CastPointerTop(position);
    d.pressHit = d.currentHit;
    Node* hit = d.currentHit.node;
    UpdateHover(s, hit);

    Node* press = ExecuteHierarchy<PointerDownListener>(hit, [&](PointerDownListener& h) { h.OnPointerDown(d); });
    if (!press) press = FindHandler<PointerClickListener>(hit);
    const float now = static_cast<float>(world_->Clock().UnscaledTime());
    if (press && press == d.pressTarget.Get() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pressTarget = press;
    d.rawPressTarget = hit;
    d.dragTarget = FindHandler<DragListener>(hit);
}

void EventSystem::Move(Slot& s, glm::vec2 position) {
    PointerEvent& d = s.data;
    d.delta = position - d.position;
    d.position = position;
    const bool moved = d.delta != glm::vec2(0.0f);
    // Cast every frame, not only on movement: panels open and close under a resting pointer.
    d.currentHit = CastPointerTop(position);
    UpdateHover(s, d.currentHit.node);
    Node* drag = d.dragTarget.Get();
    if (!d.pressed || !drag) return;
    if (!d.dragging && glm::length(position - d.pressPosition) >= DragThreshold()) {
        Execute<DragBeginListener>(drag, [&](DragBeginListener& h) { h.OnDragBegin(d); });
        d.dragging = true;
    }
    if (d.dragging && moved) {
        if (Node* press = d.pressTarget.Get(); press != drag) {
            // The drag took over this pointer: what it pressed is released without a click.
            Execute<PointerUpListener>(press, [&](PointerUpListener& h) { h.OnPointerUp(d); });
            d.clickPending = false;
            d.pressTarget = nullptr;
            d.rawPressTarget = nullptr;
        }
        Execute<DragListener>(d.dragTarget.Get(), [&](DragListener& h) { h.OnDrag(d); });
    }
}

void EventSystem::Release(Slot& s, glm::vec2 position, bool cancelled) {
    PointerEvent& d = s.data;
    if (position != d.position) Move(s, position);
    d.currentHit = CastPointerTop(position);
    Node* press = d.pressTarget.Get();
    Execute<PointerUpListener>(press, [&](PointerUpListener& h) { h.OnPointerUp(d); });
    Node* clickTarget = FindHandler<PointerClickListener>(d.currentHit.node);
    if (!cancelled && press && press == clickTarget && d.clickPending)
        Execute<PointerClickListener>(press, [&](PointerClickListener& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<DragEndListener>(d.dragTarget.Get(), [&](DragEndListener& h) { h.OnDragEnd(d); });
    d.pressed = false;
    d.dragging = false;
    d.clickPending = false;
    d.pressTarget = nullptr;
    d.rawPressTarget = nullptr;
    d.dragTarget = nullptr;
}

void EventSystem::Process() {
    for (Slot& s : slots_) s.seen = s.data.pointerId == PointerEvent::mousePointerId;

    for (const Touch& t : Input::Touches()) {
        Slot* s = SlotFor(t.fingerId, t.phase == TouchPhase::Began);
        if (!s) continue;
        s->seen = true;
        switch (t.phase) {
            case TouchPhase::Began:
                Press(*s, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(*s, t.position);
                break;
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
        Release(s, s.data.position, true);
        UpdateHover(s, nullptr);
        s = Slot();
    }
    ProcessMouse();
}

void EventSystem::ProcessMouse() {
    const glm::vec2 mouse = Input::MousePosition();
    const bool buttons = !Input::MouseAsTouch();
    // The mouse takes part once it has moved or clicked; a machine without one never hovers.
    if (!mouseSeen_) {
        if (mouse == lastMouse_ && !(buttons && Input::GetMouseButtonDown(0))) return;
        mouseSeen_ = true;
    }
    lastMouse_ = mouse;
    Slot* s = SlotFor(PointerEvent::mousePointerId, true);
    if (!s) return;
    if (buttons && Input::GetMouseButtonDown(0)) {
        if (mouse != s->data.position) Move(*s, mouse);
        Press(*s, mouse);
    } else {
        Move(*s, mouse);
    }
    if (buttons && Input::GetMouseButtonUp(0) && s->data.pressed) Release(*s, mouse, false);
}

}  // namespace engine
