// SdlHaptics: opening the haptic device, the rumble or sine effect, closing.
#include "engine/platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include <string>

#include "engine/Haptics.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Open takes the first haptic device, prepares simple rumble or else a sine effect, and installs
// the matching callback in Haptics; Close undoes this. The state is held in file-level variables,
// so there is one device per process, and a non-null device means open. The callbacks read those
// variables when they fire, which is why Close removes the backend before it destroys the effect
// and closes the device.
constexpr float Strength = 0.35f;  // a light impact, not a buzz
constexpr Uint32 LengthMs = 20;

SDL_Haptic* device = nullptr;
int effectId = -1;  // the sine effect used when the device has no simple rumble
bool ownsSubsystem = false;

// Quits only a subsystem that Open started, and clears the flag so that a repeated call does
// nothing.
void ReleaseSubsystem() {
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    ownsSubsystem = false;
}

bool StartSineEffect() {
    if ((SDL_HapticQuery(device) & SDL_HAPTIC_SINE) == 0) return false;
    SDL_HapticEffect effect{};
    effect.type = SDL_HAPTIC_SINE;
    effect.periodic.direction.type = SDL_HAPTIC_CARTESIAN;
    effect.periodic.direction.dir[0] = 1;
    // A 10 ms period fits two full cycles into the 20 ms effect.
    effect.periodic.period = 10;
    // 0.35 * 32767 is about 11468.45, cut to 11468.
    effect.periodic.magnitude = static_cast<Sint16>(Strength * 32767.0f);
    effect.periodic.length = LengthMs;
    effectId = SDL_HapticNewEffect(device, &effect);
    return effectId >= 0;
}

}  // namespace

bool SdlHaptics::Open() {
    if (device) return true;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Log::Info(std::string("[HAPTICS] Haptics unavailable (") + SDL_GetError() + "); pulses are counted only.");
            return false;
        }
        ownsSubsystem = true;
    }
    if (SDL_NumHaptics() <= 0) {
        ReleaseSubsystem();
        Log::Info("[HAPTICS] No haptic device; pulses are counted only.");
        return false;
    }
    device = SDL_HapticOpen(0);
    if (!device) {
        Log::Info(std::string("[HAPTICS] The haptic device did not open (") + SDL_GetError() +
                  "); pulses are counted only.");
        ReleaseSubsystem();
        return false;
    }
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
        Haptics::SetBackend([] { SDL_HapticRumblePlay(device, Strength, LengthMs); });
    } else if (StartSineEffect()) {
        Haptics::SetBackend([] { SDL_HapticRunEffect(device, effectId, 1); });
    } else {
        Log::Info("[HAPTICS] The haptic device can play neither rumble nor vibration; pulses are counted only.");
        // The device is already open at this point, so the full Close is needed, not just
        // ReleaseSubsystem as in the earlier failures.
        Close();
        return false;
    }
    Log::Info(std::string("[HAPTICS] Pulses play on '") + (SDL_HapticName(0) ? SDL_HapticName(0) : "haptic device") +
              "'.");
    return true;
}

void SdlHaptics::Close() {
    if (device) {
        Haptics::SetBackend(nullptr);
        if (effectId >= 0) SDL_HapticDestroyEffect(device, effectId);
        effectId = -1;
        SDL_HapticClose(device);
        device = nullptr;
    }
    ReleaseSubsystem();
}

}  // namespace engine
