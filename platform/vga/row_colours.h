// A scanned row's colour numbers made into what the monitor shows: each
// number's DAC index and colour from the colour table, written over the row
// shown. With WebAssembly's 128-bit SIMD, sixteen pixels at a time.
#pragma once

#include <array>
#include <cstdint>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "vga/scanout.h"

namespace pc {

// The colour table as the row's pixels look it up: with SIMD a colour number
// (0-15) picks a byte of a vector by a byte shuffle, so the DAC indexes take
// one vector and the colours four, one for each of their bytes.
#if defined(__wasm_simd128__)
struct RowColours {
    ColourTable table;
    v128_t dacIndex;                 // byte n: the DAC index of colour number n
    std::array<v128_t, 4> rgbBytes;  // byte n of rgbBytes[b]: byte b of colour n's
};
#else
struct RowColours {
    ColourTable table;
};
#endif
RowColours rowColours(const ColourTable& table);

// Pixels [0, width) of a row from their colour numbers, over the DAC indexes
// and colours shown; true if any pixel was another.
bool colourRow(const RowColours& colours, const uint8_t* numbers, int width, uint8_t* shownIndex,
               uint32_t* shownRgb);

}  // namespace pc
