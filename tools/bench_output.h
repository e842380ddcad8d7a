#pragma once
// What brassel-cli bench prints: a row per problem and weight, as a JSON line
// or a CSV row, and the summaries (JSON lines): one per scenario file when the
// run has several, one for the run. Rows come in the run's order; a file's
// summary follows its last row.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/bench_collection.h"
#include "tools/bench_worker.h"

enum class BenchFormat { JSON, CSV };

// The CSV header, the columns of every row.
extern const char* const BENCH_CSV_HEADER;

// Counts over a set of rows, for a summary.
struct BenchTotals {
    uint32_t problems = 0;
    uint32_t skipped = 0;
    uint32_t found = 0;
    uint32_t cut = 0;
    uint32_t noPath = 0;
    uint32_t poolExhausted = 0;
    uint32_t blocked = 0;
    uint64_t expanded = 0;
    std::vector<double> times; // seconds of each search
    double ratioSum = 0;
    uint32_t ratioCount = 0;
    // With --check.
    uint32_t valid = 0;
    uint32_t optimal = 0;
    uint32_t failing = 0;

    void Add(const BenchRow& row, const Scenario& s, bool check);
};

class BenchOutput {
  public:
    // Rows go to `rows`, summaries to `summaries` (which may be the same).
    BenchOutput(const BenchCollection& run, const BenchSettings& settings, BenchFormat format,
                const std::string& shard, FILE* rows, FILE* summaries);

    // The CSV header; nothing for JSON.
    void Begin();
    // One row, counted in its file's and the run's totals.
    void Row(const ProblemRef& problem, const BenchRow& row);
    // The summaries still due: every file's not yet given, then the run's.
    void Finish();

    // Lines for standard error at the end: per file, the problems skipped for
    // coordinates outside the cells searched and a picture's cut.
    const std::vector<std::string>& Notices() const { return notices_; }
    uint32_t Failing() const { return run_.failing; }

  private:
    // The summaries of every file before `file`.
    void FinishFilesBefore(uint32_t file);
    void PrintSummary(BenchTotals& totals, const std::string& head, const std::string& tail);

    const BenchCollection& collection_;
    const BenchSettings& settings_;
    BenchFormat format_;
    std::string shard_;
    FILE* rows_;
    FILE* summaries_;
    BenchTotals run_;
    BenchTotals file_;
    uint32_t fileIndex_ = 0;
    std::vector<std::string> notices_;
};

// Text as a CSV field: quoted, with its quotes doubled, when it holds a
// comma, a quote or a line end.
std::string CsvField(const std::string& text);
