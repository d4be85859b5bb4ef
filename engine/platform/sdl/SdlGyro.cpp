// SdlGyro: finding, opening and closing the gyroscope, and its readings.
#include "engine/platform/sdl/SdlGyro.h"

#include <SDL.h>

#include <string>

#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {

// Init looks for the first gyroscope, Follow opens or closes it on request, and Apply passes
// readings on to Input. Until Init has found a device, Follow does nothing, so Init has to come
// first. The destructor closes the sensor before quitting the subsystem, and quits it only if Init
// started it.
SdlGyro::~SdlGyro() {
    Close();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlGyro::Init() {
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;  // no sensors on this system
        ownsSubsystem_ = true;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) {
            device_ = i;
            break;
        }
    Input::Gyro().available = device_ >= 0;
    if (device_ >= 0) {
        const char* name = SDL_SensorGetDeviceName(device_);
        Log::Info(std::string("[PLATFORM] Gyroscope: ") + (name ? name : "unnamed") + ".");
    }
}

void SdlGyro::Follow(bool enabled) {
    // A request for the state already held ends here, so a call every frame does not reopen the
    // sensor.
    if (device_ < 0 || enabled == IsOpen()) return;
    if (!enabled) {
        Close();
        return;
    }
    sensor_ = SDL_SensorOpen(device_);
    if (!sensor_) {
        Log::Warning(std::string("[PLATFORM] The gyroscope did not open (") + SDL_GetError() + "); it stays at rest.");
        device_ = -1;  // not asked again every frame
        Input::Gyro().available = false;
    }
}

void SdlGyro::Close() {
    if (sensor_) SDL_SensorClose(sensor_);
    sensor_ = nullptr;
}

void SdlGyro::Apply(const SDL_SensorEvent& event) {
    // When SDL finds no open sensor for the ID, the reading still goes through; only one known to
    // be of another kind is dropped.
    if (SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.which);
        sensor && SDL_SensorGetType(sensor) != SDL_SENSOR_GYRO)
        return;
    Input::InjectGyro(glm::vec3(event.data[0], event.data[1], event.data[2]));
}

}  // namespace engine
