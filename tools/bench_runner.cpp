#include "tools/bench_runner.h"

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

unsigned AvailableProcessors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return unsigned(CPU_COUNT(&set));
    }
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

namespace {

// Problems a worker takes at a time: few enough that the threads finish
// together, enough that they seldom wait for the lock.
constexpr size_t CHUNK_PROBLEMS = 8;
// Chunks the workers may run ahead of the one printed next, per worker: the
// rows held in memory stay bounded however long the run and however slow one
// chunk.
constexpr size_t CHUNKS_AHEAD_PER_JOB = 64;
// How often tick is called while the workers run.
constexpr auto TICK = std::chrono::milliseconds(100);

} // namespace

void SearchCollection(const BenchCollection& run, const BenchSettings& settings, unsigned jobs,
                      const std::function<void(const ProblemRef&, const BenchRow&)>& take,
                      const std::function<void(uint64_t)>& tick) {
    const size_t problems = run.problems.size();
    const size_t chunks = (problems + CHUNK_PROBLEMS - 1) / CHUNK_PROBLEMS;
    const size_t ahead = CHUNKS_AHEAD_PER_JOB * jobs;
    const size_t weights = settings.weights.size();

    // Shared between the threads, under `lock`.
    std::mutex lock;
    std::condition_variable workWanted; // a chunk may be taken, or the run stops
    std::condition_variable rowsReady;  // a chunk is done, or a worker failed
    std::vector<std::vector<BenchRow>> done(chunks);
    std::vector<bool> ready(chunks, false);
    size_t next = 0;    // the next chunk to take
    size_t printed = 0; // chunks handed to take
    uint64_t searches = 0;
    bool stop = false;
    std::exception_ptr failure;

    const auto work = [&] {
        try {
            BenchWorker worker(run, settings);
            for (;;) {
                size_t chunk;
                {
                    std::unique_lock<std::mutex> held(lock);
                    workWanted.wait(
                        held, [&] { return stop || next >= chunks || next < printed + ahead; });
                    if (stop || next >= chunks) {
                        return;
                    }
                    chunk = next++;
                }
                std::vector<BenchRow> rows;
                const size_t first = chunk * CHUNK_PROBLEMS;
                const size_t last = std::min(problems, first + CHUNK_PROBLEMS);
                rows.reserve((last - first) * weights);
                for (size_t p = first; p < last; p++) {
                    for (size_t w = 0; w < weights; w++) {
                        rows.push_back(worker.Run(run.problems[p], w));
                    }
                }
                {
                    std::lock_guard<std::mutex> held(lock);
                    done[chunk] = std::move(rows);
                    ready[chunk] = true;
                    searches += (last - first) * weights;
                }
                rowsReady.notify_one();
            }
        } catch (...) {
            std::lock_guard<std::mutex> held(lock);
            if (!failure) {
                failure = std::current_exception();
            }
            stop = true;
            rowsReady.notify_one();
            workWanted.notify_all();
        }
    };

    std::vector<std::thread> threads;
    const auto stopAll = [&] {
        {
            std::lock_guard<std::mutex> held(lock);
            stop = true;
        }
        workWanted.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
    };
    try {
        for (unsigned i = 0; i < jobs; i++) {
            threads.emplace_back(work);
        }
        while (printed < chunks) {
            std::vector<BenchRow> rows;
            uint64_t searched = 0;
            {
                std::unique_lock<std::mutex> held(lock);
                rowsReady.wait_for(held, TICK, [&] { return ready[printed] || failure; });
                if (failure) {
                    break;
                }
                searched = searches;
                if (ready[printed]) {
                    rows = std::move(done[printed]);
                    done[printed] = {};
                    printed++;
                }
            }
            workWanted.notify_all();
            if (!rows.empty()) {
                const size_t first = (printed - 1) * CHUNK_PROBLEMS;
                for (size_t i = 0; i < rows.size(); i++) {
                    take(run.problems[first + i / weights], rows[i]);
                }
            }
            tick(searched);
        }
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
    if (failure) {
        std::rethrow_exception(failure);
    }
}
