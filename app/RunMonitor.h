// RunMonitor: watches a run from outside the game — counts buildings won, tells when `--levels N` is
// reached, turns the desktop keys into the buttons they stand for, and writes the headless summary.
#pragma once

#include <string>

#include "engine/World.h"

class RunMonitor : public engine::WorldSystem {
public:
    explicit RunMonitor(int levelsToWin) : levelsToWin_(levelsToWin) {}

    void OnPlatformEvents(engine::World& world) override;  // desktop keys
    void OnEndOfFrame(engine::World& world) override;      // wins

    int LevelsWon() const { return levelsWon_; }
    bool Done() const { return levelsToWin_ >= 0 && levelsWon_ >= levelsToWin_; }
    // "summary: levels_won=N building=I money=M player_level=L speed_level=S money_level=K unit_level=U xp=X
    // frames=F buildings=B" (B: how many buildings the game has)
    std::string Summary(const engine::World& world) const;

private:
    int levelsToWin_;
    int levelsWon_ = 0;
    long long wonInScene_ = -1;  // the scene load whose win was counted; a reload brings a new hub
};
