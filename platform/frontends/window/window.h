// The window front end: the picture in an SDL2 window, scaled to fit with
// its aspect kept, host keys and mouse fed to the keyboard buffer and the
// mouse driver, and the emulated clock held to the host's.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bios/key_layout.h"
#include "frontends/inspector/inspector_window.h"
#include "frontends/run/session.h"
#include "machine/front_end.h"
#include "vga/memory_map.h"

namespace pc {

// The keystroke a host key press makes on the PC (US layout); nullopt for
// keys that make none on their own, such as Shift, Ctrl and Alt.
std::optional<KeyStroke> pcKeyStroke(const SDL_Keysym& key);

// The keys the window keeps for itself, which never reach the PC: Alt+Enter
// toggles full screen, Ctrl+F5 and Print Screen take a screenshot, Ctrl+F12
// opens and closes the inspector, Ctrl+F11 pauses and resumes the clock;
// Ctrl+F10 steps a frame while `inspecting` (the inspector open or the
// clock paused) and is the program's otherwise, as the BIOS gives it to
// every program. Ctrl+Alt with a function key is the desktop's.
enum class HostCommand { toggleFullScreen, screenshot, toggleInspector, pauseOrResume, step };
std::optional<HostCommand> hostCommand(const SDL_Keysym& key, bool inspecting);

// Where the picture lies in a window of the given size, centred, as a
// monitor shows every mode in one 4:3 area: the area a 640 x 480 picture
// takes, from 2x up the largest whole multiple that fits, below that the
// largest of the same aspect. A picture of another size fills the same area
// (720 x 400 as wide and as high as 640 x 480), each pixel the nearest of
// its own. integerScale is the multiple when it is a whole one in both
// directions (each pixel a k x k block), or 0.
struct PictureView {
    SDL_Rect rect;
    int integerScale;
};
PictureView pictureView(int windowWidth, int windowHeight, int pictureWidth = screenWidth,
                        int pictureHeight = screenHeight);

// Why no window opened: what to tell the user, the exit status, and the
// setting at fault if it is one.
struct WindowRefusal {
    std::string line;
    int status = 0;
    const char* setting = nullptr;
};

class WindowFrontEnd : public FrontEnd {
public:
    // scale 0: 2x if the desktop has room for it, else 1x. Null, with the
    // reason in `refusal` when given, if no window can be opened on a real
    // display or the desktop cannot hold the scale.
    // `title` also names the screenshots.
    static std::unique_ptr<WindowFrontEnd> open(const std::string& title, int scale,
                                                SessionOptions session = {},
                                                WindowRefusal* refusal = nullptr);
    ~WindowFrontEnd() override;

    void present(const Frame& frame) override;
    bool pollInput() override;
    void waitUntil(uint64_t ns) override;
    // A frame let through by a step or a pause is the program's whole frame,
    // never one the host's clock pulls the PC through when the host lags.
    bool realTime() const override { return !session_.inspector().pausing(); }
    uint64_t hostNow() const override;
    void finish() override;

    Session& session() { return session_; }
    SDL_Window* sdlWindow() const { return window_; }  // to resize it as a user would
    // The inspector's window while it is open, else null.
    InspectorWindow* inspectorWindow() const { return inspector_.get(); }

private:
    WindowFrontEnd(SDL_Window* window, std::string title, SessionOptions session);
    void takeEvents();
    void handle(const SDL_Event& event);
    void keyDown(const SDL_KeyboardEvent& key);
    void run(HostCommand command, bool inInspector);
    void saveScreenshot(const Screen& screen);
    void mouseMoved(int windowX, int windowY);
    // The inspector's side (window_inspector.cpp).
    bool inspecting() const;
    void handleInspector(const SDL_Event& event);
    void openInspector();
    void closeInspector();
    void showSnapshot();
    void holdWhilePaused();
    void saveInspectorScreenshot();
    void redrawAll();
    void drawLines(int firstLine, int lastLine);
    bool wrap(const Screen& screen);

    SDL_Window* window_;
    std::string title_;
    SDL_Surface* picture_ = nullptr;  // wraps the presented Screen's pixels
    const Screen* pictureScreen_ = nullptr;
    const uint32_t* picturePixels_ = nullptr;
    SDL_Rect view_{0, 0, 0, 0};  // where the picture lies in the window
    int integerScale_ = 0;       // 0: the view is not a whole multiple
    bool redrawPending_ = true;
    bool closed_ = false;
    bool screenshotPending_ = false;  // of the picture the next frame presents
    int nextScreenshot_ = 1;
    uint16_t buttons_ = 0;
    // While paused the mouse driver is not fed (its pointer would cost bus
    // time): the last move and the buttons wait for the clock.
    bool moveHeld_ = false, buttonsHeld_ = false;
    int heldX_ = 0, heldY_ = 0;
    std::unique_ptr<InspectorWindow> inspector_;
    int nextInspectorShot_ = 1;
    std::chrono::steady_clock::time_point hostOrigin_;
    uint64_t emulatedOrigin_;
    Session session_;
};

}  // namespace pc
