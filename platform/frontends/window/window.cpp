// The window front end on SDL2. The picture is blitted in software onto the
// window surface and only the changed rectangle is sent to the display, which
// costs little without a GPU (no OpenGL framebuffer is created).
#include "frontends/window/window.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include "bios/keyboard.h"
#include "bios/mouse_driver.h"
#include "frontends/run/host_message.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/window_x11.h"
#include "machine/machine.h"

namespace {

// 2x if the desktop's usable area holds 1280 x 960 and a title bar.
constexpr int preferredScale = 2;
// From this multiple up the picture is scaled by whole multiples only; below
// it that would leave up to half the window empty.
constexpr int smallestWholeScale = 2;
constexpr int titleBarAllowance = 48;

// Sleeping for less than this is more costly than letting the emulated clock
// run that far ahead of the host.
constexpr std::chrono::microseconds shortestSleep{200};

constexpr uint16_t leftButton = 0x1, rightButton = 0x2, middleButton = 0x4;

// The largest whole scale whose window and title bar the desktop's usable
// area holds; 1 at least, since the window shrinks the picture to fit.
int largestScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(
        1, std::min(usable.w / pc::screenWidth, (usable.h - titleBarAllowance) / pc::screenHeight));
}

// The display a window would go to, as the environment names it, and the
// SDL video drivers for it.
struct HostDisplay {
    std::string name;
    std::string drivers;
};

HostDisplay hostDisplay() {
    HostDisplay display;
    constexpr std::pair<const char*, const char*> drivers[] = {{"DISPLAY", "x11"},
                                                               {"WAYLAND_DISPLAY", "wayland"}};
    for (const auto& [variable, driver] : drivers) {
        const char* name = SDL_getenv(variable);
        if (!name || !*name) continue;
        if (display.name.empty()) display.name = name;
        display.drivers += display.drivers.empty() ? driver : std::string(",") + driver;
    }
    return display;
}

// The window an event is for; 0 for events of no window.
uint32_t eventWindow(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
    }
}

uint16_t buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return leftButton;
    case SDL_BUTTON_RIGHT: return rightButton;
    case SDL_BUTTON_MIDDLE: return middleButton;
    default: return 0;
    }
}

}  // namespace

namespace pc {

PictureView pictureView(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureView view{{0, 0, 0, 0}, 0};
    const int whole = std::min(windowWidth / screenWidth, windowHeight / screenHeight);
    if (whole >= smallestWholeScale) {
        view.rect.w = screenWidth * whole;
        view.rect.h = screenHeight * whole;
    } else {
        view.rect.h = std::min(windowHeight, windowWidth * screenHeight / screenWidth);
        view.rect.w = view.rect.h * screenWidth / screenHeight;
    }
    const int scale = pictureWidth > 0 ? view.rect.w / pictureWidth : 0;
    if (scale > 0 && view.rect.w == pictureWidth * scale && view.rect.h == pictureHeight * scale)
        view.integerScale = scale;
    view.rect.x = (windowWidth - view.rect.w) / 2;
    view.rect.y = (windowHeight - view.rect.h) / 2;
    return view;
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const std::string& title, int scale,
                                                     SessionOptions session,
                                                     WindowRefusal* refusal) {
    const auto refuse = [&](const std::string& line, int status, const char* setting = nullptr) {
        if (refusal) *refusal = {line, status, setting};
        return nullptr;
    };
    // Left to itself, SDL falls back to a video driver that shows nothing when
    // the display cannot be reached; a user who names a driver gets that one.
    const HostDisplay display = hostDisplay();
    const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
    if (!askedDriver || !*askedDriver) {
        if (display.drivers.empty())
            return refuse("no window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)",
                          exitStatus::noDisplay);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, display.drivers.c_str());
    }
    // Without this SDL backs the window surface with an OpenGL texture, which
    // on a host without a GPU is rendered by a costly software rasteriser.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The run ends on SIGINT and SIGTERM itself, in every front end.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return refuse(
            "no window: cannot open the display " + display.name + " (" + SDL_GetError() + ")",
            exitStatus::noDisplay);
    const int largest = largestScale();
    if (scale > largest) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return refuse("the desktop holds " + std::to_string(largest) + " x 640 x 480",
                      exitStatus::badSetting, "VGAPC_SCALE");
    }
    if (scale <= 0) scale = std::min(preferredScale, largest);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         screenWidth * scale, screenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window) {
        const std::string line = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return refuse(line, exitStatus::noDisplay);
    }
    watchX11Window(window);
    SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer, if any
    return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(window, title, std::move(session)));
}

