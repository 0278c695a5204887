// The subcommands of pcxtool. Each returns the exit status or throws Failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcxtool/picture_file.h"

namespace pcxtool {

inline constexpr int exitBad = 2;

int info(const std::string& path);
int png(const std::string& path, const std::string& out, const Window& win);
int buffer(const std::string& path, const std::string& out, const Window& win, bool memory);

// Writes `path`, a complete file or none, from the bytes given.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// An indexed PNG at `path` of the picture buffer `buf` in the 16 colours the
// picture with header `h` is shown in.
void writePicturePng(const std::string& path, const std::vector<uint8_t>& buf,
                     const grlibpcx::PCXheader& h);

}  // namespace pcxtool
