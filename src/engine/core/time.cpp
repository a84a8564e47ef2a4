/*
 * Serves clock readings and settings from one shared TimeState that the frame loop advances. Some
 * setters correct or ignore bad input before storing it, and real time comes from a replaceable
 * clock with the steady clock as fallback.
 */
#include "engine/core/time.h"

#include <chrono>

#include "engine/core/engine_state.h"

namespace engine {
namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Time::RealClock& Clock() {
    static Time::RealClock clock;
    return clock;
}

}  // namespace

detail::TimeState& detail::TimeData() {
    static TimeState state;
    return state;
}

// The state is replaced first, since that would wipe a start time stored earlier;
// realtimeSinceStartup then counts from this call.
void detail::ResetTime() {
    TimeData() = TimeState{};
    TimeData().realStart = Time::RealNow();
}

float Time::deltaTime() {
    auto& t = detail::TimeData();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return detail::TimeData().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return detail::TimeData().fixedDeltaTime;
}
// Zero, negative and NaN lengths leave the old step in place.
void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0) detail::TimeData().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() {
    return detail::TimeData().maximumDeltaTime;
}
float Time::timeScale() {
    return detail::TimeData().timeScale;
}
// A negative scale becomes 0, so scaled time can stop but not run backwards.
void Time::setTimeScale(float scale) {
    detail::TimeData().timeScale = scale < 0 ? 0 : scale;
}
double Time::time() {
    return detail::TimeData().time;
}
double Time::unscaledTime() {
    return detail::TimeData().unscaledTime;
}
double Time::fixedTime() {
    return detail::TimeData().fixedTime;
}
double Time::realtimeSinceStartup() {
    return RealNow() - detail::TimeData().realStart;
}
int64_t Time::frameCount() {
    return detail::TimeData().frameCount;
}
bool Time::inFixedTimeStep() {
    return detail::TimeData().inFixedStep;
}
int Time::targetFrameRate() {
    return detail::TimeData().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    detail::TimeData().targetFrameRate = fps <= 0 ? -1 : fps;
}

void Time::SetRealClock(RealClock clock) {
    Clock() = std::move(clock);
}
// An empty function, the initial state, selects the steady clock; setting an empty one brings it
// back.
double Time::RealNow() {
    return Clock() ? Clock()() : SteadySeconds();
}

}  // namespace engine
