// The inspector's own window, beside the picture's, so that the picture
// keeps its size, its scale and full screen: the inspector view of the
// latest snapshot, drawn in software and blitted onto the window's surface.
// Its buttons take clicks, its lists the wheel and the scrolling keys.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "frontends/inspector/inspector_view.h"
#include "inspect/snapshot.h"

namespace pc {

class InspectorWindow {
public:
    // Opened to the right of `picture` where the desktop has room for it,
    // else as far right as it has; null, with SDL's reason in `error`, if
    // it cannot be opened.
    static std::unique_ptr<InspectorWindow> open(const std::string& title, SDL_Window* picture,
                                                 std::string& error);
    ~InspectorWindow();
    InspectorWindow(const InspectorWindow&) = delete;
    InspectorWindow& operator=(const InspectorWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // The display is lost: the window is left as it is, never touched again.
    void abandon() { window_ = nullptr; }
    uint32_t id() const { return id_; }

    // The snapshot of a frame's end, drawn and shown.
    void show(const Snapshot& snapshot, bool paused);
    // The clock's state in the bar, the snapshot shown as it was.
    void showPaused(bool paused);
    // An event of this window: a click on a button is handed back; a
    // scroll is drawn, an exposed window shown again.
    std::optional<InspectorButton> handle(const SDL_Event& event);

    // What the window shows, for its screenshot; empty before the first snapshot.
    const Picture& picture() const { return canvas_; }

private:
    explicit InspectorWindow(SDL_Window* window);
    void redraw(unsigned parts);
    void present(bool whole);
    void scroll(int lines);
    void scrollTo(bool end);
    InspectorList listUnderPointer() const;

    SDL_Window* window_;
    uint32_t id_;
    Snapshot shown_;
    bool hasSnapshot_ = false;
    InspectorViewState state_;
    Picture canvas_;
    Picture sent_;  // what the display was last given
    int pointerX_ = -1, pointerY_ = -1;
};

}  // namespace pc
