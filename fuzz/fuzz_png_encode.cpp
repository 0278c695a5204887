// pcxtool encode on PNGs of every kind: the PNG's reading, the numbering of
// its colours, the standard mapping and the dither. The first byte chooses
// the options (--palette standard, --dither, --transparent N, --at X,Y).
// The second chooses the input: 0, the rest is a PNG file as it comes (its
// chunks' CRCs made right, so that what follows them is reached), whose
// pixels pcxtool's own reader gives; else a PNG made here from the rest
// (colour type, depth, size, interlace, palette, tRNS, pixels), whose pixels
// are known. Either way the PCX file, decoded by the library, must give
// the pixels back: each opaque pixel in its colour, transparent ones in
// colour N and no opaque one in it, a palette not all zero; or, with the
// standard palette, each standard colour as itself; a refusal only for more
// colours than 16, counted as the pixels use them.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "grlibpcx.h"
#include "pcx_encoder/pcx_encoder.h"
#include "pcxtool/encode.h"
#include "pcxtool/picture_file.h"
#include "pcxtool/png_input.h"
#include "program_entry.h"

namespace {

// A pixel as the PNG holds it: 8-bit red, green, blue, or none (fully transparent).
struct Pixel {
    bool clear;
    std::array<uint8_t, 3> rgb;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;
};

// Reads the rest of the input a byte at a time, zeros past its end.
struct Bytes {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
};

void writeToVector(png_structp png, png_bytep bytes, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + n);
}

void flushNothing(png_structp) {}

