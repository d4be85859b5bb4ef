// Canvas: screen placement and the registry of enabled canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/common.hpp>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// Tracks enabled canvases in one process-wide list and fits root canvases over the screen.
// OnEnable adds a canvas, and OnDisable or the destructor takes it out; SortedRoots filters the
// list by world and orders it for drawing. UpdateRootTransform sizes the rectangle in canvas units
// and scales the node back up to pixels, returning early while scale, screen and placement are
// unchanged.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases = [] {
        std::vector<Canvas*> v;
        v.reserve(16);
        return v;
    }();
    return canvases;
}

std::uint64_t nextEnableOrder = 1;

}  // namespace

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Registry(); }

int Canvas::SortedRoots(const World& world, Canvas** out, int max) {
    int n = 0;
    for (Canvas* c : Registry()) {
        const Node* node = c->GetNode();
        if (n == max || !node || &node->GetWorld() != &world || !node->ActiveInHierarchy() || c->IsDestroyed())
            continue;
        if (!c->IsRootCanvas()) continue;
        // Insertion keeps it stable and allocation-free; there are only a handful.
        int i = n++;
        // Equal sorting orders fall back to enable order: canvases enabled with orders 0, 5, 0
        // come out as first, third, second.
        while (i > 0 &&
               (out[i - 1]->sortingOrder_ > c->sortingOrder_ ||
                (out[i - 1]->sortingOrder_ == c->sortingOrder_ && out[i - 1]->enableOrder_ > c->enableOrder_))) {
            out[i] = out[i - 1];
            --i;
        }
        out[i] = c;
    }
    return n;
}

float Canvas::ScaleFactor() const {
    const CanvasScaling* scaler = GetComponent<CanvasScaling>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    return scaler->ComputeScaleFactor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

bool Canvas::IsRootCanvas() const {
    const Node* node = GetNode();
    // The walk starts at the parent, and a disabled canvas above does not make this one nested.
    for (const Node* n = node ? node->Parent() : nullptr; n; n = n->Parent())
        if (const Canvas* c = n->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

glm::vec2 Canvas::CanvasSize() const {
    const float s = ScaleFactor();
    // At scale 2, a 1920x1080 screen is 960x540 canvas units.
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / s;
}

void Canvas::UpdateRootTransform() {
    Node* node = GetNode();
    if (!node || !IsRootCanvas()) return;
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const float scale = ScaleFactor();
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) rect = node->AddComponent<UiRect>();
    const glm::vec3 wanted(screen * 0.5f, 0.0f);
    const auto near = [](glm::vec3 a, glm::vec3 b) {
        const glm::vec3 d = glm::abs(a - b);
        return d.x < 1e-3f && d.y < 1e-3f && d.z < 1e-3f;
    };
    // Looks at the node itself as well, so a move or rescale from elsewhere is undone even when
    // screen and scale stay the same; the tolerance absorbs float rounding.
    const bool placed = near(node->Position(), wanted) && near(node->WorldScale(), glm::vec3(scale, scale, 1.0f));
    if (scale == appliedScale_ && screen == appliedScreen_ && placed) return;
    appliedScale_ = scale;
    appliedScreen_ = screen;
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(screen / scale);
    node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 parentScale(1.0f);
    if (const Node* parent = node->Parent()) parentScale = parent->WorldScale();
    const auto safe = [](float s) { return s != 0.0f ? s : 1.0f; };
    // Divides out the parent's world scale so the node ends at the canvas scale: scale 2 under a
    // parent scaled 4 gives a local 0.5. A parent axis of zero counts as 1.
    node->SetLocalScale({scale / safe(parentScale.x), scale / safe(parentScale.y), 1.0f / safe(parentScale.z)});
    node->SetPosition(wanted);
}

void Canvas::Awake() { UpdateRootTransform(); }

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // Renewed on every enable, so a canvas switched off and on again draws after its equals.
    enableOrder_ = nextEnableOrder++;
    UpdateRootTransform();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Canvas::~Canvas() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::Describe(nlohmann::json& out) const {
    out["sortingOrder"] = sortingOrder_;
    out["scaleFactor"] = ScaleFactor();
}

}  // namespace engine
