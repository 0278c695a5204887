// Watching the X11 connection through Xlib's error handlers.
#include "frontends/window/window_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <string>

#include "frontends/run/host_message.h"
#include "frontends/run/program_run.h"

namespace {

// The picture's window and the inspector's.
struct WatchedWindow {
    SDL_Window* sdl = nullptr;
    Window x11 = 0;
    bool destroyed = false;
};
std::array<WatchedWindow, 2> watched;
// Windows another client destroyed and SDL has let go of since: a request
// SDL still made for one fails the same way, later.
std::array<Window, 4> gone{};
size_t nextGone = 0;

Display* watchedDisplay = nullptr;
bool displayLost = false;
XErrorHandler earlierErrorHandler = nullptr;
XIOErrorHandler earlierConnectionHandler = nullptr;

WatchedWindow* find(SDL_Window* window) {
    if (!window) return nullptr;
    const auto at = std::find_if(watched.begin(), watched.end(),
                                 [&](const WatchedWindow& w) { return w.sdl == window; });
    return at == watched.end() ? nullptr : &*at;
}

WatchedWindow* findX11(Window window) {
    const auto at = std::find_if(watched.begin(), watched.end(),
                                 [&](const WatchedWindow& w) { return w.sdl && w.x11 == window; });
    return at == watched.end() ? nullptr : &*at;
}

// Requests that SDL still makes for a window another client destroyed fail
// with BadWindow or BadDrawable naming it; they are expected then.
int onProtocolError(Display* display, XErrorEvent* error) {
    const bool noWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    WatchedWindow* w = display == watchedDisplay ? findX11(error->resourceid) : nullptr;
    if (w && noWindow) {
        w->destroyed = true;
        return 0;
    }
    if (noWindow && error->resourceid != 0 &&
        std::find(gone.begin(), gone.end(), error->resourceid) != gone.end())
        return 0;
    return earlierErrorHandler ? earlierErrorHandler(display, error) : 0;
}

// Xlib ends the process when this returns, and the display is gone, so the
// run ends here without it.
int onConnectionLost(Display* display) {
    displayLost = true;
    pc::tellUser(std::string("lost the connection to the display ") + DisplayString(display));
    pc::endRunAtOnce(pc::exitStatus::noDisplay);
}

}  // namespace

namespace pc {

void watchX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const auto slot =
        std::find_if(watched.begin(), watched.end(), [](const WatchedWindow& w) { return !w.sdl; });
    if (slot == watched.end()) return;
    *slot = {window, info.info.x11.window, false};
    if (watchedDisplay) return;
    watchedDisplay = info.info.x11.display;
    earlierErrorHandler = XSetErrorHandler(onProtocolError);
    earlierConnectionHandler = XSetIOErrorHandler(onConnectionLost);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // for DestroyNotify
}

void stopWatchingX11Window(SDL_Window* window) {
    WatchedWindow* w = find(window);
    if (!w || !watchedDisplay) return;
    XSync(watchedDisplay, False);
    if (w->destroyed) gone[nextGone++ % gone.size()] = w->x11;
    *w = {};
    if (std::any_of(watched.begin(), watched.end(), [](const WatchedWindow& o) { return o.sdl; }))
        return;
    XSetErrorHandler(earlierErrorHandler);
    XSetIOErrorHandler(earlierConnectionHandler);
    watchedDisplay = nullptr;
}

bool x11WindowDestroyed(SDL_Window* window) {
    const WatchedWindow* w = find(window);
    return w && w->destroyed;
}

// SDL hides a window before it destroys it, and waits for the server's
// UnmapNotify, which a window another client destroyed no longer gets (under
// a window manager, which had reparented it, it may never have had one). One
// round trip tells whether the window is still there (BadWindow if not); if
// not, the event is put in Xlib's queue and handed to SDL, which then knows
// the window is not shown and neither hides it nor waits.
void settleDestroyedX11Window(SDL_Window* window) {
    WatchedWindow* w = find(window);
    if (!w || !watchedDisplay) return;
    XWindowAttributes attributes;
    XGetWindowAttributes(watchedDisplay, w->x11, &attributes);
    if (!w->destroyed) return;
    XEvent event{};
    event.xunmap.type = UnmapNotify;
    event.xunmap.display = watchedDisplay;
    event.xunmap.event = w->x11;
    event.xunmap.window = w->x11;
    XPutBackEvent(watchedDisplay, &event);
    SDL_PumpEvents();
}

void noteX11Event(const SDL_SysWMmsg* message) {
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type != DestroyNotify) return;
    if (WatchedWindow* w = findX11(event.xdestroywindow.window)) w->destroyed = true;
}

bool x11DisplayLost() { return displayLost; }

}  // namespace pc
