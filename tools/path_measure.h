#pragma once
// The cost and length of the path a search found, for the JSON lines of the
// search commands.

#include <string>

#include "search/grid_search.h"

// ,"cost":C,"length":L for the path of a search that found one, with null for
// both after any other outcome (the path shown then is an earlier search's).
std::string PathMeasureJson(const SearchResult& result);
