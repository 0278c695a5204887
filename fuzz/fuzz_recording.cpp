// The recorders on arbitrary runs: the bytes make up to eight frames, each
// the one before with some lines repainted in a pattern of a palette's
// colours, presented at emulated times of their own. Each frame written as
// a PNG must read back, through libpng, as its very pixels; the GIF, read
// back through giflib and painted frame over frame as a viewer does, must
// show input frames in their order and end on the last, its delays of 2 cs
// or more adding up to the time the last one shown began, and its last
// lasting the second it is kept.
#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontends/recording/gif_recorder.h"
#include "frontends/recording/png_file.h"
#include "machine/front_end.h"

namespace {

constexpr uint64_t ms = 1'000'000;

// Loops over every pixel, whose comparisons would swamp the coverage.
#if defined(__clang__)
#define PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define PIXEL_LOOP
#endif
constexpr int width = pc::screenWidth, height = pc::screenHeight;

std::string madeFolder;

void removeFolder() {
    std::remove((madeFolder + "/run.gif").c_str());
    rmdir(madeFolder.c_str());
}

const std::string& folder() {
    if (madeFolder.empty()) {
        std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        pattern += "/fuzz_recording_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        madeFolder = pattern;
        std::atexit(removeFolder);
    }
    return madeFolder;
}

struct Bytes {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
};

PIXEL_LOOP bool samePixels(const std::vector<uint8_t>& rgb, const pc::Screen& screen) {
    for (size_t i = 0; i < screen.rgb.size(); ++i)
        if ((uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2]) !=
            screen.rgb[i])
            return false;
    return true;
}

void checkPng(const pc::Screen& screen) {
    char* bytes = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    std::string error;
    if (!out || !pc::writeScreenPng(out, screen, error)) __builtin_trap();
    std::fclose(out);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
    if (!png_image_begin_read_from_memory(&image, bytes, size) || image.width != width ||
        image.height != height)
        __builtin_trap();
    image.format = PNG_FORMAT_RGB;
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) __builtin_trap();
    std::free(bytes);
    if (!samePixels(rgb, screen)) __builtin_trap();
}

struct Gif {
    std::vector<std::vector<uint32_t>> pictures;
    std::vector<int> delays;
};

PIXEL_LOOP Gif readGif(const std::string& path) {
    Gif out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->SWidth != width || gif->SHeight != height)
        __builtin_trap();
    std::vector<uint32_t> canvas(static_cast<size_t>(width) * height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const ColorMapObject* map = image.ImageDesc.ColorMap;
        const GifImageDesc& d = image.ImageDesc;
        if (!map || d.Left != 0 || d.Width != width || d.Top < 0 || d.Top + d.Height > height)
            __builtin_trap();
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index >= map->ColorCount) __builtin_trap();
                const GifColorType c = map->Colors[index];
                canvas[static_cast<size_t>((d.Top + y) * width + x)] =
                    uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
            }
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) != GIF_OK) __builtin_trap();
        out.delays.push_back(control.DelayTime);
        out.pictures.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return out;
}

// Lines [first, last) in runs of `run` pixels of the palette's colours.
PIXEL_LOOP void paint(pc::Screen& screen, const std::vector<uint32_t>& palette, int first, int last,
                      uint8_t base, uint8_t run) {
    for (int y = first; y < last; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y * width + x);
            const size_t k =
                (base + static_cast<size_t>(x / run) + static_cast<size_t>(y)) % palette.size();
            screen.rgb[i] = palette[k];
            screen.dacIndex[i] = static_cast<uint8_t>(k);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Bytes in{data, size};
    const int frames = in.next() % 8 + 1;
    std::vector<uint32_t> palette(in.next() % 48 + 1);
    for (uint32_t& c : palette)
        c = uint32_t{in.next()} << 16 | uint32_t{in.next()} << 8 | in.next();

    const std::string path = folder() + "/run.gif";
    std::remove(path.c_str());
    pc::GifRecorder gif(path);
    if (!gif.error().empty()) __builtin_trap();
    auto screen = std::make_unique<pc::Screen>();
    std::vector<std::vector<uint32_t>> shown;
    uint64_t ns = 0, firstNs = 0;
    for (int f = 0; f < frames; ++f) {
        // Times a few milliseconds or some centiseconds apart, so that frames
        // closer than 2 cs are merged and others are not.
        const uint8_t step = in.next();
        ns += (step & 0x80 ? 10 * ms : ms) * (step & 0x7F);
        int first = in.next() * 2 % height, last = std::min(height, first + in.next() * 2 + 1);
        if (f == 0) {  // the first frame is painted whole
            first = 0;
            last = height;
            firstNs = ns;
        }
        const uint8_t base = in.next(), run = static_cast<uint8_t>(in.next() % 64 + 1);
        paint(*screen, palette, first, last, base, run);
        gif.add({screen.get(), ns, first, last});
        shown.emplace_back(screen->rgb.begin(), screen->rgb.end());
        if (f == 0 || in.next() % 4 == 0) checkPng(*screen);
    }
    if (!gif.finish() || gif.approximatedFrames() != 0) __builtin_trap();

    const Gif read = readGif(path);
    if (read.pictures.empty() || read.delays.back() != pc::GifRecorder::lastFrameCs)
        __builtin_trap();
    size_t j = 0;
    for (const auto& picture : read.pictures) {
        while (j < shown.size() && shown[j] != picture) ++j;
        if (j == shown.size()) __builtin_trap();
        ++j;
    }
    if (read.pictures.back() != shown.back()) __builtin_trap();
    int sum = 0;
    for (size_t i = 0; i + 1 < read.delays.size(); ++i) {
        if (read.delays[i] < pc::GifRecorder::shortestFrameCs) __builtin_trap();
        sum += read.delays[i];
    }
    const int lastCs = static_cast<int>((ns - firstNs + 5 * ms) / (10 * ms));
    if (sum > lastCs || lastCs - sum >= pc::GifRecorder::shortestFrameCs) __builtin_trap();
    return 0;
}
