#pragma once
// The X server's reports about windows of other clients that are gone.

// On SDL's X11 driver, makes the errors of answering a window that another
// client has destroyed harmless: a drag source that vanishes mid-drag leaves
// SDL's reply to it (XdndStatus, XdndFinished) or its read of the source's
// types failing with BadWindow, which Xlib would otherwise answer by ending
// the process from inside its event handling. Every other error goes to the
// handler that was there before. Call it each time video has started: SDL
// puts back the handler it found when video stops.
void TolerateVanishedXWindows();
