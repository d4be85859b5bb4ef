// AudioListener: the ear of the scene — one global volume over every sound. Process-wide; kept
// across device openings.
#pragma once

namespace engine {

class AudioListener {
public:
    AudioListener() = delete;

    static float Volume();                // 0 to 1, default 1
    static void SetVolume(float volume);  // clamped to 0..1
};

}  // namespace engine
