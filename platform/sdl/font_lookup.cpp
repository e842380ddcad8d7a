// Font files on the desktop: fontconfig finds the face a name asks for, or
// its best match.

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/internal/font_lookup.h"

// fontconfig loses a few hundred bytes while it parses its configuration, once
// per process, and the D-Bus library SDL's video brings along loses a buffer
// when it finds no session bus to start (a desktop without one in its
// environment). The leak checker of sanitized builds is told to look past
// them; this lives here because every program that makes a font links this
// file.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
// Nor is the use of that suppression worth a report: the programs' own
// standard error stays theirs.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

bool FindFontFile(const char* family, int weight, bool italic, FontFile& found) {
    if (FcInit() == FcFalse) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (weight > 0) {
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::min(weight, 1000)));
    }
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    FcChar8* file = nullptr;
    int index = 0;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (ok) {
        found.path = reinterpret_cast<const char*>(file);
        found.index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
            found.index = index;
        }
    }
    FcPatternDestroy(match);
    return ok;
}
