/*
 * Parses a command's arguments against a table of OptionSpec entries into (name, value) pairs,
 * kept in the order given, and offers strict parsers for the values. Value returns the first pair
 * with the name, so for a repeatable option it yields only the first occurrence; InOrder exposes
 * them all. Every bad input becomes a UsageError, with user text shortened by Excerpt.
 */
#include "tools/cli_options.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/message_text.h"

Options::Options(const std::vector<std::string>& args, const std::vector<OptionSpec>& known) {
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        auto option = std::find_if(known.begin(), known.end(),
                                   [&](const OptionSpec& s) { return s.name == arg; });
        if (option == known.end()) {
            // Positional arguments are refused too: "--x" reads as an unknown option, "map.txt" as
            // an unexpected argument.
            throw UsageError(arg.rfind("--", 0) == 0 ? "unknown option " + Excerpt(arg)
                                                     : "unexpected argument " + Excerpt(arg));
        }
        if (!option->repeatable && Has(arg)) {
            throw UsageError(arg + " given twice");
        }
        std::string value;
        if (option->takesValue) {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " needs a value");
            }
            // The next argument is taken as the value even when it starts with dashes, so "--map
            // --cell" sets map to "--cell".
            value = args[++i];
        }
        // Flags that take no value store an empty string, so Has, not Value, tells whether one was
        // given.
        given_.emplace_back(arg, value);
    }
}

bool Options::Has(const std::string& name) const {
    return std::any_of(given_.begin(), given_.end(),
                       [&](const auto& option) { return option.first == name; });
}

const std::string& Options::Value(const std::string& name) const {
    for (const auto& option : given_) {
        if (option.first == name) {
            return option.second;
        }
    }
    throw UsageError(name + " is required");
}

uint32_t ParseNumber(const std::string& text, const std::string& what, uint32_t min, uint32_t max) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts no sign, space or trailing text and reports values beyond uint32 as an
    // error; with min 1 and max 600, "0", "601", "12a" and "" all throw.
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
        throw UsageError(what + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + Excerpt(text) + "'");
    }
    return value;
}

std::pair<uint32_t, uint32_t> ParsePair(const std::string& text, const std::string& what,
                                        uint32_t maxX, uint32_t maxY) {
    // Splits at the first comma; a second comma lands in the Y text and makes it fail to parse.
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        throw UsageError(what + " must be X,Y, not '" + Excerpt(text) + "'");
    }
    return {ParseNumber(text.substr(0, comma), what + " x", 0, maxX),
            ParseNumber(text.substr(comma + 1), what + " y", 0, maxY)};
}

std::vector<std::string> SplitList(const std::string& text, const std::string& what) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        items.push_back(item);
    }
    // getline drops a trailing empty item, so "a,b," would pass as two items without the back()
    // check; an empty text yields no items and is refused before back() is reached.
    if (items.empty() || text.back() == ',') {
        throw UsageError(what + " must be a comma-separated list, not '" + Excerpt(text) + "'");
    }
    return items;
}
