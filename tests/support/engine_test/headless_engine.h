#pragma once
// The headless test fixture: an engine with a temporary data folder, virtual time and a fixed
// seed. Tests step frames and advance seconds; nothing waits on the real clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/date_time.h"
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
    // The device's wall clock starts at 2026-03-02 10:00 UTC (local offset 0) and moves on with
    // every frame; a test can jump it by days.
    engine::ManualDeviceClock& deviceClock() { return *deviceClock_; }
    void AdvanceDeviceClock(engine::TimeSpan by) { deviceClock_->Advance(by); }

private:
    TempFolder folder_;
    double realTime_ = 0;
    std::shared_ptr<engine::ManualDeviceClock> deviceClock_;
    std::unique_ptr<engine::Engine> engine_;
};

// A gtest fixture holding a HeadlessEngine as `game`.
class EngineTest : public ::testing::Test {
protected:
    HeadlessEngine game;
};

}  // namespace engine_test
