// The random block dissolve: a picture buffer shown on the screen block by
// block, in random order, each block of a grid drawn exactly once.
#pragma once

#include <cstdint>

namespace grlibpcx {

// Seeds the runtime's generator with the time: srand of the low 16 bits of
// time(0), so calls within one second of the clock give the same sequence.
void randomize();

// rand() x num / 32768 in 32-bit arithmetic: 0 to num - 1 for num 1 to 32,767.
int16_t random(int16_t num);

// Results of floatPic.
inline constexpr int16_t dissolveDone = 0;
inline constexpr int16_t dissolveNoMemory = 1;  // after "Не хватает памяти!": nothing drawn
inline constexpr int16_t dissolveBadGrid = 2;  // refused: nothing allocated or drawn

// Shows the picture Buf with its top-left pixel at screen pixel (dx, dy),
// cut into blocks of qw x qh pixels: the W / qw by H / qh blocks of the grid
// from the picture's top-left corner are drawn in random order, each once,
// with movePic into a block buffer and putimage; the right W mod qw columns
// and the bottom H mod qh rows are not drawn. The generator is seeded anew
// by randomize. The visited set holds one bit a block (the most significant
// bit of a byte for the lowest block number); for a block count that is not
// a multiple of 8 it is one byte longer, the bits past the last block taken
// as drawn. Refused: a null Buf, qw or qh below 1, a block larger than the
// picture, or more than 262,136 blocks (a set of over 32,767 bytes, the
// bound random can draw from). Through putimage, so in any of the graphics
// library's modes: on its active page, relative to its viewport and clipped by it.
int16_t floatPic(const uint8_t* Buf, int16_t dx, int16_t dy, int16_t qw, int16_t qh);

}  // namespace grlibpcx
