// The software mouse cursor's shape and state: a small picture combined with
// the screen under it, plane by plane, as (screen AND the AND mask) OR the OR
// mask, and removed again by putting the saved screen content back. Drawing
// and tracking are in cursor.h.
//
// The state is public; programs may read it. Its names are the library's own
// and, declared in namespace grlibpcx, hide nothing outside it. They name the
// fields of the library's one state record, which every power-on of the PC
// sets back to the initial values given here: no shape, no buffers.
#pragma once

#include <cstdint>

namespace grlibpcx {

extern int16_t &xMouse, &yMouse;  // the latest pointer position handed to the cursor
extern int16_t &wM, &hM;          // width and height of the shape
extern int16_t &xP, &yP;          // hot spot: the shape pixel that sits on the pointer position
extern int16_t& countMouse;       // hide counter, initially 1: the cursor is drawn while it is 0
extern int16_t &xMCur, &yMCur;    // the pointer position at which the cursor was last drawn
// 1 while a cursor operation changes the cursor's buffers, and until a shape
// is loaded; moveMouse draws only while it is 0.
extern int16_t& flagMoveMouse;
extern uint8_t*& andMouse;    // AND mask, a wM x hM picture buffer (near heap)
extern uint8_t*& orMouse;     // OR mask, likewise
extern uint8_t*& fonMouse;    // the screen under the cursor's visible part (far heap)
extern uint8_t*& bufMouse;    // where moveMouse composes, up to (2 wM + 1) x (2 hM + 1) (far heap)
extern int16_t &xmax, &ymax;  // the largest screen x and y, set by showMouse
extern int16_t &xbufM, &ybufM;  // top-left screen position of the area the last drawing handled
// The drawn cursor's visible part, where the saved background belongs, lies
// at (xbufM + dx2, ybufM + dy2).
extern int16_t &dx2, &dy2;

// Results of shapeMouse.
inline constexpr int16_t shapeLoaded = 0;
inline constexpr int16_t shapeNoMemory = 1;  // a buffer could not be had (message printed)
inline constexpr int16_t shapeRefused = 2;   // not a cursor picture: the state is as it was
// Loaded from a picture that ends early (shapeMouseMem): the bytes it
// lacked read as colour 0.
inline constexpr int16_t shapeTruncated = 3;

// Loads the cursor shape from the cursor picture at fileCursor, a whole PCX
// file in memory: W x H pixels of four one-bit planes whose columns 0 to
// W / 2 - 1 are the AND mask and W / 2 to 2 (W / 2) - 1 the OR mask (an odd
// last column is not used), each half 1 to 256 pixels wide and the picture 1
// to 256 rows high. The hot spot is (xPoint, yPoint) when 0 <= xPoint <= wM
// and 0 <= yPoint <= hM, else (0, 0). Frees the four buffers of the previous
// shape and allocates them for this one. Call it while the cursor is hidden.
// It reads the picture's header into the library's header record ph
// (pcx_reader.h), over whatever a program kept there, accepted or not.
//   shapeLoaded: the shape is in place and flagMoveMouse 0.
//   shapeNoMemory: the message "Не хватает памяти!" is printed (by memoPic
//     for the far buffers), flagMoveMouse stays 1, and no cursor is drawn
//     until a later shapeMouse succeeds.
//   shapeRefused: a header the reader rejects, not 4 planes of 1 bit, a size
//     outside those limits, or rows too short for the halves; the previous
//     shape, buffers and flag are kept.
//   shapeTruncated: as shapeLoaded, from a picture that ended early.
// shapeMouse reads as many bytes as the picture's lines take: the caller
// vouches for the file's length. shapeMouseMem takes it, `size` bytes, and
// reads what lies past them as 0.
int16_t shapeMouse(const uint8_t* fileCursor, int16_t xPoint, int16_t yPoint);
int16_t shapeMouseMem(const uint8_t* fileCursor, uint32_t size, int16_t xPoint, int16_t yPoint);

}  // namespace grlibpcx
