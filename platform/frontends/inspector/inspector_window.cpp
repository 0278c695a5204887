// The inspector's window on SDL2, drawn as the picture's is: in software onto
// the window surface, with no OpenGL framebuffer (the picture's window has
// set that hint for the process).
#include "frontends/inspector/inspector_window.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace pc {

namespace {

constexpr int gapBesideThePicture = 8;
constexpr int wheelLines = 3;

// Right of the picture's window if the desktop's usable area has room, else
// as far right as it has, never above or left of it.
SDL_Point placeBeside(SDL_Window* picture) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(picture, &x, &y);
    SDL_GetWindowSize(picture, &w, &h);
    SDL_Rect usable{0, 0, inspectorWidth, inspectorHeight};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(picture)), &usable);
    const int rightmost = usable.x + usable.w - inspectorWidth;
    const int lowest = usable.y + usable.h - inspectorHeight;
    return {std::max(usable.x, std::min(x + w + gapBesideThePicture, rightmost)),
            std::max(usable.y, std::min(y, lowest))};
}

}  // namespace

std::unique_ptr<InspectorWindow> InspectorWindow::open(const std::string& title,
                                                       SDL_Window* picture, std::string& error) {
    const SDL_Point at = placeBeside(picture);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), at.x, at.y, inspectorWidth,
                                          inspectorHeight, SDL_WINDOW_SHOWN);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<InspectorWindow>(new InspectorWindow(window));
}

InspectorWindow::InspectorWindow(SDL_Window* window)
    : window_(window), id_(SDL_GetWindowID(window)) {}

InspectorWindow::~InspectorWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

void InspectorWindow::show(const Snapshot& snapshot, bool paused) {
    const unsigned parts = hasSnapshot_ ? changedParts(shown_, snapshot) : allParts;
    shown_ = snapshot;
    hasSnapshot_ = true;
    state_.paused = paused;
    redraw(parts);
}

void InspectorWindow::showPaused(bool paused) {
    if (paused == state_.paused) return;
    state_.paused = paused;
    redraw(barPart);
}

void InspectorWindow::redraw(unsigned parts) {
    if (!hasSnapshot_) return;
    drawInspector(canvas_, shown_, state_, parts);
    present(false);
}

// The canvas holds 0x00RRGGBB words, SDL's RGB888 layout. Only the bands
// of rows that differ from those last sent go to the display.
void InspectorWindow::present(bool whole) {
    if (!window_) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target || canvas_.rgb.empty()) return;
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(canvas_.rgb.data(), canvas_.width, canvas_.height, 32,
                                           canvas_.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    if (whole || sent_.rgb.size() != canvas_.rgb.size())
        sent_ = blankPicture(canvas_.width, canvas_.height, ~0u);
    const auto width = static_cast<size_t>(canvas_.width);
    const auto differs = [&](int y) {
        const size_t at = static_cast<size_t>(y) * width;
        return !std::equal(&canvas_.rgb[at], &canvas_.rgb[at] + width, &sent_.rgb[at]);
    };
    std::vector<SDL_Rect> bands;
    for (int y = 0; y < canvas_.height;) {
        if (!differs(y)) {
            ++y;
            continue;
        }
        const int first = y;
        while (y < canvas_.height && differs(y)) ++y;
        SDL_Rect band{0, first, canvas_.width, y - first};
        SDL_Rect to = band;
        SDL_BlitSurface(source, &band, target, &to);
        bands.push_back(band);
    }
    SDL_FreeSurface(source);
    sent_.rgb = canvas_.rgb;
    if (!bands.empty())
        SDL_UpdateWindowSurfaceRects(window_, bands.data(), static_cast<int>(bands.size()));
}

InspectorList InspectorWindow::listUnderPointer() const {
    return listAt(pointerX_, pointerY_).value_or(InspectorList::portWrites);
}

void InspectorWindow::scroll(int lines) {
    const bool registers = listUnderPointer() == InspectorList::registers;
    int& top = registers ? state_.registersTop : state_.portWritesTop;
    top = std::max(0, top + lines);
    redraw(registers ? registersPart : portWritesPart);
}

// The list's end is as far as the view lets it go.
void InspectorWindow::scrollTo(bool end) {
    const bool registers = listUnderPointer() == InspectorList::registers;
    int& top = registers ? state_.registersTop : state_.portWritesTop;
    top = end ? std::numeric_limits<int>::max() / 2 : 0;
    redraw(registers ? registersPart : portWritesPart);
}

std::optional<InspectorButton> InspectorWindow::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            present(true);
        break;
    case SDL_MOUSEMOTION:
        pointerX_ = event.motion.x;
        pointerY_ = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) return buttonAt(event.button.x, event.button.y);
        break;
    case SDL_MOUSEWHEEL: {
        const int lines =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
        if (lines) scroll(lines * wheelLines);
        break;
    }
    case SDL_KEYDOWN: {
        const int page = listLinesShown(listUnderPointer()) - 1;
        switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_UP: scroll(-1); break;
        case SDL_SCANCODE_DOWN: scroll(1); break;
        case SDL_SCANCODE_PAGEUP: scroll(-page); break;
        case SDL_SCANCODE_PAGEDOWN: scroll(page); break;
        case SDL_SCANCODE_HOME: scrollTo(false); break;
        case SDL_SCANCODE_END: scrollTo(true); break;
        default: break;
        }
        break;
    }
    default: break;
    }
    return std::nullopt;
}

}  // namespace pc
