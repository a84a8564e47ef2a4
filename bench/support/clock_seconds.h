#pragma once
// One of the system's clocks read in seconds: the wall (CLOCK_MONOTONIC), the calling thread's CPU
// time (CLOCK_THREAD_CPUTIME_ID) or the whole process's (CLOCK_PROCESS_CPUTIME_ID).

#include <ctime>

namespace bench_support {

inline double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace bench_support
