// AudioListener: the global volume, applied to the open OpenAL context.
#include "engine/audio/AudioListener.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {
float listenerVolume = 1.0f;
}  // namespace

float AudioListener::Volume() { return listenerVolume; }

void AudioListener::SetVolume(float volume) {
    listenerVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice::ContextGeneration() != 0) alListenerf(AL_GAIN, listenerVolume);
}

}  // namespace engine
