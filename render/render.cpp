// One frame: the search runs first, so its time is part of the frame, then
// every layer is drawn over the map picture with the device's default states:
// the path one segment or mark point per draw call, the grid layers' points
// gathered into point lists that set the same pixels in the same order. Only
// the overlay font changes states, and it puts them back.

#include "render/render.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "globals/platform_objects.h"
#include "globals/settings.h"
#include "render/algorithm_view.h"
#include "render/info_panel.h"
#include "render/map_picture.h"
#include "render/mode_lines.h"
#include "render/notice.h"
#include "render/text_font.h"
#include "render/workbench_search.h"

namespace {

constexpr DWORD CLEAR_COLOUR = 0x00000000;
constexpr DWORD WALKABLE_COLOUR = 0xFF646464;
constexpr DWORD VISITED_CENTRE_COLOUR = 0xFFFF6428;
constexpr DWORD VISITED_ARM_COLOUR = 0xFF8C1400;
constexpr DWORD SEGMENT_GOAL_SIDE_COLOUR = 0xFFFFFFFF;
constexpr DWORD SEGMENT_START_SIDE_COLOUR = 0xFF0000FF;
constexpr DWORD WAYPOINT_COLOUR = 0xFF00FF00;
constexpr DWORD BORDER_COLOUR = 0xFFFFFFFF;
constexpr DWORD TEXT_ON_COLOUR = 0xFFFFFFFF;
constexpr DWORD TEXT_OFF_COLOUR = 0xFF787878;
// jps's scanned cells, under its jump points' orange.
constexpr DWORD SCANNED_CENTRE_COLOUR = 0xFF28C8DC;
constexpr DWORD SCANNED_ARM_COLOUR = 0xFF005A6E;

constexpr float TEXT_X = 4.0f;

struct BorderLine {
    float x1, y1, x2, y2;
};
// The panel's right and bottom edges, two pixels inside its quad, then the
// screen's outline clockwise from the top-left corner.
constexpr BorderLine BORDER_LINES[] = {
    {128.0f, 0.0f, 128.0f, 153.0f}, {128.0f, 153.0f, 0.0f, 153.0f}, {0.0f, 0.0f, 799.0f, 0.0f},
    {799.0f, 0.0f, 799.0f, 599.0f}, {799.0f, 599.0f, 0.0f, 599.0f}, {0.0f, 599.0f, 0.0f, 0.0f},
};

struct SwitchLine {
    const char* text;
    float y;
    const Switch* setting;
};
const SwitchLine SWITCH_LINES[] = {
    {"F1: Image", 22.0f, &ShowImage},
    {"F2: Lines", 37.0f, &ShowLines},
    {"F3: Waypoints", 52.0f, &ShowWaypoints},
    {"F4: Nodes", 67.0f, &ShowNodes},
    {"F5: Visited Nodes", 82.0f, &ShowVisitedNodes},
    {"F6: Straight line check", 97.0f, &UseStraightLineCheck},
    {"F7: Advandced Filtering", 112.0f, &UseAdvancedFiltering},
};
constexpr float TIME_LINE_Y = 2.0f;
constexpr float WEIGHT_LINE_Y = 132.0f;
// Under the benchmark rules the panel is one line taller, for the line that
// names the algorithm.
constexpr float ALGORITHM_LINE_Y = 147.0f;
constexpr float EXTRA_LINE_HEIGHT = 15.0f;
constexpr float PANEL_BOTTOM_EDGE_Y = 153.0f;

void DrawPoint(float x, float y, DWORD colour) {
    PointVertex.x = x;
    PointVertex.y = y;
    PointVertex.diffuse = colour;
    D3DDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &PointVertex, sizeof(ScreenVertex));
}

// Points gathered into point lists of up to POINTS_PER_DRAW, drawn in the
// order they were added. The device draws the points of a list one after the
// other exactly as single draws with the same states, so a batch sets the same
// pixels as DrawPoint for each point, with one call per list instead of one
// per point. PointVertex ends holding the last point drawn, as after DrawPoint.
class PointBatch {
  public:
    PointBatch() { vertices_.fill(PointVertex); }

    void Add(float x, float y, DWORD colour) {
        ScreenVertex& vertex = vertices_[count_];
        vertex.x = x;
        vertex.y = y;
        vertex.diffuse = colour;
        count_++;
        if (count_ == POINTS_PER_DRAW) {
            Flush();
        }
    }

