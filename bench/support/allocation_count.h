#pragma once
// The heap allocations of the whole program so far, for the benchmarks' allocation counters. A
// benchmark that links this in has every plain allocation form replaced by one that counts.

namespace bench_support {

long Allocations();

}  // namespace bench_support
