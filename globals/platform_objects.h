#pragma once
// The platform objects, made and owned by the shell: the window, the Direct3D
// object and device with the parameters they were made with, and the overlay
// font. Included only where they are used; the search sees just the device
// and the display mode, for the map picture.

#include "platform/direct3d.h"
#include "platform/win_types.h"

// The overlay font is the renderer's class; here it is only a pointer the
// shell fills in.
class TextFont;

extern HWND MainWindow;
extern IDirect3D8* D3DObject;
extern IDirect3DDevice8* D3DDevice;
// The desktop's mode, read once at device set-up: its format is the back
// buffer's and the map picture's.
extern D3DDISPLAYMODE DisplayMode;
extern D3DPRESENT_PARAMETERS PresentParams;
extern D3DVIEWPORT8 Viewport;
// The one font of all overlay text.
extern TextFont* OverlayFont;
