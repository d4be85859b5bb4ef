// SpriteArt: the built-in procedural sprites — shapes for panels and bars ("white", "rounded",
// "rounded_outline", "pill", "circle", "ring", "glow", "shadow", "coin") and the HUD's icons
// ("pause", "play", "music", "music_off", "speaker", "speaker_off", "vibration", "vibration_off",
// "battery", "brush", "roller", "bucket", "painter", "arrow_up", "star", "check", "cross", "plus",
// "gear", "lock", "lightning", "building", "tap"). Called once by Sprites at first use.
#pragma once

namespace engine::SpriteArt {

void AddBuiltIns();

}  // namespace engine::SpriteArt
