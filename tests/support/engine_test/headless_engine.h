#pragma once
// The headless test fixture: an engine with a temporary data folder, virtual time and a fixed
// seed. Tests step frames and advance seconds; nothing waits on the real clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/engine.h"
#include "engine_test/temp_folder.h"

namespace engine_test {

class HeadlessEngine {
public:
    explicit HeadlessEngine(uint64_t seed = 12345);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    engine::Engine& engine() { return *engine_; }
    const TempFolder& dataFolder() const { return folder_; }

    // One or more frames of `frameTime` seconds of unscaled time each.
    void Step(int frames = 1, float frameTime = 1.0f / 60.0f);
    // Frames of `frameTime` until at least `seconds` of unscaled time have passed.
    void Advance(double seconds, float frameTime = 1.0f / 60.0f);
    // The real-time clock (stopwatches, realtimeSinceStartup) as the test sets it.
    void SetRealTime(double seconds) { realTime_ = seconds; }

private:
    TempFolder folder_;
    double realTime_ = 0;
    std::unique_ptr<engine::Engine> engine_;
};

// A gtest fixture holding a HeadlessEngine as `game`.
class EngineTest : public ::testing::Test {
protected:
    HeadlessEngine game;
};

}  // namespace engine_test
