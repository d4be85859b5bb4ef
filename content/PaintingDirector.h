// PaintingDirector: paints a building without the game hub, for the scenes that show one at work (the
// demo, the building preview). It owns the player, starts the level with `startUnits` painters, may
// hire one more after `hireAt` seconds, and lowers every working section towards its target at
// `descent` × `speed` progress per second, each section after its own delay; the level moves the
// rigs, paints the floors and pays for them as in play.
//
// With `restartAfter` set, the building starts over that many seconds after every section listed in
// `targets` has reached its target: a fresh player and Level::Init again, so the floors are bare, the
// painters back under the roof and the delays counted anew. `speed` scales the painting's clock (its
// delays, the hire and the descent) and the workers' animation; the pause before a restart is real time.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "game/Level.h"

class Player;

class PaintingDirector : public engine::ComponentOf<PaintingDirector> {
public:
    PaintingDirector();
    ~PaintingDirector() override;
    PaintingDirector(const PaintingDirector&);

    engine::Ref<Level> level;
    int startUnits = 4;          // painters at work from the start
    float hireAt = -1.0f;        // painting seconds before one more is hired; negative: nobody is
    float descent = 0.4f;        // progress per painting second of a working section
    float speed = 1.0f;          // painting seconds per second
    std::vector<float> targets;  // progress section i is lowered to; sections past the list stay put
    std::vector<float> delays;   // painting seconds section i waits from each start; missing: none
    float restartAfter = -1.0f;  // seconds between reaching every target and starting over; negative: never

    // The player this director made for the current round; null before the first frame.
    const Player* CurrentPlayer() const { return player.get(); }
    // How often the building has started over.
    int Restarts() const { return restarts; }
    // Every section that has a target has reached it (false before the level has its sections).
    bool AtTargets() const;

    void Start() override;
    void Update() override;

private:
    void Begin();

    engine::Fresh<std::unique_ptr<Player>> player;
    engine::Fresh<float> time{0.0f};     // painting seconds since this round began
    engine::Fresh<float> doneFor{0.0f};  // seconds every target has been reached
    engine::Fresh<bool> hired{false};
    engine::Fresh<int> restarts{0};
};
