// InputState: a button's state within one frame, as InputHandler publishes it.
#pragma once

enum class InputState { NONE = 0, Down = 1, Pressed = 2, Up = 3 };
