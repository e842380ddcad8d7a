// The grid map reader, shared by the map loader (LoadImageA) and brassel-cli.

#include "platform/grid_map.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/message_text.h"

namespace {

// Maps larger than this are not grid maps anyone meant to load here.
constexpr uint32_t MAX_SIDE = 16384;

// The header, the most rows a map has, and one more to tell a longer file.
constexpr size_t MAX_LINES = 4 + MAX_SIDE + 1;

// The lines of the text, views into it (no copies: a map file may be large),
// without CR line ends or trailing blank lines. Blank lines past MAX_LINES are
// dropped; any other line there makes the file too long (false).
bool SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (lines.size() < MAX_LINES) {
            lines.push_back(line);
        } else if (!line.empty()) {
            return false;
        }
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return true;
}

// "line N: what", for the first fault found.
bool Fail(std::string& error, size_t lineIndex, const std::string& what) {
    error = "line " + std::to_string(lineIndex + 1) + ": " + what;
    return false;
}

// "name N" with N from 1 to MAX_SIDE.
bool HeaderNumber(const std::vector<std::string_view>& lines, size_t index, const std::string& name,
                  uint32_t& value, std::string& error) {
    if (index >= lines.size()) {
        return Fail(error, index, "missing '" + name + "' line");
    }
    const std::string_view line = lines[index];
    const std::string prefix = name + " ";
    if (line.rfind(prefix, 0) != 0) {
        return Fail(error, index,
                    "expected '" + name + " N', found '" +
                        EscapeControlBytes(Excerpt(std::string(line.substr(0, MAX_ECHO + 1)))) +
                        "'");
    }
    const char* begin = line.data() + prefix.size();
    const char* end = line.data() + line.size();
    auto [stop, failure] = std::from_chars(begin, end, value);
    if (failure != std::errc() || stop != end || value == 0 || value > MAX_SIDE) {
        return Fail(error, index, name + " must be a number from 1 to " + std::to_string(MAX_SIDE));
    }
    return true;
}

} // namespace

bool ParseGridMap(std::string_view text, GridMap& result, std::string& error) {
    std::vector<std::string_view> lines;
    if (!SplitLines(text, lines)) {
        return Fail(error, MAX_LINES,
                    "more lines than a map of " + std::to_string(MAX_SIDE) + " rows has");
    }
    if (lines.empty() || lines[0] != "type octile") {
        return Fail(error, 0, "expected 'type octile'");
    }
    GridMap map;
    if (!HeaderNumber(lines, 1, "height", map.height, error) ||
        !HeaderNumber(lines, 2, "width", map.width, error)) {
        return false;
    }
    if (lines.size() < 4 || lines[3] != "map") {
        return Fail(error, 3, "expected 'map'");
    }
    if (lines.size() != 4 + size_t(map.height)) {
        return Fail(error, std::min(lines.size(), 4 + size_t(map.height)),
                    "expected " + std::to_string(map.height) + " rows, found " +
                        std::to_string(lines.size() - 4));
    }
    // Every row is checked before the cells are allocated, so a header
    // declaring more than the file holds costs nothing: past this loop the
    // cells number no more than the file's bytes.
    for (uint32_t y = 0; y < map.height; y++) {
        const std::string_view row = lines[4 + y];
        if (row.size() != map.width) {
            return Fail(error, 4 + y,
                        "row has " + std::to_string(row.size()) + " cells, expected " +
                            std::to_string(map.width));
        }
    }
    map.blocked.resize(size_t(map.width) * map.height);
    map.terrain.reserve(map.blocked.size());
    for (uint32_t y = 0; y < map.height; y++) {
        const std::string_view row = lines[4 + y];
        for (uint32_t x = 0; x < map.width; x++) {
            char c = row[x];
            map.blocked[size_t(y) * map.width + x] = !(c == '.' || c == 'G' || c == 'S');
        }
        map.terrain += row;
    }
    result = std::move(map);
    return true;
}

bool LooksLikeGridMap(const void* data, size_t size) {
    return size >= 5 && std::memcmp(data, "type ", 5) == 0;
}

uint32_t GridMapCellSize(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) {
        return 1;
    }
    return std::max<uint32_t>(1, std::min(800 / width, 600 / height));
}

uint32_t GridMapCellColour(char terrain) {
    switch (terrain) {
    case '.':
    case 'G':
    case 'S':
        return 0x000000;
    case '@': // out of bounds
        return 0x5A6E96;
    case 'O': // out of bounds too
        return 0x3C4658;
    case 'T': // trees
        return 0x2E7D32;
    case 'W': // water
        return 0x2850BE;
    default: // any other letter the format does not name
        return 0x8C7850;
    }
}

std::string FormatGridMap(const GridMap& map) {
    std::string out = "type octile\nheight " + std::to_string(map.height) + "\nwidth " +
                      std::to_string(map.width) + "\nmap\n";
    out.reserve(out.size() + (size_t(map.width) + 1) * map.height);
    for (uint32_t y = 0; y < map.height; y++) {
        for (uint32_t x = 0; x < map.width; x++) {
            out += map.Blocked(x, y) ? '@' : '.';
        }
        out += '\n';
    }
    return out;
}