WindowFrontEnd::WindowFrontEnd(SDL_Window* window, std::string title, SessionOptions session)
    : window_(window),
      title_(std::move(title)),
      hostOrigin_(std::chrono::steady_clock::now()),
      emulatedOrigin_(machine().ns),
      session_(std::move(session)) {}

WindowFrontEnd::~WindowFrontEnd() { finish(); }

void WindowFrontEnd::finish() {
    session_.finish();
    if (!window_) return;
    closeInspector();
    SDL_FreeSurface(picture_);
    picture_ = nullptr;
    SDL_Window* window = std::exchange(window_, nullptr);
    if (x11DisplayLost()) return;  // nothing may use the display again
    settleDestroyedX11Window(window);
    SDL_DestroyWindow(window);
    stopWatchingX11Window(window);
    SDL_Quit();
}

// Screen::rgb holds 0x00RRGGBB words, SDL's RGB888 layout, so the picture is
// used in place.
// A new size (a mode change) is a new surface, and the whole window is drawn again.
bool WindowFrontEnd::wrap(const Screen& screen) {
    if (pictureScreen_ == &screen && picture_ && picturePixels_ == screen.rgb.data() &&
        picture_->w == screen.width && picture_->h == screen.height)
        return true;
    SDL_FreeSurface(picture_);
    picture_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(screen.rgb.data()),
                                                  screen.width, screen.height, 32, screen.width * 4,
                                                  SDL_PIXELFORMAT_RGB888);
    pictureScreen_ = picture_ ? &screen : nullptr;
    picturePixels_ = picture_ ? screen.rgb.data() : nullptr;
    redrawPending_ = true;
    return picture_ != nullptr;
}

void WindowFrontEnd::present(const Frame& frame) {
    session_.record(frame);
    if (screenshotPending_) {
        screenshotPending_ = false;
        saveScreenshot(*frame.screen);
    }
    // After a lost display nothing may call into it, not even a last frame.
    if (!window_ || closed_ || x11DisplayLost() || !wrap(*frame.screen)) return;
    if (redrawPending_ || integerScale_ == 0) redrawAll();
    else drawLines(frame.firstDirtyLine, frame.lastDirtyLine);
}

// The picture where pictureView puts it, black bars around it.
void WindowFrontEnd::redrawAll() {
    redrawPending_ = false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !picture_) return;
    const PictureView view = pictureView(surface->w, surface->h, picture_->w, picture_->h);
    view_ = view.rect;
    integerScale_ = view.integerScale;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Rect target = view_;
    SDL_BlitScaled(picture_, nullptr, surface, &target);
    SDL_UpdateWindowSurface(window_);
}

void WindowFrontEnd::drawLines(int firstLine, int lastLine) {
    if (lastLine <= firstLine) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_Rect source{0, firstLine, picture_->w, lastLine - firstLine};
    SDL_Rect target{view_.x, view_.y + firstLine * integerScale_, view_.w,
                    source.h * integerScale_};
    const SDL_Rect changed = target;
    SDL_BlitScaled(picture_, &source, surface, &target);
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

void WindowFrontEnd::takeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (x11WindowDestroyed(window_)) closed_ = true;
    if (inspector_ && x11WindowDestroyed(inspector_->sdlWindow())) closeInspector();
}

bool WindowFrontEnd::pollInput() {
    takeEvents();
    if (closed_) return false;
    if (session_.inspect()) showSnapshot();
    if (session_.inspector().paused()) holdWhilePaused();
    if (closed_) return false;
    if (moveHeld_) mouseMoved(heldX_, heldY_);
    if (buttonsHeld_) mouseButtons(buttons_);
    moveHeld_ = buttonsHeld_ = false;
    session_.typeDueKeys(machine().ns);
    if (redrawPending_ && picture_) redrawAll();
    return true;
}

