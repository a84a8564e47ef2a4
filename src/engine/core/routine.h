#pragma once
// Routines that resume across frames: C++20 coroutines owned by a component.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds(0.5f);      // scaled time
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([&] { return ready; });
//       co_await OtherRoutine();                  // runs it and waits for its end
//   }
//   handle = StartRoutine(Blink());
//
// A routine resumes after the frame's Updates (EndOfFrame: after drawing). It stops when its
// owner's object is switched off or destroyed and never resumes on a dead owner.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitSecondsRealtime {  // unscaled time
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// Names a started routine; reads as finished once it ends or is stopped.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledUntil, UnscaledUntil, Until, While, Routine };
    Kind kind = Kind::None;
    double until = 0;
    std::function<bool()> condition;
    uint64_t routine = 0;
    int64_t requestedFrame = 0;
};
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineWait wait;
        uint64_t id = 0;
        uint64_t ownerPacked = 0;  // the owning component's id

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);

        struct JoinAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        JoinAwaiter await_transform(Routine child);
        JoinAwaiter await_transform(RoutineHandle other);
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
