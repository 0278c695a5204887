// Watching the X11 connection through Xlib's error handlers.
#include "frontends/window/window_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

#include "frontends/run/host_message.h"
#include "frontends/run/program_run.h"

namespace {

Display* watchedDisplay = nullptr;
Window watchedWindow = 0;
bool windowDestroyed = false;
bool displayLost = false;
XErrorHandler earlierErrorHandler = nullptr;
XIOErrorHandler earlierConnectionHandler = nullptr;

// Requests that SDL still makes for a window another client destroyed fail
// with BadWindow or BadDrawable naming it; they are expected then.
int onProtocolError(Display* display, XErrorEvent* error) {
    if (display == watchedDisplay && error->resourceid == watchedWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        windowDestroyed = true;
        return 0;
    }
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
    watchedDisplay = info.info.x11.display;
    watchedWindow = info.info.x11.window;
    earlierErrorHandler = XSetErrorHandler(onProtocolError);
    earlierConnectionHandler = XSetIOErrorHandler(onConnectionLost);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // for DestroyNotify
}

void stopWatchingX11() {
    if (!watchedDisplay) return;
    XSync(watchedDisplay, False);
    XSetErrorHandler(earlierErrorHandler);
    XSetIOErrorHandler(earlierConnectionHandler);
    watchedDisplay = nullptr;
    watchedWindow = 0;
}

bool x11WindowDestroyed() { return windowDestroyed; }

// SDL hides a window before it destroys it, and waits for the server's
// UnmapNotify, which a window another client destroyed no longer gets (under
// a window manager, which had reparented it, it may never have had one). One
// round trip tells whether the window is still there (BadWindow if not); if
// not, the event is put in Xlib's queue and handed to SDL, which then knows
// the window is not shown and neither hides it nor waits.
void settleDestroyedX11Window() {
    if (!watchedDisplay) return;
    XWindowAttributes attributes;
    XGetWindowAttributes(watchedDisplay, watchedWindow, &attributes);
    if (!windowDestroyed) return;
    XEvent event{};
    event.xunmap.type = UnmapNotify;
    event.xunmap.display = watchedDisplay;
    event.xunmap.event = watchedWindow;
    event.xunmap.window = watchedWindow;
    XPutBackEvent(watchedDisplay, &event);
    SDL_PumpEvents();
}

void noteX11Event(const SDL_SysWMmsg* message) {
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == watchedWindow)
        windowDestroyed = true;
}

bool x11DisplayLost() { return displayLost; }

}  // namespace pc
