#include "app/headless_run.h"

#include <cstring>
#include <string>

#include "app/replay.h"
#include "app/shell.h"
#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "platform/presenter.h"

namespace {

// Keeps a copy of every presented frame; once the script has been worked off,
// it asks the window to close, so the program ends as if the user had closed it.
class CapturingPresenter : public Presenter {
  public:
    explicit CapturingPresenter(PresentedFrame& frame) : frame_(frame) {}

    void Show(const void* pixels, UINT width, UINT height, UINT pitch) override {
        frame_.pixels.resize(size_t(width) * height);
        for (UINT y = 0; y < height; y++) {
            std::memcpy(&frame_.pixels[size_t(y) * width],
                        static_cast<const BYTE*>(pixels) + size_t(y) * pitch,
                        size_t(width) * sizeof(uint32_t));
        }
        frame_.width = width;
        frame_.height = height;
        if (!closing_ && PendingScriptedMessages() == 0 && MainWindow != nullptr) {
            closing_ = true;
            PostMessageA(MainWindow, WM_CLOSE, 0, 0);
        }
    }

  private:
    PresentedFrame& frame_;
    bool closing_ = false;
};

} // namespace

int RunWorkbenchHeadless(const std::vector<ScriptedEvent>& events, PresentedFrame& frame,
                         const std::string& firstMap, uint32_t firstCellSize) {
    frame = PresentedFrame{};
    CapturingPresenter presenter(frame);
    SetFallbackPresenter(&presenter);
    for (const ScriptedEvent& event : events) {
        PushScriptedMessage(event.message, event.wParam, event.lParam);
    }
    SetFirstMapFile(firstMap, firstCellSize);
    // A scripted run shows the same frames every time: the replay plays by
    // the frames drawn, not by the time they took.
    UseFrameClock(true);
    // A run after another starts as the first did.
    AppRunning = true;
    std::string commandLine;
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    UseFrameClock(false);
    SetFirstMapFile("");
    SetFallbackPresenter(nullptr);
    return exitCode;
}
