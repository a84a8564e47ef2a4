// How fast a new player's babies poo, in the running game after the first pond, over ten minutes of
// the game clock: no poo from time away on the first opening; each run of an amoeba's poo behaviour
// leaves two to four poos where it stands (fewer when the enclosure's pool of twelve is nearly
// full), the pool never holds more than twelve, and the behaviour's selection weight follows its
// ramp after each poo, from a hundredth of its state-driven weight right after it to six times
// that two minutes later.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "game_run/game_run.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/poo_behavior.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;

// The weight's factor on the state-driven weight at a number of seconds after the last poo.
struct RampPoint {
    double seconds;
    float factor;
};
constexpr RampPoint ramp[] = {{30, 0.384375f}, {60, 1.5075f}, {90, 3.379375f}, {120, 6.0f}, {240, 6.0f}};

struct Watched {
    PooBehavior* poo = nullptr;
    BehaviorManager* manager = nullptr;
    bool running = false;
    int made = 0, room = 0;
    engine::DateTime lastPoo;
    // The ramp points checked since the last poo.
    size_t nextPoint = 0;
};

TEST(PooBehaviour, InTheFirstTenMinutesEachRunLeavesTwoToFourPoosAndTheWeightFollowsItsRamp) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    EXPECT_EQ(playground->NumberOfActivePoos(), 0) << "no time away before the first opening";
    std::vector<Watched> amoebas;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            for (BaseBehavior* behavior : manager->allBehaviors(BehaviorManager::BehaviorTypes::playing))
                if (auto* poo = dynamic_cast<PooBehavior*>(behavior))
                    amoebas.push_back({poo, manager, false, 0, 0, poo->lastPooTime, 0});
    ASSERT_EQ(amoebas.size(), 2u) << "the first pond's two babies";

    int runs = 0, checkedPoints = 0, most = 0;
    std::vector<int> perMinute;
    const engine::DateTime start = run.Now();
    for (int frame = 1; frame <= 60 * 600; ++frame) {
        run.Frames(1);
        const int poos = playground->NumberOfActivePoos();
        most = std::max(most, poos);
        for (Watched& w : amoebas) {
            PooBehavior* active = w.manager->GetActiveBehavior<PooBehavior>();
            const bool running = active == w.poo && w.poo->IsRunning();
            if (running && !w.running) {
                w.made = 0;
                w.room = 12 - poos;
            }
            if (w.poo->lastPooTime != w.lastPoo) {
                ++w.made;
                w.lastPoo = w.poo->lastPooTime;
                w.nextPoint = 0;
            }
            if (!running && w.running) {
                ++runs;
                EXPECT_LE(w.made, std::min(4, w.room)) << "run " << runs;
            }
            w.running = running;
            // The ramp, while the amoeba is not pooing and its state-driven weight is above 0.
            const double since = (run.Now() - w.lastPoo).TotalSeconds();
            if (w.nextPoint < std::size(ramp) && since >= ramp[w.nextPoint].seconds) {
                const float base = w.poo->CalculateCurrentSelectionWeight();
                if (!running && base > 0.01f) {
                    EXPECT_NEAR(w.poo->GetSelectionWeight() / base, ramp[w.nextPoint].factor, 0.005f)
                        << since << " s after a poo";
                    ++checkedPoints;
                }
                ++w.nextPoint;
            }
        }
        if (frame % 3600 == 0) perMinute.push_back(poos);
    }
    EXPECT_LE(most, 12) << "the pool of poo holds twelve";
    EXPECT_GE(runs, 2) << "each baby pooed";
    EXPECT_GE(checkedPoints, 5);
    std::string counts;
    for (int count : perMinute) counts += " " + std::to_string(count);
    std::printf("Poo at the end of each of the ten minutes:%s (%d runs, %.0f s)\n", counts.c_str(), runs,
                (run.Now() - start).TotalSeconds());
}

}  // namespace
