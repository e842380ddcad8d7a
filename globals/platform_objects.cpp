/*
 * Holds the single definitions of the platform globals declared in platform_objects.h.
 */
#include "globals/platform_objects.h"

HWND MainWindow = nullptr;
IDirect3D8* D3DObject = nullptr;
IDirect3DDevice8* D3DDevice = nullptr;
D3DDISPLAYMODE DisplayMode = {};
D3DPRESENT_PARAMETERS PresentParams = {};
D3DVIEWPORT8 Viewport = {};
TextFont* OverlayFont = nullptr;
