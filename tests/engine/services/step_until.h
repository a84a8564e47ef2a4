#pragma once
// Steps the headless engine until a condition holds, for results that come from another thread
// (a real server); gives up after a bound of frames rather than hanging.

#include <chrono>
#include <functional>
#include <thread>

#include "engine_test/headless_engine.h"

namespace services_test {

inline bool StepUntil(engine_test::HeadlessEngine& game, const std::function<bool()>& done,
                      int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace services_test
