#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include "platform/internal/backend.h"
#include "platform/sdl/sdl_window.h"
