/*
 * Reads bench results text back into ResultRow values, one line at a time. A line whose first
 * non-blank character is '{' goes through ParseJsonObject. Any other line goes through SplitCsv
 * and is paired with the header taken from the first CSV line. Either way the line becomes a
 * name-to-text field map, which RowOf turns into a row through Number and Text. Summary objects
 * and rows are dropped, and a malformed line ends the parse with a ResultsFormatError naming its
 * line.
 */
#include "tools/bench_results.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

[[noreturn]] void Fail(uint32_t line, const std::string& what) {
    throw ResultsFormatError("line " + std::to_string(line) + ": " + what);
}

// A number, or nothing for null, an empty field or text that is not one.
std::optional<double> Number(const std::map<std::string, std::string>& fields,
                             const std::string& name) {
    auto found = fields.find(name);
    if (found == fields.end() || found->second.empty() || found->second == "null") {
        return std::nullopt;
    }
    // strtod does not clear errno, so it is cleared first, or an earlier ERANGE would reject a
    // good number. The end checks reject text with nothing numeric ("found") or with a tail
    // ("12x"), so a list such as [3,4] also reads as absent.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    if (errno != 0 || end == found->second.c_str() || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

std::string Text(const std::map<std::string, std::string>& fields, const std::string& name,
                 const std::string& absent) {
    auto found = fields.find(name);
    return found == fields.end() || found->second.empty() ? absent : found->second;
}

// The map's file name without folders and without .map, so that the same
// scenario file has one group whichever way its map was named.
std::string MapGroup(std::string map) {
    // Only the part after the last '/' is kept, e.g. "maps/arena.map" gives "arena.map"; a name
    // without a slash comes back unchanged.
    const size_t slash = map.find_last_of('/');
    if (slash != std::string::npos) {
        map = map.substr(slash + 1);
    }
    return map;
}

// The group falls back to `name`, the results file's name, when the row has no map field. A
// missing weight or bucket reads as 0, while expanded, length, optimal and seconds stay empty, so
// a report can tell absent from zero.
ResultRow RowOf(const std::map<std::string, std::string>& fields, const std::string& name) {
    ResultRow row;
    row.group = MapGroup(Text(fields, "map", name));
    row.algorithm = Text(fields, "algorithm", "designed");
    row.rules = Text(fields, "rules", "designed");
    row.weight = Number(fields, "weight").value_or(0);
    row.bucket = uint32_t(Number(fields, "bucket").value_or(0));
    row.status = Text(fields, "status", "");
    row.expanded = Number(fields, "expanded");
    row.length = Number(fields, "length");
    row.optimal = Number(fields, "optimal");
    // time_s wins when it reads as a number; otherwise time_ns is scaled, e.g. 1500000 gives
    // 0.0015.
    row.seconds = Number(fields, "time_s");
    if (!row.seconds) {
        if (auto ns = Number(fields, "time_ns")) {
            row.seconds = *ns * 1e-9;
        }
    }
    return row;
}

// Starts with one empty field, so "a,,b" gives three. Inside quotes a comma is text and a doubled
// quote is one quote: a,"b,""c""" splits into a and b,"c. A quote outside a quoted part opens one
// and is not kept, so ab"c,d" is the single field abc,d.
std::vector<std::string> SplitCsv(const std::string& line, uint32_t number) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                i++;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) {
        Fail(number, "a quoted field is not closed");
    }
    return fields;
}

} // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c == '<') {
            // Nothing in the data may close the script that holds it.
            out += "\\u003c";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Parses with one cursor `at`, which both lambdas share. String values lose their quotes and
