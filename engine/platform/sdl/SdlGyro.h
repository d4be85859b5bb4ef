// SdlGyro: the device's gyroscope through SDL's sensors, for the engine's input. The sensor is open
// while the game has the gyroscope switched on and closed while it is off, to spare the battery. A
// device without one (every desktop) has none to open and says nothing. Owned by the SDL platform.
#pragma once

struct _SDL_Sensor;
struct SDL_SensorEvent;

namespace engine {

class SdlGyro {
public:
    SdlGyro() = default;
    ~SdlGyro();
    SdlGyro(const SdlGyro&) = delete;
    SdlGyro& operator=(const SdlGyro&) = delete;

    // Starts SDL's sensors and looks for a gyroscope; the engine's input learns whether there is one.
    void Init();
    // Opens or closes the gyroscope to follow the game's switch (Input::Gyro().enabled). Once a frame.
    void Follow(bool enabled);
    bool IsOpen() const { return sensor_ != nullptr; }

    // A sensor reading into the engine's input. SDL reports radians per second about the device's axes
    // (portrait: x to the right, y to the top, z out of the screen, counter-clockwise positive), which
    // is what the engine's rotation rate holds. Readings of a sensor of another kind are ignored.
    static void Apply(const SDL_SensorEvent& event);

private:
    void Close();

    int device_ = -1;  // SDL's index of the first gyroscope; -1 when there is none
    _SDL_Sensor* sensor_ = nullptr;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
