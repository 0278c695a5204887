// Screenshots of the emulated screen, and of the inspector: PNG files named
// after the program and numbered, NAME-0001.png and on, each a new file
// beside the earlier ones.
#pragma once

#include <filesystem>
#include <string>

#include "vga/scanout.h"

namespace pc {

struct Screenshot {
    std::filesystem::path path;  // the file written; empty if none was
    std::string line;            // what to tell the user: where it went, or why not
};

// A picture of one 0x00RRGGBB word a pixel, rows from the top.
struct RgbPixels {
    int width, height;
    const uint32_t* rgb;
};

// Writes `picture` as an RGB PNG into `folder` under the first name
// NAME-NNNN.png, from number `next` on, that no file has yet; `next` is left
// after the number taken. An existing file is never replaced.
Screenshot saveScreenshot(const std::filesystem::path& folder, const std::string& name,
                          RgbPixels picture, int& next);
inline Screenshot saveScreenshot(const std::filesystem::path& folder, const std::string& name,
                                 const Screen& screen, int& next) {
    return saveScreenshot(folder, name, {screenWidth, screenHeight, screen.rgb.data()}, next);
}

}  // namespace pc
