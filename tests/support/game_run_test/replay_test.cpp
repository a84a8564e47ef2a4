// A whole-game run replays: the same start, script and frames give the same game, however slowly
// the machine gets through the frames. Two runs of the new player's first pond, the second paused
// between its frames as a loaded machine would be, see the same amoebas (the same identifiers,
// so the same files, lists and orders) at the same places, frame by frame.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using game_run::GameRun;

// What the frame shows of the world: each amoeba by its identifier, and every body's place.
std::string Fingerprint() {
    std::string text;
    char line[96];
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        const engine::Vector3 at = amoeba->transform().position();
        std::snprintf(line, sizeof line, " %.5f,%.5f", static_cast<double>(at.x), static_cast<double>(at.y));
        text += amoeba->guid.ToString() + line;
    }
    for (engine::Rigidbody2D* body : engine::GameObject::FindObjectsOfType<engine::Rigidbody2D>(false)) {
        const engine::Vector2 at = body->position();
        std::snprintf(line, sizeof line, " %.5f,%.5f", static_cast<double>(at.x), static_cast<double>(at.y));
        text += line;
    }
    return text;
}

std::vector<std::string> PlayPond(std::chrono::milliseconds pause) {
    GameRun run;
    run.Start();
    EXPECT_TRUE(run.PlayFirstPond());
    std::vector<std::string> frames;
    for (int frame = 0; frame < 240; ++frame) {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        run.Frames(1);
        frames.push_back(Fingerprint());
    }
    return frames;
}

TEST(GameRunReplay, ASlowedRunOfTheFirstPondSeesTheSameFrames) {
    const std::vector<std::string> first = PlayPond(std::chrono::milliseconds(0));
    const std::vector<std::string> slowed = PlayPond(std::chrono::milliseconds(20));
    ASSERT_EQ(first.size(), slowed.size());
    ASSERT_FALSE(first.front().empty());
    for (size_t frame = 0; frame < first.size(); ++frame)
        ASSERT_EQ(first[frame], slowed[frame]) << "frame " << frame << " after the pond";
}

}  // namespace