// escapes; any other value is kept as raw text. A repeated name keeps its last value, and "{}"
// gives an empty map.
std::map<std::string, std::string> ParseJsonObject(const std::string& line) {
    std::map<std::string, std::string> fields;
    size_t at = 0;
    const auto skipSpace = [&] {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) {
            at++;
        }
    };
    const auto readString = [&] {
        std::string text;
        at++; // the opening quote
        while (at < line.size() && line[at] != '"') {
            if (line[at] != '\\' || at + 1 >= line.size()) {
                text += line[at++];
                continue;
            }
            const char escaped = line[at + 1];
            at += 2;
            if (escaped == 'u' && at + 4 <= line.size()) {
                // \uXXXX, kept as UTF-8.
                const unsigned long code = std::strtoul(line.substr(at, 4).c_str(), nullptr, 16);
                at += 4;
                if (code < 0x80) {
                    text += static_cast<char>(code);
                } else if (code < 0x800) {
                    text += static_cast<char>(0xC0 | (code >> 6));
                    text += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    text += static_cast<char>(0xE0 | (code >> 12));
                    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    text += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else {
                text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            }
        }
        if (at >= line.size()) {
            throw ResultsFormatError("a string is not closed");
        }
        at++;
        return text;
    };
    skipSpace();
    if (at >= line.size() || line[at] != '{') {
        throw ResultsFormatError("not a JSON object");
    }
    at++;
    for (;;) {
        skipSpace();
        if (at < line.size() && line[at] == '}') {
            at++;
            break;
        }
        if (at >= line.size() || line[at] != '"') {
            throw ResultsFormatError("expected a field name");
        }
        const std::string name = readString();
        skipSpace();
        if (at >= line.size() || line[at] != ':') {
            throw ResultsFormatError("expected ':' after \"" + name + "\"");
        }
        at++;
        skipSpace();
        std::string value;
        if (at < line.size() && line[at] == '"') {
            value = readString();
        } else {
            // A number, a word or a list: up to the comma or brace that ends
            // it at this depth.
            int depth = 0;
            // Brackets are counted so that the commas inside a list such as [3,4] stay in the
            // value.
            while (at < line.size() && (depth > 0 || (line[at] != ',' && line[at] != '}'))) {
                depth += line[at] == '[' ? 1 : line[at] == ']' ? -1 : 0;
                if (depth < 0) {
                    throw ResultsFormatError("unbalanced ']'");
                }
                value += line[at++];
            }
            // Space before the ending comma is trimmed, so "12 ," gives "12".
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
                value.pop_back();
            }
            if (value.empty()) {
                throw ResultsFormatError("no value for \"" + name + "\"");
            }
        }
        fields[name] = value;
        skipSpace();
        if (at < line.size() && line[at] == ',') {
            at++;
        } else if (at >= line.size() || line[at] != '}') {
            throw ResultsFormatError("expected ',' or '}'");
        }
    }
    skipSpace();
    if (at != line.size()) {
        throw ResultsFormatError("text after the object");
    }
    return fields;
}

// Line numbers count every line from 1, blank ones included. JSON and CSV lines may be mixed,
// since the header is only looked for among non-JSON lines.
std::vector<ResultRow> ParseBenchResults(const std::string& text, const std::string& name) {
    std::vector<ResultRow> rows;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> header;
    for (uint32_t number = 1; std::getline(in, line); number++) {
        // Drops the carriage return of CRLF endings, so the last CSV cell does not carry it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        // ParseJsonObject's messages have no line number; rethrowing through Fail adds it.
        if (line[line.find_first_not_of(" \t")] == '{') {
            std::map<std::string, std::string> fields;
            try {
                fields = ParseJsonObject(line);
            } catch (const ResultsFormatError& error) {
                Fail(number, error.what());
            }
            if (fields.count("summary") == 0) {
                rows.push_back(RowOf(fields, name));
            }
            continue;
        }
        // CSV: the first line names the columns.
        const std::vector<std::string> cells = SplitCsv(line, number);
        if (header.empty()) {
            header = cells;
            // A first CSV line without a status column stops a file of another kind at once.
            if (std::find(header.begin(), header.end(), "status") == header.end()) {
                Fail(number, "neither a JSON object nor a CSV header with a status column");
            }
            continue;
        }
        if (cells == header) {
            // Files put together with cat: each part's header again.
            continue;
        }
        if (cells.size() != header.size()) {
            Fail(number, std::to_string(cells.size()) + " fields where the header has " +
                             std::to_string(header.size()));
        }
        std::map<std::string, std::string> fields;
        for (size_t i = 0; i < cells.size(); i++) {
            fields[header[i]] = cells[i];
        }
        if (Text(fields, "status", "") != "summary") {
            rows.push_back(RowOf(fields, name));
        }
    }
    return rows;
}
