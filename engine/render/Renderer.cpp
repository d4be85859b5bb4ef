// Renderer: cameras, culling, sorting and batching, interface passes and screenshots.
//
// Batching: every submesh in view becomes an item with a sort key (opaque first, grouped by draw
// state and near to far; then transparent, far to near). Consecutive items with the same draw state
// form one run, drawn by the backend in one call no matter how many renderers or materials it holds;
// the backend keeps the geometry and applies each item's matrix and material values itself, so no
// vertex is touched here.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Portable.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/ui/SharedUiAtlas.h"

namespace engine {
namespace {

// Turns a world's cameras, lights, mesh renderers and submitted interface lists into passes for a
// backend. OnRender opens the frame and takes each camera through CollectItems, SortItems and
// BuildDraws before its scene pass; these share the same scratch vectors, so one camera must be
// finished before the next begins. SubmitUi copies lists into a queue, which DrawQueuedUi works
// off at the end of OnRender and again in OnEndOfFrame, where the frame closes. Count-only frames
// follow the same path and yield the same counts, but make no drawing calls on the backend.
std::uint32_t Pack(const Color& c) { return UiDrawList::Pack(c); }

// The six planes of a view-projection (GL clip space), pointing inwards.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // The matrix is indexed column first, so each row has to be gathered across the four
        // columns.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside when -w <= x <= w, and likewise for y and z. The left plane is
        // therefore w + x >= 0, which is row 3 plus row 0, and the right one is their difference.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Unit normals turn the plane equation into a distance, which SphereVisible compares with
        // a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // A sphere is rejected only when it lies wholly behind one plane: with radius 2, a centre 1.5
    // behind still passes and one 2.5 behind does not. Near a corner of the view a sphere that is
    // really outside may pass, which costs a draw but loses nothing visible.
    bool SphereVisible(const glm::vec3& c, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
        return true;
    }
};

// The bit patterns of non-negative floats sort as integers in the same order as the values: 1.0 is
// 0x3f800000 and 2.0 is 0x40000000. Negative depths would break that order, so they become 0.
std::uint32_t DepthBits(float depth) { return BitCast<std::uint32_t>(depth > 0.0f ? depth : 0.0f); }

// Opaque keys put the state above the depth, so equal states end up side by side and run near to
// far. Transparent keys set the top bit to come last and put the inverted depth above the state,
// because blending needs far to near even where that splits runs. Depth 2 inverts to 0xbfffffff
// and depth 1 to 0xc07fffff, so the nearer one is drawn later.
std::uint64_t SortKey(const Material& m, float depth) {
    const std::uint64_t state = (static_cast<std::uint64_t>(m.Shader()) << 1) | (m.DoubleSided() ? 1u : 0u);
    if (m.Blend() == BlendMode::Transparent)
        return (1ull << 63) | (static_cast<std::uint64_t>(~DepthBits(depth)) << 8) | state;
    return (state << 40) | DepthBits(depth);
}

DrawState StateOf(const Material& m) { return {m.Shader(), m.Blend(), m.DoubleSided()}; }

// One submesh of one mesh renderer, the same number every frame while the renderer lives: what the
// sort cache recognises its items by and the key the backend keeps their geometry under.
std::uint64_t ItemIdentity(std::uint64_t rendererSerial, int submesh) {
    return (rendererSerial << 16) | static_cast<std::uint64_t>(submesh & 0xffff);
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
    // Interface sprites and glyphs are only drawn for a backend that shows them.
    if (!backend_->DrawsPixels()) SharedUiAtlas::KeepPixels(false);
    cameras_.reserve(8);
    instances_.reserve(1024);
    items_.reserve(2048);
    sorted_.reserve(2048);
    identities_.reserve(2048);
    sceneItems_.reserve(2048);
    draws_.reserve(64);
    uiQueue_.reserve(8);
}

Renderer::~Renderer() {
    if (!backend_->DrawsPixels()) SharedUiAtlas::KeepPixels(true);
}

// Gives null when there is no current world, or when its render service is not a Renderer.
Renderer* Renderer::Current() {
    World* world = World::Current();
    return world ? dynamic_cast<Renderer*>(world->GetServices().Service(SystemRole::Render)) : nullptr;
}

void Renderer::SubmitUi(const UiDrawList& list, const UiAtlas& atlas) {
    if (suspended_ || list.indices.empty()) return;
    // The queue grows but does not shrink, and uiQueued_ says how many entries are in use, so old
    // entries lend their buffers to new lists. The reference is taken after the growth, which may
    // move the entries.
    if (uiQueued_ == static_cast<int>(uiQueue_.size())) uiQueue_.emplace_back();
    QueuedUi& q = uiQueue_[uiQueued_++];
    q.vertices.assign(list.vertices.begin(), list.vertices.end());
    q.indices.assign(list.indices.begin(), list.indices.end());
    q.commands.assign(list.commands.begin(), list.commands.end());
    // Only the address is kept, while the lists are copied. The atlas must live until the frame is
    // drawn, and for as long as DrawLatestFrame may replay it.
    q.atlas = &atlas;
    q.texture = countOnly_ ? 0 : backend_->UpdateTexture(&atlas, atlas);
}

void Renderer::OnRender(World& world) {
    // Cleared once per frame and then added up over the cameras, so a renderer seen by two of them
    // counts twice.
    stats_ = {};
    uiDrawn_ = 0;
    frameOpen_ = !suspended_;
    if (!frameOpen_) return;
    if (!countOnly_) backend_->BeginFrame(Screen::Width(), Screen::Height());

    cameras_.clear();
    for (Camera* c : EnabledRegistry<Camera>::Items()) {
        // The registry spans worlds, so cameras of other worlds and those under inactive nodes are
        // passed over.
        const Node* n = c->GetNode();
        if (n && &n->GetWorld() == &world && n->ActiveInHierarchy()) cameras_.push_back(c);
    }
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        // Lower depths are drawn first, so higher ones land on top. The serial settles ties, which
        // keeps the order the same from frame to frame.
        return a->Depth() != b->Depth() ? a->Depth() < b->Depth() : a->Serial() < b->Serial();
    });
    // A cache belongs to a place in the sorted camera list, not to a camera. If the places change,
    // SortItems notices that the items differ and sorts afresh.
    if (sortCaches_.size() < cameras_.size()) sortCaches_.resize(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size(); ++i) DrawCamera(world, *cameras_[i], sortCaches_[i]);
    DrawQueuedUi();
}

