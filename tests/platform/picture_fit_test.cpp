/*
 * Checks FitPicture, which places an 800 x 600 picture in an output area, and MapToPicture, which
 * turns a window mouse position back into a picture pixel or refuses it. A table of window shapes
 * gives the expected placement and probe positions on the picture, on its edges and in the bars. A
 * second test checks that zero or negative sizes, an empty window and a null output point all map
 * nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/internal/picture_fit.h"

namespace {

// pictureX and pictureY matter only when onPicture is true.
struct MouseCase {
    int x, y;
    bool onPicture;
    LONG pictureX, pictureY;
};

// place is the picture's rectangle in output pixels, right and bottom exclusive.
struct FitCase {
    const char* what;
    int outputWidth, outputHeight; // the window is as large as its output unless told
    int windowWidth, windowHeight;
    RECT place;
    std::vector<MouseCase> mice;
};

// An 800 x 600 picture in windows of several shapes: where it lies, and which
// picture pixel each mouse position falls on. Edges must never map to 800 or
// 600, and the black bars must map to nothing.
TEST(PictureFit, PlacesThePictureAndMapsTheMouseBack) {
    // Worked numbers: at 2560 x 1440 the factor 2 makes the picture 1600 x 1200, so it starts at
    // (2560 - 1600) / 2 = 480 and (1440 - 1200) / 2 = 120, and 481 still falls on pixel 0. At 640
    // x 400 the scale is 400 / 600, so the width is 533 and the left edge 53. With output 1600 x
    // 1200 and window 800 x 600, window (10, 20) is output (20, 40), which is picture (10, 20).
    const FitCase cases[] = {
        {"window of the picture's size",
         800,
         600,
         800,
         600,
         {0, 0, 800, 600},
         {{0, 0, true, 0, 0},
          {799, 599, true, 799, 599},
          {123, 456, true, 123, 456},
          {800, 10, false, 0, 0},
          {10, 600, false, 0, 0},
          {-1, 10, false, 0, 0}}},
        {"wide display: no whole factor above 1, so one to one and centred",
         1280,
         800,
         1280,
         800,
         {240, 100, 1040, 700},
         {{239, 400, false, 0, 0},
          {240, 100, true, 0, 0},
          {1039, 699, true, 799, 599},
          {1040, 400, false, 0, 0},
          {640, 400, true, 400, 300}}},
        {"full HD: one to one, bars all round",
         1920,
         1080,
         1920,
         1080,
         {560, 240, 1360, 840},
         {{960, 540, true, 400, 300}, {560, 240, true, 0, 0}, {559, 240, false, 0, 0}}},
        {"twice and a bit: whole factor 2, each pixel a sharp 2 x 2 square",
         2560,
         1440,
         2560,
         1440,
         {480, 120, 2080, 1320},
         {{480, 120, true, 0, 0},
          {481, 121, true, 0, 0},
          {482, 122, true, 1, 1},
          {2079, 1319, true, 799, 599}}},
        {"smaller than the picture: scaled down with the aspect kept",
         640,
         400,
         640,
         400,
         {53, 0, 586, 400},
         {{52, 200, false, 0, 0},
          {53, 0, true, 0, 0},
          {585, 399, true, 799, 599},
          {586, 0, false, 0, 0}}},
        {"tall window: bars above and below",
         800,
         1000,
         800,
         1000,
         {0, 200, 800, 800},
         {{0, 199, false, 0, 0}, {0, 200, true, 0, 0}, {799, 799, true, 799, 599}}},
        {"output twice the window (high-density display)",
         1600,
         1200,
         800,
         600,
         {0, 0, 1600, 1200},
         {{10, 20, true, 10, 20}, {799, 599, true, 799, 599}}},
    };
    for (const FitCase& fitCase : cases) {
        SCOPED_TRACE(fitCase.what);
        PictureFit fit = FitPicture(800, 600, fitCase.outputWidth, fitCase.outputHeight);
        EXPECT_EQ(fit.place.left, fitCase.place.left);
        EXPECT_EQ(fit.place.top, fitCase.place.top);
        EXPECT_EQ(fit.place.right, fitCase.place.right);
        EXPECT_EQ(fit.place.bottom, fitCase.place.bottom);
        for (const MouseCase& mouse : fitCase.mice) {
            SCOPED_TRACE(testing::Message() << "mouse " << mouse.x << ", " << mouse.y);
            // -7 is no picture coordinate, so it shows whether a refused position wrote to the
            // point.
            POINT picture{-7, -7};
            // The window size is passed apart from the output size, so mouse positions in window
            // pixels are first scaled to output pixels.
            ASSERT_EQ(MapToPicture(fit, fitCase.windowWidth, fitCase.windowHeight, mouse.x, mouse.y,
                                   &picture),
                      mouse.onPicture);
            if (mouse.onPicture) {
                EXPECT_EQ(picture.x, mouse.pictureX);
                EXPECT_EQ(picture.y, mouse.pictureY);
            } else {
                EXPECT_EQ(picture.x, -7) << "a refused position leaves the point alone";
            }
        }
    }
}

TEST(PictureFit, EmptySizesMapNothing) {
    // In turn a picture of no width, an output of no width and a picture of negative height.
    const int sizes[][4] = {{0, 600, 800, 600}, {800, 600, 0, 600}, {800, -1, 800, 600}};
    for (const auto& size : sizes) {
        PictureFit fit = FitPicture(size[0], size[1], size[2], size[3]);
        POINT picture{};
        EXPECT_FALSE(MapToPicture(fit, 800, 600, 10, 10, &picture));
    }
    PictureFit fit = FitPicture(800, 600, 800, 600);
    POINT picture{};
    // A window of no size, then a null output point, are refused even with a valid fit.
    EXPECT_FALSE(MapToPicture(fit, 0, 0, 10, 10, &picture));
    EXPECT_FALSE(MapToPicture(fit, 800, 600, 10, 10, nullptr));
}

} // namespace
