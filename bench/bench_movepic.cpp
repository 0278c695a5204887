// movePic over a whole 640 x 480 buffer and for the 66 x 61 frame TIRLO cuts
// from its 396 x 183 sheet, aligned and shifted, in every raster mode, with
// each variant of its plane-row routines that this host runs (the first, the
// widest, is the one movePic chooses). Each run also copies the bytes the
// rectangle covers with memcpy, as many times: vs_memcpy is the ratio to one
// memcpy of them all, vs_rowmemcpy the ratio to one memcpy per plane row,
// from the source's plane rows into the destination's, the fair reference
// when the plane rows are apart. vs_avx2 and vs_blocks16 are the ratio to the
// next narrower variant, which the same run times as often: what the wider
// variant buys (below 1) or costs (see bench/README.md for today's figures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "grlibpcx.h"
#include "transfer_rows.h"

namespace {

struct Scene {
    const char* name;
    int16_t wB1, hB1, wB2, hB2;  // source and destination buffers
    int16_t dx2, dy2, dx1, dy1, dw, dh;
    size_t bytes;  // the destination bytes the rectangle covers
};

const Scene scenes[] = {
    {"Whole/aligned", 640, 480, 640, 480, 0, 0, 0, 0, -1, -1, 4 * 480 * 80},
    {"Whole/leftShift3", 640, 480, 640, 480, 0, 0, 3, 0, -1, -1, 4 * 480 * 80},
    {"Whole/rightShift5", 640, 480, 640, 480, 5, 0, 0, 0, -1, -1, 4 * 480 * 80},
    {"Frame/aligned", 396, 183, 66, 61, 0, 0, 264, 61, 66, 61, 4 * 61 * 9},
    {"Frame/leftShift2", 396, 183, 66, 61, 0, 0, 66, 61, 66, 61, 4 * 61 * 9},
};

// The plane rows a scene's rectangle covers: where the first begins in each
// buffer, the strides, how many there are and the destination bytes of each.
struct PlaneRows {
    size_t src, dst, n1, n2, count, bytes;
};

PlaneRows planeRows(const Scene& s) {
    const int w = s.dw == -1 ? std::min(s.wB1 - s.dx1, s.wB2 - s.dx2) : s.dw;
    const int h = s.dh == -1 ? std::min(s.hB1 - s.dy1, s.hB2 - s.dy2) : s.dh;
    const size_t n1 = static_cast<size_t>(s.wB1 + 7) / 8, n2 = static_cast<size_t>(s.wB2 + 7) / 8;
    return {4 + 4 * n1 * static_cast<size_t>(s.dy1) + static_cast<size_t>(s.dx1 / 8),
            4 + 4 * n2 * static_cast<size_t>(s.dy2) + static_cast<size_t>(s.dx2 / 8),
            n1,
            n2,
            4 * static_cast<size_t>(h),
            static_cast<size_t>((s.dx2 % 8 + w + 7) / 8)};
}

std::vector<uint8_t> patterned(int16_t w, int16_t h) {
    std::vector<uint8_t> b(static_cast<size_t>((w + 15) / 8) * 4 * static_cast<size_t>(h + 1) + 6);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 ^ i >> 7);
    b[0] = static_cast<uint8_t>(w - 1);
    b[1] = static_cast<uint8_t>((w - 1) >> 8);
    b[2] = static_cast<uint8_t>(h - 1);
    b[3] = static_cast<uint8_t>((h - 1) >> 8);
    return b;
}

// The next narrower variant than `variant` that this host runs, or null.
const grlibpcx::RowVariant* narrowerThan(const grlibpcx::RowVariant* variant) {
    const auto all = grlibpcx::rowVariants();
    for (const grlibpcx::RowVariant* v = variant + 1; v != all.data() + all.size(); ++v)
        if (v->runsHere()) return v;
    return nullptr;
}

void transfer(benchmark::State& state, Scene s, int16_t m, const grlibpcx::RowVariant* variant) {
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t> src = patterned(s.wB1, s.hB1);
    std::vector<uint8_t> dst = patterned(s.wB2, s.hB2);
    const auto movePic = [&] {
        grlibpcx::movePic(src.data(), dst.data(), m, s.dx2, s.dy2, s.dx1, s.dy1, s.dw, s.dh);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    };
    // Seconds for as many runs of `f` as the benchmark made.
    const auto timed = [&](auto f) {
        const auto start = Clock::now();
        for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) f();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };

    grlibpcx::useRowVariant(variant);
    const auto start = Clock::now();
    for (auto _ : state) movePic();
    const double moved = std::chrono::duration<double>(Clock::now() - start).count();
    const double copied = timed([&] {
        std::memcpy(dst.data() + 4, src.data() + 4, s.bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    });
    // The row length is hidden from the compiler so that every row is a call.
    PlaneRows rows = planeRows(s);
    benchmark::DoNotOptimize(rows);
    const double rowCopied = timed([&] {
        for (size_t k = 0; k < rows.count; ++k)
            std::memcpy(dst.data() + rows.dst + k * rows.n2, src.data() + rows.src + k * rows.n1,
                        rows.bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
    state.counters["vs_memcpy"] = moved / copied;
    state.counters["vs_rowmemcpy"] = moved / rowCopied;
    if (const grlibpcx::RowVariant* narrower = narrowerThan(variant)) {
        grlibpcx::useRowVariant(narrower);
        state.counters[std::string("vs_") + narrower->name] = moved / timed(movePic);
    }
    grlibpcx::useRowVariant(nullptr);
}

const char* const modeNames[] = {"copy", "xor", "or", "and", "not"};

const bool registered = [] {
    for (const grlibpcx::RowVariant& v : grlibpcx::rowVariants()) {
        if (!v.runsHere()) continue;
        for (const Scene& s : scenes) {
            for (int16_t m = 0; m < 5; ++m) {
                const std::string name =
                    std::string("movePic/") + s.name + "/" + modeNames[m] + "/" + v.name;
                benchmark::RegisterBenchmark(name.c_str(), transfer, s, m, &v);
            }
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
