// pcxtool info, png and buffer.
#include "pcxtool/commands.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "pcxtool/output_file.h"
#include "pcxtool/picture_palette.h"

namespace pcxtool {

using grlibpcx::PCXheader;

namespace {

// An indexed PNG of the picture buffer with the header's 16 colours.
void writeIndexedPng(const std::string& path, const std::vector<uint8_t>& buf,
                     const uint8_t* colours) {
    const int w = (buf[0] | buf[1] << 8) + 1, h = (buf[2] | buf[3] << 8) + 1;
    const size_t b = static_cast<size_t>((w + 7) / 8);
    std::vector<uint8_t> indices(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int colour = 0;
            for (size_t p = 0; p < 4; ++p)
                colour = colour << 1 |
                         (buf[4 + (4 * static_cast<size_t>(y) + p) * b + x / 8] >> (7 - x % 8) & 1);
            indices[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(colour);
        }
    writeOutput(path, [&](std::FILE* f, std::string& error) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(w);
        image.height = static_cast<png_uint_32>(h);
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = 16;
        const bool written = png_image_write_to_stdio(&image, f, 0, indices.data(), 0, colours);
        if (!written) error = image.message;
        png_image_free(&image);
        return written;
    });
}

// Where the library reads a header otherwise than most other decoders, one
// line each.
void printNotes(const PCXheader& h) {
    if (h.x1 & 7) {
        const int skipped = h.x1 & 7;
        std::printf(
            "note: x1 %d is not a multiple of 8: the library takes each line's first "
            "pixel from bit position %d of its plane rows, where most other decoders "
            "start at position 0 (bit 7 of the first byte); their pictures lie %d "
            "columns apart",
            h.x1, skipped, skipped);
        const int32_t past = skipped + grlibpcx::widthPCX(h) - 8 * int32_t{h.bplin};
        if (past > 0 && past <= skipped)
            std::printf(
                ", and the library reads its last %d column%s, past the plane rows, as "
                "colour 0",
                past, past == 1 ? "" : "s");
        std::printf("\n");
    }
    if (h.encod == 0)
        std::printf(
            "note: encod 0 says the data is uncompressed, but the library decodes it "
            "as run-length all the same\n");
}

}  // namespace

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeOutput(path, [&](std::FILE* f, std::string&) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
}

void writePicturePng(const std::string& path, const std::vector<uint8_t>& buf, const PCXheader& h) {
    writeIndexedPng(path, buf, pictureColours(h).rgb);
}

// The header's fields, then whether the picture decodes as png and buffer
// would decode it; a picture that does not is refused as they refuse it.
int info(const std::string& path) {
    std::vector<uint8_t> file = readPicture(path);
    PCXheader h{};
    uint8_t colours[48];
    const grlibpcx::PcxHeaderRule r = readHeader(file, &h, colours);
    std::printf("manuf %d\nhard %d\nencod %d\nbitpx %d\n", h.manuf, h.hard, h.encod, h.bitpx);
    std::printf("x1 %d\ny1 %d\nx2 %d\ny2 %d\n", h.x1, h.y1, h.x2, h.y2);
    std::printf("size %ld x %ld\n", long{grlibpcx::widthPCX(h)}, long{grlibpcx::heightPCX(h)});
    std::printf(
        "hres %d\nvres %d\nvmode %d\nnplanes %d\nbplin %d\npalinfo %d\nshres %d\nsvres %d\n",
        h.hres, h.vres, h.vmode, h.nplanes, h.bplin, h.palinfo, h.shres, h.svres);
    std::printf("palette");
    for (int i = 0; i < 16; ++i)
        std::printf(" %02X%02X%02X", h.clrma[3 * i], h.clrma[3 * i + 1], h.clrma[3 * i + 2]);
    // setColor loads the top six bits of each; the DAC's output widens them again.
    const PictureColours shown = pictureColours(h);
    std::printf("\ndac");
    for (int i = 0; i < 48; i += 3) {
        const auto dac = [&](int c) {
            return (shown.rgb[i + c] >> 2) << 2 | shown.rgb[i + c] >> 6;
        };
        std::printf(" %02X%02X%02X", dac(0), dac(1), dac(2));
    }
    std::printf("\ncolours %s", shown.standard
                                    ? "standard EGA/VGA (the header's palette is all zero)"
                                    : "the header's palette");
    std::printf("\nheaderPCX accepts %s\n",
                r == grlibpcx::pcxHeaderFits ? "yes" : ("no: " + rejection(r, h)).c_str());
    std::printf("16-colour planar %s (nplanes %d, bitpx %d)\n", planar16(h) ? "yes" : "no",
                h.nplanes, h.bitpx);
    printNotes(h);
    try {
        checkPicture(file, Window{});
    } catch (const Failure& f) {
        std::printf("decodes no: %s\n", f.message.c_str());
        std::fflush(stdout);
        throw;
    }
    std::printf("decodes yes\n");
    return 0;
}

int png(const std::string& path, const std::string& out, const Window& win) {
    refuseWritingInput(out, path, "the input " + path);
    std::vector<uint8_t> file = readPicture(path);
    const std::vector<uint8_t> buf = decodePicture(file, win, false);
    PCXheader h{};
    uint8_t colours[48];
    readHeader(file, &h, colours);
    writePicturePng(out, buf, h);
    return 0;
}

int buffer(const std::string& path, const std::string& out, const Window& win, bool memory) {
    refuseWritingInput(out, path, "the input " + path);
    std::vector<uint8_t> file = readPicture(path);
    writeBytes(out, decodePicture(file, win, memory));
    return 0;
}

}  // namespace pcxtool
