// UiSystem: the interface's part of the frame, as a WorldSystem. In the UI phase it places every root
// canvas over the screen, lays the canvases out (anchors, layout groups), lets the event system
// dispatch pointer events, then draws all canvases in sorting and hierarchy order into one draw list
// (one draw call per clip change) and hands it to the renderer; after the immediate-mode pass it
// hands over the Gui overlay. With a renderer that draws no pixels (headless) the draw pass still
// runs transitions and text layout but makes no vertices. main() and tests own one per world:
//     engine::UiSystem ui(world);
#pragma once

#include "engine/UiDrawList.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class UiSystem : public WorldSystem {
public:
    SystemRole Role() const override { return SystemRole::Ui; }
    struct Stats {
        int canvases = 0;
        int graphics = 0;  // graphics drawn
        int vertices = 0;
        int drawCalls = 0;  // canvases and overlay together
    };

    explicit UiSystem(World& world);  // registers itself with the world
    ~UiSystem() override;             // and leaves it
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The UI system of the world whose frame runs (World::Current()); nullptr without one.
    static UiSystem* Current();

    EventSystem& Events() { return events_; }
    World& GetWorld() const { return *world_; }

    // This frame's canvases and overlay, as handed to the renderer.
    const UiDrawList& CanvasDrawList() const { return canvasList_; }
    const UiDrawList& GuiDrawList() const { return guiList_; }
    UiDrawList& GuiList() { return guiList_; }  // where Gui writes
    const Stats& LastStats() const { return stats_; }

    // Places and lays out every canvas now, outside the frame (code that needs positions at once).
    void LayoutNow();

    void OnUi(World& world) override;
    void OnRender(World& world) override;
    void OnGui(World& world) override;
    void OnSceneUnloading(World& world) override;

private:
    struct Clip {
        bool enabled = false;
        Rect screen;
    };
    void LayoutPass();
    void Visit(Node* node, const Rect& parentRect, float alpha, bool interactable, bool draw, Clip clip);
    void Submit(const UiDrawList& list);

    World* world_;
    EventSystem events_;
    UiDrawList canvasList_;
    UiDrawList guiList_;
    UiDrawContext ctx_;
    Stats stats_;
    Stats building_;
    float frameDelta_ = 0.0f;
    bool geometry_ = true;  // this frame's draw pass makes vertices
};

}  // namespace engine
