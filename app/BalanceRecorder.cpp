// BalanceRecorder: the economy's events, gathered during a frame and written at its end.
#include "app/BalanceRecorder.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/RunMonitor.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/UpgradeProgress.h"
#include "game/Upgrades.h"
#include "input/GameInput.h"

namespace {

// The price of the cheapest upgrade still for sale (painters only while the building has room).
float CheapestUpgrade(const Player& p) {
    // Starts at infinity so that any real price is lower. With nothing for sale the infinity is
    // returned as it is, and Row writes it as "inf". The 0 in that column instead means there is
    // no player.
    float cheapest = std::numeric_limits<float>::infinity();
    for (const Upgrade& u : Upgrades::All())
        if (u.ForSale(p)) cheapest = std::min(cheapest, u.NextCost(p));
    return cheapest;
}

}  // namespace

const std::vector<std::string_view>& BalanceRecorder::Columns() {
    // An upgrade's level column is its name with "_level"; the names live as long as the program.
    static const std::vector<std::string> levelColumns = [] {
        std::vector<std::string> names;
        for (const Upgrade& u : Upgrades::All()) names.push_back(std::string(u.name) + "_level");
        return names;
    }();
    // These are views into the strings of levelColumns, so that list has to be built first and
    // must not change afterwards. The order here is the order in which Row writes its values: a
    // column added, moved or dropped here needs the same change there.
    static const std::vector<std::string_view> columns = [] {
        std::vector<std::string_view> all = {"time",  "building", "won",   "event",        "section",
                                             "floor", "amount",   "money", "player_level", "xp"};
        all.insert(all.end(), levelColumns.begin(), levelColumns.end());
        for (std::string_view c : {"floors_paid", "income", "spent", "bonus", "purchases", "levelups", "taps",
                                   "sections", "painters", "working", "progress", "cheapest", "state"})
            all.push_back(c);
        return all;
    }();
    return columns;
}

BalanceRecorder::BalanceRecorder(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    // After a failed open file_ stays null. Ok() then reports false, OnEndOfFrame does nothing and
    // Finish returns false.
    if (!file_) return;
    std::string header;
    for (std::string_view c : Columns()) {
        if (!header.empty()) header += ',';
        header += c;
    }
    header += '\n';
    // A failed write doesn't stop the recording. The flag is never cleared, so Finish still
    // reports the failure at the end of the run.
    if (std::fputs(header.c_str(), file_) < 0) failed_ = true;
}

BalanceRecorder::~BalanceRecorder() {
    // Finish sets file_ to null after closing it, so this closes the file only when Finish was not
    // reached.
    if (file_) std::fclose(file_);
}

void BalanceRecorder::Subscribe(engine::World& world) {
    Player* player = Game::Player();
    // Leaves before the scene is noted, so OnEndOfFrame tries again on each following frame until
    // there is a player.
    if (!player) return;
    subscribedScene_ = static_cast<long long>(world.SceneLoadCount());
    started_ = false;
    // The player and its events live as long as the scene; a new scene brings a new player.
    player->onSectionFloorCompleted += [this](Level::PaintSection& s) {
        const Player* p = Game::Player();
        const Level* building = Game::Level();
        const float amount = p ? UpgradeProgress::MoneyCurrent(p->MoneyLvl()) : 0.0f;
        // Writes one less than the index GetFloorIndex gives for the section's present paint, so
        // an index of 3 is recorded as floor 2. Without a building the floor is -1, the same value
        // used by events that concern no floor.
        const int floor = building ? building->GetFloorIndex(s.Paint()) - 1 : -1;
        pending_.push_back({"floor", s.index, floor, amount});
        floorsPaid_++;
        income_ += amount;
    };
    // Shared by all upgrades. The price goes into the amount column, while section and floor stay
    // at -1.
    auto purchase = [this](std::string_view event, float cost) {
        pending_.push_back({event, -1, -1, cost});
        purchases_++;
        spent_ += cost;
    };
    // onLevelUp is a pointer to a member of the player, so one loop reaches each upgrade's own
    // event. The handler gets the new level, but the price paid belongs to the level before it:
    // reaching level 3 records cost(2). The handler keeps a reference to u, so the list's entries
    // must outlive the player's events.
    for (const Upgrade& u : Upgrades::All())
        player->*u.onLevelUp += [purchase, &u](int l) { purchase(u.purchase, u.cost(l - 1)); };
    player->onLvlUp += [this](int l) {
        const float amount = UpgradeProgress::MoneyBonus(l - 1);  // collecting pays the old level's bonus
        pending_.push_back({"levelup", -1, -1, amount});
        levelUps_++;
        bonus_ += amount;
    };
    if (GameInput* input = Game::GameInput()) input->onTap += [this](glm::vec2) { taps_++; };
}

