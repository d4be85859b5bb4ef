// Painter: one gondola rig — a platform hung on cables from the roof, the worker who stands on it and the
// brush whose tip height the level turns into the section's painted fraction. Owned by its root node;
// the level makes the rigs from a template, keeps them in a pool and puts each to work on one section.
//
// Frames: the root stands on the building's axis at the section's height, turned towards the section's
// face (Level::PlatformRot); the platform sits in the root's frame at the section's place on the face.
// The worker is placed in world space: on the platform while painting, walking over the roof when hired.
// Its life: walk in over the roof (hired during play) or stand on the platform (at level start), pause,
// paint while the platform follows the section's progress, and on the section's end stop, drop the
// cables and sink to the foot of the building. Every move advances with the scaled frame time.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/Level.h"

class Painter : public engine::ComponentOf<Painter> {
public:
    // One cable, from its attachment on the platform up to a fixed point on the roof.
    class Cable {
    public:
        engine::Ref<engine::Node> transf;  // the cable copy (a unit-long mesh along z, centred)
        engine::Ref<engine::Node> attach;  // its attachment point on the platform
        glm::vec3 top{0.0f};               // the upper end, world, fixed when the rig is put to work

        // Stretches the cable between the attachment and the top; nothing once removed (inactive).
        void UpdatePos();
        // Drops the cable: its node goes inactive and keeps its last pose.
        void Remove();
    };

    static constexpr float sinkHeight = -0.35f;  // world height a finished rig sinks to
    static constexpr float sinkSpeed = 2.0f;     // units per second, whatever the tap boost
    static constexpr float boardSpeed = 0.25f;   // a hired worker's platform, roof to facade

    Painter() = default;
    // A copy takes the designer-set parts and values; it works no section until Init.

    // Designer-set parts of the rig.
    engine::Ref<engine::Node> platform;                       // the gondola, a child of the root
    engine::Ref<engine::Node> cablePrefab;                    // template of one cable; its parent holds the copies
    std::vector<engine::Ref<engine::Node>> cableAttachments;  // on the platform; an even count
    engine::Ref<engine::MeshRenderer> brushRenderer;          // shows the section's colour
    engine::Ref<engine::Node> brushLoc;                       // the brush tip
    engine::Ref<engine::Node> human;                          // the worker
    float humanSpeed = 1.0f;                                  // walking speed, units per second
    engine::Ref<engine::Animator> humanA;  // triggers "run", "stop", "paint"; speed follows the boost

    int Index() const { return index; }  // the paint section this rig works
    // World height of the brush tip; 0 without one.
    float BrushHeight() const { return brushLoc ? brushLoc->Position().y : 0.0f; }

    // Puts the rig to work on section `index` of `level` at the section's `progress`, in the section's
    // colour. With humanReachAnim the worker walks in over the roof to a platform waiting there (a unit
    // bought during play); otherwise the worker stands on the platform and starts after a short pause.
    void Init(Level& level, int index, float progress, const engine::Color& color, bool humanReachAnim);

    // Where the platform waits on the roof for a walking worker, and the base of the cable tops: the
    // section's place on its face, as far from the axis as the last waypoint's world x, at its height.
    glm::vec3 PlatformStartPos() const;
    // The waypoints of the level's painter route (its children, in child order), world positions.
    int RouteCount() const;
    glm::vec3 RoutePos(int index) const;  // the zero vector for an index the route does not have
    const std::vector<Cable>& Cables() const { return cables; }

    void OnDestroy() override;
    void Describe(nlohmann::json& out) const override;

protected:
    // On the level's onSectionProgress: the platform follows this section's progress.
    void SectionProgress(Level::PaintSection& section);
    // On the level's onSectionCompleted: this section is done — stop, drop the cables, sink.
    void SectionCompleted(Level::PaintSection& section);
    // Root on the axis at the height for `progress`, turned to the face; platform `offset` from the axis
    // (0: the level's platformOffset); the worker on the platform, keeping its rotation.
    void SetPosition(int index, float progress, float offset);
    void CablesUpdatePos();

    // Frame routines, started on this painter.
    engine::Routine HumanStartPainting();
    engine::Routine HumanReachPlatform();
    // Walks the worker straight to `target` at `speed` (the last frame may pass it by up to one frame's
    // share), then turns it to face `lookAt` across the horizontal plane.
    engine::Routine HumanMove(glm::vec3 target, glm::vec3 lookAt, float speed);
    // The same onto a node, then facing along the node's forward direction.
    engine::Routine HumanMove(engine::Node* target, float speed);
    // Moves the root to the world point tTarget at `speed` and, over the same time, the platform to the
    // local position pTarget; the worker rides along and the cables follow. Nothing moves when the root
    // is already there.
    engine::Routine PlatformMove(glm::vec3 tTarget, glm::vec3 pTarget, float speed);

    void SetTrigger(const char* trigger);

    engine::Fresh<engine::Ref<Level>> level;  // set when the rig is put to work
    engine::Fresh<int> index{0};

private:
    void Unsubscribe();
    glm::vec3 CableTop(int cable) const;

    engine::Fresh<std::vector<engine::Ref<engine::Node>>> cablesPool;
    engine::Fresh<std::vector<Cable>> cables;
    engine::Fresh<std::vector<Level::SectionEvent::Handler>> cableHandlers;  // as subscribed, to take them back
    engine::Fresh<engine::Ref<Level>> subscribedTo;                          // the level holding this rig's handlers
};
