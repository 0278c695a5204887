// A PNG file read through libpng from its bytes in memory, one row at a time:
// an indexed PNG as its palette indexes, any other as 8-bit red, green,
// blue and alpha, whatever its depth and colour type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pcxtool {

// Whether `bytes` begin with the eight bytes every PNG file begins with
// (checked without libpng, which the web page's build has none of).
inline bool isPng(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature &&
           std::equal(signature, signature + sizeof signature, bytes.begin());
}

// The most pixels a side a 16-colour picture's header can describe.
inline constexpr int largestSide = 32767;

// The width and height the IHDR chunk declares, when `bytes` begin with the
// signature and the start of that chunk (its length 13, its type), which
// every PNG does; read without libpng, so that a file is judged by its
// first bytes before the rest is read.
inline std::optional<std::pair<uint32_t, uint32_t>> pngDeclaredSize(
    const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t ihdrStart[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    constexpr size_t at = 8, sizeEnd = at + sizeof ihdrStart + 8;
    if (!isPng(bytes) || bytes.size() < sizeEnd ||
        !std::equal(ihdrStart, ihdrStart + sizeof ihdrStart, bytes.begin() + at))
        return std::nullopt;
    const auto word = [&](size_t i) {
        return uint32_t{bytes[i]} << 24 | uint32_t{bytes[i + 1]} << 16 |
               uint32_t{bytes[i + 2]} << 8 | bytes[i + 3];
    };
    return std::pair{word(at + 8), word(at + 12)};
}

// An interlaced PNG reaches its rows pass by pass, so its rows are held
// whole while it is read: up to this many bytes of them (8 bits a channel).
inline constexpr size_t interlacedLimit = size_t{256} << 20;

struct PngImage {
    int width = 0, height = 0;
    bool indexed = false;
    bool mayBeClear = false;  // an alpha channel, a tRNS chunk or an entry of alpha 0
    // Indexed: each entry's red, green and blue, and its alpha (255 where
    // the PNG gives none).
    std::vector<uint8_t> palette, alpha;
};

// Reads the PNG `bytes`: `begin` once the image's size and kind are known,
// which returns whether its rows are wanted, then `row` for each row from
// the top, one index a pixel for an indexed PNG, else four bytes. Throws
// Failure, before any row when it can, for a file that is not a PNG, is
// damaged (a CRC that does not match, data that does not inflate), ends
// early, is larger than largestSide a side, or is interlaced with more rows
// than interlacedLimit holds.
void readPng(const std::vector<uint8_t>& bytes, const std::function<bool(const PngImage&)>& begin,
             const std::function<void(int y, const uint8_t* pixels)>& row);

}  // namespace pcxtool