void BalanceRecorder::OnEndOfFrame(engine::World& world) {
    if (!file_) return;
    // subscribedScene_ starts at -1 and a scene count is not negative, so the first frame with a
    // player subscribes too.
    if (static_cast<long long>(world.SceneLoadCount()) != subscribedScene_) Subscribe(world);
    const double now = world.Clock().Time();

    if (!started_ && Game::Player() && Game::StateCurrent() == Game::State::Play) {
        started_ = true;
        pending_.push_back({"start"});
    }
    if (monitor_ && monitor_->LevelsWon() > levelsWon_) {
        // Taken over before the rows are written, so the "won" row already carries the new count.
        levelsWon_ = monitor_->LevelsWon();
        pending_.push_back({"won"});
    }
    const bool frozen = Autoplay::EconomyFrozen();
    // Only the change into the frozen state gives a row. A run that stays frozen for many frames
    // gets one, and another only if it thaws and freezes again.
    if (frozen && !frozen_) pending_.push_back({"frozen"});
    frozen_ = frozen;
    // Ticks wait for the player's stored progress: before LevelInit a new scene's player still holds
    // its starting values.
    if (now >= nextTick_ && Game::StateCurrent() >= Game::State::LevelInit) {
        // A long frame gives one tick, not one for each second missed. With nextTick_ at 3 and now
        // at 5.4, one row is written and nextTick_ moves on to 6, so ticks stay on whole seconds.
        pending_.push_back({"tick"});
        while (nextTick_ <= now) nextTick_ += tickSpacing;
    }
    // Rows come out in the order the events were gathered, but money, levels and totals are those
    // of the frame's end. Two purchases in one frame therefore show the same money and the same
    // spent sum.
    for (const Pending& p : pending_) Row(world, p);
    pending_.clear();
}

void BalanceRecorder::Row(engine::World& world, const Pending& what) {
    const Player* p = Game::Player();
    const Level* building = Game::Level();
    int sections = 0;
    int working = 0;
    if (building) {
        sections = static_cast<int>(building->PaintProgress().size());
        // A painter works when its column has been hired (index below the unit level) and is not
        // fully painted. With unit level 3 and column 1 finished, columns 0 and 2 count, which
        // gives 2.
        for (const Level::PaintSection& s : building->PaintProgress())
            if (p && s.index < p->UnitLvl() && s.Paint() < 1.0f) working++;
    }
    const int unitLevel = p ? p->UnitLvl() : 0;
    // The line is built in three parts in the order of Columns(). The first two end in a comma, so
    // the upgrade levels and the totals can simply be appended.
    std::string line =
        fmt::format("{:.3f},{},{},{},{},{},{},{},{},{},", world.Clock().Time(), Game::Hub() ? Game::LevelCurrent() : 0,
                    levelsWon_, what.event, what.section, what.floor, what.amount, p ? p->Money() : 0.0f,
                    p ? p->PlayerLevel() : 0, p ? p->XP() : 0.0f);
    for (const Upgrade& u : Upgrades::All()) line += fmt::format("{},", p ? u.LevelOf(*p) : 0);
    // The painters column is capped at the number of sections: unit level 5 on a building with 4
    // columns is written as 4.
    line += fmt::format("{},{:.2f},{:.2f},{:.2f},{},{},{},{},{},{},{},{},{}\n", floorsPaid_, income_, spent_, bonus_,
                        purchases_, levelUps_, taps_, sections, std::min(unitLevel, sections), working,
                        p ? p->LevelProgress() : 0.0f, p ? CheapestUpgrade(*p) : 0.0f,
                        Game::StateName(Game::StateCurrent()));
    if (std::fputs(line.c_str(), file_) < 0) failed_ = true;
}

bool BalanceRecorder::Finish(engine::World& world) {
    if (!file_) return false;
    // Events that arrived after the last end of frame are written first, so that "end" stays the
    // last row.
    for (const Pending& p : pending_) Row(world, p);
    pending_.clear();
    Row(world, {"end"});
    // Closing flushes what is still buffered, so a full disk may show up only here. The result
    // therefore counts along with failed_.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
}
