/*
 * Sets the process-wide data folder, seed and clocks, builds an engine on them, and resets the
 * folder and clocks at destruction, so two of these objects must not overlap. Each step moves both
 * clocks before the engine's frame runs.
 */
#include "engine_test/headless_engine.h"

#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine_test {

HeadlessEngine::HeadlessEngine(uint64_t seed) {
    engine::Files::SetDataFolder(folder_.path());
    engine::Random::InitState(seed);
    engine::Time::SetRealClock([this] { return realTime_; });
    deviceClock_ = std::make_shared<engine::ManualDeviceClock>(
        engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::DateTime::SetDeviceClock(deviceClock_);
    engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan::Zero());
    engine_ = std::make_unique<engine::Engine>();
}

HeadlessEngine::~HeadlessEngine() {
    // The engine goes first, while its clocks and folder are still in place.
    engine_.reset();
    engine::Time::SetRealClock(nullptr);
    engine::DateTime::ResetDeviceClock();
    engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    engine::Files::SetDataFolder("");
}

void HeadlessEngine::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) {
        realTime_ += double(frameTime);
        // Adding 0.5 rounds a positive frame time to the nearest tick instead of cutting it down.
        deviceClock_->Advance(
            engine::TimeSpan(int64_t(double(frameTime) * double(engine::TimeSpan::TicksPerSecond) + 0.5)));
        engine_->Step(frameTime);
    }
}

void HeadlessEngine::Advance(double seconds, float frameTime) {
    // The 1e-9 s of slack keeps a sum of frame times that rounds just short of the end from
    // costing an extra frame.
    double end = engine::Time::unscaledTime() + seconds - 1e-9;
    while (engine::Time::unscaledTime() < end) Step(1, frameTime);
}

}  // namespace engine_test
