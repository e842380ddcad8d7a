/*
 * A single notice lives in a function-local static. ShowNotice overwrites its text and sets an end
 * time in performance-counter ticks, and CurrentNotice compares the counter against that end.
 * DrawNotice, called each frame, fits the text and centres it in a box at the bottom of an 800 by
 * 600 screen. Once the notice has expired, the next DrawNotice clears its text.
 */
#include "render/notice.h"

#include "platform/message_text.h"
#include "platform/perf_counter.h"
#include "render/overlay_box.h"

namespace {

constexpr float SCREEN_WIDTH = 800.0f;
constexpr float SCREEN_HEIGHT = 600.0f;
constexpr float MARGIN = 6.0f;  // between the box and the window's edges
constexpr float PADDING = 4.0f; // between the box's edge and its text
constexpr DWORD NOTICE_FILL = 0xFF202020;
constexpr DWORD NOTICE_EDGE = 0xFFFFD080;
constexpr DWORD NOTICE_TEXT = 0xFFFFD080;

struct Notice {
    std::string text;
    int64_t endCount = 0;
};

Notice& Current() {
    static Notice notice;
    return notice;
}

int64_t Now() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

} // namespace

void ShowNotice(const std::string& text, double seconds) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Notice& notice = Current();
    notice.text = EscapeControlBytes(text);
    // For 5 seconds at a frequency of 10,000,000 ticks a second, the end is now plus 50,000,000
    // ticks.
    notice.endCount =
        Now() + static_cast<int64_t>(seconds * static_cast<double>(frequency.QuadPart));
}

std::string CurrentNotice() {
    const Notice& notice = Current();
    return !notice.text.empty() && Now() < notice.endCount ? notice.text : "";
}

void DrawNotice() {
    const std::string text = CurrentNotice();
    if (text.empty()) {
        Current().text.clear();
        return;
    }
    // Centred at the bottom, where the designed panel never is.
    const std::string shown = FitOverlayText(text, SCREEN_WIDTH - 2.0f * (MARGIN + PADDING + 1.0f));
    const float width = OverlayTextWidth(shown) + 2.0f * (PADDING + 1.0f);
    const float height = OverlayLineHeight() + 2.0f * PADDING;
    // Truncated to a whole pixel: a box 101 wide gives (800 - 101) / 2 = 349.5, so left is 349.
    const float left = static_cast<float>(static_cast<int>((SCREEN_WIDTH - width) / 2.0f));
    const float top = SCREEN_HEIGHT - MARGIN - height;
    DrawOverlayBox(left, top, left + width, top + height, NOTICE_FILL, NOTICE_EDGE);
    DrawOverlayText(left + PADDING + 1.0f, top + PADDING, NOTICE_TEXT, shown);
}
