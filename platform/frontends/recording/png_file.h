// PNG files through libpng's simplified API, written to a stream the caller
// opened (so that no library decides what happens to a path on failure).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "vga/scanout.h"

namespace pc {

// Rows from the top: 3 bytes a pixel (red, green, blue), or with a colour
// map one index a pixel into `colourCount` red, green, blue triples.
struct PngPicture {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr;
    const uint8_t* colourMap = nullptr;
    int colourCount = 0;
};

// Writes the picture to `file`; false with libpng's reason in `error`.
bool writePng(std::FILE* file, const PngPicture& picture, std::string& error);

// `width` x `height` pixels of one 0x00RRGGBB word each, rows from the top,
// as an 8-bit RGB PNG into `file`; false with libpng's reason in `error`.
bool writeRgbPng(std::FILE* file, int width, int height, const uint32_t* rgb, std::string& error);

// The whole screen as an 8-bit RGB PNG into `file`; false with libpng's
// reason in `error`.
bool writeScreenPng(std::FILE* file, const Screen& screen, std::string& error);

}  // namespace pc
