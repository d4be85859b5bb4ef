// World: node lifetime, component callbacks, scenes and the frame loop.
#include "engine/World.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace engine {
namespace {
// Lets Instantiate redirect copied references. A pointer in the map becomes its counterpart in the
// copy; one that is missing, such as a reference to a node outside the cloned tree, comes back
// unchanged.
class MapRemap : public RefRemap {
public:
    explicit MapRemap(const std::map<const Object*, Object*>& map) : map_(map) {}
    Object* Map(Object* source) const override {
        auto it = map_.find(source);
        return it == map_.end() ? source : it->second;
    }

private:
    const std::map<const Object*, Object*>& map_;
};
}  // namespace

World::World() {
    ProcessServices& process = ProcessServices::Get();
    process.CurrentWorld() = this;
    process.worlds_++;
    components_.reserve(1024);
    startQueue_.reserve(256);
    destroyNodes_.reserve(64);
}

World::~World() {
    // Nodes go first, while routines, systems and the current-world pointer are still in place,
    // because OnDisable and OnDestroy callbacks run here and may use them.
    Clear();
    routines_.StopEverything();
    // Systems are not owned and may outlive the world, so each drops it here; otherwise its
    // destructor would call RemoveSystem on a dead world. Leave edits only the system's own list,
    // so systems_ stays unchanged while it is walked.
    ForEachSystem([this](WorldSystem* s) { Leave(s); });
    ProcessServices& process = ProcessServices::Get();
    if (process.CurrentWorld() == this) process.CurrentWorld() = nullptr;
    process.worlds_--;
}

World* World::Current() { return ProcessServices::Get().CurrentWorld(); }
void World::MakeCurrent() { ProcessServices::Get().CurrentWorld() = this; }

// ---- nodes -------------------------------------------------------------------------------------

Node* World::CreateNode(std::string name, Node* parent) {
    auto owned = std::make_unique<Node>(*this, std::move(name));
    Node* node = owned.get();
    node->parent_ = parent;
    node->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    return node;
}

Node* World::CloneTree(const Node* source, Node* parent, std::map<const Object*, Object*>& map,
                       detail::RefCopyLog& refCopies) {
    Node* copy = CreateNode(source->name_, parent);
    // Nodes and components both go into the map, since a Ref may point at either. Remapping waits
    // until the whole tree is copied, so references to later siblings resolve too.
    map[source] = copy;
    copy->activeSelf_ = source->activeSelf_;
    copy->activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && copy->activeSelf_;
    copy->localPosition_ = source->localPosition_;
    copy->localRotation_ = source->localRotation_;
    copy->localScale_ = source->localScale_;
    copy->worldDirty_ = true;
    for (const auto& c : source->components_) {
        // Components already marked by Destroy are left out, as are marked children below. They
        // get no map entry, so a copied reference to one keeps its old target.
        if (c->IsDestroyed()) continue;
        std::unique_ptr<Component> clone;
        {
            // The component's own copy constructor runs here; every Ref it copies is logged.
            struct Logging {
                // Logging is on only while this copy constructor runs. The destructor ends it at
                // the closing brace, even on an exception, so Refs copied by later code are not
                // recorded.
                explicit Logging(detail::RefCopyLog& log) { detail::refCopyLog = &log; }
                ~Logging() { detail::refCopyLog = nullptr; }
            } logging(refCopies);
            clone = c->Clone();
        }
        map[c.get()] = clone.get();
        copy->Attach(std::move(clone));
    }
    for (const auto& child : source->children_)
        if (!child->IsDestroyed()) CloneTree(child.get(), copy, map, refCopies);
    return copy;
}

