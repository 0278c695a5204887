// show's picture in display memory laid out as the largest virtual screen
// it holds: 1024 x 512 pixels, 128 bytes a line, all 64 KB of a plane. The
// view pans over a canvas (the picture at its screen position, colour 0
// around it, at least a screen large) with screenBegin; display memory keeps
// a rectangle of the canvas around the view, and only the strips that come
// into view beyond it are drawn again.
//
// Canvas pixel (cx, cy) lives at display offset (cy x 128 + cx / 8) mod
// 65536. The CRT controller's addresses wrap at 64 KB too, so a view showing
// 81 bytes from the start address y x 128 + x / 8 on, line after line, finds
// every pixel where the canvas put it, however far right or down the canvas
// reaches: a canvas line past 1024 pixels goes on into the next display line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grlibpcx.h"

namespace pcxtool {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// Draws the canvas rectangle `part` of the picture, which lies within the
// picture's canvas rectangle, at display pixel (xS, yS) of the virtual
// screen; false with the reason in `failure`.
using DrawPicture =
    std::function<bool(const Rect& part, int16_t xS, int16_t yS, std::string& failure)>;

class VirtualScreen {
public:
    static constexpr int width = 1024, height = 512;  // pixels of display memory
    static constexpr int screenWidth = 640, screenHeight = 480;

    // The picture's rectangle on the canvas: at (x, y), its size.
    VirtualScreen(const Rect& picture, DrawPicture draw);

    // The canvas's size and the farthest the view's top-left goes.
    int canvasWidth() const { return canvasW_; }
    int canvasHeight() const { return canvasH_; }
    int lastLeft() const { return canvasW_ - screenWidth; }
    int lastTop() const { return canvasH_ - screenHeight; }

    // Lays out display memory (screenChange) and draws the part around the
    // view at (0, 0); false with the reason.
    bool open(std::string& failure);

    // Shows the view with its top-left at canvas pixel (left, top), drawing
    // first what it lacks; screenBegin makes it the display's from the next
    // frame. Where a drawn strip would overwrite what is on the screen (a
    // jump), the view moves first and is drawn where it shows.
    bool show(int left, int top, std::string& failure);

private:
    // `clear`: colour 0 drawn where the canvas has no picture.
    bool draw(const Rect& canvasPart, bool clear, std::string& failure);
    bool drawPiece(const Rect& piece, bool clear, std::string& failure);
    // Colour 0 over canvas rectangle `part` of `piece`, which lies within display lines.
    void blank(const Rect& part, const Rect& piece);
    void pan(int left, int top) const;

    Rect picture_;
    DrawPicture draw_;
    int canvasW_, canvasH_;
    Rect held_;               // the canvas rectangle display memory holds
    int left_ = 0, top_ = 0;  // the view shown
    std::vector<uint8_t> blank_;
    grlibpcx::PCXheader blankHeader_{};
};

}  // namespace pcxtool
