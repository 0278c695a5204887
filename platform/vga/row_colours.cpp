// A scanned row's pixels from its colour numbers (row_colours.h).
#include "vga/row_colours.h"

#include <cstring>

#include "vga/display_timing.h"

namespace pc {

namespace {

// Pixels [from, width) one at a time, as the monitor shows them; true if any
// was another. Made aside and compared whole, which costs less than
// comparing as it goes.
bool colourPixels(const ColourTable& table, const uint8_t* numbers, int from, int width,
                  uint8_t* shownIndex, uint32_t* shownRgb) {
    if (from >= width) return false;
    alignas(64) std::array<uint8_t, maxPictureWidth + 8> dacIndex;
    alignas(64) std::array<uint32_t, maxPictureWidth + 8> rgb;
    // Eight pixels at a time, so that the byte stores of the DAC indexes
    // cannot alias the tables and the row's colour numbers.
    for (int x = from; x < width; x += 8) {
        std::array<uint8_t, 8> indexes;
        for (int k = 0; k < 8; ++k) {
            const uint8_t n = numbers[x + k];
            indexes[k] = table.dacIndex[n];
            rgb[x + k] = table.rgb[n];
        }
        std::memcpy(&dacIndex[x], indexes.data(), indexes.size());
    }
    const size_t count = static_cast<size_t>(width - from);
    if (std::memcmp(shownIndex + from, &dacIndex[from], count) == 0 &&
        std::memcmp(shownRgb + from, &rgb[from], 4 * count) == 0)
        return false;
    std::memcpy(shownIndex + from, &dacIndex[from], count);
    std::memcpy(shownRgb + from, &rgb[from], 4 * count);
    return true;
}

}  // namespace

#if defined(__wasm_simd128__)
RowColours rowColours(const ColourTable& table) {
    std::array<std::array<uint8_t, 16>, 4> bytes;
    for (int n = 0; n < 16; ++n)
        for (int b = 0; b < 4; ++b) bytes[b][n] = static_cast<uint8_t>(table.rgb[n] >> (8 * b));
    return {table,
            wasm_v128_load(table.dacIndex.data()),
            {wasm_v128_load(bytes[0].data()), wasm_v128_load(bytes[1].data()),
             wasm_v128_load(bytes[2].data()), wasm_v128_load(bytes[3].data())}};
}

// Sixteen pixels at a time, stored over the shown ones and told apart from
// them as they go; the pixels past the last sixteen one at a time.
bool colourRow(const RowColours& colours, const uint8_t* numbers, int width, uint8_t* shownIndex,
               uint32_t* shownRgb) {
    v128_t differ = wasm_i32x4_splat(0);
    const auto put = [&differ](void* shown, v128_t pixels) {
        differ = wasm_v128_or(differ, wasm_v128_xor(wasm_v128_load(shown), pixels));
        wasm_v128_store(shown, pixels);
    };
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const v128_t n = wasm_v128_load(numbers + x);
        put(shownIndex + x, wasm_i8x16_swizzle(colours.dacIndex, n));
        const v128_t b0 = wasm_i8x16_swizzle(colours.rgbBytes[0], n);
        const v128_t b1 = wasm_i8x16_swizzle(colours.rgbBytes[1], n);
        const v128_t b2 = wasm_i8x16_swizzle(colours.rgbBytes[2], n);
        const v128_t b3 = wasm_i8x16_swizzle(colours.rgbBytes[3], n);
        // The bytes of each pixel's colour side by side, low byte first.
        const v128_t low01 =
            wasm_i8x16_shuffle(b0, b1, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t high01 = wasm_i8x16_shuffle(b0, b1, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                 29, 14, 30, 15, 31);
        const v128_t low23 =
            wasm_i8x16_shuffle(b2, b3, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t high23 = wasm_i8x16_shuffle(b2, b3, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                 29, 14, 30, 15, 31);
        put(shownRgb + x, wasm_i16x8_shuffle(low01, low23, 0, 8, 1, 9, 2, 10, 3, 11));
        put(shownRgb + x + 4, wasm_i16x8_shuffle(low01, low23, 4, 12, 5, 13, 6, 14, 7, 15));
        put(shownRgb + x + 8, wasm_i16x8_shuffle(high01, high23, 0, 8, 1, 9, 2, 10, 3, 11));
        put(shownRgb + x + 12, wasm_i16x8_shuffle(high01, high23, 4, 12, 5, 13, 6, 14, 7, 15));
    }
    const bool rest = colourPixels(colours.table, numbers, x, width, shownIndex, shownRgb);
    return wasm_v128_any_true(differ) || rest;
}
#else
RowColours rowColours(const ColourTable& table) { return {table}; }

bool colourRow(const RowColours& colours, const uint8_t* numbers, int width, uint8_t* shownIndex,
               uint32_t* shownRgb) {
    return colourPixels(colours.table, numbers, 0, width, shownIndex, shownRgb);
}
#endif

}  // namespace pc
