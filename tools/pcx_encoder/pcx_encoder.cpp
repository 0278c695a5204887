#include "pcx_encoder/pcx_encoder.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pcxencoder {

namespace {

constexpr uint8_t manufacturer = 10;
constexpr uint8_t runLength = 1;
constexpr uint8_t bitsPerPixel = 1;
constexpr int resolutionX = 640, resolutionY = 480;
constexpr uint8_t runTag = 0xC0;
constexpr size_t longestRun = 63;

constexpr int planes = 4;
constexpr size_t paletteBytes = 48, filler = 54;

// Colour c's four plane bits, one in the low bit of each byte: bit k of c in
// byte k, so that eight colours shifted in give the four plane bytes at once.
constexpr std::array<uint32_t, 16> planeBits = [] {
    std::array<uint32_t, 16> bits{};
    for (uint32_t c = 0; c < 16; ++c)
        bits[c] = (c & 1) | (c >> 1 & 1) << 8 | (c >> 2 & 1) << 16 | (c >> 3 & 1) << 24;
    return bits;
}();

}  // namespace

void encodeRuns(std::vector<uint8_t>& out, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < longestRun && bytes[i + run] == bytes[i]) ++run;
        if (run > 1 || (bytes[i] & runTag) == runTag)
            out.push_back(static_cast<uint8_t>(runTag | run));
        out.push_back(bytes[i]);
        i += run;
    }
}

void putWord(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

int lineBytes(const PictureFields& f) {
    const int bytes = (f.x1 % 8 + f.width + 7) / 8;
    return f.evenLineBytes ? (bytes + 1) & ~1 : bytes;
}

void putHeader(std::vector<uint8_t>& out, const PictureFields& f) {
    out.push_back(manufacturer);
    out.push_back(static_cast<uint8_t>(f.version));
    out.push_back(runLength);
    out.push_back(bitsPerPixel);
    putWord(out, f.x1), putWord(out, f.y1);
    putWord(out, f.x1 + f.width - 1), putWord(out, f.y1 + f.height - 1);
    putWord(out, resolutionX), putWord(out, resolutionY);
    if (f.palette) out.insert(out.end(), f.palette, f.palette + paletteBytes);
    else out.insert(out.end(), paletteBytes, 0);
    out.push_back(0);  // video mode
    out.push_back(planes);
    putWord(out, lineBytes(f));
    putWord(out, f.paletteInfo), putWord(out, f.screenWidth), putWord(out, f.screenHeight);
    out.insert(out.end(), filler, 0);
}

void encodeLine(std::vector<uint8_t>& out, const uint8_t* colours, const PictureFields& f,
                std::vector<uint8_t>& rows) {
    const auto bytes = static_cast<size_t>(lineBytes(f));
    rows.assign(planes * bytes, 0);
    // Bit number (x1 mod 8) + x of each plane row holds pixel x.
    const int lead = f.x1 % 8;
    uint32_t gathered = 0;
    int bit = lead;
    size_t at = 0;
    const auto store = [&] {
        for (size_t k = 0; k < planes; ++k)
            rows[k * bytes + at] = static_cast<uint8_t>(gathered >> (8 * k));
        ++at;
        gathered = 0;
    };
    for (int x = 0; x < f.width; ++x) {
        gathered |= planeBits[colours[x] & 15] << (7 - bit);
        if (++bit == 8) {
            store();
            bit = 0;
        }
    }
    if (bit != 0) store();
    for (size_t k = 0; k < planes; ++k) encodeRuns(out, &rows[k * bytes], bytes);
}

std::vector<uint8_t> encodePicture(const std::vector<uint8_t>& pixels, const PictureFields& f) {
    std::vector<uint8_t> out;
    putHeader(out, f);
    std::vector<uint8_t> rows;
    for (int y = 0; y < f.height; ++y)
        encodeLine(out, &pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width)], f, rows);
    out.insert(out.end(), f.trailingZeros, 0);
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, const char* tool) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if ((f && std::fclose(f) != 0) || !written) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
        return false;
    }
    return true;
}

}  // namespace pcxencoder
