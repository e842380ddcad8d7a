#pragma once
// Presents the back buffer into the page's canvas.

#include <cstdint>
#include <vector>

#include "platform/presenter.h"

class CanvasPresenter : public Presenter {
  public:
    void Show(const void* pixels, UINT width, UINT height, UINT pitch) override;

  private:
    std::vector<uint32_t> rgba_; // the frame as the canvas takes it: R, G, B, A bytes
};
