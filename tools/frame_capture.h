#pragma once
// Real frames drawn headless for a search state a tool has set up: the
// renderer's own DrawFrame into the device's back buffer, kept as pixels when
// it presents. Needs the device of a CliSession.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/presenter.h"

constexpr uint32_t FRAME_WIDTH = 800;
constexpr uint32_t FRAME_HEIGHT = 600;

class FrameCapture : public Presenter {
  public:
    // Takes the presentation of every window without a presenter (the
    // session's device has none) and gives the point and line records their
    // fixed fields, as the workbench does before its first frame.
    FrameCapture();
    ~FrameCapture() override;
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // The frame for Search and the settings as they stand, without searching:
    // FRAME_HEIGHT rows of FRAME_WIDTH pixels, 0x00RRGGBB.
    const std::vector<uint32_t>& Frame();
    // One line of text in the overlay font, white on black, at the top-left
    // of an otherwise black frame.
    const std::vector<uint32_t>& TextLine(const std::string& text);

    void Show(const void* pixels, UINT width, UINT height, UINT pitch) override;

  private:
    std::vector<uint32_t> pixels_;
};
