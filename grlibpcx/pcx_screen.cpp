// writePCX: each kept scan line of the window aligned in place to its screen
// position and handed to the span writer.
#include "pcx_screen.h"

#include <algorithm>
#include <cstring>

#include "dos.h"
#include "palette.h"
#include "pcx_lines.h"
#include "span.h"
#include "vga_ports.h"

namespace grlibpcx {

namespace {

constexpr int32_t planeRows = 4;         // LinePixel reads four plane rows
constexpr int32_t planeBytes = 0x10000;  // display memory: four planes of 64 KB

// The window, clipped step by step; 32 bits, so that no header or argument
// overflows the sums.
struct Window {
    int32_t xS, yS, dx, dy, dw, dh;
};

// Against the picture, in this order; false: refused.
bool clipToPicture(const PCXheader& header, Window& w) {
    const int32_t width = widthPCX(header);
    if (w.dw == -1) w.dw = width;
    if (w.dh == -1) w.dh = heightPCX(header);
    if (w.dw < 0 || w.dh < 0) return false;
    if (w.dx < 0) {
        w.dw += w.dx;
        w.dx = 0;
        if (w.dw <= 0) return false;
    }
    if (w.dy < 0) {
        w.dh += w.dy;
        w.dy = 0;
        if (w.dh <= 0) return false;
    }
    if (w.dw > width - w.dx) {
        w.dw = width - w.dx;
        if (w.dw <= 0) return false;
    }
    return true;
}

// The scan lines exist.
bool linesExist(const PCXheader& header) { return header.nplanes >= 1 && header.bplin >= 1; }

// Moves plane rows 1 to rows - 1 of a decoded line from k x bplin to
// k x stride (stride > bplin) and clears the bytes after each row up to the
// next, and those of the planes the picture lacks.
void spreadRows(uint8_t* line, int32_t bplin, int32_t rows, int32_t stride) {
    for (int32_t k = rows - 1; k > 0; --k)
        std::memmove(line + k * stride, line + k * bplin, static_cast<size_t>(bplin));
    for (int32_t k = 0; k < planeRows; ++k) {
        const int32_t kept = k < rows ? bplin : 0;
        std::memset(line + k * stride + kept, 0, static_cast<size_t>(stride - kept));
    }
}

// The picture lines drawn, first to end - 1: those whose screen rows lie in
// display memory. Columns outside it are cut off the window.
struct DrawnLines {
    int32_t first, end;
};

DrawnLines clipToDisplay(Window& w) {
    const int32_t columns = dos::peek(biosDataSegment, bdaColumns);
    const int32_t rows = columns > 0 ? planeBytes / columns : 0;
    if (w.xS < 0) {
        w.dx -= w.xS;
        w.dw += w.xS;
        w.xS = 0;
    }
    w.dw = std::max(0, std::min(w.dw, 8 * columns - w.xS));
    return {w.dy + std::max(0, -w.yS), std::min(w.dy + w.dh, w.dy + rows - w.yS)};
}

PcxResult drawWindow(PcxSource src, const PCXheader& header, Window w) {
    const DrawnLines drawn = clipToDisplay(w);
    // The window's first pixel is bit (x1 + dx) mod 8 of its source byte and
    // goes to bit xS mod 8 of its display byte: a shift above 0 is to the left.
    const int32_t skipByte = ((header.x1 & 7) + w.dx) >> 3;
    const int32_t at = w.xS & 7;
    const int shift = static_cast<int>(((header.x1 + w.dx) & 7) - at);
    auto begMask = static_cast<uint8_t>(0xFF >> at);
    int32_t fullByte = (w.dw - (8 - at)) >> 3;
    auto endMask = static_cast<uint8_t>(0xFF << (8 - ((w.xS + w.dw) & 7)));
    if (w.dw > 0 && w.dw < 8 - at) {  // begins and ends within one display byte
        begMask &= endMask;
        fullByte = 0;
        endMask = 0;
    }

    // Plane rows of bplin bytes, plane k at k x stride. Where the window's
    // bits reach past the end of a plane row, the rows are spread out with
    // zeros after each, so that what the span writer reads there, shifted
    // either way, is colour 0 and never the next plane's bits.
    const int32_t bplin = header.bplin;
    const int32_t n = int32_t{header.nplanes} * bplin;
    const int32_t start = (header.x1 & 7) + w.dx;
    const bool spread = start + w.dw > 8 * bplin;
    const int32_t stride = spread ? (start + w.dw - 1) / 8 + 2 : bplin;
    const int32_t rows = std::min<int32_t>(header.nplanes, planeRows);
    // Plane rows the picture lacks are zero: cleared with the slack before each line.
    const int32_t size = std::max(n, planeRows * stride) + lineSlack;
    auto* planes = static_cast<uint8_t*>(dos::malloc(static_cast<size_t>(size)));
    if (planes == nullptr) return pcxNoMemory;

    const int32_t last = int32_t{header.y2} - header.y1;
    const int32_t aligned = planeRows * stride;  // the bytes the shifts work on
    WindowLines lines = windowLines(src, planes, n, size - n, last, drawn.first, w.dy + w.dh);
    while (nextWindowLine(lines)) {
        if (w.dw == 0 || lines.y >= drawn.end) continue;
        if (spread && !lines.blank) spreadRows(planes, bplin, rows, stride);
        if (shift > 0 && !lines.blank) shiftLineLeft(planes, aligned, shift);
        if (shift < 0 && !lines.blank) shiftLineRight(planes, aligned, -shift);
        LinePixel(planes, static_cast<int16_t>(stride), static_cast<int16_t>(skipByte), begMask,
                  static_cast<int16_t>(fullByte), endMask, static_cast<uint16_t>(w.xS),
                  static_cast<uint16_t>(w.yS + lines.y - w.dy));
    }
    endSource(lines.src);
    const bool ended = lines.src.ended;
    dos::free(planes);
    return ended ? pcxTruncated : pcxDone;
}

// Refused before anything is read; otherwise drawn, and the Graphics
// Controller left in its plain write state.
PcxResult drawPicture(PcxSource src, const PCXheader& header, Window w) {
    if (!clipToPicture(header, w) || !linesExist(header)) return pcxBadGeometry;
    const PcxResult result = drawWindow(src, header, w);
    resetWrites();
    return result;
}

}  // namespace

// The parameter keeps its given name although it hides the global record.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
int16_t writePCX(std::FILE* fp, const uint8_t* pic, PCXheader ph, int16_t xS, int16_t yS,
                 int16_t dx, int16_t dy, int16_t dw, int16_t dh) {
    ReadAhead ahead;
    return drawPicture(pcxSource(fp, pic, ahead), ph, {xS, yS, dx, dy, dw, dh});
}

int16_t writePCXMem(const uint8_t* pic, uint32_t size, PCXheader ph, int16_t xS, int16_t yS,
                    int16_t dx, int16_t dy, int16_t dw, int16_t dh) {
    return drawPicture(pcxMemorySource(pic, size), ph, {xS, yS, dx, dy, dw, dh});
}

#pragma GCC diagnostic pop

}  // namespace grlibpcx
