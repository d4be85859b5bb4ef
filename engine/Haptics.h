// Haptics: the one light-impact pulse the interface gives on taps and buttons. Every pulse is
// counted (tests read the count); the platform backend installs the function that makes the device
// feel it.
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
};

}  // namespace engine
