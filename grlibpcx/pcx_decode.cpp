// getPCX: a window of a PCX picture decoded into a picture buffer, scan line
// by scan line through a small near buffer.
#include <algorithm>
#include <cstring>

#include "dos.h"
#include "palette.h"
#include "pcx_lines.h"
#include "pcx_reader.h"
#include "picture_header.h"

namespace grlibpcx {

namespace {

PcxResult decodeWindow(PcxSource src, const PCXheader& header, uint8_t* Buf, int32_t dx, int32_t dy,
                       int32_t w, int32_t h) {
    if (checkPCX(header, static_cast<int16_t>(dx), static_cast<int16_t>(dy),
                 static_cast<int16_t>(w), static_cast<int16_t>(h)) != pcxWindowFits)
        return pcxBadGeometry;
    const int32_t lines = heightPCX(header);
    if (w == -1) w = widthPCX(header);
    if (h == -1) h = lines;
    // Pixel x1 is bit 7 - (x1 mod 8) of a plane row's first byte, so the
    // window's first pixel is bit number (x1 mod 8) + dx counted from there.
    const int32_t dwPl = (w + 7) >> 3;
    const int32_t skipByte = ((header.x1 & 7) + dx) >> 3;
    const int leftShift = (header.x1 + dx) & 7;

    const int32_t bplin = header.bplin;
    const int32_t n = int32_t{header.nplanes} * bplin;
    auto* planes = static_cast<uint8_t*>(dos::malloc(static_cast<size_t>(n + lineSlack)));
    if (planes == nullptr) return pcxNoMemory;

    putPictureSize(Buf, w, h);
    uint8_t* row = Buf + 4;
    WindowLines window = windowLines(src, planes, n, lineSlack, lines - 1, dy, dy + h);
    // The window's bytes that lie within a plane row; the rest of it reads as
    // colour 0, as do the planes the picture lacks.
    const int32_t inRow = std::clamp(bplin - skipByte, int32_t{0}, dwPl);
    const int32_t rows = std::min<int32_t>(header.nplanes, 4);
    while (nextWindowLine(window)) {
        if (leftShift != 0 && !window.blank) shiftRowsLeft(planes, bplin, rows, leftShift);
        // Colour bit 3 first.
        for (int32_t p = 3; p >= 0; --p) {
            const int32_t kept = p < rows ? inRow : 0;
            if (kept > 0)
                std::memcpy(row, planes + p * bplin + skipByte, static_cast<size_t>(kept));
            std::memset(row + kept, 0, static_cast<size_t>(dwPl - kept));
            row += dwPl;
        }
    }
    endSource(window.src);
    const bool ended = window.src.ended;
    dos::free(planes);
    return ended ? pcxTruncated : pcxDone;
}

// Decoded, and the Graphics Controller left in its plain write state.
PcxResult decodePicture(PcxSource src, const PCXheader& header, uint8_t* Buf, int32_t dx,
                        int32_t dy, int32_t w, int32_t h) {
    const PcxResult result = decodeWindow(src, header, Buf, dx, dy, w, h);
    resetWrites();
    return result;
}

}  // namespace

// The parameter keeps its given name although it hides the global record.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
int16_t getPCX(std::FILE* fp, const uint8_t* pic, PCXheader ph, uint8_t* Buf, int16_t dx,
               int16_t dy, int16_t w, int16_t h) {
    ReadAhead ahead;
    return decodePicture(pcxSource(fp, pic, ahead), ph, Buf, dx, dy, w, h);
}

int16_t getPCXMem(const uint8_t* pic, uint32_t size, PCXheader ph, uint8_t* Buf, int16_t dx,
                  int16_t dy, int16_t w, int16_t h) {
    return decodePicture(pcxMemorySource(pic, size), ph, Buf, dx, dy, w, h);
}

#pragma GCC diagnostic pop

}  // namespace grlibpcx
