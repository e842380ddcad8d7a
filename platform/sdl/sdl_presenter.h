#pragma once
// Internal to the window system: shows presented back buffers in an SDL
// window through a streaming texture, scaled into the window by whole factors
// with sharp pixels, and maps mouse positions back to picture pixels.

#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/internal/picture_fit.h"
#include "platform/presenter.h"

class SdlPresenter : public Presenter {
  public:
    // pictureWidth x pictureHeight: the size of the pictures to come (the
    // window's client size), by which mouse positions are mapped until the
    // first picture is shown.
    SdlPresenter(SDL_Window* window, int pictureWidth, int pictureHeight);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Makes the renderer; false with the reason when SDL cannot.
    bool Start(std::string* error);
    // Fills the window with black until a picture comes.
    void ShowBlank();
    // Paced (the default), each Show returns at the display's next refresh,
    // as a real device's present does: through the renderer's vertical sync
    // where it has one, else by sleeping until the next tick of the refresh
    // rate (the software renderer, a virtual display). Unpaced, Show
    // returns as soon as the picture is handed over.
    void SetVSync(bool vsync);

    void Show(const void* pixels, UINT width, UINT height, UINT pitch) override;

    // The picture pixel under a window position; false off the picture. Before
    // the first picture, the picture size given at construction is taken.
    bool MapMouse(int windowX, int windowY, POINT* picture) const;

  private:
    bool MakeTexture(int width, int height);
    void WaitForRefresh();
    PictureFit CurrentFit() const;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    int expectedWidth = 0;
    int expectedHeight = 0;
    bool paced = false;
    bool rendererWaits = false; // the renderer's present waits for the refresh itself
    std::chrono::steady_clock::time_point nextRefresh;
};
