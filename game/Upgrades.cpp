// Upgrades: the table of the three upgrades.
#include "game/Upgrades.h"

#include <array>

#include "engine/Assert.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "kit/stringExtensions.h"

namespace {

// Ties each upgrade kind to its price function and to the player's getter, setter and event
// through pointers, so a loop over the rows needs no switch. The constant table holds no progress:
// levels are read from the player passed in, and the section limit from the current building at
// the time of the call.
constexpr std::array<Upgrade, 3> table{{
    {UpgradeKind::Speed, "speed", "speed", Player::keySpeedLevel, &UpgradeProgress::SpeedCost, &Player::SpeedLvl,
     &Player::SetSpeedLvl, &Player::onLvlUpSpeed, false},
    {UpgradeKind::Money, "money", "income", Player::keyMoneyLevel, &UpgradeProgress::MoneyCost, &Player::MoneyLvl,
     &Player::SetMoneyLvl, &Player::onLvlUpMoney, false},
    {UpgradeKind::Units, "unit", "painter", Player::keyUnitLevel, &UpgradeProgress::UnitCost, &Player::UnitLvl,
     &Player::SetUnitLvl, &Player::onLvlUpUnit, true},
}};
// Of() finds a row by its kind's position.
constexpr bool InKindOrder() {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].kind) != i) return false;
    return true;
}
static_assert(InKindOrder(), "the rows follow UpgradeKind");

// Paint sections of the current building; before its set-up, the ones it will have.
int SectionCount() {
    const Level* level = Game::Level();
    if (!level) return 0;
    const std::size_t sections =
        level->PaintProgress().empty() ? level->sectionOrder.size() : level->PaintProgress().size();
    return static_cast<int>(sections);
}

}  // namespace

int Upgrade::LevelOf(const Player& player) const { return (player.*level)(); }

// With 5 sections, an upgrade at level 4 can still be bought and one at level 5 cannot.
bool Upgrade::ForSale(const Player& player) const { return !onePerSection || LevelOf(player) < SectionCount(); }

std::string Upgrade::Title() const { return stringExtensions::ToUppercaseFirst(name); }

std::span<const Upgrade> Upgrades::All() { return table; }

const Upgrade& Upgrades::Of(UpgradeKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A value outside the enumeration gets the first row, Speed, instead of a read past the
    // table's end.
    if (!GP_CHECK(index < table.size())) return table.front();
    return table[index];
}
