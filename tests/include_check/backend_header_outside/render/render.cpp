#include "platform/sdl/sdl_window.h"
