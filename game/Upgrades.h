// Upgrades: the things money buys, one row each — the player's level with its setter, event and
// stored key, the price curve, whether the building limits it, and the names the run summary, the
// log and the balance log use. The player, the heads-up display, the bot, the balance log and the run
// summary loop over these rows. A new kind is an enumerator and a row here; the compiler then names
// every other place through the switches over UpgradeKind (the player's stored level, the HUD
// manager's widgets, the card in the HUD content, the card's button name).
#pragma once

#include <span>
#include <string>

#include "engine/Event.h"

class Player;

enum class UpgradeKind { Speed, Money, Units };

struct Upgrade {
    UpgradeKind kind;
    const char* name;      // "speed": "speed_level" in the run summary and the balance log's columns
    const char* purchase;  // the balance log's event for a purchase of it
    const char* key;       // preference key of the level
    float (*cost)(int level);
    int (Player::*level)() const;
    void (Player::*setLevel)(int);          // only a rise is stored and raised
    engine::Event<int> Player::*onLevelUp;  // the new level, when it rises
    bool onePerSection;                     // at most one per paint section of the building

    int LevelOf(const Player& player) const;
    float NextCost(const Player& player) const { return cost(LevelOf(player)); }
    // The player may still buy the next level (the price aside): below the building's limit, for a
    // kind that has one. Before the building's set-up its limit is the sections it will have; without
    // a building there is no room.
    bool ForSale(const Player& player) const;
    // "Speed", as the player's log line names it.
    std::string Title() const;
};

class Upgrades {
public:
    Upgrades() = delete;

    // Every kind, in the order the interface shows them.
    static std::span<const Upgrade> All();
    static const Upgrade& Of(UpgradeKind kind);
};