Node* World::Instantiate(const Node* source, Node* parent) {
    if (!source) return nullptr;
    BeginBuild();  // copies wake only once their references point into the copy
    std::map<const Object*, Object*> map;
    detail::RefCopyLog refCopies;
    // Cloned as a root even when a parent is given: that parent may be the source or lie inside
    // it, and adding the copy there would change a children_ list while CloneTree walks it.
    Node* copy = CloneTree(source, nullptr, map, refCopies);
    refCopies.RemapAll(MapRemap(map));  // references into the source tree now point into the copy
    if (parent) {
        copy->SetParent(parent, false);
    } else {
        // The cloned local values are relative to a parent the copy does not have. A source at
        // local (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) gives a root copy at
        // (6, 0, 0).
        copy->SetPosition(source->Position());
        copy->SetRotation(source->Rotation());
        copy->SetLocalScale(source->WorldScale());
    }
    EndBuild();
    return copy;
}

void World::SurviveSceneLoads(Node* node) {
    if (!node) return;
    // DoSceneLoad reads the flag on roots only, so a flagged node left under a parent would still
    // be destroyed with it.
    if (node->parent_) node->SetParent(nullptr, true);
    node->survivesSceneLoad_ = true;
}

static void MarkSubtree(Node* node) {
    node->MarkDestroyRequested();
    for (int i = 0; i < node->ChildCount(); ++i) MarkSubtree(node->Child(i));
}

// The mark covers the subtree, so a later Destroy on a descendant returns at once. The queue holds
// Refs: if the node is freed before the flush, its entry yields null and DestroyImmediate ignores
// it.
void World::Destroy(Node* node) {
    if (!node || node->IsDestroyed()) return;
    MarkSubtree(node);  // gone for lookups, copies and pools from now on; freed at the end of the frame
    destroyNodes_.push_back(Ref<Node>(node));
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->MarkDestroyRequested();
    destroyComponents_.push_back(Ref<Component>(component));
}

void World::CallDestroyCallbacks(Node* node) {
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
        Component* c = node->components_[i].get();
        // OnDestroy is paired with Awake: a component that was not woken gets neither.
        if (c->awoken_) c->OnDestroy();
    }
    for (std::size_t i = 0; i < node->children_.size(); ++i) CallDestroyCallbacks(node->children_[i].get());
}

// The order is OnDisable through the subtree, the destroy mark, OnDestroy, then removal and
// deletion. Callbacks may destroy this same node, so guard is checked after each round of them.
void World::DestroyImmediate(Node* node) {
    // Tests alive rather than IsDestroyed(), because nodes queued by Destroy arrive here already
    // marked and would otherwise be skipped.
    if (!node || !node->Anchor()->alive) return;
    Ref<Node> guard(node);
    if (node->activeInHierarchy_) {
        // DeactivateNode returns at once for a node still active in the hierarchy, so the flag has
        // to go down first.
        node->activeInHierarchy_ = false;
        node->RefreshActiveInHierarchy(false);
        DeactivateNode(node);
    }
    if (!guard) return;
    MarkSubtree(node);
    CallDestroyCallbacks(node);
    if (!guard) return;
    // Looked up only now, since the callbacks may have moved the node to another parent.
    auto& owner = node->parent_ ? node->parent_->children_ : roots_;
    auto it = std::find_if(owner.begin(), owner.end(), [node](const auto& p) { return p.get() == node; });
    if (it == owner.end()) return;
    std::unique_ptr<Node> doomed = std::move(*it);
    owner.erase(it);
    doomed.reset();
}

