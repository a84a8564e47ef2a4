/*
 * Checks the main-thread queue of the services: a posted callback waits for the next step, one
 * posted from inside a callback waits for the step after that, and a callback that throws does not
 * stop those behind it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

TEST(ServicesModuleTest, PostedWorkRunsAtTheStartOfTheNextFrame) {
    engine_test::HeadlessEngine game;
    auto& services = engine::Services::Get();
    EXPECT_EQ(services.Order(), 300);
    std::vector<int> ran;
    services.mainThread().Post([&] {
        ran.push_back(1);
        services.mainThread().Post([&] { ran.push_back(2); });  // waits for the frame after
    });
    EXPECT_TRUE(ran.empty());
    game.Step();
    EXPECT_EQ(ran, std::vector<int>{1});
    game.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(ServicesModuleTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    engine_test::HeadlessEngine game;
    auto& queue = engine::Services::Get().mainThread();
    engine::LogCapture log;
    bool after = false;
    // Queued ahead of the second callback, so `after` turns true only if the queue carries on past
    // the exception.
    queue.Post([] { throw std::runtime_error("bad reply"); });
    queue.Post([&] { after = true; });
    game.Step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("A service callback failed: bad reply"));
}

}  // namespace
