/*
 * Turns the user's settings into a query and runs it, on Search or under the benchmark rules,
 * leaving what the frame and its figures read.
 */
#include "render/workbench_search.h"

#include "globals/settings.h"
#include "render/algorithm_view.h"

GridSearch Search;
GridSearch* FrameSearch = &Search;
SearchQuery FrameQuery;

SearchQuery SettingsQuery(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    SearchQuery query;
    query.startX = startX;
    query.startY = startY;
    query.goalX = goalX;
    query.goalY = goalY;
    query.options.weight = HeuristicWeight;
    query.options.straightLineCheck = UseStraightLineCheck == SWITCH_ON;
    query.options.advancedFiltering = UseAdvancedFiltering == SWITCH_ON;
    return query;
}

void FindPathWithSettings(uint32_t startX, uint32_t startY, uint32_t goalX, uint32_t goalY) {
    // Set before either branch, so the figures tell this query's cells whichever search runs.
    FrameQuery = SettingsQuery(startX, startY, goalX, goalY);
    if (AlgorithmIndex != 0) {
        FindPathWithRules(startX, startY, goalX, goalY);
        return;
    }
    // Cleared so WorkbenchFigures reads Search.Result, not an older rules result.
    FrameRules.active = false;
    const SearchResult& result = Search.FindPath(FrameQuery);
    SearchStartCount = result.startCount;
    SearchEndCount = result.endCount;
}
