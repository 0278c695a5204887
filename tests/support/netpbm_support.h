// Pictures made by netpbm for the PCX tests: generated 16-colour images of
// noise and long runs, written as PPM and turned into PCX files by ppmtopcx;
// PPM files read back, as pcxtoppm writes them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pcx_support.h"
#include "scratch_dir.h"

namespace netpbmtest {

using pcxtest::Bytes;
using pcxtest::RgbImage;

inline bool haveNetpbm() {
    return std::system("command -v ppmtopcx >/dev/null && command -v pcxtoppm >/dev/null") == 0;
}

// A folder of this process's own, removed when it ends: CTest runs the cases
// side by side.
inline std::filesystem::path scratch(const std::string& name) {
    static const testsupport::ScratchDir dir;
    return dir / name;
}

// Sixteen distinct colours.
inline uint8_t colourValue(int index, int channel) {
    static const uint8_t table[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    return table[index][channel];
}

enum class Kind { noise, longRuns, mixed };

// An image of colour indices: random noise, horizontal runs of up to 300
// pixels, or runs broken by noise.
inline std::vector<int> makeImage(int w, int h, Kind kind, uint32_t seed) {
    std::vector<int> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
    int colour = 0, left = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        if (kind == Kind::noise) {
            px[i] = static_cast<int>(next() & 15);
            continue;
        }
        if (left-- <= 0) {
            colour = static_cast<int>(next() & 15);
            left = static_cast<int>(next() + next());
        }
        px[i] = kind == Kind::mixed && next() < 40 ? static_cast<int>(next() & 15) : colour;
    }
    return px;
}

inline void writePpm(const std::filesystem::path& path, int w, int h, const std::vector<int>& px) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << ' ' << h << "\n255\n";
    for (int i : px)
        for (int c = 0; c < 3; ++c) out.put(static_cast<char>(colourValue(i, c)));
}

inline bool readPpm(const std::filesystem::path& path, RgbImage& img) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255) return false;
    img.rgb.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    return static_cast<bool>(in);
}

inline Bytes ppmtopcx(int w, int h, const std::vector<int>& px, const std::string& flags) {
    const std::filesystem::path ppm = scratch("in.ppm"), pcx = scratch("out.pcx");
    writePpm(ppm, w, h, px);
    const std::string cmd =
        "ppmtopcx -quiet -planes=4 " + flags + " " + ppm.string() + " > " + pcx.string();
    if (std::system(cmd.c_str()) != 0) return {};
    return pcxtest::readFile(pcx.string());
}

// The image in the sixteen colours, 3 bytes a pixel.
inline RgbImage rgbOf(int w, int h, const std::vector<int>& px) {
    RgbImage img{w, h, {}};
    for (int i : px)
        for (int c = 0; c < 3; ++c) img.rgb.push_back(colourValue(i, c));
    return img;
}

}  // namespace netpbmtest
