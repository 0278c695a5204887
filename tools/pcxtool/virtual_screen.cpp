#include "pcxtool/virtual_screen.h"

#include <algorithm>
#include <vector>

#include "grlibpcx.h"
#include "pcx_encoder/pcx_encoder.h"

namespace pcxtool {

namespace {

// A strip moves what display memory holds by whole bytes of eight pixels
// across and by eight lines at a time down or up, so that a view moving a
// pixel a frame draws at most every eighth frame.
constexpr int stripStep = 8;

int roundDown(int v) { return v / stripStep * stripStep; }
int roundUp(int v) { return (v + stripStep - 1) / stripStep * stripStep; }

Rect intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// A picture of display memory's size in colour 0, whose windows blank the
// canvas around the picture.
std::vector<uint8_t> blankPicture() {
    const pcxencoder::PictureFields fields{VirtualScreen::width, VirtualScreen::height};
    std::vector<uint8_t> file, rows;
    const std::vector<uint8_t> line(VirtualScreen::width, 0);
    pcxencoder::putHeader(file, fields);
    for (int y = 0; y < VirtualScreen::height; ++y)
        pcxencoder::encodeLine(file, line.data(), fields, rows);
    return file;
}

}  // namespace

VirtualScreen::VirtualScreen(const Rect& picture, DrawPicture draw)
    : picture_(picture),
      draw_(std::move(draw)),
      canvasW_(std::max(picture.x + picture.w, screenWidth)),
      canvasH_(std::max(picture.y + picture.h, screenHeight)),
      held_{0, 0, std::min(roundUp(canvasW_), width), std::min(canvasH_, height)},
      blank_(blankPicture()) {
    uint8_t colours[48];
    grlibpcx::headerPCXMem(blank_.data(), static_cast<uint32_t>(blank_.size()), &blankHeader_,
                           colours);
}

bool VirtualScreen::open(std::string& failure) {
    // The mode set left the start address and the panning at 0: the view at (0, 0).
    grlibpcx::screenChange(width, height);
    return draw(held_, false, failure);
}

bool VirtualScreen::show(int left, int top, std::string& failure) {
    Rect held = held_;
    if (left < held.x) held.x = roundDown(left);
    if (left + screenWidth > held.x + held.w) held.x = roundUp(left + screenWidth) - held.w;
    if (top < held.y) held.y = roundDown(top);
    if (top + screenHeight > held.y + held.h) held.y = roundUp(top + screenHeight) - held.h;
    held.x = std::clamp(held.x, 0, roundUp(canvasW_) - held.w);
    held.y = std::clamp(held.y, 0, canvasH_ - held.h);

    // What comes in: a band of columns the height of what is held, and a band of lines
    // beside it; all of it once nothing is kept.
    const Rect kept = intersection(held, held_);
    Rect columns{}, lines{};
    if (kept.w == 0) {
        columns = held;
    } else {
        const bool right = held.x > held_.x, down = held.y > held_.y;
        columns = {right ? kept.x + kept.w : held.x, held.y, held.w - kept.w, held.h};
        lines = {kept.x, down ? kept.y + kept.h : held.y, kept.w, held.h - kept.h};
    }
    // The strips take the place in display memory of what leaves it; when the
    // view on the screen is part of that (a jump), the view moves first.
    const Rect onScreen = {left_, top_, screenWidth, screenHeight};
    const bool viewFirst = !(intersection(onScreen, held) == onScreen);
    held_ = held;
    left_ = left;
    top_ = top;
    if (viewFirst) pan(left, top);
    if (columns.w > 0 && !draw(columns, true, failure)) return false;
    if (lines.h > 0 && !draw(lines, true, failure)) return false;
    if (!viewFirst) pan(left, top);
    return true;
}

// The start address y x 128 + x / 8 of canvas pixel (left, top) in 16 bits,
// given to screenBegin as a column below 1024 and a line below 512.
void VirtualScreen::pan(int left, int top) const {
    const auto x = static_cast<int16_t>(left % width);
    const auto y = static_cast<int16_t>((top + left / width) % height);
    grlibpcx::screenBegin(x, y);
}

// Cut where display lines end (a canvas column that is a multiple of 1024)
// and where display memory wraps (line 512), so that each piece is drawn
// within display lines.
bool VirtualScreen::draw(const Rect& part, bool clear, std::string& failure) {
    for (int x = part.x; x < part.x + part.w;) {
        const int w = std::min(part.x + part.w, (x / width + 1) * width) - x;
        for (int y = part.y; y < part.y + part.h;) {
            const int line = (y + x / width) % height;
            const int h = std::min(part.y + part.h - y, height - line);
            if (!drawPiece({x, y, w, h}, clear, failure)) return false;
            y += h;
        }
        x += w;
    }
    return true;
}

bool VirtualScreen::drawPiece(const Rect& piece, bool clear, std::string& failure) {
    const int xS = piece.x % width, yS = (piece.y + piece.x / width) % height;
    const Rect shown = intersection(piece, {0, 0, canvasW_, canvasH_});
    const Rect pic = intersection(piece, picture_);
    // Colour 0 where the canvas shows no picture, above and below it and
    // beside it: display memory may hold other parts of the canvas there (not
    // before the first drawing: the mode set cleared it).
    if (clear) {
        const bool none = pic.w == 0;
        const int top = none ? shown.y + shown.h : pic.y, bottom = none ? top : pic.y + pic.h;
        blank({shown.x, shown.y, shown.w, top - shown.y}, piece);
        blank({shown.x, bottom, shown.w, shown.y + shown.h - bottom}, piece);
        blank({shown.x, top, pic.x - shown.x, bottom - top}, piece);
        blank({pic.x + pic.w, top, shown.x + shown.w - pic.x - pic.w, bottom - top}, piece);
    }
    if (pic.w == 0) return true;
    return draw_(pic, static_cast<int16_t>(xS + pic.x - piece.x),
                 static_cast<int16_t>(yS + pic.y - piece.y), failure);
}

void VirtualScreen::blank(const Rect& part, const Rect& piece) {
    if (part.w <= 0 || part.h <= 0) return;
    const int xS = piece.x % width + part.x - piece.x;
    const int yS = (piece.y + piece.x / width) % height + part.y - piece.y;
    grlibpcx::writePCXMem(blank_.data(), static_cast<uint32_t>(blank_.size()), blankHeader_,
                          static_cast<int16_t>(xS), static_cast<int16_t>(yS), 0, 0,
                          static_cast<int16_t>(part.w), static_cast<int16_t>(part.h));
}

}  // namespace pcxtool
