/*
 * Turns the frame's last search into the figures the user reads. WorkbenchFigures gathers them
 * from the settings, FrameQuery, and either FrameRules or Search.Result. FigureList formats them
 * in display order, and FigureLine joins that list into one line. The two StatusOf overloads fold
 * both kinds of search ending into one FigureStatus.
 */
#include "render/search_figures.h"

#include <cstdio>
#include <filesystem>

#include "globals/settings.h"
#include "platform/message_text.h"
#include "render/algorithm_view.h"
#include "render/workbench_search.h"

namespace {

// REFUSED is the designed search turning away a start or goal that is blocked or off the grid, so
// the user reads it as blocked.
FigureStatus StatusOf(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::NONE:
        return FigureStatus::NONE;
    case SearchOutcome::REFUSED:
        return FigureStatus::BLOCKED;
    case SearchOutcome::NO_PATH:
        return FigureStatus::NO_PATH;
    case SearchOutcome::POOL_EXHAUSTED:
        return FigureStatus::OUT_OF_NODES;
    case SearchOutcome::FOUND:
        return FigureStatus::FOUND;
    }
    return FigureStatus::NONE;
}

// Every reason the rules turn a query away before searching collapses to BLOCKED.
FigureStatus StatusOf(RulesStatus status) {
    switch (status) {
    case RulesStatus::FOUND:
        return FigureStatus::FOUND;
    case RulesStatus::NO_PATH:
        return FigureStatus::NO_PATH;
    case RulesStatus::BLOCKED_START:
    case RulesStatus::BLOCKED_GOAL:
    case RulesStatus::OUT_OF_RANGE:
    case RulesStatus::BAD_WEIGHT:
        return FigureStatus::BLOCKED;
    }
    return FigureStatus::NONE;
}

// Prints one number into a 64-byte buffer; snprintf cuts off anything longer and always terminates
// the text.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

const char* FigureStatusText(FigureStatus status) {
    switch (status) {
    case FigureStatus::NONE:
        return "-";
    case FigureStatus::FOUND:
        return "found";
    case FigureStatus::NO_PATH:
        return "no path";
    case FigureStatus::BLOCKED:
        return "blocked";
    case FigureStatus::OUT_OF_NODES:
        return "out of nodes";
    }
    return "-";
}

std::vector<Figure> FigureList(const SearchFigures& figures) {
    // Cost and length mean something only for a found path, so any other status shows "-" for
    // both.
    const bool found = figures.status == FigureStatus::FOUND;
    // Times under 10 us keep a tenth, so a fast search does not read as 0.
    const double us = figures.microseconds;
    return {
        {"Map", EscapeControlBytes(figures.map)},
        {"Cell", std::to_string(figures.cellSize) + " px"},
        {"Algorithm", figures.algorithm},
        {"Start", std::to_string(figures.startX) + "," + std::to_string(figures.startY)},
        {"Goal", std::to_string(figures.goalX) + "," + std::to_string(figures.goalY)},
        {"Status", FigureStatusText(figures.status)},
        {"Expanded", std::to_string(figures.expanded)},
        {"Cost", found ? Format(figures.wholeCost ? "%.0f" : "%.2f", figures.cost) : "-"},
        {"Length", found ? Format("%.2f", figures.length) : "-"},
        {"Time", Format(us < 10 ? "%.1f us" : "%.0f us", us)},
    };
}

// Puts " | " before every figure but the first, as in "Map: a.map | Cell: 4 px | ...".
std::string FigureLine(const SearchFigures& figures) {
    std::string line;
    for (const Figure& figure : FigureList(figures)) {
        if (!line.empty()) {
            line += " | ";
        }
        line += figure.name + ": " + figure.value;
    }
    return line;
}

SearchFigures WorkbenchFigures() {
    SearchFigures figures;
    // Only the file name is kept: "maps/a.map" shows as "a.map".
    figures.map = std::filesystem::path(MapFileName).filename().string();
    figures.cellSize = CellSize;
    figures.startX = FrameQuery.startX;
    figures.startY = FrameQuery.startY;
    figures.goalX = FrameQuery.goalX;
    figures.goalY = FrameQuery.goalY;
    // The designed search clears FrameRules.active, so active means the last search ran another
    // algorithm under the benchmark rules.
    if (FrameRules.active) {
        figures.algorithm = std::string(AlgorithmName(FrameRules.algorithm));
        figures.status = StatusOf(FrameRules.status);
        figures.expanded = FrameRules.expanded;
        // Under the benchmark rules the cost is the path's length in cells.
        figures.cost = FrameRules.cost;
        // A rules cost may have a fraction, so it keeps two decimals; the designed branch leaves
        // wholeCost at its default, true.
        figures.wholeCost = false;
        figures.length = FrameRules.cost;
    } else {
        const SearchResult& result = Search.Result;
        figures.algorithm = "designed";
        figures.status = StatusOf(result.status);
        figures.expanded = result.expanded;
        figures.cost = static_cast<double>(result.cost);
        figures.length = result.length;
    }
    // With no counter frequency the time stays 0 rather than dividing by zero; 2,500 ticks at
    // 10,000,000 a second give 250 us.
    if (CounterFrequency > 0) {
        figures.microseconds = static_cast<double>(SearchEndCount - SearchStartCount) * 1e6 /
                               static_cast<double>(CounterFrequency);
    }
    return figures;
}
