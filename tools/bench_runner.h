#pragma once
// Runs a bench collection on several threads, one BenchWorker each, and hands
// the rows back in the run's order (file, problem, weight) whatever the
// threads' pace, so that the output does not depend on their number.

#include <cstdint>
#include <functional>

#include "tools/bench_collection.h"
#include "tools/bench_worker.h"

// Searches every problem of run.problems at every weight of settings on
// `jobs` threads. take(problem, row) is called on the calling thread for each
// row, in order; tick(searchesDone) there too, several times a second while
// the threads work. A worker's failure (out of memory, say) stops the run and
// is thrown again here.
void SearchCollection(const BenchCollection& run, const BenchSettings& settings, unsigned jobs,
                      const std::function<void(const ProblemRef&, const BenchRow&)>& take,
                      const std::function<void(uint64_t)>& tick);

// The processors this process may run on: the default of --jobs.
unsigned AvailableProcessors();
