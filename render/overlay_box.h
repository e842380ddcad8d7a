#pragma once
// Boxes of text drawn over the frame by the workbench's additions (the
// figures panel, the notices): a filled rectangle with an edge, and the width
// the overlay font gives a text.

#include <string>

#include "platform/direct3d.h"
#include "render/screen_vertex.h"

// A vertex of the overlay's primitives: at pixel (x, y), untextured.
ScreenVertex OverlayVertex(float x, float y, DWORD colour);

// The width in pixels of a line of text in OverlayFont (0 without it).
float OverlayTextWidth(const std::string& text);
// The height of a line of OverlayFont's text.
float OverlayLineHeight();

// A filled rectangle from (left, top) to (right, bottom), its pixels'
// centres inside, with a one-pixel edge of edgeColour on its inside.
void DrawOverlayBox(float left, float top, float right, float bottom, DWORD fill, DWORD edgeColour);

// Text in OverlayFont with the top-left corner of its first cell at (x, y).
void DrawOverlayText(float x, float y, DWORD colour, const std::string& text);

// The text cut at the end with "..." so that it is at most width pixels wide.
std::string FitOverlayText(const std::string& text, float width);
