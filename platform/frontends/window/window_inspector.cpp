// The window front end's inspector: its own window beside the picture's, a
// snapshot drawn at every frame's end while it is open, and the clock held
// while paused. The picture's window stays as it was: its size, its scale,
// full screen and its screenshots.
#include <chrono>

#include "frontends/run/host_message.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/window.h"
#include "frontends/window/window_x11.h"
#include "machine/machine.h"

namespace pc {

namespace {

// While paused, how long the window sleeps between two looks at its events
// and for a stop the host asked for. (SDL's waiting for events wakes itself
// with an X event sent to a window, which may be one another client has
// destroyed.)
constexpr uint32_t pausedSleepMs = 20;
constexpr const char* pausedTitle = " (paused)";

}  // namespace

bool WindowFrontEnd::inspecting() const {
    return inspector_ != nullptr || session_.inspector().pausing();
}

void WindowFrontEnd::handleInspector(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            closeInspector();
            return;
        }
        if (event.window.event == SDL_WINDOWEVENT_ENTER) SDL_ShowCursor(SDL_ENABLE);
        break;
    case SDL_KEYDOWN:
        if (const std::optional<HostCommand> command = hostCommand(event.key.keysym, true)) {
            if (!event.key.repeat || *command == HostCommand::step) run(*command, true);
            return;
        }
        break;
    default: break;
    }
    const std::optional<InspectorButton> button = inspector_->handle(event);
    if (!button) return;
    Inspector& clock = session_.inspector();
    switch (*button) {
    case InspectorButton::pause: clock.pause(); break;
    case InspectorButton::step: clock.step(); break;
    case InspectorButton::resume: clock.resume(); break;
    }
    inspector_->showPaused(clock.pausing());
}

void WindowFrontEnd::openInspector() {
    std::string error;
    inspector_ = InspectorWindow::open(title_ + " inspector", window_, error);
    if (!inspector_) {
        tellUser("no inspector window: " + error);
        return;
    }
    watchX11Window(inspector_->sdlWindow());
    session_.inspector().watch(true);
    inspector_->show(session_.inspector().snapshotNow(), session_.inspector().pausing());
}

void WindowFrontEnd::closeInspector() {
    if (!inspector_) return;
    session_.inspector().watch(false);
    SDL_ShowCursor(SDL_DISABLE);
    std::unique_ptr<InspectorWindow> inspector = std::move(inspector_);
    if (x11DisplayLost()) {
        inspector->abandon();  // nothing may use the display again
        return;
    }
    SDL_Window* window = inspector->sdlWindow();
    settleDestroyedX11Window(window);
    inspector.reset();
    stopWatchingX11Window(window);
}

void WindowFrontEnd::showSnapshot() {
    if (inspector_)
        inspector_->show(session_.inspector().snapshot(), session_.inspector().pausing());
}

// Until a step, a resume, a closed window or a stop the host asked for, the
// windows' events are taken and nothing of the PC moves. The host's clock
// is then taken up from where the PC stands, so that the time paused is not
// made up in a burst.
void WindowFrontEnd::holdWhilePaused() {
    Inspector& clock = session_.inspector();
    SDL_SetWindowTitle(window_, (title_ + pausedTitle).c_str());
    if (inspector_) inspector_->showPaused(true);
    while (clock.paused() && !closed_ && !stopRequested()) {
        SDL_Delay(pausedSleepMs);
        takeEvents();
        if (redrawPending_ && picture_) redrawAll();
    }
    if (closed_) return;
    SDL_SetWindowTitle(window_, title_.c_str());
    if (inspector_) inspector_->showPaused(clock.pausing());
    hostOrigin_ = std::chrono::steady_clock::now();
    emulatedOrigin_ = machine().ns;
}

void WindowFrontEnd::saveInspectorScreenshot() {
    if (!inspector_) return;
    const Picture& p = inspector_->picture();
    tellUser(pc::saveScreenshot(".", title_ + "-inspector", {p.width, p.height, p.rgb.data()},
                                nextInspectorShot_)
                 .line);
}

}  // namespace pc