void Renderer::OnEndOfFrame(World& world) {
    if (frameOpen_) {
        // Catches the lists submitted since OnRender; uiDrawn_ still marks where that call
        // stopped.
        DrawQueuedUi();
        if (!countOnly_) backend_->EndFrame();
    }
    frameOpen_ = false;
    // The queue entries themselves stay in place when the count returns to 0, so DrawLatestFrame
    // can show them again until new lists overwrite them.
    latestUiQueued_ = uiQueued_;
    uiQueued_ = 0;
    uiDrawn_ = 0;
    lastStats_ = stats_;
}

void Renderer::DrawLatestFrame(World& world) {
    const bool countOnly = countOnly_;
    const int ui = latestUiQueued_;
    // Really draws, even when frames are otherwise only counted; the earlier setting is put back
    // at the end.
    countOnly_ = false;
    backend_->SetStillFrames(true);
    OnRender(world);
    if (frameOpen_) {
        // The lists may have been queued during a count-only frame, where their texture handle was
        // set to 0, so the handles are fetched again.
        for (int i = 0; i < ui; ++i)
            uiQueue_[i].texture = backend_->UpdateTexture(uiQueue_[i].atlas, *uiQueue_[i].atlas);
        // Set after OnRender, so the replayed lists are left for OnEndOfFrame to draw over the
        // finished scene.
        uiQueued_ = ui;
    }
    OnEndOfFrame(world);
    backend_->SetStillFrames(false);
    countOnly_ = countOnly;
}

void Renderer::RenderNow(World& world) {
    OnRender(world);
    OnEndOfFrame(world);
}

bool Renderer::ReadFrame(Image& out) { return backend_->ReadPixels(out); }

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!backend_->DrawsPixels()) {
        Log::Error("[RENDER] No screenshot: this run draws nothing (no GPU context).");
        return false;
    }
    Image image;
    if (!backend_->ReadPixels(image)) {
        Log::Error("[RENDER] No screenshot: the frame could not be read back.");
        return false;
    }
    if (!image.WritePng(path)) return false;
    Log::Info("[RENDER] Screenshot written to " + path + " (" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + ").");
    return true;
}

