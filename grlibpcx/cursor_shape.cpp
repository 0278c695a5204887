// shapeMouse: the AND and OR masks decoded from the two halves of a cursor
// picture, the hot spot, and the four buffers.
#include "cursor_shape.h"

#include "dos.h"
#include "messages.h"
#include "pcx_reader.h"
#include "picture_buffer.h"

namespace grlibpcx {

namespace {

// The saved background's header holds width - 1 and height - 1 in one byte each.
constexpr int32_t largestSide = 256;

// A header the reader accepted, of a picture whose halves are masks it can
// decode: four planes of one bit, sizes within the limits, and plane rows
// long enough for both windows.
bool isCursorPicture(const PCXheader& header) {
    if (header.bitpx != 1 || header.nplanes != 4) return false;
    const int32_t width = widthPCX(header);
    const int32_t height = heightPCX(header);
    if (width < 2 || width / 2 > largestSide || height < 1 || height > largestSide) return false;
    const auto half = static_cast<int16_t>(width / 2), rows = static_cast<int16_t>(height);
    // The right half's bytes, from the one that holds its first pixel on,
    // lie within the plane rows.
    const int32_t lastByte = (((header.x1 & 7) + half) >> 3) + ((half + 7) >> 3);
    return checkPCX(header, 0, 0, half, rows) == pcxWindowFits &&
           checkPCX(header, half, 0, half, rows) == pcxWindowFits && lastByte <= header.bplin;
}

void releaseMasks() {
    dos::free(andMouse);
    dos::free(orMouse);
    andMouse = orMouse = nullptr;
}

// A cursor picture in memory: `size` bytes when bounded, else as many as
// its lines take.
struct CursorPicture {
    const uint8_t* bytes;
    uint32_t size;
    bool bounded;
};

int16_t readHeader(const CursorPicture& p, uint8_t* col) {
    return p.bounded ? headerPCXMem(p.bytes, p.size, &ph, col)
                     : headerPCX(nullptr, p.bytes, &ph, col);
}

// The half of the picture from column dx into `mask`.
PcxResult decodeHalf(const CursorPicture& p, uint8_t* mask, int16_t dx) {
    return static_cast<PcxResult>(p.bounded ? getPCXMem(p.bytes, p.size, ph, mask, dx, 0, wM, hM)
                                            : getPCX(nullptr, p.bytes, ph, mask, dx, 0, wM, hM));
}

int16_t loadShape(const CursorPicture& picture, int16_t xPoint, int16_t yPoint) {
    const int16_t flagBefore = flagMoveMouse;
    flagMoveMouse = 1;
    uint8_t col[48];
    if (readHeader(picture, col) != 0 || !isCursorPicture(ph)) {
        flagMoveMouse = flagBefore;
        return shapeRefused;
    }
    wM = static_cast<int16_t>(widthPCX(ph) / 2);
    hM = static_cast<int16_t>(heightPCX(ph));
    // The bounds are wM and hM themselves; one coordinate out of range resets both.
    if (xPoint >= 0 && xPoint <= wM && yPoint >= 0 && yPoint <= hM) {
        xP = xPoint;
        yP = yPoint;
    } else {
        xP = yP = 0;
    }

    dos::farfree(bufMouse);
    bufMouse = memoPic(static_cast<int16_t>(2 * wM), static_cast<int16_t>(2 * hM));
    dos::farfree(fonMouse);
    fonMouse = memoPic(wM, hM);
    releaseMasks();
    // Room for the masks as memoPic would give it, and below 65,536 bytes.
    const int32_t S = ((int32_t{wM} + 15) >> 3) * 4 * (int32_t{hM} + 1) + 6;
    andMouse = static_cast<uint8_t*>(dos::malloc(static_cast<uint16_t>(S)));
    orMouse = static_cast<uint8_t*>(dos::malloc(static_cast<uint16_t>(S)));
    if (!andMouse || !orMouse) {
        dos::printf("%s", noMemoryText);
        return shapeNoMemory;
    }
    if (!bufMouse || !fonMouse) return shapeNoMemory;  // memoPic has said so

    // The decoder's scan-line buffer may be missing too: masks it did not
    // write are not kept. A picture that ends early leaves both masks
    // written, the bytes it lacked as colour 0.
    const PcxResult andResult = decodeHalf(picture, andMouse, 0);
    const PcxResult orResult =
        andResult == pcxNoMemory ? pcxNoMemory : decodeHalf(picture, orMouse, wM);
    if (andResult == pcxNoMemory || orResult == pcxNoMemory) {
        releaseMasks();
        dos::printf("%s", noMemoryText);
        return shapeNoMemory;
    }
    flagMoveMouse = 0;
    return andResult == pcxTruncated || orResult == pcxTruncated ? shapeTruncated : shapeLoaded;
}

}  // namespace

int16_t shapeMouse(const uint8_t* fileCursor, int16_t xPoint, int16_t yPoint) {
    return loadShape({fileCursor, 0, false}, xPoint, yPoint);
}

int16_t shapeMouseMem(const uint8_t* fileCursor, uint32_t size, int16_t xPoint, int16_t yPoint) {
    return loadShape({fileCursor, size, true}, xPoint, yPoint);
}

}  // namespace grlibpcx
