// Sounds: makes the game's sounds at start with the synthesiser — the looping music "mainmenu"
// (played on wake), the win jingle "win" and the interface click "ClickMenu" — and the audio
// manager that plays them. Short, soft and in one key, so nothing grates on the hundredth hearing.
#pragma once

#include <memory>

#include "engine/World.h"
#include "engine/audio/AudioClip.h"

class AudioManager;

namespace Sounds {
std::shared_ptr<engine::AudioClip> MainMenuMusic();
std::shared_ptr<engine::AudioClip> Win();
std::shared_ptr<engine::AudioClip> ClickMenu();
}  // namespace Sounds

// The root "AudioManager" with the music and effect lists. The clips are made once per run.
AudioManager* BuildSounds(engine::World& world);