void World::DestroyImmediate(Component* component) {
    if (!component || !component->Anchor()->alive) return;
    Node* node = component->node_;
    Ref<Component> guard(component);
    DeactivateComponent(component, true);
    if (!guard) return;
    component->MarkDestroyRequested();
    if (component->awoken_) component->OnDestroy();
    if (!guard) return;
    auto& list = node->components_;
    auto it = std::find_if(list.begin(), list.end(), [component](const auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
}

// For "Canvas/HUD/btn_pause" the slash is at 6, and each root named "Canvas" is asked for
// "HUD/btn_pause". Roots may share a name, so a failed search moves on to the next. Without a
// slash the whole path is a root's name.
Node* World::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name_ != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Node* n = root->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

static Node* FindNamed(Node* node, std::string_view name) {
    if (node->Name() == name) return node;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (Node* n = FindNamed(node->Child(i), name)) return n;
    return nullptr;
}

Node* World::FindByName(std::string_view name) const {
    for (const auto& root : roots_)
        if (Node* n = FindNamed(root.get(), name)) return n;
    return nullptr;
}

// ---- components --------------------------------------------------------------------------------

int World::ComponentCount() const {
    return static_cast<int>(std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

void World::RegisterComponent(Component* c) {
    // The index lets UnregisterComponent clear the slot without a search; CompactComponents has to
    // keep it in step.
    c->worldIndex_ = components_.size();
    components_.push_back(c);
    ActivateComponent(c);
}

// Entries become null instead of being erased, because this can run from a callback while
// RunStarts or CallStarted walks a list by index; erasing would shift the later components and
// skip one.
void World::UnregisterComponent(Component* c) {
    routines_.StopAll(c);
    if (c->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
    if (c->wakeQueued_) std::replace(pendingWake_.begin(), pendingWake_.end(), c, static_cast<Component*>(nullptr));
    if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c) {
        components_[c->worldIndex_] = nullptr;
        componentsDirty_ = true;
    }
}

// Can be called repeatedly: awoken_ limits Awake to one call, OnEnable runs only on a change from
// disabled to enabled, and startQueued_ keeps the component from being queued twice for Start.
void World::ActivateComponent(Component* c) {
    // The node's state can still change while a build is open, so the checks below wait for
    // WakePending.
    if (buildDepth_ > 0) {
        if (!c->wakeQueued_) {
            c->wakeQueued_ = true;
            pendingWake_.push_back(c);
        }
        return;
    }
    Node* node = c->node_;
    if (!node || !node->activeInHierarchy_ || c->IsDestroyed()) return;
    Ref<Component> guard(c);
    if (!c->awoken_) {
        // Set before the call, so that an activation triggered from inside Awake does not run
        // Awake again.
        c->awoken_ = true;
        c->Awake();
        // Awake may destroy the component or switch its node off. guard is tested first because
        // the node may be gone as well.
        if (!guard || !node->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledState_) {
        c->enabledState_ = true;
        c->OnEnable();
        if (!guard) return;
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
    }
}

void World::DeactivateComponent(Component* c, bool stopRoutines) {
    if (c->enabledState_) {
        c->enabledState_ = false;
        Ref<Component> guard(c);
        c->OnDisable();
        if (!guard) return;
    }
    if (stopRoutines) routines_.StopAll(c);
}

void World::ApplyActivation(Node* node, bool active) {
    if (active)
        ActivateNode(node);
    else
        DeactivateNode(node);
}

void World::ActivateNode(Node* node) {
    if (!node->activeInHierarchy_) return;
    Ref<Node> guard(node);
    for (std::size_t i = 0; guard && i < node->components_.size(); ++i) ActivateComponent(node->components_[i].get());
    for (std::size_t i = 0; guard && i < node->children_.size(); ++i) ActivateNode(node->children_[i].get());
}

void World::DeactivateNode(Node* node) {
    if (node->activeInHierarchy_) return;
    Ref<Node> guard(node);
    for (std::size_t i = 0; guard && i < node->components_.size(); ++i)
        DeactivateComponent(node->components_[i].get(), true);
    for (std::size_t i = 0; guard && i < node->children_.size(); ++i) DeactivateNode(node->children_[i].get());
}

void World::BeginBuild() { buildDepth_++; }

void World::EndBuild() {
    // Builds nest: an Instantiate inside a scene builder takes the depth from 1 to 2 and back, and
    // only the outer EndBuild wakes anything.
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    WakePending();
}

void World::WakePending() {
    // Components queued while the build was open wake in creation order.
    std::vector<Ref<Component>> pending;
    pending.reserve(pendingWake_.size());
    for (Component* c : pendingWake_) {
        if (!c) continue;
        c->wakeQueued_ = false;
        pending.emplace_back(c);
    }
    // Emptied before any Awake runs, because an Awake may open its own build and queue here again.
    // The local list holds Refs since one component's Awake can destroy a later one.
    pendingWake_.clear();
    for (auto& ref : pending)
        if (Component* c = ref.Get()) ActivateComponent(c);
}

void World::RunStarts() {
    // size() is read again on each pass, so a component enabled by another's Start is started in
    // the same frame.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startQueued_ = false;
        // A component disabled before its turn is dropped with started_ still false, so its next
        // OnEnable queues it again.
        if (c->started_ || !c->enabledState_ || c->IsDestroyed()) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void World::CompactComponents() {
    if (!componentsDirty_) return;
    std::size_t w = 0;
    // Live entries move down in order. With [A, null, B], B goes to slot 1, gets worldIndex_ 1,
    // and the list shrinks to 2.
    for (std::size_t r = 0; r < components_.size(); ++r) {
        Component* c = components_[r];
        if (!c) continue;
        c->worldIndex_ = w;
        components_[w++] = c;
    }
    components_.resize(w);
    componentsDirty_ = false;
}

void World::FlushDestroyQueue() {
    // Repeats because destroy callbacks may call Destroy again. Components are swapped out first,
    // so new requests land in a fresh vector; the node loop picks up additions by re-reading
    // size().
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& ref : comps) DestroyImmediate(ref.Get());
        for (std::size_t i = 0; i < destroyNodes_.size(); ++i) DestroyImmediate(destroyNodes_[i].Get());
        destroyNodes_.clear();
    }
}

// ---- scenes --------------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::function<void(World&)> build) { scenes_[buildIndex] = std::move(build); }

// The last request before the end of the frame wins, and a negative index leaves nothing pending.
void World::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void World::LoadSceneNow(int buildIndex) { DoSceneLoad(buildIndex); }

void World::DoSceneLoad(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        Log::Error("[SCENE] No scene is registered at build index " + std::to_string(buildIndex) + ".");
        return;
    }
    ForEachSystem([&](WorldSystem* s) { s->OnSceneUnloading(*this); });
    // Collected first because each DestroyImmediate erases from roots_, and a callback can destroy
    // other roots on the list.
    std::vector<Ref<Node>> doomed;
    for (const auto& root : roots_)
        if (!root->survivesSceneLoad_) doomed.emplace_back(root.get());
    for (auto& ref : doomed) DestroyImmediate(ref.Get());
    activeScene_ = buildIndex;
    sceneLoads_++;
    BeginBuild();
    it->second(*this);
    EndBuild();
    CompactComponents();
    ForEachSystem([&](WorldSystem* s) { s->OnSceneLoaded(*this); });
}

WorldSystem::~WorldSystem() {
    while (!inWorlds_.empty()) inWorlds_.back()->RemoveSystem(this);
}

void World::Leave(WorldSystem* system) {
    auto& in = system->inWorlds_;
    in.erase(std::remove(in.begin(), in.end(), this), in.end());
}

void World::AddSystem(WorldSystem* system) {
    if (!system) return;
    // Adding a system again moves it to the end instead of listing it twice, which would call it
    // twice per frame.
    RemoveSystem(system);
    if (WorldSystem** slot = services_.Slot(system->Role())) {
        // Without this the replaced service would still list this world after the world is gone,
        // since ~World reaches only systems still in place.
        if (*slot) Leave(*slot);  // the service it replaces
        *slot = system;
    } else {
        systems_.push_back(system);
    }
    system->inWorlds_.push_back(this);
}

void World::RemoveSystem(WorldSystem* system) {
    if (!system) return;
    // By identity, not by role: a system on its way out can no longer say its role.
    for (WorldSystem** place : services_.Places())
        if (*place == system) *place = nullptr;
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    Leave(system);
}

template <class F>
void World::ForEachSystem(F&& f) {
    for (WorldSystem** place : services_.Places())
        if (*place) f(*place);
    for (std::size_t i = 0; i < systems_.size(); ++i) f(systems_[i]);
}

// Unlike CallStarted, this also reaches enabled components whose Start is still to come.
void World::NotifyFocus(bool focused) {
    Application::SetFocused(focused);
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->enabledState_) c->OnApplicationFocus(focused);
}

// Runs until no root is left, so roots created by OnDestroy callbacks go too.
void World::Clear() {
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    destroyNodes_.clear();
    destroyComponents_.clear();
    startQueue_.clear();
    CompactComponents();
}

// ---- the frame -----------------------------------------------------------------------------------

// The frame, in the order it runs:
//   1. Platform: the device's events (window, touches, mouse, keys), then the program's input
//      drivers (input scripts, the bot); then input is resolved for the frame.
//   2. Time: the clock advances; routines learn the frame number.
//   3. First-frame callbacks of the components enabled since the last frame.
//   4. Per-frame steps, in creation order. Components added meanwhile start next frame.
//   5. Frame routines whose wait is over; then the components' after-step callbacks.
//   6. UI: layout, pointer events and the canvases' draw lists.
//   7. Render: the cameras draw the scene, then the interface over it.
//   8. Immediate-mode pass: the components' overlays, then the UI's overlay list.
//   9. Finish the drawn frame: late overlays are drawn and the backend ends the frame.
//  10. Deferred destruction, then a scene load asked for during the frame.
//  11. End of frame: the audio device mixes the frame's sound, the program's systems see the settled
//      world, and the preference store writes the frame's changes.
void World::Step(double realSeconds) {
    // Several worlds can be stepped in turn, and class-level accessors must read the one whose
    // frame runs.
    MakeCurrent();

    PlatformStage();  // 1

    // 2. Time.
    clock_.Advance(realSeconds);
    routines_.SetFrame(clock_.FrameCount());

    // 3. First-frame callbacks.
    RunStarts();

    // 4. Per-frame steps.
    CallStarted(&Component::Update);

    // 5. Frame routines, then after-step callbacks.
    routines_.Pass(clock_.FrameCount(), clock_.DeltaTimeExact(), clock_.UnscaledDeltaTimeExact());
    CallStarted(&Component::AfterStep);

    UiStage();              // 6
    RenderStage();          // 7
    OverlayStage();         // 8
    FinishDrawnFrame();     // 9
    DestroyAndLoadStage();  // 10
    EndOfFrameStage();      // 11
}

void World::PlatformStage() {
    if (services_.platform_) services_.platform_->OnPlatformEvents(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPlatformEvents(*this);
    Input::BeginFrame();
}

void World::UiStage() {
    if (services_.ui_) services_.ui_->OnUi(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnUi(*this);
}

void World::RenderStage() {
    if (services_.renderer_) services_.renderer_->OnRender(*this);
    if (services_.ui_) services_.ui_->OnRender(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender(*this);
}

void World::CallStarted(void (Component::*callback)()) {
    // The count is fixed here, but a callback can still grow the list and move its storage, so
    // each slot is read by index when its turn comes.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // IsDestroyed() silences a component as soon as Destroy marks it, although it stays listed
        // until the flush.
        if (c && c->started_ && c->enabledState_ && !c->IsDestroyed()) (c->*callback)();
    }
}

void World::OverlayStage() {
    CallStarted(&Component::DrawOverlay);
    if (services_.ui_) services_.ui_->OnGui(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnGui(*this);
}

void World::FinishDrawnFrame() {
    if (services_.renderer_) services_.renderer_->OnEndOfFrame(*this);
}

void World::DestroyAndLoadStage() {
    FlushDestroyQueue();
    if (pendingScene_ >= 0) {
        int scene = pendingScene_;
        // Cleared before the load, so a LoadScene call made by the builder or a waking component
        // is kept for the next frame.
        pendingScene_ = -1;
        DoSceneLoad(scene);
    }
    CompactComponents();
}

void World::EndOfFrameStage() {
    if (services_.audio_) services_.audio_->OnEndOfFrame(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame(*this);
    Prefs::Current().Flush();
}

void World::StepFrames(int n) {
    // Without a fixed step each frame is given 1/60 s, so StepFrames(30) passes in half a second
    // altogether.
    for (int i = 0; i < n; ++i) Step(clock_.FixedStep() > 0 ? clock_.FixedStep() : 1.0 / 60.0);
}

}  // namespace engine