    void Flush() {
        if (count_ == 0) {
            return;
        }
        D3DDevice->DrawPrimitiveUP(D3DPT_POINTLIST, count_, vertices_.data(), sizeof(ScreenVertex));
        PointVertex = vertices_[count_ - 1];
        count_ = 0;
    }

  private:
    // Small enough to stay in the first-level cache between filling and drawing.
    static constexpr UINT POINTS_PER_DRAW = 512;
    std::array<ScreenVertex, POINTS_PER_DRAW> vertices_;
    UINT count_ = 0;
};

void DrawLine(float x1, float y1, DWORD colour1, float x2, float y2, DWORD colour2) {
    LineVertices[0].x = x1;
    LineVertices[0].y = y1;
    LineVertices[0].diffuse = colour1;
    LineVertices[1].x = x2;
    LineVertices[1].y = y2;
    LineVertices[1].diffuse = colour2;
    D3DDevice->DrawPrimitiveUP(D3DPT_LINELIST, 1, LineVertices, sizeof(ScreenVertex));
}

void DrawMapPicture() {
    if (MapSurface == nullptr) {
        return;
    }
    IDirect3DSurface8* pBackBuffer = nullptr;
    if (FAILED(D3DDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer))) {
        return;
    }
    D3DDevice->CopyRects(MapSurface, &MapCopyRect, 1, pBackBuffer, nullptr);
    pBackBuffer->Release();
}

// A grey point on every walkable cell and a plus sign on every cell the
// search reached, at the cell's top-left pixel. Neighbouring plus signs and
// points overlap, so the points keep their order: column by column, each
// cell's point before its plus sign.
void DrawGridLayers() {
    const GridSearch& search = *FrameSearch;
    const uint32_t columns = std::min(ActiveColumns(CellSize), search.Columns());
    const uint32_t rows = std::min(ActiveRows(CellSize), search.Rows());
    const bool nodes = ShowNodes == SWITCH_ON;
    const bool visited = ShowVisitedNodes == SWITCH_ON && !FrameRules.active;
    PointBatch batch;
    for (uint32_t i = 0; i < columns; i++) {
        for (uint32_t j = 0; j < rows; j++) {
            const uint32_t cell = search.Cell(i, j);
            if (cell & CELL_BLOCKED) {
                continue;
            }
            const float x = static_cast<float>(i * CellSize);
            const float y = static_cast<float>(j * CellSize);
            if (nodes) {
                batch.Add(x, y, WALKABLE_COLOUR);
            }
            if ((cell & CELL_VISITED) && visited) {
                batch.Add(x, y, VISITED_CENTRE_COLOUR);
                batch.Add(x + 1.0f, y, VISITED_ARM_COLOUR);
                batch.Add(x - 1.0f, y, VISITED_ARM_COLOUR);
                batch.Add(x, y + 1.0f, VISITED_ARM_COLOUR);
                batch.Add(x, y - 1.0f, VISITED_ARM_COLOUR);
            }
        }
    }
    batch.Flush();
}

// A plus sign on each cell of a list, on the cells the frame shows.
void DrawCellMarks(const std::vector<GridCell>& cells, DWORD centre, DWORD arm) {
    const uint32_t columns = ActiveColumns(CellSize);
    const uint32_t rows = ActiveRows(CellSize);
    PointBatch batch;
    for (const GridCell& cell : cells) {
        if (cell.x >= columns || cell.y >= rows) {
            continue;
        }
        const float x = static_cast<float>(cell.x * CellSize);
        const float y = static_cast<float>(cell.y * CellSize);
        batch.Add(x, y, centre);
        batch.Add(x + 1.0f, y, arm);
        batch.Add(x - 1.0f, y, arm);
        batch.Add(x, y + 1.0f, arm);
        batch.Add(x, y - 1.0f, arm);
    }
    batch.Flush();
}

float PixelOf(uint32_t cellCoordinate) {
    return static_cast<float>(cellCoordinate * CellSize);
}

// Segments between neighbouring list entries, white at the goal side and blue
// at the start side. Only the later entry is tested for the end of the list,
// so a first entry in column 0 (a goal in column 0) still starts a segment.
void DrawPathSegments() {
    const std::vector<PathPoint>& points = FrameSearch->PathPoints;
    for (uint32_t i = 0; !EndsList(points, i + 1); i++) {
        DrawLine(PixelOf(points[i].x), PixelOf(points[i].y), SEGMENT_GOAL_SIDE_COLOUR,
                 PixelOf(points[i + 1].x), PixelOf(points[i + 1].y), SEGMENT_START_SIDE_COLOUR);
    }
}

