// Font files without a font library: every face name is answered with the
// one file the build names (BRASSEL_FONT_FILE, Liberation Sans, the face the
// desktop's fontconfig gives for "Arial"), as the page answers with the file
// it embeds. The frames come out as on the desktop.

#include "platform/internal/font_lookup.h"

bool FindFontFile(const char*, int, bool, FontFile& found) {
    found.path = BRASSEL_FONT_FILE;
    found.index = 0;
    return true;
}
