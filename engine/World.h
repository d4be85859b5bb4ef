// World: the running engine — the scene graph's roots, the frame clock, the routine scheduler, the
// registered scenes and the frame loop. main() owns one; tests make one per case. The frame is one
// linear function, World::Step, readable top to bottom: it calls the platform, UI, render and finish
// stages by name, and the services that fill them (WorldSystem) say which place is theirs; the
// world keeps them in its Services.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/RoutineScheduler.h"
#include "engine/Services.h"

namespace engine {

class Component;

// What a system is to the frame. The engine's services each have their own named place in
// World::Step; the program's systems (input scripts, the bot, run monitors, test probes) come after
// the services at each point, in the order they were added.
enum class SystemRole { Program, Platform, Ui, Render, Audio };

// A piece of the engine or the program that takes part in the frame at fixed points. Not owned by
// the worlds it is added to: destroying it takes it out of each of them.
class WorldSystem {
public:
    WorldSystem() = default;
    WorldSystem(const WorldSystem&) {}  // a copy is in no world
    WorldSystem& operator=(const WorldSystem&) { return *this; }
    virtual ~WorldSystem();
    virtual SystemRole Role() const { return SystemRole::Program; }
    virtual void OnPlatformEvents(World& world) {}  // before input is resolved for the frame
    virtual void OnUi(World& world) {}              // UI events and layout
    virtual void OnRender(World& world) {}
    virtual void OnGui(World& world) {}  // after components' immediate-mode pass
    // The renderer: the drawn frame is finished here, before deferred destruction. Everyone else:
    // the settled frame, after destruction and scene loads.
    virtual void OnEndOfFrame(World& world) {}
    virtual void OnSceneUnloading(World& world) {}  // before the old scene's nodes are destroyed
    virtual void OnSceneLoaded(World& world) {}

private:
    friend class World;
    std::vector<World*> inWorlds_;  // the worlds it is in
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame runs, or the latest one made. Class-level accessors read it.
    static World* Current();
    void MakeCurrent();

    // This world's services: the systems in the frame's named places.
    Services& GetServices() { return services_; }
    const Services& GetServices() const { return services_; }

    FrameClock& Clock() { return clock_; }
    RoutineScheduler& Routines() { return routines_; }

    // Nodes. A node made while its parent is active wakes its components as they are added, unless
    // a build is open (BeginBuild/EndBuild or a scene load), which wakes everything at its end.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Copies a node tree, components and all; references inside the tree point into the copy.
    // Without a parent the copy is a root at the source's world placement; with one, it keeps the
    // source's local placement under the new parent.
    Node* Instantiate(const Node* source, Node* parent = nullptr);
    template <class T>
    T* Instantiate(const T* sourceComponent, Node* parent = nullptr);

    void Destroy(Node* node);  // at the end of the frame
    void Destroy(Component* component);
    void DestroyImmediate(Node* node);
    void DestroyImmediate(Component* component);
    void SurviveSceneLoads(Node* node);  // moves it to the roots and keeps it across scene loads

    int RootCount() const { return static_cast<int>(roots_.size()); }
    Node* Root(int index) const {
        if (!GP_CHECK(index >= 0 && index < RootCount())) return nullptr;
        return roots_[static_cast<std::size_t>(index)].get();
    }
    Node* Find(std::string_view path) const;        // "Canvas/HUD/btn_pause" from a root
    Node* FindByName(std::string_view name) const;  // first node of that name, depth first
    template <class T>
    T* FindComponent(bool includeInactive = false) const;

    void BeginBuild();
    void EndBuild();

    // Scenes by build index, built by a function; a load happens at the end of the frame.
    void RegisterScene(int buildIndex, std::function<void(World&)> build);
    void LoadScene(int buildIndex);
    void LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return activeScene_; }
    std::uint64_t SceneLoadCount() const { return sceneLoads_; }

    // Not owned. A service (any role but Program) takes its role's place, replacing the one there;
    // a program system joins the end of the list.
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // One frame. realSeconds is the measured length of the previous frame (ignored on a fixed step).
    void Step(double realSeconds = 0.0);
    // Steps n frames on the clock's fixed step (tests, headless runs).
    void StepFrames(int n);
    // Focus changes reach every component's OnApplicationFocus.
    void NotifyFocus(bool focused);
    // Destroys every node (scene and survivors) at once; used at exit and by tests.
    void Clear();

    int ComponentCount() const;

private:
    friend class Node;
    friend class Component;

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void ApplyActivation(Node* node, bool active);
    void ActivateNode(Node* node);
    void DeactivateNode(Node* node);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c, bool stopRoutines);
    void CallDestroyCallbacks(Node* node);
    void RunStarts();
    void FlushDestroyQueue();
    void DoSceneLoad(int buildIndex);
    void CompactComponents();
    void WakePending();
    Node* CloneTree(const Node* source, Node* parent, std::map<const Object*, Object*>& map,
                    detail::RefCopyLog& refCopies);
    void Leave(WorldSystem* system);  // forgets this world in the system's list
    // Every system in frame order: the services, then the program's systems.
    template <class F>
    void ForEachSystem(F&& f);

    // Calls a component callback on every component that has started and is enabled, in creation
    // order; components added meanwhile are called from the next frame on.
    void CallStarted(void (Component::*callback)());
    // The frame's stages, called by name from Step.
    void PlatformStage();
    void UiStage();
    void RenderStage();
    void OverlayStage();
    void FinishDrawnFrame();
    void DestroyAndLoadStage();
    void EndOfFrameStage();

    FrameClock clock_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> components_;  // creation order; nulls compacted after the frame
    std::vector<Component*> startQueue_;
    std::vector<Component*> pendingWake_;
    std::vector<Ref<Node>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    Services services_;
    std::vector<WorldSystem*> systems_;  // the program's, in the order added
    std::map<int, std::function<void(World&)>> scenes_;
    int buildDepth_ = 0;
    int pendingScene_ = -1;
    int activeScene_ = -1;
    std::uint64_t sceneLoads_ = 0;
    bool componentsDirty_ = false;
};

template <class T>
T* World::Instantiate(const T* sourceComponent, Node* parent) {
    const Node* source = sourceComponent->GetNode();
    Node* copy = Instantiate(source, parent);
    // The copy's component of the same kind, at the same place among the node's components.
    for (int i = 0; i < source->ComponentCount(); ++i)
        if (source->ComponentAt(i) == sourceComponent) return dynamic_cast<T*>(copy->ComponentAt(i));
    return copy->GetComponent<T>();
}

template <class T>
T* World::FindComponent(bool includeInactive) const {
    for (const auto& root : roots_)
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
