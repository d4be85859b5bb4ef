// WorkerFigure: a painter's worker — a small low-poly figure in a hi-vis vest and helmet, carrying a
// paint roller on a pole — with its animator (WorkerAnimator). The parts are the node's direct children
// ("Torso", "Head", "ArmL", "ArmR", "LegL", "LegR", "Roller"), each pivoting at its joint; the feet are
// at the node's origin and the figure faces +z. Built into the painter template.
#pragma once

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"

struct WorkerFigure {
    engine::Node* node = nullptr;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* brush = nullptr;  // the roller's head, which shows the paint colour

    static WorkerFigure Build(engine::World& world, engine::Node* parent);
};
