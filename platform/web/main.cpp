// The process entry in the page: hands over to the program's WinMain, and
// when it returns (Esc, or the window destroyed) tells the page the program
// has ended. The program's status line goes to the page's line under the
// canvas.

#include <emscripten.h>

#include <string>

#include "platform/status_line.h"
#include "platform/window_system.h"

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, ReportProgramEnded, (int exitCode), {
    if (Module['onProgramEnded']) {
        Module['onProgramEnded'](exitCode);
    }
});

EM_JS(void, ShowStatusLineInPage, (const char* text), {
    if (Module['onStatusLine']) {
        Module['onStatusLine'](UTF8ToString(text));
    }
});
// clang-format on

int main() {
    SetStatusLineSink(ShowStatusLineInPage);
    std::string commandLine;
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    ReportProgramEnded(exitCode);
    return exitCode;
}
