/*
 * Keeps the line in a function-local string; a sink, once set, hears each change.
 */
#include "platform/status_line.h"

namespace {

std::string& Line() {
    static std::string line;
    return line;
}

StatusLineSink Sink = nullptr;

} // namespace

void SetStatusLine(const std::string& text) {
    // An unchanged text returns here, before the sink is called.
    if (text == Line()) {
        return;
    }
    Line() = text;
    if (Sink != nullptr) {
        Sink(Line().c_str());
    }
}

const std::string& GetStatusLine() {
    return Line();
}

void SetStatusLineSink(StatusLineSink sink) {
    Sink = sink;
}
