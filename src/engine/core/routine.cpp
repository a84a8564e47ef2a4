/*
 * Runs coroutines as routines owned by components. A co_await inside a routine records in its
 * promise what it waits for; the scheduler keeps started coroutines in a table by id and, after
 * the update and at the end of the frame, resumes those whose wait is over. A resumed routine may
 * start, stop or finish others, so entries are looked up again by id after a resume. A routine
 * stopped while it runs is only marked, and destroyed once control is back in the scheduler.
 */
#include "engine/core/routine.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/isolation.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace engine {

using Wait = detail::RoutineWait;

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The coroutine held so far is destroyed first, since overwriting the handle would leak
        // its frame.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Rethrows the current exception to reach its message. Returning normally swallows it, so one
// failing routine does not unwind into the scheduler.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

namespace {
// Clears the whole wait first, so no condition or time is left from an earlier one. The frame
// number lets Due hold frame-based waits back until a later frame: even a wait of 0 seconds lasts
// until the next one.
std::suspend_always Set(Routine::promise_type& p, Wait::Kind kind) {
    p.wait = {};
    p.wait.kind = kind;
    p.wait.requestedFrame = Time::frameCount();
    return {};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return Set(*this, Wait::Kind::NextFrame);
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    return Set(*this, Wait::Kind::EndOfFrame);
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    Set(*this, Wait::Kind::ScaledUntil);
    wait.until = Time::time() + double(w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    Set(*this, Wait::Kind::UnscaledUntil);
    wait.until = Time::unscaledTime() + double(w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    Set(*this, Wait::Kind::Until);
    wait.condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    Set(*this, Wait::Kind::While);
    wait.condition = std::move(w.condition);
    return {};
}

Routine::promise_type::JoinAwaiter Routine::promise_type::await_transform(Routine child) {
    // Unpacks the layout of ObjectId::Packed, index in the low half and generation in the high
    // half: 0x0000000200000007 is slot 7, generation 2.
    auto* owner = dynamic_cast<Component*>(
        ObjectRegistry::Find(ObjectId{uint32_t(ownerPacked), uint32_t(ownerPacked >> 32)}));
    // Without a living owner or an engine the child is not started, and no wait is recorded.
    if (!owner || !Engine::HasInstance()) return {true};
    RoutineHandle h = Engine::Instance().routines().Start(*owner, std::move(child), id);
    // Start runs the child up to its first wait. A child that ends before waiting is already
    // finished here, and a wait recorded for it would have nothing to wait for.
    if (!h.IsRunning()) return {true};
    Set(*this, Wait::Kind::Routine);
    wait.routine = h.id;
    return {false};
}

Routine::promise_type::JoinAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
    if (!other.IsRunning()) return {true};
    Set(*this, Wait::Kind::Routine);
    wait.routine = other.id;
    return {false};
}

// Id 0 marks an empty handle, as Start returns for an empty routine.
bool RoutineHandle::IsRunning() const {
    return id != 0 && Engine::HasInstance() && Engine::Instance().routines().IsRunning(id);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, e] : routines_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, uint64_t parent) {
    // The scheduler now owns the coroutine, and destroys it when it finishes, is stopped or the
    // scheduler goes.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = nextId_++;
    // Both must be set before the first resume: a nested co_await reads them to find the owner and
    // to name this routine as the child's parent.
    h.promise().id = id;
    h.promise().ownerPacked = owner.id().Packed();
    routines_[id] = Entry{h, owner.id(), parent};
    Resume(id);  // runs at once up to its first wait
    return {id};
}

// A routine asked to stop counts as ended at once, though its entry remains until its resume
// returns.
bool RoutineScheduler::IsRunning(uint64_t id) const {
    auto it = routines_.find(id);
    return it != routines_.end() && !it->second.stopRequested;
}

void RoutineScheduler::Stop(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // Nested steps go with the routine that runs them.
    std::vector<uint64_t> children;
    // Collected before anything is erased, because the recursive calls below change the table.
    for (auto& [cid, e] : routines_)
        if (e.parent == id) children.push_back(cid);
    // A coroutine cannot be destroyed while it is executing, for instance when it stops itself.
    // Resume sees the mark and destroys it afterwards.
    if (it->second.running) {
        it->second.stopRequested = true;
    } else {
        it->second.handle.destroy();
        routines_.erase(it);
    }
    for (uint64_t c : children) Stop(c);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, e] : routines_)
        if (e.owner == owner.id()) ids.push_back(id);
    // Stopping a parent may already have removed a child in this list; Stop then finds no entry
    // and returns.
    for (uint64_t id : ids) Stop(id);
}

