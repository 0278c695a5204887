#include "pcxtool/png_input.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "pcxtool/picture_file.h"

namespace pcxtool {

namespace {

constexpr size_t messageSize = 200;

// Where libpng reads from and what went wrong; plain data, since libpng
// leaves its calls through longjmp.
struct Reading {
    const uint8_t* bytes;
    size_t size, at;
    bool endedEarly, refused;
    char message[messageSize];
};

void readBytes(png_structp png, png_bytep out, size_t count) {
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    if (count > r->size - r->at) {
        r->endedEarly = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(out, r->bytes + r->at, count);
    r->at += count;
}

void keepError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(r->message, messageSize, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

std::string tooLarge(uint32_t w, uint32_t h) {
    return "a PNG of " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels: larger than the " + std::to_string(largestSide) +
           " pixels a side a picture holds";
}

// The structures libpng reads with, destroyed however the reading ends.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Transformations that give 8-bit RGBA for every kind but indexed, which
// keeps one index a pixel; the number of interlace passes.
int setTransforms(png_structp png, png_infop info, PngImage& image) {
    const int type = png_get_color_type(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.indexed = type == PNG_COLOR_TYPE_PALETTE;
    image.mayBeClear =
        (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (image.indexed) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        png_bytep trans = nullptr;
        int transCount = 0;
        png_get_tRNS(png, info, &trans, &transCount, nullptr);
        image.palette.resize(3 * static_cast<size_t>(count));
        image.alpha.assign(static_cast<size_t>(count), 255);
        for (int i = 0; i < count; ++i) {
            image.palette[3 * i] = entries[i].red;
            image.palette[3 * i + 1] = entries[i].green;
            image.palette[3 * i + 2] = entries[i].blue;
            if (i < transCount) image.alpha[i] = trans[i];
        }
        png_set_packing(png);
    } else {
        png_set_expand(png);  // grey below 8 bits to 8, a tRNS colour to alpha
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// All of libpng's reading; false with the reason in r.message. Nothing here
// outlives a longjmp but what was made before setjmp.
bool readRows(Reading& r, PngReader& reader, PngImage& image, std::vector<uint8_t>& rows,
              const std::function<bool(const PngImage&)>& begin,
              const std::function<void(int, const uint8_t*)>& row) {
    png_structp png = reader.png;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &r, readBytes);
    // Every chunk's CRC is checked: a damaged ancillary chunk (a tRNS, say)
    // would otherwise be dropped and change the picture's colours.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // The size is checked here, before anything is allocated for it.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, reader.info);
    const png_uint_32 w = png_get_image_width(png, reader.info);
    const png_uint_32 h = png_get_image_height(png, reader.info);
    if (w > largestSide || h > largestSide) {
        r.refused = true;
        std::snprintf(r.message, messageSize, "%s", tooLarge(w, h).c_str());
        return false;
    }
    const int passes = setTransforms(png, reader.info, image);
    const size_t rowBytes = png_get_rowbytes(png, reader.info);
    if (passes > 1 && rowBytes * h > interlacedLimit) {
        r.refused = true;
        std::snprintf(r.message, messageSize,
                      "an interlaced PNG of %lu x %lu pixels, whose rows are held whole while it "
                      "is read: more than the %zu MB pcxtool holds (the same PNG not interlaced "
                      "is read row by row)",
                      static_cast<unsigned long>(w), static_cast<unsigned long>(h),
                      interlacedLimit >> 20);
        return false;
    }
    if (!begin(image)) return true;
    if (passes == 1) {
        rows.resize(rowBytes);
        for (int y = 0; y < image.height; ++y) {
            png_read_row(png, rows.data(), nullptr);
            row(y, rows.data());
        }
    } else {
        // Interlaced: every pass adds pixels to every row.
        rows.resize(rowBytes * static_cast<size_t>(image.height));
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < image.height; ++y)
                png_read_row(png, &rows[rowBytes * static_cast<size_t>(y)], nullptr);
        for (int y = 0; y < image.height; ++y) row(y, &rows[rowBytes * static_cast<size_t>(y)]);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

void readPng(const std::vector<uint8_t>& bytes, const std::function<bool(const PngImage&)>& begin,
             const std::function<void(int y, const uint8_t* pixels)>& row) {
    if (!isPng(bytes)) throw Failure{"not a PNG file: it does not begin with the PNG signature"};
    // Refused by the size its first bytes declare, whatever follows them.
    if (const auto size = pngDeclaredSize(bytes);
        size && (size->first > largestSide || size->second > largestSide))
        throw Failure{tooLarge(size->first, size->second)};
    Reading r{bytes.data(), bytes.size(), 0, false, false, {}};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, keepError, ignoreWarning);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.info) throw Failure{"not enough memory to read the PNG"};
    PngImage image;
    std::vector<uint8_t> rows;
    if (readRows(r, reader, image, rows, begin, row)) return;
    if (r.endedEarly) throw Failure{"truncated PNG: the file ends before its image does"};
    if (r.refused) throw Failure{r.message};
    throw Failure{std::string("damaged PNG: ") + r.message};
}

}  // namespace pcxtool
