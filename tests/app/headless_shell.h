#pragma once
// The shell set up as start-up does it, headless, at cell size 10 with the
// designed settings, its frames presented to a presenter of the test's; and
// taken down again. For the fixtures of the tests that drive the shell.

#include <gtest/gtest.h>

#include "app/shell.h"
#include "globals/settings.h"
#include "platform/presenter.h"
#include "render/map_picture.h"
#include "render/render.h"

// Call through ASSERT_NO_FATAL_FAILURE: a window or device that cannot be
// made fails the test.
inline void StartHeadlessShell(Presenter* presenter) {
    AppRunning = true;
    CellSize = 10;
    MapIndex = 0;
    HeuristicWeight = 0;
    ASSERT_TRUE(InitWindow());
    ASSERT_TRUE(InitD3D());
    SetPointAndLineVertices();
    SetFallbackPresenter(presenter);
}

// The map the program starts on.
inline void LoadStartupMap() {
    MapFileName = "images/hittest0.bmp";
    LoadMap(MapFileName);
}

inline void StopHeadlessShell() {
    SetFallbackPresenter(nullptr);
    ShutDown();
}