void Renderer::SortItems(SortCache& cache) {
    const auto before = [this](std::uint32_t x, std::uint32_t y) {
        const Item& a = items_[x];
        const Item& b = items_[y];
        // Serial and submesh settle equal keys, so the order is total: the full sort and the
        // insertion sort agree, and items at equal depth do not swap places between frames.
        if (a.key != b.key) return a.key < b.key;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.submesh < b.submesh;
    };
    // The same items in the same collection order as last frame: last frame's order is nearly right
    // (only what moved in depth changes place), and an insertion sort finishes it in about one pass.
    identities_.clear();
    for (const Item& item : items_) identities_.push_back(ItemIdentity(item.serial, item.submesh));
    const auto n = static_cast<std::uint32_t>(items_.size());
    // The cached order holds positions in the collected list, so it is of use only if the same
    // items were collected in the same sequence. Depth is not part of an identity, so movement
    // alone keeps the cache valid.
    if (identities_ == cache.identities && cache.order.size() == n) {
        std::vector<std::uint32_t>& order = cache.order;
        for (std::uint32_t i = 1; i < n; ++i) {
            const std::uint32_t moving = order[i];
            std::uint32_t j = i;
            for (; j > 0 && before(moving, order[j - 1]); --j) order[j] = order[j - 1];
            order[j] = moving;
        }
    } else {
        cache.order.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) cache.order[i] = i;
        std::sort(cache.order.begin(), cache.order.end(), before);
        // Swapping stores the new identities and hands the old buffer back for reuse.
        cache.identities.swap(identities_);
    }
    sorted_.clear();
    for (std::uint32_t i : cache.order) sorted_.push_back(items_[i]);
    items_.swap(sorted_);
}

void Renderer::DrawCamera(World& world, Camera& camera, SortCache& cache) {
    CollectItems(world, camera);
    SortItems(cache);
    BuildDraws();

    ScenePass pass;
    pass.viewport = camera.PixelRect();
    pass.clear = camera.ClearMode();
    pass.background = camera.BackgroundColor();
    pass.sky = camera.Sky();
    pass.viewProjection = camera.ViewProjectionMatrix();
    // The inverse is worked out only when a backend will draw with it; otherwise the pass keeps
    // its identity matrix.
    if (backend_->DrawsPixels() && !countOnly_) pass.inverseViewProjection = glm::inverse(pass.viewProjection);
    pass.cameraPosition = camera.GetNode()->Position();
    const Light* light = nullptr;
    for (const Light* l : EnabledRegistry<Light>::Items()) {
        const Node* n = l->GetNode();
        if (!n || &n->GetWorld() != &world || !n->ActiveInHierarchy()) continue;
        // The light with the lowest serial wins, whatever the registry order. With no light, the
        // pass keeps the default lighting.
        if (!light || l->Serial() < light->Serial()) light = l;
    }
    if (light) pass.lighting = light->State();
    // The pass only views these vectors, so they must stay unchanged until DrawScene returns.
    pass.items = sceneItems_;
    pass.draws = draws_;
    if (!countOnly_) backend_->DrawScene(pass);

    stats_.cameras++;
    if (pass.clear == CameraClear::Sky) {
        stats_.skyDrawCalls++;
        stats_.drawCalls++;
    }
    stats_.sceneDrawCalls += static_cast<int>(draws_.size());
    stats_.drawCalls += static_cast<int>(draws_.size());
}

