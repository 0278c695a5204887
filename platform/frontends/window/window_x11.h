// The windows' X11 connection, watched. Xlib ends the process when its
// connection breaks, so a lost display ends the run at once, with a line
// saying so; a window that another client destroyed reads as closed.
#pragma once

#include <SDL.h>

namespace pc {

// Watches `window` if SDL shows it through X11; nothing otherwise. The
// picture's window and the inspector's are watched alike.
void watchX11Window(SDL_Window* window);
// `window` is destroyed: the errors that caused (if another client destroyed
// it first) are taken, and it is watched no more; after the last one, Xlib's
// handlers are SDL's again.
void stopWatchingX11Window(SDL_Window* window);

// The window is no more: another client destroyed it (`xdotool windowclose`).
bool x11WindowDestroyed(SDL_Window* window);
// Before SDL destroys the window: if another client has destroyed it, tells
// SDL it is unmapped, which SDL would otherwise wait for without end.
void settleDestroyedX11Window(SDL_Window* window);
// An X event SDL passed on (SDL_SYSWMEVENT): notes a window's destruction.
void noteX11Event(const SDL_SysWMmsg* message);

// The connection broke: the display must not be used again.
bool x11DisplayLost();

}  // namespace pc
