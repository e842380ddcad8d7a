#pragma once
// Text from the user's input echoed in an error message: control bytes are
// shown as escapes so the message stays one line and cannot drive the
// terminal, and a long echo is cut short.

#include <cstddef>
#include <cstdio>
#include <string>

// The length of the well-formed UTF-8 character at text[at] of two to four
// bytes (no overlong forms, surrogates or code points past U+10FFFF), or 0.
inline size_t Utf8CharacterLength(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; i++) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

// Control characters as \n, \r, \t or \xNN, backslashes doubled: the C0 bytes
// below 0x20 and 0x7F, the C1 controls U+0080 to U+009F (their two UTF-8
// bytes escaped, since a terminal reads U+009B as CSI), and every byte that
// is not part of a well-formed UTF-8 character (a lone 0x9B is CSI to a
// terminal in 8-bit mode). Other characters, accented letters included, stay.
inline std::string EscapeControlBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
    };
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c == '\\') {
                out += "\\\\";
            } else if (c < 0x20 || c == 0x7F) {
                escape(c);
            } else {
                out += static_cast<char>(c);
            }
            at++;
            continue;
        }
        const size_t length = Utf8CharacterLength(text, at);
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0) {
            escape(c);
            at++;
        } else if (c1) {
            escape(c);
            escape(static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

// At most MAX_ECHO bytes of the text, with "..." where it was cut.
constexpr size_t MAX_ECHO = 60;
inline std::string Excerpt(const std::string& text) {
    return text.size() <= MAX_ECHO ? text : text.substr(0, MAX_ECHO) + "...";
}
