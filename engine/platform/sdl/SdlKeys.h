// SdlKeys: the SDL backend's key map — an SDL key code to the engine key it stands for.
#pragma once

#include "engine/Input.h"

namespace engine {

// Key::Unknown for keys the game has no use for. A phone's back button is Escape.
Key KeyFromSdl(int sdlKeycode);

}  // namespace engine