// A diagonal cross of nine green pixels on a path point.
void DrawWaypointMark(uint32_t cellX, uint32_t cellY) {
    const float x = PixelOf(cellX);
    const float y = PixelOf(cellY);
    DrawPoint(x, y, WAYPOINT_COLOUR);
    DrawPoint(x + 1.0f, y + 1.0f, WAYPOINT_COLOUR);
    DrawPoint(x + 1.0f, y - 1.0f, WAYPOINT_COLOUR);
    DrawPoint(x - 1.0f, y - 1.0f, WAYPOINT_COLOUR);
    DrawPoint(x - 1.0f, y + 1.0f, WAYPOINT_COLOUR);
    DrawPoint(x + 2.0f, y + 2.0f, WAYPOINT_COLOUR);
    DrawPoint(x + 2.0f, y - 2.0f, WAYPOINT_COLOUR);
    DrawPoint(x - 2.0f, y - 2.0f, WAYPOINT_COLOUR);
    DrawPoint(x - 2.0f, y + 2.0f, WAYPOINT_COLOUR);
}

void DrawWaypointMarks() {
    const std::vector<PathPoint>& points = FrameSearch->PathPoints;
    for (uint32_t i = 0; !EndsList(points, i); i++) {
        DrawWaypointMark(points[i].x, points[i].y);
    }
}

// A path under the benchmark rules, drawn as the designed one is: a segment
// per step, white at the goal side, and the marks, goal first. Every cell
// of the grid may be on it, column 0 included.
void DrawRulesPath(bool segments, bool marks) {
    const std::vector<GridCell>& path = FrameRules.path;
    for (size_t i = path.size(); segments && i > 1; i--) {
        DrawLine(PixelOf(path[i - 1].x), PixelOf(path[i - 1].y), SEGMENT_GOAL_SIDE_COLOUR,
                 PixelOf(path[i - 2].x), PixelOf(path[i - 2].y), SEGMENT_START_SIDE_COLOUR);
    }
    for (size_t i = path.size(); marks && i > 0; i--) {
        DrawWaypointMark(path[i - 1].x, path[i - 1].y);
    }
}

// Seconds the last search took. Before the counter's frequency is known
// there is no time to show.
float SearchSeconds() {
    if (CounterFrequency == 0) {
        return 0.0f;
    }
    return static_cast<float>(SearchEndCount - SearchStartCount) /
           static_cast<float>(CounterFrequency);
}

void DrawTextLine(float y, DWORD colour) {
    if (OverlayFont != nullptr) {
        OverlayFont->DrawString(TEXT_X, y, colour, TextBuffer);
    }
}

// The panel's lines beyond the designed ones: the algorithm's under the
// benchmark rules, then the mode lines.
float ExtraLinesHeight() {
    return (FrameRules.active ? EXTRA_LINE_HEIGHT : 0.0f) +
           EXTRA_LINE_HEIGHT * static_cast<float>(ModeLines.size());
}

// The panel and its edges, one line taller for each extra line.
void DrawPanel() {
    const float extra = ExtraLinesHeight();
    ScreenVertex panel[4];
    std::copy(std::begin(PanelVertices), std::end(PanelVertices), panel);
    panel[2].y += extra;
    panel[3].y += extra;
    D3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, panel, sizeof(ScreenVertex));
    // The panel's right and bottom edges (the first two lines) go down with
    // it; the screen's outline stays.
    auto down = [&](float y) { return y == PANEL_BOTTOM_EDGE_Y ? y + extra : y; };
    for (size_t i = 0; i < std::size(BORDER_LINES); i++) {
        const BorderLine& line = BORDER_LINES[i];
        const bool edge = i < 2;
        DrawLine(line.x1, edge ? down(line.y1) : line.y1, BORDER_COLOUR, line.x2,
                 edge ? down(line.y2) : line.y2, BORDER_COLOUR);
    }
}

