#pragma once
// Text from the user's input echoed in an error message: control bytes are
// shown as escapes so the message stays one line and cannot drive the
// terminal, and a long echo is cut short.

#include <cstddef>
#include <cstdio>
#include <string>

// Every byte below 0x20 and 0x7F as \n, \r, \t or \xNN; backslashes doubled.
inline std::string EscapeControlBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// At most MAX_ECHO bytes of the text, with "..." where it was cut.
constexpr size_t MAX_ECHO = 60;
inline std::string Excerpt(const std::string& text) {
    return text.size() <= MAX_ECHO ? text : text.substr(0, MAX_ECHO) + "...";
}
