#include "render/info_panel.h"

#include <algorithm>
#include <vector>

#include "globals/platform_objects.h"
#include "render/algorithm_view.h"
#include "render/overlay_box.h"
#include "render/render.h"
#include "render/search_figures.h"
#include "render/workbench_search.h"

Switch ShowInfoPanel = SWITCH_OFF;

namespace {

constexpr float SCREEN_WIDTH = 800.0f;
constexpr float SCREEN_HEIGHT = 600.0f;
constexpr float LINE_HEIGHT = 15.0f; // as the designed panel's lines
constexpr float PADDING = 4.0f;
constexpr float MIN_PANEL_WIDTH = 130.0f;
constexpr float MAX_PANEL_WIDTH = 300.0f;
constexpr DWORD PANEL_FILL = 0xFF000000;
constexpr DWORD PANEL_EDGE = 0xFFFFFFFF;
constexpr DWORD TEXT_COLOUR = 0xFFFFFFFF;
constexpr DWORD TITLE_COLOUR = 0xFF787878;
constexpr DWORD FAILURE_COLOUR = 0xFFFFD080;
constexpr DWORD LABEL_FILL = 0xFF202020;
constexpr DWORD START_COLOUR = 0xFF00E0FF;
constexpr DWORD GOAL_COLOUR = 0xFFFF40FF;
// The designed path's colours at a third of their brightness.
constexpr DWORD DIM_GOAL_SIDE_COLOUR = 0xFF555555;
constexpr DWORD DIM_START_SIDE_COLOUR = 0xFF000055;
constexpr DWORD DIM_WAYPOINT_COLOUR = 0xFF005500;
constexpr float MARK_HALF = 5.0f; // a mark is a square 11 pixels wide

void Line(float x1, float y1, DWORD colour1, float x2, float y2, DWORD colour2) {
    ScreenVertex line[2] = {OverlayVertex(x1, y1, colour1), OverlayVertex(x2, y2, colour2)};
    D3DDevice->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(ScreenVertex));
}

void Point(float x, float y, DWORD colour) {
    ScreenVertex point = OverlayVertex(x, y, colour);
    D3DDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ScreenVertex));
}

float PixelOf(uint32_t cellCoordinate) {
    return static_cast<float>(cellCoordinate * CellSize);
}

// The path the frame drew, goal first, as pixel positions: the points its
// segments join and the points it marks. For the designed search these are
// the path points up to the end entry, a first entry in column 0 joined but
// not marked, as the frame draws them; for the benchmark rules, the path.
struct DrawnPath {
    std::vector<POINT> joined;
    std::vector<POINT> marked;
};

POINT PixelPoint(uint32_t cellX, uint32_t cellY) {
    return {static_cast<LONG>(PixelOf(cellX)), static_cast<LONG>(PixelOf(cellY))};
}

DrawnPath FramePath() {
    DrawnPath path;
    if (FrameRules.active) {
        for (size_t i = FrameRules.path.size(); i > 0; i--) {
            path.joined.push_back(PixelPoint(FrameRules.path[i - 1].x, FrameRules.path[i - 1].y));
        }
        path.marked = path.joined;
        return path;
    }
    const std::vector<PathPoint>& list = FrameSearch->PathPoints;
    for (uint32_t i = 0; !EndsList(list, i); i++) {
        path.marked.push_back(PixelPoint(list[i].x, list[i].y));
    }
    for (uint32_t i = 0; !EndsList(list, i + 1); i++) {
        if (i == 0) {
            path.joined.push_back(PixelPoint(list[0].x, list[0].y));
        }
        path.joined.push_back(PixelPoint(list[i + 1].x, list[i + 1].y));
    }
    return path;
}

// The kept path again over itself, in the same segments and marks as the
// frame drew it (so every pixel of it is covered) but dimmed.
void DimKeptPath(const DrawnPath& path) {
    if (ShowLines == SWITCH_ON) {
        for (size_t i = 0; i + 1 < path.joined.size(); i++) {
            Line(static_cast<float>(path.joined[i].x), static_cast<float>(path.joined[i].y),
                 DIM_GOAL_SIDE_COLOUR, static_cast<float>(path.joined[i + 1].x),
                 static_cast<float>(path.joined[i + 1].y), DIM_START_SIDE_COLOUR);
        }
    }
    if (ShowWaypoints == SWITCH_ON) {
        constexpr float CROSS[9][2] = {{0, 0}, {1, 1},  {1, -1},  {-1, -1}, {-1, 1},
                                       {2, 2}, {2, -2}, {-2, -2}, {-2, 2}};
        for (const POINT& point : path.marked) {
            for (const auto& offset : CROSS) {
                Point(static_cast<float>(point.x) + offset[0],
                      static_cast<float>(point.y) + offset[1], DIM_WAYPOINT_COLOUR);
            }
        }
    }
}