void DrawPanelText() {
    snprintf(TextBuffer, TEXT_BUFFER_SIZE, "Path time: %0.3fsec",
             static_cast<double>(SearchSeconds()));
    DrawTextLine(TIME_LINE_Y, TEXT_ON_COLOUR);
    // F6, F7 and the weight apply to the designed search only: greyed
    // while another algorithm searches.
    const bool designed = !FrameRules.active;
    for (const SwitchLine& line : SWITCH_LINES) {
        snprintf(TextBuffer, TEXT_BUFFER_SIZE, "%s", line.text);
        const bool applies = designed || (line.setting != &UseStraightLineCheck &&
                                          line.setting != &UseAdvancedFiltering);
        DrawTextLine(line.y,
                     *line.setting == SWITCH_ON && applies ? TEXT_ON_COLOUR : TEXT_OFF_COLOUR);
    }
    snprintf(TextBuffer, TEXT_BUFFER_SIZE, "Heuristic Weight x%u", HeuristicWeight);
    DrawTextLine(WEIGHT_LINE_Y, designed ? TEXT_ON_COLOUR : TEXT_OFF_COLOUR);
    if (!designed) {
        snprintf(TextBuffer, TEXT_BUFFER_SIZE, "F8: Algorithm %s",
                 std::string(AlgorithmName(FrameRules.algorithm)).c_str());
        DrawTextLine(ALGORITHM_LINE_Y, TEXT_ON_COLOUR);
    }
    float y = designed ? ALGORITHM_LINE_Y : ALGORITHM_LINE_Y + EXTRA_LINE_HEIGHT;
    for (const std::string& line : ModeLines) {
        snprintf(TextBuffer, TEXT_BUFFER_SIZE, "%s", line.c_str());
        DrawTextLine(y, TEXT_ON_COLOUR);
        y += EXTRA_LINE_HEIGHT;
    }
}

} // namespace

void Render() {
    // 1-2. A cleared back buffer and an open scene.
    D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, CLEAR_COLOUR, 0.0f, 0);
    D3DDevice->BeginScene();

    // 3. The search, from the picked point to the mouse, in cells.
    const uint32_t startX = static_cast<uint32_t>(static_cast<int32_t>(StartPointX)) / CellSize;
    const uint32_t startY = static_cast<uint32_t>(static_cast<int32_t>(StartPointY)) / CellSize;
    FindPathWithSettings(startX, startY, MouseX / CellSize, MouseY / CellSize);

    DrawFrame();
}

void RenderWithoutSearch() {
    D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, CLEAR_COLOUR, 0.0f, 0);
    D3DDevice->BeginScene();
    DrawFrame();
}

void DrawFrame() {
    // 4. Every primitive below is a ScreenVertex.
    D3DDevice->SetVertexShader(SCREEN_VERTEX_FVF);

    // 5. The map picture.
    if (ShowImage == SWITCH_ON) {
        DrawMapPicture();
    }

    // 6. Walkable and reached cells.
    if (ShowNodes == SWITCH_ON || ShowVisitedNodes == SWITCH_ON) {
        DrawGridLayers();
    }

    // The cells a search under the benchmark rules visited: jps's scanned
    // cells first, its jump points over them.
    if (FrameRules.active && ShowVisitedNodes == SWITCH_ON) {
        DrawCellMarks(FrameRules.scanned, SCANNED_CENTRE_COLOUR, SCANNED_ARM_COLOUR);
        DrawCellMarks(FrameRules.visited, VISITED_CENTRE_COLOUR, VISITED_ARM_COLOUR);
    }

    // 7-8. The path.
    if (FrameRules.active) {
        DrawRulesPath(ShowLines == SWITCH_ON, ShowWaypoints == SWITCH_ON);
    } else {
        if (ShowLines == SWITCH_ON) {
            DrawPathSegments();
        }
        if (ShowWaypoints == SWITCH_ON) {
            DrawWaypointMarks();
        }
    }
    // The figures panel's marks (I), under the designed panel.
    DrawInfoMarks();

    // 9-10. The panel behind the text (with the default states it is
    // opaque), its edges and the screen's outline.
    DrawPanel();

    // 11. The search time, the seven switches and the heuristic weight.
    DrawPanelText();
    // The figures panel (I) clear of the designed one, and a notice while
    // one is shown; neither draws anything otherwise.
    DrawInfoPanel();
    DrawNotice();

    // 12-13. The scene ends after the present.
    D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
    D3DDevice->EndScene();
}

void DrawCalculatingFrame() {
    // The back buffer is not cleared: the notice goes over the last frame.
    D3DDevice->BeginScene();
    D3DDevice->SetVertexShader(SCREEN_VERTEX_FVF);
    D3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, PanelVertices, sizeof(ScreenVertex));
    std::strcpy(TextBuffer, "Calculating...");
    OverlayFont->DrawString(2.0f, 0.0f, 0xFFFFFFFF, TextBuffer);
    D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
    D3DDevice->EndScene();
}
