// Helpers of the PCX tests: PCX files built byte by byte, decoding from a
// stream or from memory into a guarded buffer, pixels of a picture buffer,
// PNG files read with libpng.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "grlibpcx.h"

namespace pcxtest {

using Bytes = std::vector<uint8_t>;

// The header fields the decoders read; the rest of the 128 bytes are zero
// apart from a recognisable palette.
struct Header {
    uint8_t encod = 1, bitpx = 1;
    int16_t x1 = 0, y1 = 0, x2 = 7, y2 = 0;
    uint8_t nplanes = 4;
    int16_t bplin = 1;
};

inline void putLe16(Bytes& b, size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

inline Bytes pcxFile(const Header& h, const Bytes& data) {
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = h.encod;
    b[3] = h.bitpx;
    putLe16(b, 4, h.x1);
    putLe16(b, 6, h.y1);
    putLe16(b, 8, h.x2);
    putLe16(b, 10, h.y2);
    for (int i = 0; i < 48; ++i) b[16 + i] = static_cast<uint8_t>(i * 5);
    b[65] = h.nplanes;
    putLe16(b, 66, h.bplin);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

inline constexpr uint8_t sentinel = 0xA5;
inline constexpr size_t guard = 64;

// The result of one decode into a buffer of `size` bytes followed by a guard,
// all first filled with `fill`.
struct Decoded {
    int16_t result = -1;
    Bytes buf;            // size + guard bytes
    long streamPos = -1;  // ftell after getPCX (stream sources)
    grlibpcx::PCXheader header{};
};

inline size_t bufferBytes(int32_t w, int32_t h) {
    return 4 + static_cast<size_t>(h) * 4 * static_cast<size_t>((w + 7) / 8);
}

inline Decoded decode(const Bytes& file, bool stream, int16_t dx, int16_t dy, int16_t w, int16_t h,
                      size_t size, uint8_t fill = sentinel) {
    Decoded d;
    d.buf.assign(size + guard, fill);
    uint8_t palette[48];
    if (stream) {
        std::FILE* fp = fmemopen(const_cast<uint8_t*>(file.data()), file.size(), "rb");
        grlibpcx::headerPCX(fp, nullptr, &d.header, palette);
        d.result = grlibpcx::getPCX(fp, nullptr, d.header, d.buf.data(), dx, dy, w, h);
        d.streamPos = std::ftell(fp);
        std::fclose(fp);
    } else {
        grlibpcx::headerPCX(nullptr, file.data(), &d.header, palette);
        d.result = grlibpcx::getPCX(nullptr, file.data(), d.header, d.buf.data(), dx, dy, w, h);
    }
    return d;
}

inline bool guardIntact(const Decoded& d, size_t size) {
    for (size_t i = size; i < d.buf.size(); ++i)
        if (d.buf[i] != sentinel) return false;
    return true;
}

// Colour 0 to 15 of pixel (x, y) of a picture buffer: plane rows for colour
// bits 3, 2, 1, 0, leftmost pixel in bit 7.
inline int pixel(const uint8_t* buf, int x, int y) {
    const int w = (buf[0] | buf[1] << 8) + 1;
    const size_t b = static_cast<size_t>((w + 7) / 8);
    int colour = 0;
    for (int p = 0; p < 4; ++p) {
        const uint8_t byte = buf[4 + (4 * static_cast<size_t>(y) + p) * b + x / 8];
        colour = colour << 1 | (byte >> (7 - x % 8) & 1);
    }
    return colour;
}

struct RgbImage {
    int width = 0, height = 0;
    Bytes rgb;  // 3 bytes a pixel, rows from the top
};

inline bool readPng(const std::string& path, RgbImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

inline Bytes readFile(const std::string& path) {
    Bytes b;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::getc(f)) != EOF) b.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return b;
}

inline std::string dataPath(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/pcx/" + name;
}

}  // namespace pcxtest
