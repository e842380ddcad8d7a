// Font files in the page: the one face the page embeds answers every name,
// as the desktop's lookup answers "Arial" with it.

#include "platform/internal/font_lookup.h"

bool FindFontFile(const char*, int, bool, FontFile& found) {
    found.path = "/fonts/LiberationSans-Regular.ttf";
    found.index = 0;
    return true;
}
