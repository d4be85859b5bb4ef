// Haptics: the one light-impact pulse the interface gives on taps and buttons. Every pulse is
// counted (tests read the count); the platform layer installs the backend that makes the device
// feel it, e.g. InitSdl() for a device with SDL haptics.
#pragma once

#include <functional>

namespace engine {

class Haptics {
public:
    Haptics() = delete;

    static void Pulse();      // counts, then plays through the backend when one is set
    static int PulseCount();  // pulses since the start or the last ResetCount()
    static void ResetCount();
    // Replaces the backend; an empty function leaves pulses counted but unfelt.
    static void SetBackend(std::function<void()> backend);
    static bool HasBackend();

    // Opens the first SDL haptic device and makes it the backend (a short, light rumble).
    // Returns false, harmlessly, when there is none, e.g. headless.
    static bool InitSdl();
    static void ShutdownSdl();  // closes the device opened by InitSdl() and removes its backend
};

}  // namespace engine
