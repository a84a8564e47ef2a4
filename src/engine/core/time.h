#pragma once
// Engine time. The frame loop advances these clocks, so a test can run days of game time in
// milliseconds and a run can be replayed with the same frame times.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    static float deltaTime();  // scaled; the fixed step length inside FixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();  // 0.02 s of scaled time
    static void setFixedDeltaTime(float seconds);
    static float maximumDeltaTime();  // frame time cap for physics and scaled time: 1/3 s
    static float timeScale();
    static void setTimeScale(float scale);
    static double time();  // scaled seconds since start
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static bool inFixedTimeStep();
    static int targetFrameRate();  // -1: as fast as possible
    static void setTargetFrameRate(int fps);

    // The real-time clock behind realtimeSinceStartup and Stopwatch; tests replace it.
    using RealClock = std::function<double()>;  // seconds
    static void SetRealClock(RealClock clock);
    static double RealNow();
};

// Measures real time, for per-frame work budgets.
class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart() { start_ = Time::RealNow(); }
    double ElapsedSeconds() const { return Time::RealNow() - start_; }
    double ElapsedMilliseconds() const { return ElapsedSeconds() * 1000.0; }

private:
    double start_ = 0;
};

}  // namespace engine
