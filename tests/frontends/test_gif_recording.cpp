// GIF frames against the pictures presented, read back with giflib: each
// frame's colour table holds its own RGB colours, so colours the DAC changed
// within a frame stay; a frame of more than 256 colours keeps its 256 most
// used exactly and takes the nearest of them for the rest, and the run says
// so. The file appears at its path only when complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "files/file_beside.h"
#include "frontends/recording/gif_palette.h"
#include "frontends/run/session.h"
#include "gif_support.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
constexpr uint64_t ms = 1'000'000;
constexpr size_t pixels = 640 * 480;

// What each pixel should show, worked out one pixel at a time: the colours by
// uses (more first, then the lower value), the first 256 kept, every other
// colour the first kept one of the least squared RGB distance.
std::vector<uint32_t> expectedPicture(const std::vector<uint32_t>& picture) {
    std::map<uint32_t, size_t> uses;
    for (const uint32_t c : picture) ++uses[c];
    std::vector<std::pair<uint32_t, size_t>> byUse(uses.begin(), uses.end());
    std::stable_sort(byUse.begin(), byUse.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (byUse.size() > 256) byUse.resize(256);
    const auto distance = [](uint32_t a, uint32_t b) {
        int sum = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    std::vector<uint32_t> shown(picture.size());
    for (size_t i = 0; i < picture.size(); ++i) {
        uint32_t best = byUse[0].first;
        for (const auto& [colour, n] : byUse)
            if (distance(colour, picture[i]) < distance(best, picture[i])) best = colour;
        shown[i] = best;
    }
    return shown;
}

// `colours` colours in runs of different lengths: colour k in k % 7 + 1 runs
// of k % 5 + 1 pixels, round and round, so that counts differ and some tie.
std::vector<uint32_t> manyColours(size_t count, size_t colours) {
    std::vector<uint32_t> picture;
    for (size_t k = 0; picture.size() < count; k = (k + 1) % colours) {
        const uint32_t colour = static_cast<uint32_t>((k * 0x9E3779B1u) >> 8) & 0xFFFFFF;
        for (size_t run = 0; run < k % 7 + 1 && picture.size() < count; ++run)
            picture.insert(picture.end(), std::min(k % 5 + 1, count - picture.size()), colour);
    }
    return picture;
}

std::vector<uint32_t> shownBy(const pc::GifPalette& palette) {
    std::vector<uint32_t> shown;
    for (const uint8_t index : palette.indexes) {
        EXPECT_LT(index, palette.colours.size());
        shown.push_back(palette.colours.at(index));
    }
    return shown;
}

TEST(GifPalette, UpTo256ColoursAreEachExact) {
    for (const size_t colours : {1u, 2u, 16u, 112u, 255u, 256u}) {
        const std::vector<uint32_t> picture = manyColours(5000, colours);
        const pc::GifPalette palette = pc::gifPalette(picture.data(), picture.size());
        EXPECT_EQ(palette.colours.size(), colours);
        EXPECT_FALSE(palette.approximated) << colours;
        EXPECT_EQ(shownBy(palette), picture) << colours;
    }
}

TEST(GifPalette, MoreKeepThe256MostUsedAndTakeTheNearestForTheRest) {
    for (const size_t colours : {257u, 300u, 1000u, 5000u}) {
        const std::vector<uint32_t> picture = manyColours(20000, colours);
        const pc::GifPalette palette = pc::gifPalette(picture.data(), picture.size());
        EXPECT_EQ(palette.colours.size(), 256u);
        EXPECT_TRUE(palette.approximated) << colours;
        EXPECT_EQ(shownBy(palette), expectedPicture(picture)) << colours;
    }
}

std::unique_ptr<pc::Screen> screenOf(const std::vector<uint32_t>& rgb) {
    auto screen = std::make_unique<pc::Screen>();
    std::copy(rgb.begin(), rgb.end(), screen->rgb.begin());
    return screen;  // every DAC index 0, as when register 0 is rewritten line by line
}

// Bars of colour as the beam makes them when a program rewrites DAC register
// 0 for each line: one DAC index, 112 colours.
std::vector<uint32_t> rasterBars() {
    std::vector<uint32_t> rgb(pixels);
    for (size_t y = 0; y < 480; ++y)
        std::fill_n(rgb.begin() + static_cast<ptrdiff_t>(y * 640), 640,
                    static_cast<uint32_t>(y % 112 * 0x020301));
    return rgb;
}

TEST(GifRecording, EachFrameShowsThePicturePresentedAndSaysWhenItCouldNot) {
    const testsupport::ScratchDir scratch;
    pc::SessionOptions options;
    options.gifPath = (scratch / "run.gif").string();
    const std::vector<uint32_t> bars = rasterBars(), many = manyColours(pixels, 700);
    const auto first = screenOf(bars), second = screenOf(many);
    testing::internal::CaptureStderr();
    {
        pc::Session session(options);
        ASSERT_EQ(session.recordingError(), "");
        session.record({first.get(), 0, 0, 480});
        session.record({second.get(), 100 * ms, 0, 480});
        session.record({first.get(), 200 * ms, 0, 480});
        EXPECT_TRUE(session.finish());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const testsupport::DecodedGif gif = testsupport::decodeGif(options.gifPath);
    ASSERT_EQ(gif.pictures.size(), 3u);
    EXPECT_EQ(gif.pictures[0], bars);
    EXPECT_EQ(gif.pictures[1], expectedPicture(many));
    EXPECT_EQ(gif.pictures[2], bars);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("1 frame of " + options.gifPath + " had more than 256 colours"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("a PNG recording (VGAPC_RECORD=FOLDER/) is exact"), std::string::npos);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Until the recording is finished the path holds the earlier file; then the
// GIF takes its place, with its mode, and nothing else is left in the folder.
TEST(GifRecording, TheFileTakesThePlaceOfTheEarlierOneOnlyWhenComplete) {
    const testsupport::ScratchDir scratch;
    const fs::path path = scratch / "run.gif";
    std::ofstream(path) << "earlier";
    ::chmod(path.c_str(), 0640);
    const std::vector<uint32_t> bars = rasterBars();
    const auto screen = screenOf(bars);
    pc::GifRecorder recorder(path.string());
    ASSERT_EQ(recorder.error(), "");
    recorder.add({screen.get(), 0, 0, 480});
    EXPECT_EQ(contentOf(path), "earlier");
    EXPECT_EQ(namesIn(scratch.path()).size(), 2u) << "the GIF being written beside it";
    ASSERT_TRUE(recorder.finish());
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"run.gif"});
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    const testsupport::DecodedGif gif = testsupport::decodeGif(path);
    ASSERT_EQ(gif.pictures.size(), 1u);
    EXPECT_EQ(gif.pictures[0], bars);
}

// A run ended by a second signal removes what it had not finished; a path that
// is no regular file is written in place, never replaced.
TEST(FileBeside, UnfinishedFilesGoAndDevicesStay) {
    const testsupport::ScratchDir scratch;
    {
        pc::FileBeside file((scratch / "frame.png").string());
        ASSERT_EQ(file.error(), "");
        EXPECT_EQ(namesIn(scratch.path()).size(), 1u);
        pc::removeUnfinishedFiles();
        EXPECT_TRUE(namesIn(scratch.path()).empty());
        EXPECT_FALSE(file.putInPlace());
    }
    EXPECT_TRUE(namesIn(scratch.path()).empty());
    pc::FileBeside device("/dev/null");
    ASSERT_EQ(device.error(), "");
    EXPECT_TRUE(device.putInPlace());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
