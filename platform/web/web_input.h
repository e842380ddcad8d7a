#pragma once
// Internal to the browser backend: the canvas's events as input
// (web_messages.cpp), started by the window (web_window.cpp).

// Starts taking the canvas's keyboard and mouse events (once).
void ListenToCanvas();