// Events of the inspector's window go to it; while paused, the mouse waits.
void WindowFrontEnd::handle(const SDL_Event& event) {
    if (inspector_ && eventWindow(event) == inspector_->id()) {
        handleInspector(event);
        return;
    }
    const bool held = session_.inspector().paused();
    switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED)
            redrawPending_ = true;
        if (event.window.event == SDL_WINDOWEVENT_ENTER) SDL_ShowCursor(SDL_DISABLE);
        break;
    case SDL_SYSWMEVENT: noteX11Event(event.syswm.msg); break;
    case SDL_KEYDOWN: keyDown(event.key); break;
    case SDL_MOUSEMOTION:
        if (held) {
            moveHeld_ = true;
            heldX_ = event.motion.x;
            heldY_ = event.motion.y;
        } else mouseMoved(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        buttons_ |= buttonBit(event.button.button);
        if (held) buttonsHeld_ = true;
        else mouseButtons(buttons_);
        break;
    case SDL_MOUSEBUTTONUP:
        buttons_ &= static_cast<uint16_t>(~buttonBit(event.button.button));
        if (held) buttonsHeld_ = true;
        else mouseButtons(buttons_);
        break;
    default: break;
    }
}

// Auto-repeat arrives as further key-down events and is typed like the
// first; a host key held down acts once.
void WindowFrontEnd::keyDown(const SDL_KeyboardEvent& key) {
    if (const std::optional<HostCommand> command = hostCommand(key.keysym, inspecting())) {
        if (!key.repeat || *command == HostCommand::step) run(*command, false);
        return;
    }
    if (const std::optional<KeyStroke> stroke = pcKeyStroke(key.keysym))
        pushKey(stroke->scanCode, stroke->ascii);
}

void WindowFrontEnd::run(HostCommand command, bool inInspector) {
    Inspector& inspector = session_.inspector();
    switch (command) {
    case HostCommand::toggleFullScreen: {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redrawPending_ = true;
        break;
    }
    case HostCommand::toggleInspector:
        if (inspector_) closeInspector();
        else openInspector();
        break;
    case HostCommand::pauseOrResume:
        if (inspector.pausing()) inspector.resume();
        else inspector.pause();
        break;
    case HostCommand::step: inspector.step(); break;
    case HostCommand::screenshot: {
        if (inInspector) {
            saveInspectorScreenshot();
            break;
        }
        // The window shows the last frame presented. The screen holds it as
        // long as no line the beam has made since came out otherwise; else
        // the shot is of the frame those lines are presented with.
        const Raster& raster = machine().raster;
        if (raster.changedFirst < raster.changedLast) screenshotPending_ = true;
        else saveScreenshot(machine().screen);
        break;
    }
    }
}

void WindowFrontEnd::saveScreenshot(const Screen& screen) {
    tellUser(pc::saveScreenshot(".", title_, screen, nextScreenshot_).line);
}

void WindowFrontEnd::mouseMoved(int windowX, int windowY) {
    if (view_.w <= 0 || view_.h <= 0) return;
    const int x = (windowX - view_.x) * screenWidth / view_.w;
    const int y = (windowY - view_.y) * screenHeight / view_.h;
    mouseMovedTo(std::clamp(x, 0, screenWidth - 1), std::clamp(y, 0, screenHeight - 1));
}

uint64_t WindowFrontEnd::hostNow() const {
    const auto elapsed = std::chrono::steady_clock::now() - hostOrigin_;
    return emulatedOrigin_ +
           static_cast<uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

void WindowFrontEnd::waitUntil(uint64_t ns) {
    if (ns <= emulatedOrigin_) return;
    const auto deadline = hostOrigin_ + std::chrono::nanoseconds(ns - emulatedOrigin_);
    if (deadline - std::chrono::steady_clock::now() < shortestSleep) return;
    std::this_thread::sleep_until(deadline);
}

}  // namespace pc
