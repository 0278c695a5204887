// The library's variables in one record: the cursor's state, the logical
// function of the colour writes, the header record, the archive stream and
// the variant of movePic's plane-row routines a test forced.
// A power-on of the PC puts them back as a program starts with them; the
// names a program uses (xMouse, op, ph, fp, ...) are its fields.
// Private to the library's sources.
#pragma once

#include <cstdint>
#include <cstdio>

#include "pcx_reader.h"

namespace grlibpcx {

// The software cursor, from the pointer positions to the buffers that
// shapeMouse allocates (the meanings are in cursor_shape.h).
struct CursorState {
    int16_t xMouse = 0, yMouse = 0;
    int16_t wM = 0, hM = 0;
    int16_t xP = 0, yP = 0;
    int16_t countMouse = 1;
    int16_t xMCur = 0, yMCur = 0;
    int16_t flagMoveMouse = 1;
    uint8_t* andMouse = nullptr;
    uint8_t* orMouse = nullptr;
    uint8_t* fonMouse = nullptr;
    uint8_t* bufMouse = nullptr;
    int16_t xmax = 0, ymax = 0;
    int16_t xbufM = 0, ybufM = 0;
    int16_t dx2 = 0, dy2 = 0;
};

struct RowVariant;

struct LibraryState {
    CursorState cursor;
    int8_t op = 0;
    PCXheader ph{};
    std::FILE* fp = nullptr;
    const RowVariant* rowVariant = nullptr;  // null: the widest the host runs
};

extern LibraryState library;

}  // namespace grlibpcx
