// moveMouse, showMouse, hideMouse, setMouseCursor: the cursor combined with
// the screen in picture buffers. getimage reads the screen, movePic puts the
// saved background back and applies the masks, putimage writes it out.
#include "cursor.h"

#include <algorithm>

#include "bgi.h"
#include "cursor_shape.h"
#include "dos.h"
#include "picture_buffer.h"
#include "vga_ports.h"

namespace grlibpcx {

namespace {

constexpr uint16_t mouseSetPosition = 4;  // AX = 4: CX = x, DX = y

// What a drawing works out for one axis, from the position the cursor was
// last drawn at (old) and the new one; for y read rows and heights.
struct Axis {
    int16_t buf;  // first column of the area this drawing handles
    int16_t d1;   // where the old cursor's visible part begins, from buf
    int16_t d2;   // where the new cursor's visible part begins, from buf
    int16_t z2;   // first mask column shown: the cursor columns left of the screen
    int16_t s1;   // visible width of the old cursor
    int16_t s2;   // visible width of the new cursor
    int16_t b;    // extent of the work area: its last column is buf + b
};

// The visible part of a cursor whose first column is c: at least one column.
// A hot spot at the shape's far edge leaves nothing of the cursor on the
// screen at column 0; the column under the pointer is then saved and put
// back all the same, the masks, read from column wM on, draw nothing, and
// the saved background never gets an empty size.
int16_t visible(int c, int size, int last) {
    return static_cast<int16_t>(std::max(1, std::min(c + size, last + 1) - std::max(0, c)));
}

// Both positions lie on the screen, so every quantity stays within it.
Axis axis(int old, int now, int hot, int size, int last) {
    const int c1 = old - hot, c2 = now - hot;
    const int buf = std::max(0, std::min(c1, c2));
    return {static_cast<int16_t>(buf),
            static_cast<int16_t>(std::max(0, c1) - buf),
            static_cast<int16_t>(std::max(0, c2) - buf),
            static_cast<int16_t>(std::max(0, -c2)),
            visible(c1, size, last),
            visible(c2, size, last),
            static_cast<int16_t>(std::min(std::max(c1, c2) + size, last) - buf)};
}

// The header of the saved background: only the low bytes of w - 1 and h - 1,
// which is what limits a cursor to 256 x 256.
void setSavedSize(int16_t w, int16_t h) {
    fonMouse[0] = static_cast<uint8_t>(w - 1);
    fonMouse[1] = 0;
    fonMouse[2] = static_cast<uint8_t>(h - 1);
    fonMouse[3] = 0;
}

// The nearest position from 0 to last.
int16_t onScreen(int16_t v, int16_t last) {
    return static_cast<int16_t>(std::max(0, std::min<int>(v, last)));
}

// A shapeMouse that ran out of memory leaves a buffer missing (the masks it
// could not fill it releases): until a shape is loaded nothing is drawn.
bool shapeInPlace() { return andMouse && orMouse && fonMouse && bufMouse; }

// The old cursor covered by its saved background and the new one drawn, all
// in the work buffer, which then goes to the screen in one write.
void jointRedraw(const Axis& x, const Axis& y, int16_t sh) {
    bgi::getimage(x.buf, y.buf, static_cast<int16_t>(x.buf + x.b),
                  static_cast<int16_t>(y.buf + y.b), bufMouse);
    if (sh == 0) movePic(fonMouse, bufMouse, rasterCopy, x.d1, y.d1, 0, 0, x.s1, y.s1);
    setSavedSize(x.s2, y.s2);
    movePic(bufMouse, fonMouse, rasterCopy, 0, 0, x.d2, y.d2, x.s2, y.s2);
    movePic(andMouse, bufMouse, rasterAnd, x.d2, y.d2, x.z2, y.z2, x.s2, y.s2);
    movePic(orMouse, bufMouse, rasterOr, x.d2, y.d2, x.z2, y.z2, x.s2, y.s2);
    bgi::putimage(x.buf, y.buf, bufMouse, bgi::COPY_PUT);
}

// The old background put back, then the new place grabbed (one column and
// row beyond the cursor where the screen has them), saved and drawn.
void separateRedraw(const Axis& x, const Axis& y, int16_t sh, int16_t xLast, int16_t yLast) {
    if (sh == 0)
        bgi::putimage(static_cast<int16_t>(x.buf + x.d1), static_cast<int16_t>(y.buf + y.d1),
                      fonMouse, bgi::COPY_PUT);
    const auto left = static_cast<int16_t>(x.buf + x.d2), top = static_cast<int16_t>(y.buf + y.d2);
    bgi::getimage(left, top, xLast, yLast, bufMouse);
    setSavedSize(x.s2, y.s2);
    movePic(bufMouse, fonMouse, rasterCopy, 0, 0, 0, 0, -1, -1);
    movePic(andMouse, bufMouse, rasterAnd, 0, 0, x.z2, y.z2, x.s2, y.s2);
    movePic(orMouse, bufMouse, rasterOr, 0, 0, x.z2, y.z2, x.s2, y.s2);
    bgi::putimage(left, top, bufMouse, bgi::COPY_PUT);
}

}  // namespace

void moveMouse(int16_t x, int16_t y, int16_t sh) {
    if (countMouse == 0 && flagMoveMouse == 0 && shapeInPlace()) {
        flagMoveMouse = 1;
        // Positions off the screen, handed here or placed by setMouseCursor,
        // count as the nearest screen position: the areas stay on the screen.
        const int16_t nx = onScreen(x, xmax), ny = onScreen(y, ymax);
        const Axis ax = axis(onScreen(xMCur, xmax), nx, xP, wM, xmax);
        const Axis ay = axis(onScreen(yMCur, ymax), ny, yP, hM, ymax);
        xbufM = ax.buf;
        ybufM = ay.buf;
        dx2 = ax.d2;
        dy2 = ay.d2;
        if (2 * wM >= ax.b && 2 * hM >= ay.b) {
            jointRedraw(ax, ay, sh);
        } else {
            const int16_t xLast = static_cast<int16_t>(std::min(nx - xP + wM, int{xmax}));
            const int16_t yLast = static_cast<int16_t>(std::min(ny - yP + hM, int{ymax}));
            separateRedraw(ax, ay, sh, xLast, yLast);
        }
        xMCur = nx;
        yMCur = ny;
        flagMoveMouse = 0;
    }
    xMouse = x;
    yMouse = y;
}

void showMouse() {
    xmax = bgi::getmaxx();
    ymax = bgi::getmaxy();
    if (--countMouse == 0) {
        flagMoveMouse = 0;
        moveMouse(xMouse, yMouse, 1);
    }
}

void hideMouse() {
    flagMoveMouse = 1;
    if (countMouse++ == 0 && shapeInPlace())
        bgi::putimage(static_cast<int16_t>(xbufM + dx2), static_cast<int16_t>(ybufM + dy2),
                      fonMouse, bgi::COPY_PUT);
    flagMoveMouse = 0;
}

void setMouseCursor(int16_t x, int16_t y) {
    xMCur = xMouse = x;
    yMCur = yMouse = y;
    dos::int86(mouseInterrupt, mouseSetPosition, 0, static_cast<uint16_t>(x),
               static_cast<uint16_t>(y));
}

}  // namespace grlibpcx
