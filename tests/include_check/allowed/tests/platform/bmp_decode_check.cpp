#include "platform/internal/bmp_decode.h"
