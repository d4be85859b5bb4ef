// AudioFile: one named sound of the audio manager's lists — its clip, its own volume, looping and
// whether it starts on wake. Plain data owned by the AudioManager; its source is made on wake.
#pragma once

#include <memory>
#include <string>

#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

class AudioFile {
public:
    std::string audioName;  // matched exactly (case-sensitive)
    std::shared_ptr<engine::AudioClip> audioClip;
    float volume = 1.0f;                                     // the entry's own volume, 0..1
    engine::Fresh<engine::Ref<engine::AudioSource>> source;  // made by the manager on wake; not copied
    bool isLooping = false;
    bool playOnAwake = false;  // music entries only

    AudioFile() = default;
    AudioFile(std::string name, std::shared_ptr<engine::AudioClip> clip, float volume_ = 1.0f, bool looping = false,
              bool onAwake = false)
        : audioName(std::move(name)),
          audioClip(std::move(clip)),
          volume(volume_),
          isLooping(looping),
          playOnAwake(onAwake) {}
};
