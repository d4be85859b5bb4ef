// SdlHaptics: the SDL backend's haptic pulse — opens the first SDL haptic device and installs it as
// the Haptics backend (a short, light rumble). Opened and closed by the SDL platform.
#pragma once

namespace engine {

class SdlHaptics {
public:
    SdlHaptics() = delete;

    // Returns false, harmlessly, when there is no device (pulses are then counted only). A second
    // call while open changes nothing.
    static bool Open();
    static void Close();  // closes the device opened by Open() and removes its backend
};

}  // namespace engine
