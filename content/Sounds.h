// Sounds: the game's sounds, made with the synthesiser — the music "mainmenu" (played on wake, made
// as it plays), the win jingle "win", the interface click "ClickMenu", the coin of a paid floor and
// the chime of a collected level-up — and the audio manager that plays them. Short, soft and in one
// key, so nothing grates on the hundredth hearing. Purchases stay silent.
#pragma once

#include <memory>

#include "engine/World.h"
#include "engine/audio/AudioClip.h"

class AudioManager;

namespace Sounds {
std::shared_ptr<engine::AudioClip> MainMenuMusic();
std::shared_ptr<engine::AudioClip> Win();
std::shared_ptr<engine::AudioClip> ClickMenu();
inline constexpr const char* coinName = "coin";
inline constexpr const char* levelUpName = "levelUp";
std::shared_ptr<engine::AudioClip> Coin();
std::shared_ptr<engine::AudioClip> LevelUp();
}  // namespace Sounds

// The root "AudioManager" with the music and effect lists. The clips are made once per run.
AudioManager* BuildSounds(engine::World& world);
