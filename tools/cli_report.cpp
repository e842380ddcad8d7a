// brassel-cli report: turns bench output into one self-contained HTML page of
// charts and tables. The charting library (Debian's Chart.js) is copied into
// the page, so it opens with no network.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tools/bench_results.h"
#include "tools/cli_commands.h"
#include "tools/cli_input_file.h"
#include "tools/cli_options.h"
#include "tools/file_writer.h"

namespace {

// Where Debian's libjs-chart.js installs the library.
constexpr const char* CHART_LIBRARY = "/usr/share/javascript/chart.js/chart.min.js";
// Results files of the whole collection run to a few hundred megabytes.
constexpr size_t MAX_RESULTS_BYTES = size_t{512} << 20;
// Points per scatter chart: enough to see the shape, few enough for a page.
constexpr size_t MAX_POINTS = 4000;

// Six significant digits for the page's JSON; NaN and infinities become null, which the table
// shows as '-'. For example, 1234567 prints as "1.23457e+06", still valid JSON.
std::string Number(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Reads the charting library whole so it can be pasted into the page; a missing file throws
// std::runtime_error, so main exits with 1, not 2.
std::string ReadLibrary() {
    std::ifstream file(CHART_LIBRARY, std::ios::binary);
    if (!file) {
        throw std::runtime_error(std::string("cannot read the charting library ") + CHART_LIBRARY +
                                 " (Debian's libjs-chart.js)");
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string library = text.str();
    // A "</script" inside the library would end the page's script early.
    for (size_t at = 0; (at = library.find("</script", at)) != std::string::npos; at += 2) {
        library.replace(at, 2, "<\\/");
    }
    return library;
}

// Points of one series, each with x the optimal length and y the expanded nodes or the time in
// microseconds.
struct Series {
    std::vector<std::pair<double, double>> expanded; // optimal length, expanded
    std::vector<std::pair<double, double>> micros;   // optimal length, microseconds
};

// Table totals for one series in one group: problems counts every row, found and expanded only
// rows with status "found", seconds keeps times for the median, and ratioSum over ratios gives the
// mean length / optimal.
struct Summary {
    uint32_t problems = 0;
    uint32_t found = 0;
    double expanded = 0;
    std::vector<double> seconds;
    double ratioSum = 0;
    uint32_t ratios = 0;
};

// Every stride-th point, so a chart keeps at most MAX_POINTS evenly spread.
std::string Points(const std::vector<std::pair<double, double>>& points) {
    // Integer division sets the stride: 4000 points give stride 2 and 2000 drawn, 12000 give
    // stride 4 and 3000 drawn, and 3999 or fewer are all kept.
    const size_t stride = points.size() / MAX_POINTS + 1;
    std::string out = "[";
    for (size_t i = 0; i < points.size(); i += stride) {
        // out.size() > 1 means some point was already written after the opening "[", so a comma is
        // needed.
        out += (out.size() > 1 ? ",[" : "[") + Number(points[i].first) + "," +
               Number(points[i].second) + "]";
    }
    return out + "]";
}

// The data the page draws, as one JSON object.
std::string ReportData(const std::vector<ResultRow>& rows, const std::vector<std::string>& inputs) {
    // Keys: group, then "algorithm / rules / weight" as the series name.
    std::map<std::string, std::map<std::string, Series>> scatter;
    // std::map keeps groups, series, weights and buckets sorted, so the JSON and the page list
    // them in key order.
    std::map<std::string, std::map<std::string, Summary>> summaries;
    // group -> algorithm -> weight -> (sum of ratios, count)
    std::map<std::string, std::map<std::string, std::map<double, std::pair<double, uint32_t>>>>
        tradeOff;
    // group -> algorithm -> bucket -> (sum of expanded, count)
    std::map<std::string, std::map<std::string, std::map<uint32_t, std::pair<double, uint32_t>>>>
        buckets;
    for (const ResultRow& row : rows) {
        // Rules other than "designed" are added to the name; tradeOff and buckets key by this name
        // without the weight, so each of their lines joins every weight run with one algorithm and
        // rule set.
        const std::string algorithm =
            row.algorithm + (row.rules != "designed" ? " (" + row.rules + " rules)" : "");
        const std::string series = algorithm + ", weight " + Number(row.weight);
        Summary& summary = summaries[row.group][series];
        summary.problems++;
        // Every row counts toward problems; only found rows feed the means, the median and the
        // charts.
        if (row.status != "found") {
            continue;
        }
        summary.found++;
        // A found row without an expanded count adds 0 to the sum but is still counted in found,
        // the divisor of the mean.
        summary.expanded += row.expanded.value_or(0);
        if (row.seconds) {
            summary.seconds.push_back(*row.seconds);
        }
        if (row.optimal) {
            if (row.expanded) {
                scatter[row.group][series].expanded.emplace_back(*row.optimal, *row.expanded);
            }
            if (row.seconds) {
                scatter[row.group][series].micros.emplace_back(*row.optimal, *row.seconds * 1e6);
            }
            // An optimal length of 0 is skipped to avoid dividing by zero; a length of 105 over an
            // optimal 100 adds a ratio of 1.05.
            if (row.length && *row.optimal > 0) {
                const double ratio = *row.length / *row.optimal;
                summary.ratioSum += ratio;
                summary.ratios++;
                auto& entry = tradeOff[row.group][algorithm][row.weight];
                entry.first += ratio;
                entry.second++;
            }
        }
        // Bucket means need only an expanded count, not an optimal length.
        if (row.expanded) {
            auto& entry = buckets[row.group][algorithm][row.bucket];
            entry.first += *row.expanded;
            entry.second++;
        }
    }

    // Holds the input names, then per group the scatter series, trade-off lines, bucket lines and
    // table rows, under the keys PAGE_SCRIPT reads.
    std::string out = "{\"inputs\":[";
    for (size_t i = 0; i < inputs.size(); i++) {
        out += (i ? "," : "") + JsonString(inputs[i]);
    }
    out += "],\"groups\":[";
    bool firstGroup = true;
    // Groups come from summaries, which has every row's group; scatter[group] and the others use
    // operator[], so a group with no found rows gets empty arrays.
    for (auto& [group, bySeries] : summaries) {
        out += std::string(firstGroup ? "" : ",") + "{\"name\":" + JsonString(group);
        firstGroup = false;
        out += ",\"scatter\":[";
        bool first = true;
        for (auto& [series, data] : scatter[group]) {
            out += std::string(first ? "" : ",") + "{\"name\":" + JsonString(series) +
                   ",\"expanded\":" + Points(data.expanded) + ",\"micros\":" + Points(data.micros) +
                   "}";
            first = false;
        }
        out += "],\"tradeoff\":[";
        first = true;
        for (auto& [algorithm, byWeight] : tradeOff[group]) {
            out += std::string(first ? "" : ",") + "{\"name\":" + JsonString(algorithm) +
                   ",\"points\":[";
            first = false;
            bool firstPoint = true;
            for (auto& [weight, entry] : byWeight) {
                // Mean length / optimal at this weight; the count is at least 1, since an entry
                // exists only after one increment.
                out += std::string(firstPoint ? "" : ",") + "[" + Number(weight) + "," +
                       Number(entry.first / entry.second) + "]";
                firstPoint = false;
            }
            out += "]}";
        }
        out += "],\"buckets\":[";
        first = true;
        for (auto& [algorithm, byBucket] : buckets[group]) {
            out += std::string(first ? "" : ",") + "{\"name\":" + JsonString(algorithm) +
                   ",\"points\":[";
            first = false;
            bool firstPoint = true;
            for (auto& [bucket, entry] : byBucket) {
                out += std::string(firstPoint ? "" : ",") + "[" + std::to_string(bucket) + "," +
                       Number(entry.first / entry.second) + "]";
                firstPoint = false;
            }
            out += "]}";
        }
        out += "],\"table\":[";
        first = true;
        for (auto& [series, summary] : bySeries) {
            // For an even count the median is the upper middle: times 1, 2, 3, 4 take index 2,
            // value 3. No times gives NaN, printed as null.
            std::sort(summary.seconds.begin(), summary.seconds.end());
            const double median =
                summary.seconds.empty() ? NAN : summary.seconds[summary.seconds.size() / 2];
            // Columns are name, problems, found, mean expanded, median microseconds and mean
            // ratio; the page formats columns 3 to 5 with toFixed, and column 5 to four places.
            out += std::string(first ? "" : ",") + "[" + JsonString(series) + "," +
                   std::to_string(summary.problems) + "," + std::to_string(summary.found) + "," +
                   Number(summary.found ? summary.expanded / summary.found : NAN) + "," +
                   Number(median * 1e6) + "," +
                   Number(summary.ratios ? summary.ratioSum / summary.ratios : NAN) + "]";
            first = false;
        }
        out += "]}";
    }
    return out + "]}";
}

// The page's own script: one section per scenario file with its charts and
// its table, drawn from REPORT.
constexpr const char* PAGE_SCRIPT = R"JS(
const COLOURS = ['#1f77b4','#d62728','#2ca02c','#ff7f0e','#9467bd','#8c564b','#e377c2','#17becf'];
function colour(i) { return COLOURS[i % COLOURS.length]; }
function chart(parent, title, config) {
  const box = document.createElement('div');
  box.className = 'chart';
  const heading = document.createElement('h3');
  heading.textContent = title;
  const canvas = document.createElement('canvas');
  box.append(heading, canvas);
  parent.append(box);
  config.options = Object.assign({animation: false, responsive: true, maintainAspectRatio: false},
                                 config.options || {});
  new Chart(canvas, config);
}
function axes(x, y, yLog) {
  return {scales: {x: {type: 'linear', title: {display: true, text: x}},
                   y: {type: yLog ? 'logarithmic' : 'linear', title: {display: true, text: y}}}};
}
function scatter(series, key) {
  return series.map((s, i) => ({label: s.name, data: s[key].map(p => ({x: p[0], y: p[1]})),
                                pointRadius: 1.5, backgroundColor: colour(i), borderColor: colour(i)}));
}
function lines(series) {
  return series.map((s, i) => ({label: s.name, data: s.points.map(p => ({x: p[0], y: p[1]})),
                                showLine: true, borderColor: colour(i), backgroundColor: colour(i)}));
}
const main = document.getElementById('report');
for (const group of REPORT.groups) {
  const section = document.createElement('section');
  const title = document.createElement('h2');
  title.textContent = group.name;
  section.append(title);
  const charts = document.createElement('div');
  charts.className = 'charts';
  section.append(charts);
  chart(charts, 'Expanded nodes against optimal length',
        {type: 'scatter', data: {datasets: scatter(group.scatter, 'expanded')},
         options: axes('optimal length', 'expanded nodes', true)});
  chart(charts, 'Search time against optimal length',
        {type: 'scatter', data: {datasets: scatter(group.scatter, 'micros')},
         options: axes('optimal length', 'time (µs)', true)});
  if (group.tradeoff.some(s => s.points.length > 1)) {
    chart(charts, 'Suboptimality against weight',
          {type: 'scatter', data: {datasets: lines(group.tradeoff)},
           options: axes('weight', 'mean length / optimal', false)});
  }
  if (group.buckets.length > 1) {
    chart(charts, 'Expanded nodes per bucket, by algorithm',
          {type: 'scatter', data: {datasets: lines(group.buckets)},
           options: axes('bucket', 'mean expanded nodes', true)});
  }
  const table = document.createElement('table');
  table.innerHTML = '<tr><th>setting</th><th>problems</th><th>found</th>' +
                    '<th>mean expanded</th><th>median time (µs)</th><th>mean length / optimal</th></tr>';
  for (const row of group.table) {
    const tr = document.createElement('tr');
    row.forEach((value, i) => {
      const td = document.createElement('td');
      td.textContent = value === null ? '-' :
          (typeof value === 'number' && i >= 3 ? value.toFixed(i === 5 ? 4 : 1) : value);
      tr.append(td);
    });
    table.append(tr);
  }
  section.append(table);
  main.append(section);
}
)JS";

// .chart has a fixed height because the charts use maintainAspectRatio false and size their canvas
// to this box.
constexpr const char* PAGE_STYLE =
    "body{font-family:sans-serif;margin:24px;color:#222}h1{font-size:22px}"
    "h2{font-size:18px;border-bottom:1px solid #ccc;padding-bottom:4px}"
    "h3{font-size:13px;margin:0 0 4px}.charts{display:flex;flex-wrap:wrap;gap:16px}"
    ".chart{width:460px;height:320px;padding-bottom:24px}"
    "table{border-collapse:collapse;margin:12px 0 32px;font-size:13px}"
    "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
    "td:first-child,th:first-child{text-align:left}";

} // namespace

// Printed by main for "report --help"; it lists each chart and the condition under which
// PAGE_SCRIPT draws it.
const char* const REPORT_HELP =
    "usage: brassel-cli report RESULTS... --out REPORT.html\n"
    "\n"
    "Reads the output of brassel-cli bench (JSON lines, or CSV with a header row; several\n"
    "files at once) and writes one self-contained HTML page: for each scenario file, the\n"
    "nodes expanded and the search time against the optimal length, the mean length /\n"
    "optimal against the weight when several weights were run, the mean expanded nodes\n"
    "per bucket for each algorithm when several were run, and a summary table. Rows that\n"
    "do not name their map are grouped by the results file's name. The charts are drawn\n"
    "by Chart.js, copied into the page from Debian's libjs-chart.js: the page needs no\n"
    "network. At most 4000 points are drawn per chart, evenly spread over the problems.\n";

// Parses its own arguments instead of using Options, since any number of positional results files
// may be given.
int RunReport(const std::vector<std::string>& args) {
    std::vector<std::string> inputs;
    std::string out;
    for (size_t i = 0; i < args.size(); i++) {
        if (args[i] == "--out") {
            if (i + 1 == args.size()) {
                throw UsageError("--out needs a file name");
            }
            if (!out.empty()) {
                throw UsageError("--out given twice");
            }
            out = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            // Any other argument starting with "--" is refused; a lone "-" is kept as an input,
            // which ReadInputFile reads from standard input.
            throw UsageError("unknown option " + args[i]);
        } else {
            inputs.push_back(args[i]);
        }
    }
    if (inputs.empty()) {
        throw UsageError("name at least one results file");
    }
    if (out.empty()) {
        throw UsageError("--out REPORT.html is needed");
    }
    std::vector<ResultRow> rows;
    for (const std::string& input : inputs) {
        const std::string text = ReadInputFile(input, "results file", MAX_RESULTS_BYTES, true);
        // The name after the last slash groups rows that lack a map; with no slash, npos + 1 wraps
        // to 0 and the whole path is kept.
        std::string name = input.substr(input.find_last_of('/') + 1);
        try {
            std::vector<ResultRow> read = ParseBenchResults(text, name);
            rows.insert(rows.end(), read.begin(), read.end());
        } catch (const ResultsFormatError& error) {
            // Format errors name the file and become UsageError, so bad results exit with 2.
            throw UsageError(input + ": " + error.what());
        }
    }
    // The library is read only after every input has parsed, so bad input is reported before a
    // missing library.
    const std::string library = ReadLibrary();
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>Brassel benchmark report</title><style>";
    page += PAGE_STYLE;
    page += "</style></head><body><h1>Brassel benchmark report</h1><p>" +
            std::to_string(rows.size()) + " problems from " + std::to_string(inputs.size()) +
            " results file" + (inputs.size() == 1 ? "" : "s") +
            ".</p><main id=\"report\"></main><script>";
    page += library;
    // The library's script element comes first so Chart is defined; REPORT is declared before
    // PAGE_SCRIPT, which reads it as it runs.
    page += "</script><script>const REPORT = " + ReportData(rows, inputs) + ";";
    page += PAGE_SCRIPT;
    page += "</script></body></html>\n";
    // The summary line reaches standard output only after the page is written; bytes is the page's
    // size.
    WriteOutputFile(out, page);
    std::printf("{\"problems\":%zu,\"files\":%zu,\"bytes\":%zu}\n", rows.size(), inputs.size(),
                page.size());
    return 0;
}
