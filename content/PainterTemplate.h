// PainterTemplate: the template of a painter rig — the root with its Painter, the gondola platform (deck,
// rails, end frames with the four cable attachments on top, casters, the brush tip hanging at the wall
// below the deck), the cable template (one unit long along z, centred) and the worker. The level's
// painter pool copies it; each copy is put to work with Painter::Init.
#pragma once

#include "engine/Node.h"
#include "engine/World.h"

class Painter;

// The template "Painter" under `parent`, inactive.
Painter* BuildPainterTemplate(engine::World& world, engine::Node* parent);