void Renderer::CollectItems(World& world, Camera& camera) {
    instances_.clear();
    items_.clear();
    const Frustum frustum(camera.ViewProjectionMatrix());
    const glm::mat4 view = camera.ViewMatrix();
    for (const MeshRenderer* r : EnabledRegistry<MeshRenderer>::Items()) {
        const Node* node = r->GetNode();
        if (!node || &node->GetWorld() != &world || !node->ActiveInHierarchy()) continue;
        const MeshFilter* filter = r->Filter();
        const Mesh* mesh = filter ? filter->Mesh().get() : nullptr;
        if (!mesh || mesh->VertexCount() == 0) continue;
        if (!mesh->IsValid()) {
            // Reported once per mesh, since this loop runs for every camera in every frame.
            if (std::find(reportedInvalid_.begin(), reportedInvalid_.end(), mesh->Id()) == reportedInvalid_.end()) {
                reportedInvalid_.push_back(mesh->Id());
                Log::Error("[RENDER] The mesh '" + mesh->Name() + "' of " + node->Path() +
                           " has indices or streams that do not match its vertices; it is not drawn.");
            }
            continue;
        }
        // Submesh i needs material i, so extras on either side are ignored: three submeshes with
        // two materials draw the first two.
        const int n = std::min(r->MaterialCount(), mesh->SubmeshCount());
        if (n == 0) continue;

        const glm::mat4& model = node->LocalToWorld();
        const glm::mat3 linear(model);
        const Bounds& b = mesh->LocalBounds();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(b.Center(), 1.0f));
        // The local radius grows by the largest axis scale: a scale of (1, 3, 2) triples it.
        const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        if (!frustum.SphereVisible(centre, glm::length(b.Extents()) * scale)) {
            stats_.renderersCulled++;
            continue;
        }
        // One depth, taken at the centre of the bounds, serves all submeshes of the renderer.
        const float depth = (view * glm::vec4(centre, 1.0f)).z;
        // Items refer to their instance by index, so they can be sorted freely while instances_
        // stays put.
        const int instance = static_cast<int>(instances_.size());
        instances_.push_back({r, mesh, model, glm::determinant(linear) < 0.0f});
        stats_.renderersDrawn++;
        for (int i = 0; i < n; ++i) {
            if (mesh->Indices(i).empty()) continue;
            items_.push_back({SortKey(r->DrawMaterial(i), depth), r->Serial(), instance, i});
        }
    }
}

void Renderer::BuildDraws() {
    sceneItems_.clear();
    draws_.clear();
    // Only a backend that draws is handed the items; every backend gets the same runs and counts.
    const bool fill = backend_->DrawsPixels() && !countOnly_;
    bool open = false;  // the last run takes more batched items
    std::uint32_t itemIndex = 0;
    for (const Item& item : items_) {
        const Instance& inst = instances_[item.instance];
        const Material& m = inst.renderer->DrawMaterial(item.submesh);
        const DrawState state = StateOf(m);
        const Mesh& mesh = *inst.mesh;
        stats_.submeshesDrawn++;
        // A large mesh is a draw of its own; smaller ones share the run of their state.
        const bool large = mesh.VertexCount() > batchVertexLimit;
        // A new run starts when the state changes and on either side of a large mesh. States A, A,
        // B, A give three runs, and so do small, large, small of one state.
        if (large || !open || !(draws_.back().state == state)) draws_.push_back({state, itemIndex, 0});
        open = !large;
        draws_.back().itemCount++;
        // Counted even when no items are filled in, so the runs are the same for every backend.
        // When they are filled in, one is added per step, so this number is also its place in
        // sceneItems_.
        itemIndex++;
        stats_.triangles += static_cast<int>(mesh.Indices(item.submesh).size() / 3);
        if (!large) stats_.vertices += static_cast<int>(mesh.SubmeshVertexRange(item.submesh).count);
        if (!fill) continue;
        SceneItem& s = sceneItems_.emplace_back();
        s.key = ItemIdentity(item.serial, item.submesh);
        s.mesh = &mesh;
        s.submesh = item.submesh;
        s.mirrored = inst.mirrored;
        s.model = inst.model;
        s.tint = Pack(m.ColorAt(0));
        s.colors[0] = Pack(m.ColorAt(1));
        s.colors[1] = Pack(m.ColorAt(2));
        s.values[0] = m.FloatAt(0);
        s.values[1] = m.FloatAt(1);
    }
}

// uiDrawn_ carries on from the previous call, so each queued list is drawn once although this runs
// twice in a frame.
void Renderer::DrawQueuedUi() {
    for (; uiDrawn_ < uiQueued_; ++uiDrawn_) {
        const QueuedUi& q = uiQueue_[uiDrawn_];
        UiPass pass;
        pass.screenWidth = Screen::Width();
        pass.screenHeight = Screen::Height();
        pass.texture = q.texture;
        pass.vertices = q.vertices;
        pass.indices = q.indices;
        pass.commands = q.commands;
        if (!countOnly_) backend_->DrawUi(pass);
        // Commands without indices are not counted as draw calls.
        for (const UiDrawCommand& c : q.commands)
            if (c.indexCount > 0) {
                stats_.uiDrawCalls++;
                stats_.drawCalls++;
            }
        stats_.triangles += static_cast<int>(q.indices.size() / 3);
    }
}

}  // namespace engine
