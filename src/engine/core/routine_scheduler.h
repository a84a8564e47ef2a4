#pragma once
// Engine-internal: keeps the running routines and resumes them at the frame's resumption points.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component& owner, Routine routine, uint64_t parent = 0);
    void Stop(uint64_t id);
    void StopAllOf(const Component& owner);
    bool IsRunning(uint64_t id) const;

    void ResumeAfterUpdate();
    void ResumeEndOfFrame();
    size_t count() const { return routines_.size(); }

private:
    struct Entry {
        Routine::Handle handle;
        ObjectId owner;
        uint64_t parent = 0;  // a routine that awaits this one as its nested step
        bool running = false;
        bool stopRequested = false;
    };
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    bool Due(const Entry& e, bool endOfFrame) const;

    uint64_t nextId_ = 1;
    std::map<uint64_t, Entry> routines_;  // ordered by start
};

}  // namespace engine