// A PNG made from the input's bytes, and the pixels it holds.
std::vector<uint8_t> makePng(Bytes& in, Picture& picture) {
    static constexpr int types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_PALETTE,
                                    PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB_ALPHA};
    const int type = types[in.next() % 5];
    const uint8_t depthChoice = in.next();
    int depth = 8;
    if (type == PNG_COLOR_TYPE_GRAY) depth = std::array{1, 2, 4, 8, 16}[depthChoice % 5];
    else if (type == PNG_COLOR_TYPE_PALETTE) depth = std::array{1, 2, 4, 8}[depthChoice % 4];
    else depth = depthChoice & 1 ? 16 : 8;
    picture.width = in.next() % 64 + 1;
    picture.height = in.next() % 16 + 1;
    const uint8_t flags = in.next();
    const bool interlaced = flags & 1, withTrns = flags & 2;
    const int channels = type == PNG_COLOR_TYPE_GRAY         ? 1
                         : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : type == PNG_COLOR_TYPE_RGB        ? 3
                         : type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                             : 1;
    const int top = (1 << std::min(depth, 8)) - 1;  // the largest sample, as 8 bits or fewer

    // A pool of the samples the pixels take, so that few colours are common.
    const size_t poolSize = in.next() % 24 + 1;
    std::vector<std::array<int, 4>> pool(poolSize);
    for (auto& p : pool)
        for (int c = 0; c < channels; ++c) p[static_cast<size_t>(c)] = in.next() % (top + 1);

    std::vector<png_color> palette;
    std::vector<uint8_t> alphas;
    png_color_16 trnsColour{};
    if (type == PNG_COLOR_TYPE_PALETTE) {
        palette.resize(static_cast<size_t>(in.next() % (top + 1) + 1));
        for (png_color& c : palette) c = {in.next(), in.next(), in.next()};
        if (withTrns) alphas.resize(std::min<size_t>(in.next() % 8 + 1, palette.size()));
        for (uint8_t& a : alphas) a = in.next() % 3 == 0 ? 0 : in.next();
        for (auto& p : pool) p[0] %= static_cast<int>(palette.size());
    } else if (withTrns && (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB)) {
        const auto& chosen = pool[in.next() % poolSize];
        const auto wide = [&](int v) {
            return static_cast<png_uint_16>(depth == 16 ? v * 257 : v);
        };
        trnsColour.gray = wide(chosen[0]);
        trnsColour.red = wide(chosen[0]);
        trnsColour.green = wide(chosen[1]);
        trnsColour.blue = wide(chosen[2]);
    }

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) __builtin_trap();
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), depth, type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!alphas.empty())
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    else if (withTrns && (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB))
        png_set_tRNS(png, info, nullptr, 0, &trnsColour);
    png_write_info(png, info);
    if (depth < 8) png_set_packing(png);
    if (depth == 16) png_set_swap(png);  // samples given little-endian, as the host holds them
    const int passes = png_set_interlace_handling(png);

    const size_t sampleBytes = depth == 16 ? 2 : 1;
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        auto& row = rows[static_cast<size_t>(y)];
        row.resize(static_cast<size_t>(picture.width * channels) * sampleBytes);
        for (int x = 0; x < picture.width; ++x) {
            const auto& p = pool[in.next() % poolSize];
            for (int c = 0; c < channels; ++c) {
                // 16-bit samples as 8-bit ones widened, which libpng scales back exactly.
                const int v = p[static_cast<size_t>(c)];
                const size_t at = (static_cast<size_t>(x * channels + c)) * sampleBytes;
                if (depth == 16) {
                    row[at] = static_cast<uint8_t>(v * 257);
                    row[at + 1] = static_cast<uint8_t>(v * 257 >> 8);
                } else {
                    row[at] = static_cast<uint8_t>(v);
                }
            }
            Pixel px{false, {}};
            if (type == PNG_COLOR_TYPE_PALETTE) {
                const auto i = static_cast<size_t>(p[0]);
                px.rgb = {palette[i].red, palette[i].green, palette[i].blue};
                px.clear = i < alphas.size() && alphas[i] == 0;
            } else {
                const auto eight = [&](int v) { return static_cast<uint8_t>(v * 255 / top); };
                const bool grey = channels <= 2;
                px.rgb = grey ? std::array{eight(p[0]), eight(p[0]), eight(p[0])}
                              : std::array{eight(p[0]), eight(p[1]), eight(p[2])};
                if (channels == 2 || channels == 4)
                    px.clear = p[static_cast<size_t>(channels - 1)] == 0;
                if (withTrns && type == PNG_COLOR_TYPE_GRAY)
                    px.clear = (depth == 16 ? p[0] * 257 : p[0]) == trnsColour.gray;
                if (withTrns && type == PNG_COLOR_TYPE_RGB)
                    px.clear = (depth == 16 ? p[0] * 257 : p[0]) == trnsColour.red &&
                               (depth == 16 ? p[1] * 257 : p[1]) == trnsColour.green &&
                               (depth == 16 ? p[2] * 257 : p[2]) == trnsColour.blue;
            }
            picture.pixels.push_back(px);
        }
    }
    for (int pass = 0; pass < passes; ++pass)
        for (auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The input as a PNG file, each chunk's CRC made right.
std::vector<uint8_t> withCrcs(Bytes& in) {
    std::vector<uint8_t> file(in.data + in.at, in.data + in.size);
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 |
                              size_t{file[at + 2]} << 8 | file[at + 3];
        if (length > file.size() - at - 12) break;
        const uLong crc = crc32(0, &file[at + 4], static_cast<uInt>(length + 4));
        for (size_t k = 0; k < 4; ++k)
            file[at + 8 + length + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
        at += length + 12;
    }
    return file;
}

// The pixels pcxtool's own reader gives.
Picture pixelsRead(const std::vector<uint8_t>& file) {
    Picture picture;
    pcxtool::PngImage png;
    pcxtool::readPng(
        file,
        [&](const pcxtool::PngImage& image) {
            png = image;
            png.palette.resize(3 * 256, 0);
            png.alpha.resize(256, 255);
            picture.width = image.width;
            picture.height = image.height;
            return true;
        },
        [&](int, const uint8_t* row) {
            for (int x = 0; x < picture.width; ++x) {
                if (png.indexed) {
                    const size_t i = row[x];
                    picture.pixels.push_back(
                        {png.alpha[i] == 0,
                         {png.palette[3 * i], png.palette[3 * i + 1], png.palette[3 * i + 2]}});
                } else {
                    const uint8_t* p = row + 4 * x;
                    picture.pixels.push_back({p[3] == 0, {p[0], p[1], p[2]}});
                }
            }
        });
    return picture;
}

int standardNumber(const std::array<uint8_t, 3>& c) {
    for (int i = 0; i < 16; ++i)
        if (std::equal(c.begin(), c.end(), &pcxencoder::standardColours[3 * i])) return i;
    return -1;
}

// The colour numbers the library decodes from the PCX file, and its header.
std::vector<int> decode(std::vector<uint8_t>& pcx, grlibpcx::PCXheader& h, int width, int height) {
    uint8_t colours[48];
    if (grlibpcx::checkHeaderPCX(nullptr, pcx.data(), static_cast<uint32_t>(pcx.size()), &h,
                                 colours) != grlibpcx::pcxHeaderFits)
        __builtin_trap();
    const size_t rowBytes = static_cast<size_t>((width + 7) / 8);
    std::vector<uint8_t> buf(4 + 4 * static_cast<size_t>(height) * rowBytes);
    if (grlibpcx::getPCXMem(pcx.data(), static_cast<uint32_t>(pcx.size()), h, buf.data(), 0, 0, -1,
                            -1) != grlibpcx::pcxDone)
        __builtin_trap();
    std::vector<int> numbers;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int n = 0;
            for (size_t plane = 0; plane < 4; ++plane)
                n = n << 1 | (buf[4 + (4 * static_cast<size_t>(y) + plane) * rowBytes +
                                  static_cast<size_t>(x / 8)] >>
                                  (7 - x % 8) &
                              1);
            numbers.push_back(n);
        }
    return numbers;
}