void RoutineScheduler::Resume(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Object* owner = ObjectRegistry::Find(it->second.owner);
    if (!owner) {
        Stop(id);
        return;
    }
    Routine::Handle h = it->second.handle;
    it->second.running = true;
    // Drops the wait that just ended, together with its condition, before the routine can record a
    // new one.
    h.promise().wait = {};
    {
        // The random scope covers the resume alone and closes before Finish below can resume other
        // routines, which open their own.
        auto* component = dynamic_cast<Component*>(owner);
        std::optional<IsolatedRandomScope> isolated;
        if (component) isolated.emplace(*component);
        h.resume();
    }
    it = routines_.find(id);  // the routine may have started others
    if (it == routines_.end()) return;
    it->second.running = false;
    if (it->second.stopRequested) {
        h.destroy();
        routines_.erase(it);
        return;
    }
    if (h.done()) Finish(id);
}

void RoutineScheduler::Finish(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // Erased before the waiting routines go on, so that they see this one as no longer running.
    it->second.handle.destroy();
    routines_.erase(it);
    // Whoever waits for this routine goes on in the same frame.
    std::vector<uint64_t> waiting;
    for (auto& [wid, e] : routines_) {
        const Wait& w = e.handle.promise().wait;
        // A running routine is skipped because it is still inside its own resume. That is the case
        // of a parent whose child finishes during Start.
        if (!e.running && w.kind == Wait::Kind::Routine && w.routine == id) waiting.push_back(wid);
    }
    for (uint64_t w : waiting) Resume(w);
}

// The end-of-frame pass answers only for EndOfFrame waits, and the other pass never does, so one
// wait cannot be served by both.
bool RoutineScheduler::Due(const Entry& e, bool endOfFrame) const {
    const Wait& w = e.handle.promise().wait;
    if (endOfFrame) return w.kind == Wait::Kind::EndOfFrame;
    bool laterFrame = w.requestedFrame < Time::frameCount();
    switch (w.kind) {
        case Wait::Kind::NextFrame:
            return laterFrame;
        case Wait::Kind::ScaledUntil:
            return laterFrame && Time::time() >= w.until;
        case Wait::Kind::UnscaledUntil:
            return laterFrame && Time::unscaledTime() >= w.until;
        case Wait::Kind::Until:
            // Without a condition, Until never comes due, while While comes due on the next frame.
            return laterFrame && w.condition && w.condition();
        case Wait::Kind::While:
            return laterFrame && !(w.condition && w.condition());
        case Wait::Kind::Routine:
            // Catches routines that were stopped: Stop does not wake those waiting for them, as
            // Finish does, so they go on at the next pass. No later frame is required.
            return !IsRunning(w.routine);
        case Wait::Kind::None:
        case Wait::Kind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeAfterUpdate() {
    std::vector<uint64_t> ids;
    ids.reserve(routines_.size());
    // Works on a copy of the ids, since resuming may add or erase entries. Routines started during
    // this pass are first checked in the next one.
    for (auto& [id, e] : routines_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = routines_.find(id);
        if (it == routines_.end() || it->second.running) continue;
        // Checked before the wait, so a routine whose owner is gone ends now, not when its wait
        // would have come due.
        if (!ObjectRegistry::Find(it->second.owner)) {
            Stop(id);
            continue;
        }
        if (Due(it->second, false)) Resume(id);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    std::vector<uint64_t> ids;
    // Listing the ids first means that a routine looping on EndOfFrame is resumed once per call
    // instead of endlessly.
    for (auto& [id, e] : routines_)
        if (e.handle.promise().wait.kind == Wait::Kind::EndOfFrame) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = routines_.find(id);
        if (it == routines_.end() || it->second.running) continue;
        // Asks again, because a routine resumed earlier in this loop may have changed what this
        // one waits for.
        if (Due(it->second, true)) Resume(id);
    }
}

}  // namespace engine
