#include <emscripten/html5.h>

#include "platform/web/web_input.h"
