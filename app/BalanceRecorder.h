// BalanceRecorder: writes the economy of one run as CSV — a row every second of game time and a row
// for every floor payment, purchase, level-up and building won — for tuning the game's numbers.
// The columns are listed in Columns() and described in the README; the last row, "end", holds the
// values the summary line reports.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"

class Player;
class RunMonitor;

class BalanceRecorder : public engine::WorldSystem {
public:
    // Opens the file (truncating it) and writes the header; Ok() tells whether that worked.
    explicit BalanceRecorder(const std::string& path);
    // The monitor whose win count the rows carry; set before the first frame.
    void Watch(const RunMonitor& monitor) { monitor_ = &monitor; }
    ~BalanceRecorder() override;
    BalanceRecorder(const BalanceRecorder&) = delete;
    BalanceRecorder& operator=(const BalanceRecorder&) = delete;

    bool Ok() const { return file_ != nullptr; }
    void OnEndOfFrame(engine::World& world) override;
    // Writes the "end" row and closes the file; false when writing failed.
    bool Finish(engine::World& world);

    static constexpr double tickSpacing = 1.0;  // seconds of game time between two "tick" rows
    static const std::vector<std::string_view>& Columns();

private:
    struct Pending {
        std::string_view event;
        int section = -1;
        int floor = -1;
        float amount = 0.0f;
    };
    void Subscribe(engine::World& world);
    void Row(engine::World& world, const Pending& what);

    std::FILE* file_ = nullptr;
    bool failed_ = false;
    const RunMonitor* monitor_ = nullptr;
    long long subscribedScene_ = -1;
    std::vector<Pending> pending_;  // this frame's events, written with the state at the frame's end
    double nextTick_ = 0.0;
    int levelsWon_ = 0;
    bool started_ = false;  // Play was entered in this scene
    bool frozen_ = false;

    // Sums over the run.
    long long floorsPaid_ = 0;
    double income_ = 0.0;
    double spent_ = 0.0;
    double bonus_ = 0.0;
    long long purchases_ = 0;
    long long levelUps_ = 0;
    long long taps_ = 0;
};
