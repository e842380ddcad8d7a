// The process entry in the page: hands over to the program's WinMain, and
// when it returns (Esc, or the window destroyed) tells the page the program
// has ended.

#include <emscripten.h>

#include <string>

#include "platform/window_system.h"

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, ReportProgramEnded, (int exitCode), {
    if (Module['onProgramEnded']) {
        Module['onProgramEnded'](exitCode);
    }
});
// clang-format on

int main() {
    std::string commandLine;
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    ReportProgramEnded(exitCode);
    return exitCode;
}
