// SdlKeys: SDL key codes to the engine's keys.
#include "engine/platform/sdl/SdlKeys.h"

#include <SDL_keycode.h>

namespace engine {

// Translates SDL key codes into Key values. Letters, digits and F1 to F12 go by their distance
// from the first of the range: SDLK_c lies 2 past SDLK_a and gives Key::A + 2. Key must therefore
// keep each of these runs consecutive and in the same order. Other codes go through the switch,
// where several may share one key, and an unlisted code gives Key::Unknown.
Key KeyFromSdl(int sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sdlKeycode - SDLK_a));
    // Keypad digits have codes of their own outside this range, so they end as Key::Unknown.
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (sdlKeycode - SDLK_0));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sdlKeycode - SDLK_F1));
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

}  // namespace engine
