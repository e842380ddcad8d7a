#pragma once
// The rows brassel-cli bench prints, read back: JSON lines (one object per
// problem, a summary object last) or CSV with a header row. Only what the
// report needs is kept; a row without a field reads it as absent.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A results file that cannot be read as bench output; the message names the line.
struct ResultsFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ResultRow {
    std::string group;     // the scenario file: the row's map, else the results file's name
    std::string algorithm; // "designed" unless the row says otherwise
    std::string rules;     // "designed" unless the row says otherwise
    double weight = 0;
    uint32_t bucket = 0;
    std::string status;
    std::optional<double> expanded;
    std::optional<double> length;
    std::optional<double> optimal;
    std::optional<double> seconds;
};

// Text as a JSON string, quotes included; '<' escaped too, so that the text
// can sit inside an HTML script.
std::string JsonString(const std::string& text);

// The fields of one flat JSON object, each value as its text ("found" without
// the quotes, 12, null, [3,4]). Throws ResultsFormatError for anything else.
std::map<std::string, std::string> ParseJsonObject(const std::string& line);

// Every problem row of a results file's text; summary objects are skipped.
// `name` is the file's name, the group of rows that do not name their map.
std::vector<ResultRow> ParseBenchResults(const std::string& text, const std::string& name);