// A square around the cell's point (its top-left pixel, where the path
// meets it) and a letter beside it.
void MarkCell(uint32_t cellX, uint32_t cellY, DWORD colour, const char* letter) {
    const float x = PixelOf(cellX);
    const float y = PixelOf(cellY);
    const float l = x - MARK_HALF;
    const float r = x + MARK_HALF;
    const float t = y - MARK_HALF;
    const float b = y + MARK_HALF;
    Line(l, t, colour, r, t, colour);
    Line(r, t, colour, r, b, colour);
    Line(r, b, colour, l, b, colour);
    Line(l, b, colour, l, t, colour);
    DrawOverlayText(r + 3.0f, t - 4.0f, colour, letter);
}

// A short text in a small dark box with its top-left corner near (x, y),
// moved inside the screen; returns the box's rectangle.
RECT Label(float x, float y, DWORD colour, const std::string& text, bool draw = true) {
    const float width = OverlayTextWidth(text) + 2.0f * PADDING;
    const float height = OverlayLineHeight() + 2.0f;
    const float left = std::clamp(x, 0.0f, SCREEN_WIDTH - width);
    const float top = std::clamp(y, 0.0f, SCREEN_HEIGHT - height);
    if (draw) {
        DrawOverlayBox(left, top, left + width, top + height, LABEL_FILL, colour);
        DrawOverlayText(left + PADDING, top + 1.0f, colour, text);
    }
    return {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
            static_cast<LONG>(top + height)};
}

bool Failed(const SearchFigures& figures) {
    return figures.status != FigureStatus::FOUND && figures.status != FigureStatus::NONE;
}

// After a failed search, how it ended in a label beside the kept path's goal
// end, or beside the goal when no path is kept; its rectangle.
RECT StatusLabel(const SearchFigures& figures, const DrawnPath& path, bool draw) {
    const std::vector<POINT>& points = path.joined.empty() ? path.marked : path.joined;
    const float x = points.empty() ? PixelOf(figures.goalX) : static_cast<float>(points[0].x);
    const float y = points.empty() ? PixelOf(figures.goalY) : static_cast<float>(points[0].y);
    return Label(x + MARK_HALF + 12.0f, y + MARK_HALF, FAILURE_COLOUR,
                 FigureStatusText(figures.status), draw);
}

// The rectangle a cell's mark and letter cover.
RECT MarkArea(uint32_t cellX, uint32_t cellY) {
    const auto x = static_cast<LONG>(PixelOf(cellX));
    const auto y = static_cast<LONG>(PixelOf(cellY));
    return {x - 6, y - 12, x + 20, y + 7};
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void DrawInfoMarks() {
    if (ShowInfoPanel != SWITCH_ON) {
        return;
    }
    const SearchFigures figures = WorkbenchFigures();
    if (Failed(figures)) {
        const DrawnPath path = FramePath();
        DimKeptPath(path);
        StatusLabel(figures, path, true);
    }
    MarkCell(figures.startX, figures.startY, START_COLOUR, "S");
    MarkCell(figures.goalX, figures.goalY, GOAL_COLOUR, "G");
}

void DrawInfoPanel() {
    if (ShowInfoPanel != SWITCH_ON) {
        return;
    }
    const SearchFigures figures = WorkbenchFigures();
    std::vector<std::string> lines = {"I: Figures"};
    for (const Figure& figure : FigureList(figures)) {
        lines.push_back(figure.name + ": " + figure.value);
    }
    float width = MIN_PANEL_WIDTH;
    for (std::string& line : lines) {
        line = FitOverlayText(line, MAX_PANEL_WIDTH - 2.0f * PADDING);
        width = std::max(width, OverlayTextWidth(line) + 2.0f * PADDING + 2.0f);
    }
    width = std::min(width, MAX_PANEL_WIDTH);
    const float left = SCREEN_WIDTH - width;
    const float height = static_cast<float>(lines.size()) * LINE_HEIGHT + 2.0f * PADDING;

    // At the top right, unless it would hide the marks or the failure's
    // label there (the mouse, the goal, is often up there): then at the
    // bottom right.
    const RECT topRight = {static_cast<LONG>(left), 0, static_cast<LONG>(SCREEN_WIDTH),
                           static_cast<LONG>(height)};
    bool hides = Overlap(topRight, MarkArea(figures.startX, figures.startY)) ||
                 Overlap(topRight, MarkArea(figures.goalX, figures.goalY));
    if (Failed(figures)) {
        hides = hides || Overlap(topRight, StatusLabel(figures, FramePath(), false));
    }
    const float top = hides ? SCREEN_HEIGHT - height : 0.0f;

    DrawOverlayBox(left, top, SCREEN_WIDTH, top + height, PANEL_FILL, PANEL_EDGE);
    for (size_t i = 0; i < lines.size(); i++) {
        DWORD colour = TEXT_COLOUR;
        if (i == 0) {
            colour = TITLE_COLOUR;
        } else if (Failed(figures) && lines[i].starts_with("Status:")) {
            colour = FAILURE_COLOUR;
        }
        DrawOverlayText(left + PADDING + 1.0f, top + PADDING + static_cast<float>(i) * LINE_HEIGHT,
                        colour, lines[i]);
    }
}
