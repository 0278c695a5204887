// pcxtool encode. A PNG is read twice, a row at a time, so that what it
// takes is bounded by a row, not by the picture: first for what settles the
// numbering (the colours its pixels use, or for the standard palette
// whether any is transparent), then to encode each row through it.
#include "pcxtool/encode.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "pcx_encoder/pcx_encoder.h"
#include "pcxtool/colour_numbering.h"
#include "pcxtool/commands.h"
#include "pcxtool/output_file.h"
#include "pcxtool/picture_file.h"
#include "pcxtool/png_input.h"
#include "pcxtool/standard_mapping.h"

namespace pcxtool {

namespace {

// Whether `name` ends in `extension` (".png"), in any case.
bool endsWith(const std::string& name, std::string_view extension) {
    return name.size() >= extension.size() &&
           std::equal(
               extension.begin(), extension.end(), name.end() - extension.size(),
               [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
}

constexpr int pcxVersion = 5;  // the version that says the header holds a palette
constexpr int colourPalette = 1;

void checkCorner(const EncodeOptions& o, const PngImage& png) {
    if (o.x1 + png.width - 1 > largestSide || o.y1 + png.height - 1 > largestSide)
        throw Failure{"at (" + std::to_string(o.x1) + ", " + std::to_string(o.y1) +
                      ") the picture's " + std::to_string(png.width) + " x " +
                      std::to_string(png.height) +
                      " pixels reach past 32767, the last column and row a header can name"};
}

// An indexed row as red, green, blue and alpha, for the standard palette.
void expandIndexed(const PngImage& png, const uint8_t* indexes, uint8_t* rgba) {
    for (int x = 0; x < png.width; ++x, rgba += 4) {
        const size_t i = indexes[x];
        std::memcpy(rgba, &png.palette[3 * i], 3);
        rgba[3] = png.alpha[i];
    }
}

bool anyClear(const PngImage& png, const uint8_t* pixels) {
    for (int x = 0; x < png.width; ++x)
        if (png.indexed ? png.alpha[pixels[x]] == 0 : pixels[4 * x + 3] == 0) return true;
    return false;
}

// The first reading: the numbering, or for the standard palette whether
// it keeps a colour for transparent pixels.
struct Plan {
    PngImage png;
    std::optional<ColourUse> use;
    Numbering numbering;
    bool clear = false;
};

Plan plan(const std::vector<uint8_t>& bytes, const EncodeOptions& o) {
    Plan p;
    readPng(
        bytes,
        [&](const PngImage& image) {
            p.png = image;
            p.png.palette.resize(3 * 256, 0);  // entries past the palette's end: black, opaque
            p.png.alpha.resize(256, 255);
            checkCorner(o, p.png);
            if (!o.standardPalette) p.use.emplace(p.png);
            return !o.standardPalette || p.png.mayBeClear;
        },
        [&](int, const uint8_t* pixels) {
            if (p.use) p.use->add(pixels);
            else p.clear = p.clear || anyClear(p.png, pixels);
        });
    if (p.use) {
        p.numbering = numberColours(*p.use, o.transparent);
    } else {
        for (int i = 0; i < colourCount; ++i)
            p.numbering.number[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        std::memcpy(p.numbering.palette, pcxencoder::standardColours, sizeof p.numbering.palette);
        // The transparent pixels' colour is black, as for any RGB PNG.
        if (p.clear) std::fill_n(&p.numbering.palette[3 * o.transparent], 3, uint8_t{0});
    }
    return p;
}

std::vector<uint8_t> encodeRows(const std::vector<uint8_t>& bytes, const EncodeOptions& o) {
    const Plan p = plan(bytes, o);
    const pcxencoder::PictureFields fields{.width = p.png.width,
                                           .height = p.png.height,
                                           .palette = p.numbering.palette,
                                           .screenWidth = 640,
                                           .screenHeight = 480,
                                           .version = pcxVersion,
                                           .x1 = o.x1,
                                           .y1 = o.y1,
                                           .evenLineBytes = true,
                                           .paletteInfo = colourPalette};
    const size_t width = static_cast<size_t>(p.png.width);
    std::vector<uint8_t> out, line(width), keys(width), expanded, rows;
    std::unique_ptr<StandardMapping> mapping;
    if (o.standardPalette) {
        mapping = std::make_unique<StandardMapping>(p.png.width, p.png.height, o.dither,
                                                    static_cast<uint8_t>(o.transparent), p.clear);
        if (p.png.indexed) expanded.resize(4 * width);
    }
    pcxencoder::putHeader(out, fields);
    readPng(
        bytes, [](const PngImage&) { return true; },
        [&](int, const uint8_t* pixels) {
            if (mapping) {
                if (p.png.indexed) expandIndexed(p.png, pixels, expanded.data());
                mapping->mapRow(p.png.indexed ? expanded.data() : pixels, line.data());
            } else {
                p.use->keys(pixels, keys.data());
                for (size_t x = 0; x < width; ++x) line[x] = p.numbering.number[keys[x]];
            }
            pcxencoder::encodeLine(out, line.data(), fields, rows);
        });
    return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& bytes, const EncodeOptions& o) {
    try {
        return encodeRows(bytes, o);
    } catch (const std::bad_alloc&) {
        throw Failure{"not enough memory for the picture"};
    }
}

int encode(const std::string& in, const std::string& out, const EncodeOptions& options) {
    refuseWritingInput(out, in, "the input " + in);
    // The usual slips named: the two names swapped, a PCX file or a photograph given.
    const bool swapped = endsWith(in, ".pcx") && endsWith(out, ".png");
    std::vector<uint8_t> picture;
    try {
        picture = readPicture(in);
    } catch (Failure& f) {
        if (swapped) f.message += "; encode takes the PNG first: pcxtool encode " + out + " " + in;
        throw;
    }
    const PictureKind kind = kindOf(picture);
    if (kind == PictureKind::pcx)
        throw Failure{
            "a PCX file, not a PNG: encode makes a PCX file of a PNG, pcxtool encode "
            "IN.png OUT.pcx" +
            (endsWith(out, ".png") ? "; pcxtool png " + in + " " + out + " makes a PNG of this one"
                                   : "")};
    if (kind == PictureKind::jpeg || kind == PictureKind::gif)
        throw Failure{misgiven(kind, "a PNG")};
    writeBytes(out, encodePng(picture, options));
    return 0;
}

int parseTransparent(const std::string& text) {
    const std::vector<int32_t> v = parseNumbers("--transparent", text, {"N"});
    if (v[0] < 0 || v[0] >= colourCount)
        throw Failure{"--transparent wants a colour from 0 to 15, not " + text};
    return v[0];
}

void parseCorner(const std::string& text, int& x, int& y) {
    const std::vector<int32_t> v = parseNumbers("--at", text, {"X", "Y"});
    if (v[0] < 0 || v[1] < 0) throw Failure{"--at wants X,Y of 0 or more, not " + text};
    x = v[0];
    y = v[1];
}

}  // namespace pcxtool
