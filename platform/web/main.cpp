// The process entry in the page: hands over to the program's WinMain, and
// when it returns (Esc, or the window destroyed) tells the page the program
// has ended.

#include <emscripten.h>

#include <string>

#include "platform/window_system.h"

EM_JS(void, ReportProgramEnded, (int exitCode), {
    if (Module['onProgramEnded']) {
        Module['onProgramEnded'](exitCode);
    }
});

int main() {
    std::string commandLine;
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    ReportProgramEnded(exitCode);
    return exitCode;
}
