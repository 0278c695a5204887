// A presented picture as an 8-bit RGB PNG, through libpng.
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>

#include "frame_files.h"

namespace {

// libpng reports errors by longjmp back to here.
bool encode(png_structp png, png_infop info, std::FILE* file, const pc::Screen& screen) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, pc::screenWidth, pc::screenHeight, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::array<png_byte, pc::screenWidth * 3> row;
    for (int y = 0; y < pc::screenHeight; ++y) {
        for (int x = 0; x < pc::screenWidth; ++x) {
            const uint32_t rgb = screen.rgb[y * pc::screenWidth + x];
            row[x * 3] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

namespace pc {

bool writePng(const std::string& path, const Screen& screen) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool encoded = info && encode(png, info, file, screen);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && encoded;
}

}  // namespace pc
