// The project's PCX writer on arbitrary pictures: the first bytes choose the
// fields (width, height, corner, version, even plane rows, trailing zeros,
// the palette), the rest are the pixels' colour numbers, one a byte. What it
// writes must be a header the library accepts with those fields, whose data
// the library decodes, from memory and from a stream, to the very pixels,
// and whose end is the zeros asked for.
#include <cstdio>
#include <cstring>
#include <vector>

#include "grlibpcx.h"
#include "pcx_encoder/pcx_encoder.h"
#include "runtime/console.h"

namespace {

constexpr size_t fieldBytes = 6 + 48;

// Pixel (x, y)'s colour number in a picture buffer: bit 3 in the first plane row.
int pixelAt(const std::vector<uint8_t>& buf, int width, int x, int y) {
    const size_t rowBytes = static_cast<size_t>((width + 7) / 8);
    int colour = 0;
    for (size_t plane = 0; plane < 4; ++plane) {
        const uint8_t byte =
            buf[4 + (4 * static_cast<size_t>(y) + plane) * rowBytes + static_cast<size_t>(x / 8)];
        colour = colour << 1 | (byte >> (7 - x % 8) & 1);
    }
    return colour;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grlibpcx;
    if (size < fieldBytes) return 0;
    pc::console().echoToHost = false;
    const int width = data[0] + 1 + (data[1] & 0x80 ? 256 : 0), height = (data[1] & 0x3F) + 1;
    uint8_t palette[48];
    std::memcpy(palette, data + 6, sizeof palette);
    const pcxencoder::PictureFields fields{.width = width,
                                           .height = height,
                                           .palette = palette,
                                           .screenWidth = 640,
                                           .screenHeight = 480,
                                           .trailingZeros = static_cast<size_t>(data[4] & 15),
                                           .version = data[4] >> 4,
                                           .x1 = data[2] & 31,
                                           .y1 = data[3],
                                           .evenLineBytes = (data[5] & 1) != 0,
                                           .paletteInfo = data[5] >> 1 & 1};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = fieldBytes + i < size ? data[fieldBytes + i] & 15 : 0;
    std::vector<uint8_t> file = pcxencoder::encodePicture(pixels, fields);

    PCXheader h{};
    uint8_t colours[48];
    const auto length = static_cast<uint32_t>(file.size());
    if (checkHeaderPCX(nullptr, file.data(), length, &h, colours) != pcxHeaderFits ||
        h.x1 != fields.x1 || h.y1 != fields.y1 || h.x2 != fields.x1 + width - 1 ||
        h.y2 != fields.y1 + height - 1 || h.hard != fields.version || h.nplanes != 4 ||
        h.bitpx != 1 || h.bplin != pcxencoder::lineBytes(fields) ||
        h.palinfo != fields.paletteInfo || std::memcmp(h.clrma, palette, sizeof palette) != 0)
        __builtin_trap();
    for (size_t i = 0; i < fields.trailingZeros; ++i)
        if (file[file.size() - 1 - i] != 0) __builtin_trap();

    const size_t bytes = 4 + 4 * static_cast<size_t>(height) * static_cast<size_t>((width + 7) / 8);
    std::vector<uint8_t> fromMemory(bytes), fromStream(bytes);
    if (getPCXMem(file.data(), length, h, fromMemory.data(), 0, 0, -1, -1) != pcxDone)
        __builtin_trap();
    std::FILE* stream = fmemopen(file.data(), file.size(), "rb");
    if (!stream || headerPCX(stream, nullptr, &h, colours) != 0 ||
        getPCX(stream, nullptr, h, fromStream.data(), 0, 0, -1, -1) != pcxDone)
        __builtin_trap();
    // The data ends where the zeros behind it begin.
    if (static_cast<size_t>(ftell(stream)) != file.size() - fields.trailingZeros) __builtin_trap();
    std::fclose(stream);
    if (fromStream != fromMemory) __builtin_trap();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixelAt(fromMemory, width, x, y) != pixels[static_cast<size_t>(y * width + x)])
                __builtin_trap();
    return 0;
}
