// UiSystem: layout, event and draw passes over the canvases, and hand-over to the renderer.
#include "engine/ui/UiSystem.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SharedUiAtlas.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// Walks the canvas trees to place, lay out and draw interface nodes, and passes the finished lists
// to the renderer. OnUi runs Visit twice, once for layout alone before pointer events and once
// with drawing after them. OnRender then empties the immediate-mode list, and OnGui submits it and
// publishes the statistics, so the hooks rely on running in that order. The passes share ctx_,
// geometry_ and building_, which OnUi sets up for the frame.
constexpr int kMaxCanvases = 64;

// Rounds outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes start 10 and width
// 11. An inverted rectangle gets size 0, not a negative one.
glm::ivec4 Scissor(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// The world is kept as a plain pointer and used again in the destructor, so it must outlive this
// system.
UiSystem::UiSystem(World& world) : world_(&world), events_(world) {
    ctx_.list = &canvasList_;
    world.AddSystem(this);
}

UiSystem::~UiSystem() { world_->RemoveSystem(this); }

UiSystem* UiSystem::Current() {
    World* world = World::Current();
    return world ? dynamic_cast<UiSystem*>(world->GetServices().Service(SystemRole::Ui)) : nullptr;
}

// Handles one node, then its children. Alpha, interactable and clip are passed by value, so
// changes made here reach the subtree but not the siblings.
void UiSystem::Visit(Node* node, const Rect& parentRect, float alpha, bool interactable, bool draw, Clip clip) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    UiRect* rt = UiRect::Of(node);
    if (!rt) return;  // not an interface node: nothing below it is drawn
    rt->Sync(parentRect);
    const Rect rect = rt->RectIn(parentRect.Size());
    const UiRect::Parts& parts = rt->UiParts();

    if (const CanvasGroup* g = parts.group; g && g->Enabled()) {
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25; a group that ignores its parents
        // starts again from its own values.
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
        interactable = g->IgnoreParentGroups() ? g->Interactable() : interactable && g->Interactable();
    }
    // Runs before the children are visited, so they are synced and drawn with the placement the
    // group has just given them.
    if (LayoutGroup* layout = parts.layout; layout && layout->Enabled() && !layout->IsDestroyed())
        layout->ApplyLayout();
    // Only the drawing visit advances transitions; otherwise the two visits in a frame would spend
    // frameDelta_ twice.
    if (draw) {
        for (Selectable* s : parts.selectables)
            if (s->Enabled() && !s->IsDestroyed()) s->UpdateTransition(frameDelta_, interactable);
    }
    if (draw && alpha > 0.0f && !parts.graphics.empty()) {
        // Culling skips this node's graphics only. Children are still visited, since they may
        // reach outside its rectangle.
        const bool culled = clip.enabled && !clip.screen.Overlaps(rt->ScreenRect());
        for (Graphic* g : parts.graphics) {
            if (culled || !g->Enabled() || g->IsDestroyed()) continue;
            // With no geometry wanted, graphics still get a Refresh with their current rectangle
            // in place of Populate.
            if (!geometry_) {
                g->Refresh(rect);
                continue;
            }
            ctx_.SetMatrix(node->LocalToWorld());
            ctx_.alpha = alpha;
            const std::size_t before = canvasList_.vertices.size();
            g->Populate(ctx_, rect);
            if (canvasList_.vertices.size() > before) ++building_.graphics;
        }
    }
    const Clip outer = clip;
    const bool masks = parts.mask && parts.mask->Enabled() && !parts.mask->IsDestroyed();
    // The mask takes effect after this node's own graphics were written, so it clips the children
    // and not the node itself. Nested masks intersect: 0 to 100 inside 50 to 200 leaves 50 to 100.
    if (masks) {
        const Rect own = rt->ScreenRect();
        clip.screen = clip.enabled ? Rect::Intersect(clip.screen, own) : own;
        clip.enabled = true;
        ctx_.clip = true;
        ctx_.clipRect = Scissor(clip.screen);
    }
    for (int i = 0; i < node->ChildCount(); ++i) Visit(node->Child(i), rect, alpha, interactable, draw, clip);
    // ctx_ is shared by the whole walk, so the outer scissor must be put back before the next
    // sibling draws.
    if (masks) {
        ctx_.clip = outer.enabled;
        ctx_.clipRect = outer.enabled ? Scissor(outer.screen) : glm::ivec4(0);
    }
}

void UiSystem::LayoutPass() {
    Canvas* canvases[kMaxCanvases];
    const int n = Canvas::SortedRoots(*world_, canvases, kMaxCanvases);
    for (int i = 0; i < n; ++i) {
        canvases[i]->UpdateRootTransform();
        Node* root = canvases[i]->GetNode();
        // Alpha and interactability are plain defaults here, as only the drawing visit uses them.
        Visit(root, root->GetComponent<UiRect>()->ParentLocalRect(), 1.0f, true, false, Clip());
    }
}

void UiSystem::LayoutNow() { LayoutPass(); }

void UiSystem::OnUi(World& world) {
    if (&world != world_) return;
    frameDelta_ = world.Clock().UnscaledDeltaTime();

    // 1. Place and lay out, so pointers meet what the player sees.
    LayoutPass();
    // 2. Pointer events; handlers may open panels, change texts, move things.
    events_.Process();
    // 3. Draw every canvas in order, laying out again what the handlers changed.
    canvasList_.Clear();
    building_ = Stats();
    // Geometry is made only for a renderer that puts it on screen (or for whoever reads the lists
    // when there is no renderer at all).
    const Renderer* renderer = Renderer::Current();
    // Must be decided before the visits and Submit, which both read it; OnGui relies on the same
    // value later in the frame.
    geometry_ = !renderer || renderer->DrawsPixels();
    Canvas* canvases[kMaxCanvases];
    // The roots are collected again because a handler may have added or removed canvases since the
    // layout pass.
    const int n = Canvas::SortedRoots(*world_, canvases, kMaxCanvases);
    for (int i = 0; i < n; ++i) {
        canvases[i]->UpdateRootTransform();
        Node* root = canvases[i]->GetNode();
        // Visit starts at the canvas root, so groups on nodes above it have to be folded in here.
        const float alpha = CanvasGroup::CombinedAlpha(root->Parent());
        const bool interactable = CanvasGroup::AllowsInteraction(root->Parent());
        Visit(root, root->GetComponent<UiRect>()->ParentLocalRect(), alpha, interactable, true, Clip());
    }
    ctx_.clip = false;
    ctx_.clipRect = glm::ivec4(0);
    building_.canvases = n;
    Submit(canvasList_);
}

void UiSystem::OnRender(World& world) {
    if (&world != world_) return;
    guiList_.Clear();  // the immediate-mode pass that follows fills it afresh
}

void UiSystem::OnGui(World& world) {
    if (&world != world_) return;
    Submit(guiList_);
    building_.vertices = static_cast<int>(canvasList_.vertices.size() + guiList_.vertices.size());
    building_.drawCalls = static_cast<int>(canvasList_.commands.size() + guiList_.commands.size());
    // Copied in one go once both lists are complete, so stats_ never holds a half-counted frame.
    stats_ = building_;
}

void UiSystem::OnSceneUnloading(World& world) {
    if (&world != world_) return;
    events_.Reset();
}

void UiSystem::Submit(const UiDrawList& list) {
    if (!geometry_ || list.indices.empty()) return;
    if (Renderer* renderer = Renderer::Current()) renderer->SubmitUi(list, SharedUiAtlas::Atlas());
}

}  // namespace engine
