// PainterTemplate: the template of a painter rig — the root with its Painter, the gondola platform (deck,
// rails, end frames with the four cable attachments on top, casters, the brush tip hanging at the wall
// below the deck) and the worker, and the cable template (one unit long along z, centred). The cables
// hang in world space, so the template and its copies live under a holder outside the moving rig, shared
// by every painter of the building. The level's painter pool copies the rig; Painter::Init puts it to work.
#pragma once

#include "engine/Node.h"
#include "engine/World.h"

class Painter;

// The template "Painter" under `parent` and its cable template "Cable" under `cables`, both inactive.
Painter* BuildPainterTemplate(engine::World& world, engine::Node* parent, engine::Node* cables);
