// HudButtons: the names of the interface's buttons, in one place for the scene that makes them and for
// the programs that press them (the bot, the run monitor, input scripts that tap a node by name).
#pragma once

#include "game/Upgrades.h"

namespace HudButtons {

// The upgrade cards.
constexpr const char* Upgrade(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Speed:
            return "btn_speed";
        case UpgradeKind::Money:
            return "btn_money";
        case UpgradeKind::Units:
            return "btn_units";
    }
    return "";
}
inline constexpr const char* pause = "btn_pause";  // the settings button at the top right
inline constexpr const char* levelUp = "btn_levelUp";
inline constexpr const char* resume = "btn_resume";  // on the settings panel
inline constexpr const char* music = "btn_music";
inline constexpr const char* vibrate = "btn_vibrate";
inline constexpr const char* battery = "btn_battery";
inline constexpr const char* collect = "btn_collect";  // on the level-up panel
inline constexpr const char* nextBuilding = "btn_nextBuilding";

}  // namespace HudButtons
