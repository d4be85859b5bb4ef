// Painter: putting a rig to work, following the section, the cables, and the worker's frame routines.
#include "game/Painter.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Quat.h"
#include "engine/RandomSource.h"
#include "engine/Vector.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "kit/TransformExtensions.h"

namespace {
// Puts a painter's rig to work on one section of a building and moves its platform, cables and
// worker from then on. Init drops the rig's earlier walk and subscriptions, binds it to the
// level's events, builds the cables and starts one of two routines: stand and paint, or walk in
// over the roof first. Both end in HumanStartPainting, which marks the section ready. After that
// the level's progress events move the platform, and the completion event ends the work with a
// sinking move. The cables are stretched again after every platform move, since their upper ends
// stay fixed.
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

// ---- Cable ----

void Painter::Cable::UpdatePos() {
    // An inactive node counts as a removed cable, so progress events that still arrive after
    // Remove leave it alone.
    engine::Node* node = transf.Get();
    const engine::Node* from = attach.Get();
    if (!node || !from || !node->ActiveSelf()) return;
    const glm::vec3 bottom = from->Position();
    // The mesh is centred on its node, so the node goes to the midpoint and the z scale becomes
    // the full length. With the attachment at height 2 and the top straight above at 10, the node
    // sits at 6 with z scale 8. The length is a world distance written into a local scale, so it
    // fits only under unscaled parents.
    const glm::vec3 middle = (bottom + top) * 0.5f;
    node->SetPosition(middle);
    node->SetRotation(engine::Quat::LookRotation(top - middle));
    const glm::vec3 scale = node->LocalScale();
    node->SetLocalScale(glm::vec3(scale.x, scale.y, engine::Vector::Distance(bottom, top)));
}

void Painter::Cable::Remove() {
    if (engine::Node* node = transf.Get()) node->SetActive(false);
}

// ---- Painter ----

void Painter::Init(Level& owner, int sectionIndex, float progress, const engine::Color& color, bool humanReachAnim) {
    // A pooled rig may be put to work again: its old walk and its old subscriptions end here.
    StopAllRoutines();
    Unsubscribe();

    // Level and index are set before the cables are built, because CableTop reads both to find the
    // face and the place on the roof.
    level = &owner;
    index = sectionIndex;
    if (brushRenderer)
        if (engine::Material* material = brushRenderer->MaterialAt(0)) material->SetColor("_FadeColor", color * 0.9f);

    // Kept apart from `level`, so that Unsubscribe takes the handlers back from the level that
    // actually holds them.
    subscribedTo = &owner;
    owner.onSectionProgress += Level::SectionEvent::Handler::Bind(this, &Painter::SectionProgress);
    owner.onSectionCompleted += Level::SectionEvent::Handler::Bind(this, &Painter::SectionCompleted);

    const int count = static_cast<int>(cableAttachments.size());
    if (count % 2 != 0)
        engine::Log::Warning("[PAINTER] '" + GetNode()->Name() +
                             "' has an odd number of cable attachments; its last cable runs straight up.");
    // Sized before the pool is filled, because the callback below writes each cable into its own
    // slot by index.
    cables.assign(static_cast<std::size_t>(count), Cable{});
    if (cablePrefab) {
        TransformExtensions::SetPoolList(
            cablePrefab->Parent(), cablePrefab.Get(), count, cablesPool,
            [this, &owner](engine::Node* copy, int i) {
                Cable cable;
                cable.transf = copy;
                cable.attach = cableAttachments[static_cast<std::size_t>(i)];
                cable.top = CableTop(i);
                cables[static_cast<std::size_t>(i)] = cable;
                Level::SectionEvent::Handler follow([this, i](Level::PaintSection& s) {
                    if (s.index == index && i < static_cast<int>(cables.size()))
                        cables[static_cast<std::size_t>(i)].UpdatePos();
                });
                owner.onSectionProgress += follow;
                // A lambda cannot be bound afresh and matched as the member handlers are, so the
                // handler is kept here for Unsubscribe to remove.
                cableHandlers.push_back(follow);
            },
            false, false);
    }

    if (humanReachAnim) {
        // SetPosition also puts the worker on the platform. The walk moves him to the first
        // waypoint later, and the extra height below is added to the platform alone.
        SetPosition(index, progress, owner.platformOffsetStart);
        if (platform)
            platform->SetLocalPosition(platform->LocalPosition() + glm::vec3(0.0f, owner.platformOffsetHStart, 0.0f));
        StartRoutine(HumanReachPlatform());
    } else {
        // Offset 0 selects the level's working distance, so the platform hangs on the facade at
        // the section's current progress.
        SetPosition(index, progress, 0.0f);
        StartRoutine(HumanStartPainting());
    }
    CablesUpdatePos();
}

glm::vec3 Painter::CableTop(int cable) const {
    // Each pair of cables meets in one point: cables 2k and 2k + 1 both run up to the point above
    // attachment 2k + 1, moved outwards by the level's platformCablesOffset.
    const Level* owner = level.Get();
    const int count = static_cast<int>(cableAttachments.size());
    // In a rig of four, cables 0 and 1 take attachment 1, and cables 2 and 3 take attachment 3. In
    // a rig of three, cable 2 would ask for attachment 3, which does not exist, so it falls back
    // to its own.
    int from = cable % 2 == 0 ? cable + 1 : cable;
    if (from >= count) from = cable;
    const engine::Node* attachment = cableAttachments[static_cast<std::size_t>(from)].Get();
    const glm::vec3 local = attachment ? attachment->LocalPosition() : glm::vec3(0.0f);
    const float outwards = owner ? owner->platformCablesOffset : 0.0f;
    const glm::quat turn = owner ? owner->PlatformRot(index) : engine::Quat::Identity();
    // Outwards is -z in the painter's frame. The turn makes that world -z on face 0 and world +x
    // on face 1.
    return PlatformStartPos() + turn * (local + glm::vec3(0.0f, 0.0f, -outwards));
}

void Painter::Unsubscribe() {
    Level* owner = subscribedTo.Get();
    if (owner) {
        owner->onSectionProgress -= Level::SectionEvent::Handler::Bind(this, &Painter::SectionProgress);
        owner->onSectionCompleted -= Level::SectionEvent::Handler::Bind(this, &Painter::SectionCompleted);
        for (const Level::SectionEvent::Handler& h : cableHandlers) owner->onSectionProgress -= h;
    }
    cableHandlers.clear();
    subscribedTo = nullptr;
}

void Painter::OnDestroy() { Unsubscribe(); }

void Painter::SectionProgress(Level::PaintSection& section) {
    if (section.index == index) SetPosition(index, section.Progress(), 0.0f);
}

void Painter::SectionCompleted(Level::PaintSection& section) {
    if (section.index != index) return;
    // Without this, a later progress event would pull the root back up to the section's height
    // while the rig sinks.
    if (Level* owner = level.Get())
        owner->onSectionProgress -= Level::SectionEvent::Handler::Bind(this, &Painter::SectionProgress);
    SetTrigger("stop");
    for (Cable& cable : cables) cable.Remove();
    // The platform's target is its present local position, so only the root moves and the rig
    // sinks straight down.
    if (platform) StartRoutine(PlatformMove(glm::vec3(0.0f, sinkHeight, 0.0f), platform->LocalPosition(), sinkSpeed));
}

void Painter::SetPosition(int sectionIndex, float progress, float offset) {
    const Level* owner = level.Get();
    if (!owner) return;
    engine::Node* root = GetNode();
    root->SetLocalRotation(owner->PlatformRot(sectionIndex));
    root->SetPosition(glm::vec3(0.0f, owner->PlatformPos(progress), 0.0f));
    if (offset == 0.0f) offset = owner->platformOffset;
    if (!platform) return;
    platform->SetLocalPosition(owner->PlatformPos(sectionIndex, offset));
    // Read after both the root and the platform have been placed, because the worker is set in
    // world space and would otherwise lag behind by one move.
    if (human) human->SetPosition(platform->Position());
}

glm::vec3 Painter::PlatformStartPos() const {
    const Level* owner = level.Get();
    if (!owner) return glm::vec3(0.0f);
    const glm::vec3 w = RoutePos(RouteCount() - 1);
    // Only x and y of the last waypoint count. With the waypoint at x 3 and y 12 and an along-face
    // position a, the point is (a, 12, -3) on face 0 and (3, 12, a) on face 1. Without a route the
    // waypoint reads as zero, which gives height 0.
    return owner->PlatformRot(index) * owner->PlatformPos(index, w.x) + glm::vec3(0.0f, w.y, 0.0f);
}

int Painter::RouteCount() const {
    const Level* owner = level.Get();
    const engine::Node* route = owner ? owner->PainterRoute() : nullptr;
    return route ? route->ChildCount() : 0;
}

glm::vec3 Painter::RoutePos(int waypoint) const {
    const Level* owner = level.Get();
    const engine::Node* route = owner ? owner->PainterRoute() : nullptr;
    if (!route || waypoint < 0 || waypoint >= route->ChildCount()) return glm::vec3(0.0f);
    return route->Child(waypoint)->Position();
}

void Painter::CablesUpdatePos() {
    for (Cable& cable : cables) cable.UpdatePos();
}

void Painter::SetTrigger(const char* trigger) {
    if (engine::Animator* animator = humanA.Get()) animator->SetTrigger(trigger);
}

// ---- frame routines ----

engine::Routine Painter::HumanStartPainting() {
    // The random pause of up to one second keeps rigs that were put to work together from painting
    // in step.
    co_await engine::WaitSeconds(engine::RandomSource::Shared().Range(0.0f, 1.0f));
    // SetPosition leaves the worker's rotation alone, so he is turned to match the platform here.
    if (human && platform) human->SetPositionAndRotation(platform->Position(), platform->Rotation());
    if (Level* owner = level.Get()) {
        auto& sections = owner->PaintProgress();
        if (index >= 0 && index < static_cast<int>(sections.size()))
            sections[static_cast<std::size_t>(index)].painterReady = true;
    }
    SetTrigger("paint");
}

engine::Routine Painter::HumanReachPlatform() {
    Level* owner = level.Get();
    const int n = RouteCount();
    if (!owner || !human || !platform || n == 0) {
        // Without a route there is nothing to walk: the worker starts from the working place.
        engine::Log::Warning("[PAINTER] No painter route to walk for section " + std::to_string(index) + ".");
        if (owner && index >= 0 && index < static_cast<int>(owner->PaintProgress().size()))
            SetPosition(index, owner->PaintProgress()[static_cast<std::size_t>(index)].Progress(), 0.0f);
        CablesUpdatePos();
        StartRoutine(HumanStartPainting());
        co_return;
    }
    const int face = owner->PlatformSideIndex(index);
    // Lifts the whole rig to roof level. The platform keeps the local offset Init gave it and
    // waits there for the worker.
    GetNode()->SetPosition(glm::vec3(0.0f, RoutePos(n - 1).y, 0.0f));
    const glm::vec3 t = PlatformStartPos();
    human->SetPosition(RoutePos(0));
    SetTrigger("run");
    // With four waypoints, face 0 visits 0, 1, 2, 3 and then t, while face 1 visits 0, 1, 2 and
    // then t. Each leg ends with the worker facing the next stop. The first leg has no length, so
    // it only turns him.
    for (int i = 0; i <= n - 2; ++i) {
        if (i < n - 2 || face == 0)
            co_await StartRoutine(HumanMove(RoutePos(i), RoutePos(i + 1), humanSpeed));
        else
            co_await StartRoutine(HumanMove(RoutePos(i), t, humanSpeed));  // face 1 cuts the corner
    }
    if (face == 0) co_await StartRoutine(HumanMove(RoutePos(n - 1), t, humanSpeed));
    co_await StartRoutine(HumanMove(t, platform->Position(), humanSpeed));
    // He has just walked to this point, so this call serves mainly to turn him along the
    // platform's forward direction.
    co_await StartRoutine(HumanMove(platform.Get(), humanSpeed));
    SetTrigger("stop");
    // The section is marked ready only after this ride, so progress events do not move the root
    // while PlatformMove does.
    co_await StartRoutine(PlatformMove(glm::vec3(0.0f, owner->PlatformPos(0.0f), 0.0f),
                                       owner->PlatformPos(index, owner->platformOffset), boardSpeed));
    StartRoutine(HumanStartPainting());
}

engine::Routine Painter::HumanMove(glm::vec3 target, glm::vec3 lookAt, float speed) {
    engine::Node* worker = human.Get();
    if (!worker) co_return;
    const glm::vec3 start = worker->Position();
    const glm::vec3 dir = target - start;
    const float length = engine::Vector::Magnitude(dir);
    float t = 0.0f;
    // A zero length skips the loop, which avoids the division and takes no frame. With length 2,
    // speed 1 and frames of 0.5 s, t grows by 0.25. At exactly 1 the loop runs once more, and the
    // walk ends at 1.25, half a unit past the target.
    while (length > 0.0f && t <= 1.0f) {
        t += GetWorld().Clock().DeltaTime() * speed / length;
        worker->SetPosition(start + dir * t);
        co_await engine::NextFrame();
    }
    glm::vec3 look = lookAt - worker->Position();
    // Flattened so that the worker stays upright when the next point is higher or lower.
    look.y = 0.0f;
    // Straight above or below gives no direction to face: the worker keeps its own.
    if (engine::Vector::Magnitude(look) > engine::Vector::NormalizeEpsilon)
        worker->SetRotation(engine::Quat::LookRotation(look, kUp));
}

engine::Routine Painter::HumanMove(engine::Node* target, float speed) {
    if (!target) co_return;
    // The position is read once at the start, so a target that moves during the walk is not
    // followed.
    const glm::vec3 at = target->Position();
    co_await StartRoutine(HumanMove(at, at + target->Forward(), speed));
}

engine::Routine Painter::PlatformMove(glm::vec3 tTarget, glm::vec3 pTarget, float speed) {
    engine::Node* root = GetNode();
    engine::Node* deck = platform.Get();
    if (!deck) co_return;
    const glm::vec3 tStart = root->Position();
    const glm::vec3 pStart = deck->LocalPosition();
    const glm::vec3 dir = tTarget - tStart;
    const float length = engine::Vector::Magnitude(dir);
    float t = 0.0f;
    while (length > 0.0f && t <= 1.0f) {
        // Time is measured on the root's path alone, and the platform shares its t so that both
        // arrive together. A root path of 3 units at speed 0.25 takes about 12 seconds, however
        // far the platform shifts.
        t += GetWorld().Clock().DeltaTime() * speed / length;
        root->SetPosition(tStart + dir * t);
        deck->SetLocalPosition(pStart + (pTarget - pStart) * t);
        if (human) human->SetPosition(deck->Position());
        // Comes after the root and the platform have moved, because the cables read the
        // attachments' world positions.
        CablesUpdatePos();
        co_await engine::NextFrame();
    }
}

// ---- copies and dumps ----

void Painter::Describe(nlohmann::json& out) const {
    out["index"] = index.Value();
    out["humanSpeed"] = humanSpeed;
    if (humanA) out["worker"] = humanA->GetCurrentStateName();
}
