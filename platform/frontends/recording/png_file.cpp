// PNG files through libpng's simplified write API.
#include "frontends/recording/png_file.h"

#include <png.h>

#include <vector>

namespace pc {

bool writePng(std::FILE* file, const PngPicture& picture, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = picture.colourMap ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGB;
    image.colormap_entries = static_cast<png_uint_32>(picture.colourCount);
    const int written =
        png_image_write_to_stdio(&image, file, 0, picture.pixels, 0, picture.colourMap);
    if (!written) error = image.message;
    png_image_free(&image);
    return written != 0;
}

bool writeRgbPng(std::FILE* file, int width, int height, const uint32_t* rgb, std::string& error) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> bytes(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        bytes[3 * i] = static_cast<uint8_t>(rgb[i] >> 16);
        bytes[3 * i + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        bytes[3 * i + 2] = static_cast<uint8_t>(rgb[i]);
    }
    return writePng(file, {width, height, bytes.data(), nullptr, 0}, error);
}

bool writeScreenPng(std::FILE* file, const Screen& screen, std::string& error) {
    return writeRgbPng(file, screen.width, screen.height, screen.rgb.data(), error);
}

}  // namespace pc
