/*
 * Reads a benchmark scenario file line by line into Scenario records, and throws a
 * ScenarioFormatError naming the line at the first fault. The first non-blank line must be the
 * version line. Each later one is split into fields and must give nine: eight whole numbers read
 * by WholeNumber, then a length read by Length, whose printed precision Decimals records.
 */
#include "tools/scenario_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/message_text.h"

namespace {

// Far longer than any problem line; a longer one is not a scenario file.
constexpr size_t MAX_LINE_BYTES = 4096;

// Fail never returns, so its callers need no value after calling it.
[[noreturn]] void Fail(uint32_t line, const std::string& what) {
    throw ScenarioFormatError("line " + std::to_string(line) + ": " + what);
}

// Fields split at tabs when the line has any, since a map name may then hold
// spaces; at runs of spaces otherwise. Spaces around tab-separated fields are
// dropped.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    if (line.find('\t') != std::string::npos) {
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) {
            const size_t first = field.find_first_not_of(' ');
            const size_t last = field.find_last_not_of(' ');
            // A field of only spaces becomes empty, which the number readers and the map name
            // check then reject.
            fields.push_back(first == std::string::npos ? ""
                                                        : field.substr(first, last - first + 1));
        }
        // getline yields no field after a final tab, so one is added: "a\tb\t" gives a, b and "".
        if (line.back() == '\t') {
            fields.push_back("");
        }
    } else {
        std::istringstream in(line);
        for (std::string field; in >> field;) {
            fields.push_back(field);
        }
    }
    return fields;
}

uint32_t WholeNumber(const std::string& text, uint32_t line, const char* what) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop check rejects trailing text such as "12x"; from_chars also refuses a value above
    // the uint32_t range.
    if (text.empty() || error != std::errc() || stop != end) {
        Fail(line, std::string(what) + " must be a whole number, not '" + Excerpt(text) + "'");
    }
    return value;
}

double Length(const std::string& text, uint32_t line) {
    // strtod, as the browser build's C++ library has no floating-point
    // from_chars. Fields hold no blanks (they are split on them); a sign is
    // refused, as a length has none.
    char* stop = nullptr;
    // errno is cleared so that a stale ERANGE from an earlier call is not read as this one's.
    errno = 0;
    const bool signed_ = !text.empty() && (text[0] == '+' || text[0] == '-');
    const double value = text.empty() || signed_ ? 0.0 : std::strtod(text.c_str(), &stop);
    // ERANGE also rejects an underflow such as "1e-400", and isfinite rejects "inf" and "nan",
    // which strtod accepts.
    if (text.empty() || signed_ || stop != text.c_str() + text.size() || errno == ERANGE ||
        !std::isfinite(value) || value < 0) {
        Fail(line, "optimal length must be a number of at least 0, not '" + Excerpt(text) + "'");
    }
    return value;
}

// The digits after the decimal point of a length that Length accepted, less
// a decimal exponent's shift ("2.5e-1" has 2).
uint32_t Decimals(const std::string& text) {
    const size_t point = text.find('.');
    const size_t exponent = text.find_first_of("eE");
    int64_t digits = 0;
    if (point != std::string::npos) {
        const size_t end = exponent == std::string::npos ? text.size() : exponent;
        // For "3.25" the point is at 1 and the end at 4, giving 2 digits.
        digits = int64_t(end) - int64_t(point) - 1;
    }
    if (exponent != std::string::npos) {
        // The clamp bounds a zero such as "0e-99999", which Length accepts without ERANGE, so the
        // subtraction cannot overflow; "3e5" goes to -5 and is then raised to 0.
        digits -=
            std::clamp<long>(std::strtol(text.c_str() + exponent + 1, nullptr, 10), -4096, 4096);
    }
    return uint32_t(std::clamp<int64_t>(digits, 0, 4096));
}

} // namespace

std::vector<Scenario> ParseScenarios(const std::string& text) {
    std::vector<Scenario> scenarios;
    std::istringstream in(text);
    bool versionSeen = false;
    uint32_t number = 0;
    for (std::string line; std::getline(in, line);) {
        number++;
        // The CR is stripped first, so a line holding only "\r" counts as blank.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > MAX_LINE_BYTES) {
            Fail(number, "line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
        }
        // Blank lines are skipped but still counted, so errors name the file's own line numbers.
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        const std::vector<std::string> fields = SplitFields(line);
        // A problem line that comes before the version line fails here.
        if (!versionSeen) {
            if (fields.size() != 2 || fields[0] != "version" ||
                (fields[1] != "1" && fields[1] != "1.0")) {
                Fail(number, "expected 'version 1', found '" + Excerpt(line) + "'");
            }
            versionSeen = true;
            continue;
        }
        // A space-separated line whose map name holds spaces splits into more than nine fields and
        // fails here.
        if (fields.size() != 9) {
            Fail(number, "expected 9 fields (bucket, map, width, height, start x, start y, goal "
                         "x, goal y, optimal length), found " +
                             std::to_string(fields.size()));
        }
        if (fields[1].empty()) {
            Fail(number, "the map name is empty");
        }
        Scenario s;
        s.line = number;
        s.bucket = WholeNumber(fields[0], number, "bucket");
        s.map = fields[1];
        s.mapWidth = WholeNumber(fields[2], number, "map width");
        s.mapHeight = WholeNumber(fields[3], number, "map height");
        s.startX = WholeNumber(fields[4], number, "start x");
        s.startY = WholeNumber(fields[5], number, "start y");
        s.goalX = WholeNumber(fields[6], number, "goal x");
        s.goalY = WholeNumber(fields[7], number, "goal y");
        s.optimal = Length(fields[8], number);
        // Decimals reads the same text that Length accepted, so "1.41421356" gives 8.
        s.decimals = Decimals(fields[8]);
        scenarios.push_back(std::move(s));
    }
    if (!versionSeen) {
        Fail(number == 0 ? 1 : number, "the file is empty: expected 'version 1'");
    }
    return scenarios;
}
