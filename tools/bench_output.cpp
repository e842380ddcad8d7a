/*
 * Writes the output of a bench run. Row prints each problem's result to rows_, as a CSV row or a
 * JSON line, and adds it to the current file's totals. When a row from a later file arrives,
 * FinishFilesBefore closes the earlier files: it collects their notice lines, prints a per-file
 * summary when the run has several files, and folds each file's totals into the run's. Finish
 * closes the files still open and prints the run summary. Rows must arrive in file order, because
 * fileIndex_ only moves forward. Begin, which writes the CSV header, belongs before the first row.
 */
#include "tools/bench_output.h"

#include <algorithm>
#include <cmath>

#include "tools/bench_results.h"

// The columns are in the order that Row's CSV fprintf writes them.
const char* const BENCH_CSV_HEADER = "map,index,bucket,start,goal,algorithm,rules,weight,status,"
                                     "expanded,generated,length,optimal,ratio,valid,time_ns";

namespace {

std::string Number(double value) {
    char text[64];
    // %.9g keeps nine significant digits and drops trailing zeros: 2.5 prints as "2.5", and 1/3 as
    // "0.333333333".
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The weight as the rows give it: a whole number for the designed search.
std::string WeightText(const BenchSettings& settings, double weight) {
    // The designed search's weight is printed as its integer part, so 3.0 gives "3". Any other
    // weight goes through Number.
    return settings.choice.designed ? std::to_string(uint32_t(weight)) : Number(weight);
}

// The value at a fraction of the sorted times: the median as the mean of the
// middle two for an even count, other fractions by nearest rank.
double Median(const std::vector<double>& sorted) {
    // This needs a non-empty vector; PrintSummary checks for empty times before calling it. For
    // example, {1, 2, 3} gives 2, and {1, 2, 3, 4} gives 2.5.
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double NearestRank(const std::vector<double>& sorted, double fraction) {
    // The rank is 1-based and clamped to 1..n. For 0.99 over 50 times it is ceil(49.5) = 50, the
    // largest time; over 200 times it is 198, which is sorted[197].
    size_t rank = size_t(std::ceil(fraction * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The ratio of a found path to the optimum, when it counts: not for a cut
// path, nor for an optimum of 0.
bool HasRatio(const BenchRow& row, const Scenario& s) {
    return row.found && !row.cut && s.optimal > 0;
}

} // namespace

std::string CsvField(const std::string& text) {
    // Text free of commas, quotes and line ends is returned as it is. Otherwise `a,"b` becomes
    // `"a,""b"`.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

void BenchTotals::Add(const BenchRow& row, const Scenario& s, bool check) {
    // Every row counts as a problem. A row that was not searched counts only as skipped and adds
    // no time.
    problems++;
    if (!row.searched) {
        skipped++;
        return;
    }
    times.push_back(double(row.timeNs) * 1e-9);
    expanded += row.expanded;
    const std::string status = row.status;
    if (row.found) {
        found++;
        cut += row.cut;
        if (HasRatio(row, s)) {
            ratioSum += row.length / s.optimal;
            ratioCount++;
        }
    } else if (status == "no_path") {
        noPath++;
    } else if (status == "pool_exhausted") {
        poolExhausted++;
    } else {
        blocked++;
    }
    if (check) {
        valid += row.valid;
        // With --check, a row counts as optimal only if it is also valid.
        optimal += row.valid && row.matchesOptimum;
        failing += !row.failure.empty();
    }
}

BenchOutput::BenchOutput(const BenchCollection& run, const BenchSettings& settings,
                         BenchFormat format, const std::string& shard, FILE* rows, FILE* summaries)
    : collection_(run), settings_(settings), format_(format), shard_(shard), rows_(rows),
      summaries_(summaries) {}

void BenchOutput::Begin() {
    if (format_ == BenchFormat::CSV) {
        std::fprintf(rows_, "%s\n", BENCH_CSV_HEADER);
    }
}

void BenchOutput::Row(const ProblemRef& problem, const BenchRow& row) {
    // Closing the earlier files first puts each file's summary right after its last row. It also
    // leaves file_ holding only the current file's rows.
    FinishFilesBefore(problem.file);
    const BenchFile& file = collection_.files[problem.file];
    const Scenario& s = file.problems[problem.index];
    file_.Add(row, s, settings_.check);
    const std::string weight = WeightText(settings_, row.weight);
    const bool designed = settings_.choice.designed;
    // In CSV, the columns a row lacks are left empty: the counts and time of an unsearched row,
    // the length of an unfound path, and the ratio when HasRatio fails. The valid column stays
    // empty without --check.
    if (format_ == BenchFormat::CSV) {
        const std::string length = row.found ? Number(row.length) : "";
        std::fprintf(rows_, "%s,%u,%u,%u:%u,%u:%u,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n",
                     CsvField(s.map).c_str(), problem.index, s.bucket, s.startX, s.startY, s.goalX,
                     s.goalY, settings_.choice.Name().c_str(), settings_.choice.Rules(),
                     weight.c_str(), row.status,
                     row.searched ? std::to_string(row.expanded).c_str() : "",
                     row.searched ? std::to_string(row.generated).c_str() : "", length.c_str(),
                     Number(s.optimal).c_str(),
                     HasRatio(row, s) ? Number(row.length / s.optimal).c_str() : "",
                     settings_.check && row.searched ? (row.valid ? "true" : "false") : "",
                     row.searched ? std::to_string(row.timeNs).c_str() : "");
        return;
    }
    std::fprintf(rows_,
                 "{\"index\":%u,\"line\":%u,\"bucket\":%u,\"start\":[%u,%u],\"goal\":[%u,%u],",
                 problem.index, s.line, s.bucket, s.startX, s.startY, s.goalX, s.goalY);
    // Every JSON row shape ends with this tail, which also closes the object.
    const std::string tail = ",\"map\":" + JsonString(s.map) + ",\"weight\":" + weight +
                             ",\"scen\":" + JsonString(file.scen) + "}\n";
    // An unsearched row keeps its optimum but gives null for every measured value.
    if (!row.searched) {
        std::fprintf(rows_,
                     "\"status\":\"skipped\",\"length\":null,\"cost\":null,\"optimal\":%s,"
                     "\"cut\":false,\"expanded\":null,\"time_s\":null%s",
                     Number(s.optimal).c_str(), tail.c_str());
        return;
    }
    const double seconds = double(row.timeNs) * 1e-9;
    // For the benchmark algorithms, the cost printed is the length and cut is always false. JPS
    // rows also give their jump point count.
    if (!designed) {
        const std::string length = row.found ? Number(row.length) : "null";
        std::string algorithm =
            ",\"algorithm\":\"" + settings_.choice.Name() + "\",\"rules\":\"benchmark\"";
        if (settings_.choice.algorithm == SearchAlgorithm::JPS) {
            algorithm += ",\"jump_points\":" + std::to_string(row.jumpPoints);
        }
        std::fprintf(rows_,
                     "\"status\":\"%s\",\"length\":%s,\"cost\":%s,\"optimal\":%s,"
                     "\"cut\":false,\"expanded\":%llu,\"generated\":%llu,\"time_s\":%.9f%s%s",
                     row.status, length.c_str(), length.c_str(), Number(s.optimal).c_str(),
                     static_cast<unsigned long long>(row.expanded),
                     static_cast<unsigned long long>(row.generated), seconds, algorithm.c_str(),
                     tail.c_str());
        return;
    }
    const std::string length = row.found ? Number(row.length) : "null";
    // The designed search prints its own integer cost and the row's real cut flag.
    const std::string cost = row.found ? std::to_string(row.cost) : "null";
    std::fprintf(rows_,
                 "\"status\":\"%s\",\"length\":%s,\"cost\":%s,\"optimal\":%s,\"cut\":%s,"
                 "\"expanded\":%llu,\"time_s\":%.9f%s",
                 row.status, length.c_str(), cost.c_str(), Number(s.optimal).c_str(),
                 row.cut ? "true" : "false", static_cast<unsigned long long>(row.expanded), seconds,
                 tail.c_str());
}

void BenchOutput::FinishFilesBefore(uint32_t file) {
    // Every file from fileIndex_ up to `file` - 1 is closed, including files that had no row at
    // all. A file whose problems all fell to other shards still gets its per-file summary, with
    // zero counts.
    for (; fileIndex_ < file; fileIndex_++) {
        const BenchFile& done = collection_.files[fileIndex_];
        // The line that counts the problems left out, and says a picture's cut.
        const BenchMap& map = collection_.maps[done.mapOf.empty() ? 0 : done.mapOf[0]];
        std::string said = done.mapOf.empty() ? "" : map.cutNotice;
        if (file_.skipped > 0) {
            said += (said.empty() ? "" : "; ") + std::to_string(file_.skipped) + " of " +
                    std::to_string(file_.problems) +
                    " problems skipped: a start or goal lies outside the " +
                    std::to_string(map.regionColumns) + " x " + std::to_string(map.regionRows) +
                    (map.picture ? " cells shown" : " cells searched");
        }
        // With a single file, the run summary already covers that file, so no per-file summary is
        // printed and notices carry no file prefix.
        const bool several = collection_.files.size() > 1;
        if (!said.empty()) {
            notices_.push_back(several ? done.scen + ": " + said : said);
        }
        if (several) {
            PrintSummary(file_, "\"summary\":\"file\",\"scen\":" + JsonString(done.scen) + ",", "");
        }
        run_.problems += file_.problems;
        run_.skipped += file_.skipped;
        run_.found += file_.found;
        run_.cut += file_.cut;
        run_.noPath += file_.noPath;
        run_.poolExhausted += file_.poolExhausted;
        run_.blocked += file_.blocked;
        run_.expanded += file_.expanded;
        run_.times.insert(run_.times.end(), file_.times.begin(), file_.times.end());
        run_.ratioSum += file_.ratioSum;
        run_.ratioCount += file_.ratioCount;
        run_.valid += file_.valid;
        run_.optimal += file_.optimal;
        run_.failing += file_.failing;
        // The file's totals are reset so the next file starts counting from zero.
        file_ = BenchTotals{};
    }
}

void BenchOutput::Finish() {
    // This closes every file that no row has closed yet, including files after the last row that
    // was printed.
    FinishFilesBefore(uint32_t(collection_.files.size()));
    std::string tail = ",\"files\":" + std::to_string(collection_.files.size()) +
                       ",\"files_skipped\":" + std::to_string(collection_.skippedFiles.size());
    if (!shard_.empty()) {
        tail += ",\"shard\":\"" + shard_ + "\"";
    }
    PrintSummary(run_, "\"summary\":true,", tail);
}

void BenchOutput::PrintSummary(BenchTotals& totals, const std::string& head,
                               const std::string& tail) {
    // The times are sorted in place, which Median and NearestRank require; this is why totals is
    // passed by non-const reference.
    std::sort(totals.times.begin(), totals.times.end());
    double total = 0;
    for (double t : totals.times) {
        total += t;
    }
    // The per-second rates need a positive total time, and are printed as null otherwise.
    const bool timed = !totals.times.empty() && total > 0;
    std::string check;
    if (settings_.check) {
        check = ",\"valid\":" + std::to_string(totals.valid) +
                ",\"optimal\":" + std::to_string(totals.optimal) +
                ",\"failing\":" + std::to_string(totals.failing);
    }
    std::string algorithm;
    if (!settings_.choice.designed) {
        algorithm = ",\"algorithm\":\"" + settings_.choice.Name() + "\",\"rules\":\"benchmark\"";
    }
    // "searched" is the number of timed rows. ns_per_expansion is total seconds times 1e9 over the
    // expansions: 0.5 s for 1,000,000 expansions gives 500.
    std::fprintf(
        summaries_,
        "{%s\"scenarios\":%u,\"searched\":%zu,\"skipped\":%u,\"found\":%u,"
        "\"cut\":%u,\"no_path\":%u,\"pool_exhausted\":%u,\"blocked\":%u,\"total_time_s\":%s,"
        "\"searches_per_s\":%s,\"median_time_s\":%s,\"p99_time_s\":%s,\"expanded_per_s\":%s,"
        "\"ns_per_expansion\":%s,\"mean_length_ratio\":%s,\"ratio_count\":%u%s%s%s}\n",
        head.c_str(), totals.problems, totals.times.size(), totals.skipped, totals.found,
        totals.cut, totals.noPath, totals.poolExhausted, totals.blocked, Number(total).c_str(),
        timed ? Number(double(totals.times.size()) / total).c_str() : "null",
        totals.times.empty() ? "null" : Number(Median(totals.times)).c_str(),
        totals.times.empty() ? "null" : Number(NearestRank(totals.times, 0.99)).c_str(),
        timed ? Number(double(totals.expanded) / total).c_str() : "null",
        totals.expanded > 0 ? Number(total * 1e9 / double(totals.expanded)).c_str() : "null",
        totals.ratioCount > 0 ? Number(totals.ratioSum / totals.ratioCount).c_str() : "null",
        totals.ratioCount, check.c_str(), algorithm.c_str(), tail.c_str());
}