void check(const Picture& picture, const std::vector<uint8_t>& file,
           const pcxtool::EncodeOptions& o) {
    std::set<std::array<uint8_t, 3>> opaque;
    bool clear = false;
    for (const Pixel& p : picture.pixels) {
        if (p.clear) clear = true;
        else opaque.insert(p.rgb);
    }
    std::vector<uint8_t> pcx;
    try {
        pcx = pcxtool::encodePng(file, o);
    } catch (const pcxtool::Failure& f) {
        // Only a picture whose corner puts it past the last column a header
        // names, or too many colours for exact numbering, said with their count.
        if (o.x1 + picture.width - 1 > pcxtool::largestSide) return;
        const std::string count = "has " + std::to_string(opaque.size()) + " colours";
        if (o.standardPalette || opaque.size() + clear <= 16 || f.message.rfind(count, 0) != 0)
            __builtin_trap();
        return;
    }
    grlibpcx::PCXheader h{};
    const std::vector<int> numbers = decode(pcx, h, picture.width, picture.height);
    if (h.x2 - h.x1 + 1 != picture.width || h.y2 - h.y1 + 1 != picture.height || h.x1 != o.x1)
        __builtin_trap();
    if (std::all_of(std::begin(h.clrma), std::end(h.clrma), [](uint8_t v) { return v == 0; }))
        __builtin_trap();
    std::map<uint32_t, int> numberOf;  // standard mapping: one number a colour
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const Pixel& p = picture.pixels[i];
        const int n = numbers[i];
        if (p.clear != (n == o.transparent) && (p.clear || clear)) __builtin_trap();
        if (p.clear) continue;
        if (!o.standardPalette) {
            if (!std::equal(p.rgb.begin(), p.rgb.end(), &h.clrma[3 * n])) __builtin_trap();
            continue;
        }
        const int s = standardNumber(p.rgb);
        if (!o.dither && s >= 0 && !(clear && s == o.transparent) && n != s) __builtin_trap();
        const auto [same, added] =
            numberOf.try_emplace(uint32_t{p.rgb[0]} << 16 | p.rgb[1] << 8 | p.rgb[2], n);
        if (!o.dither && !added && same->second != n) __builtin_trap();
    }
    if (o.standardPalette && clear)  // the transparent pixels' colour is black
        for (int c = 0; c < 3; ++c)
            if (h.clrma[3 * o.transparent + c] != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const bool poweredOn = (pc::powerOnWithoutScreen(), true);  // as pcxtool is
    (void)poweredOn;
    pcxtool::EncodeOptions o;
    o.standardPalette = data[0] & 1;
    o.dither = o.standardPalette && (data[0] & 2);
    o.transparent = data[0] >> 4;
    o.x1 = data[0] & 4 ? 13 : 0;
    Bytes in{data, size, 2};
    if (data[1] != 0) {
        Picture picture;
        const std::vector<uint8_t> file = makePng(in, picture);
        check(picture, file, o);
        return 0;
    }
    const std::vector<uint8_t> file = withCrcs(in);
    // Pictures small enough to be read in a moment.
    const auto declared = pcxtool::pngDeclaredSize(file);
    if (declared && uint64_t{declared->first} * declared->second > (1u << 20)) return 0;
    Picture picture;
    try {
        picture = pixelsRead(file);
    } catch (const pcxtool::Failure& f) {
        // What the reader refuses, encode refuses alike.
        try {
            pcxtool::encodePng(file, o);
        } catch (const pcxtool::Failure& g) {
            if (g.message != f.message) __builtin_trap();
            return 0;
        }
        __builtin_trap();
    }
    check(picture, file, o);
    return 0;
}
