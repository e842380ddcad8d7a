#include "../render/screen_vertex.h"
