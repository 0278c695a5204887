// Writing 16-colour PCX files on the host: pcxtool's encode, the generators
// of the project's own pictures, the benchmarks and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pcxencoder {

// Run-length encodes n bytes onto `out`: a run of up to 63 equal bytes is a
// count byte 0xC0 | count and the value; a single byte stands for itself
// unless both its top bits are set, when it is a run of one. Runs never
// reach past the n bytes, so a caller that encodes plane rows one at a time
// gets runs that stay within a plane.
void encodeRuns(std::vector<uint8_t>& out, const uint8_t* bytes, size_t n);

// Appends a little-endian 16-bit word.
void putWord(std::vector<uint8_t>& out, int value);

// The 16 colours of the 640 x 480 mode as the BIOS loads them, in 8-bit RGB
// (the 6-bit DAC values 0, 21, 42 and 63 widened: 0, 85, 170, 255; colour 6
// is brown): the palette that makes a picture in the default colours look
// right in any viewer.
inline constexpr uint8_t standardColours[48] = {
    0,  0,   0,   0,   0,   170, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
    0,  170, 170, 85,  0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
    85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255};

// What one writer's 16-colour pictures carry besides their pixels.
struct PictureFields {
    int width, height;
    const uint8_t* palette = nullptr;       // 16 red, green, blue triples of 8 bits; null: 48 zeros
    int screenWidth = 0, screenHeight = 0;  // the header's shres and svres
    size_t trailingZeros = 0;               // zero bytes after the data
    int version = 3;                        // the header's second byte
    int x1 = 0, y1 = 0;                     // the picture's top-left corner
    bool evenLineBytes = false;  // bplin rounded up to even, as the format's later writers keep it
    int paletteInfo = 0;         // palinfo: 1 for a colour palette
};

// Bytes of one plane row: room for x1 mod 8 leading bits and the width, as
// a decoder that takes pixel x1 from bit x1 mod 8 of the row reads it; even
// when asked.
int lineBytes(const PictureFields& fields);

// The 128-byte header: manufacturer 10, run-length encoded, four planes of
// one bit, resolution 640 x 480, the window (x1, y1) to (x1 + width - 1,
// y1 + height - 1).
void putHeader(std::vector<uint8_t>& out, const PictureFields& fields);

// One scan line of `fields.width` colour numbers (0-15), each plane row
// encoded on its own; `rows` is scratch space the caller keeps between lines.
void encodeLine(std::vector<uint8_t>& out, const uint8_t* colours, const PictureFields& fields,
                std::vector<uint8_t>& rows);

// A whole PCX file of a picture given as one colour number (0-15) per pixel,
// row by row.
std::vector<uint8_t> encodePicture(const std::vector<uint8_t>& pixels, const PictureFields& fields);

// Writes `bytes` to a new file at `path`; false (with a line on stderr naming
// `tool`) when it cannot.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, const char* tool);

}  // namespace pcxencoder
