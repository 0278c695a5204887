// The pictures the PCX benchmarks decode, made as PCX files in memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pcx_encoder/pcx_encoder.h"

namespace benchpicture {

// A w x h picture of rings (long runs) with a band of noise, run-length
// encoded plane row by plane row, as a 16-colour PCX file.
inline std::vector<uint8_t> makePicture(int w, int h) {
    const int bplin = (w + 7) / 8;
    std::vector<uint8_t> f(128, 0);
    const auto putLe16 = [&f](size_t at, int v) {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 1, f[65] = 4;
    putLe16(8, w - 1);
    putLe16(10, h - 1);
    putLe16(66, bplin);
    uint32_t seed = 1;
    std::vector<uint8_t> line(static_cast<size_t>(4 * bplin));
    for (int y = 0; y < h; ++y) {
        std::memset(line.data(), 0, line.size());
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int dx = x - w / 2, dy = y - h / 2;
            const int colour = x > w / 3 && x < w / 2 ? static_cast<int>(seed >> 28)
                                                      : ((dx * dx + dy * dy) >> 13) & 15;
            for (int p = 0; p < 4; ++p)
                if (colour >> p & 1)
                    line[static_cast<size_t>(p * bplin + x / 8)] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
        }
        pcxencoder::encodeRuns(f, line.data(), line.size());
    }
    return f;
}

}  // namespace benchpicture
