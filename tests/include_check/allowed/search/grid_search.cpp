#include <vector>

#include "search/grid_search.h"
// #include "../render/render.h" in a comment is no include
