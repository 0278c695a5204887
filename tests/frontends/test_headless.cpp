// The headless front end: scripted keystrokes at emulated times, and the
// presented frames as PNG files and as an animated GIF, read back with
// libpng and giflib, and kept only when asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bios/keyboard.h"
#include "dos.h"
#include "frontends/headless/headless.h"
#include "frontends/run/host_message.h"
#include "gif_support.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "png_support.h"
#include "scratch_dir.h"
#include "trace/trace.h"

namespace {

constexpr uint64_t ms = 1'000'000;

pc::HeadlessFrontEnd& install(pc::HeadlessOptions options) {
    testsupport::quietMachine();
    auto owned = std::make_unique<pc::HeadlessFrontEnd>(std::move(options));
    pc::HeadlessFrontEnd& frontEnd = *owned;
    pc::frontEnd() = std::move(owned);
    return frontEnd;
}

void graphicsMode() { testsupport::setVideoMode(0x12); }

// Fills display memory rows [top, bottom) with `colour` in write mode 0.
void fillRows(int top, int bottom, uint8_t colour) {
    dos::outport(0x3C4, static_cast<uint16_t>(0x0F << 8 | 0x02));
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 80; ++x) dos::pokeb(0xA000, static_cast<uint16_t>(y * 80 + x), 0x00);
    dos::outport(0x3C4, static_cast<uint16_t>(colour << 8 | 0x02));
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 80; ++x) dos::pokeb(0xA000, static_cast<uint16_t>(y * 80 + x), 0xFF);
}

TEST(HeadlessKeys, ScriptedKeysArriveWhenTheirTimeIsReached) {
    pc::HeadlessOptions options;
    options.keys = {{250 * ms, {0x01, 0x1B}}, {100 * ms, {0x1E, 'a'}}};
    install(options);
    const std::deque<uint16_t>& buffer = pc::keyboard().buffer;
    const struct {
        uint64_t at;
        std::vector<uint16_t> keys;
    } steps[] = {
        {99 * ms, {}}, {100 * ms, {0x1E61}}, {249 * ms, {0x1E61}}, {400 * ms, {0x1E61, 0x011B}}};
    for (const auto& s : steps) {
        pc::advanceTo(s.at);
        pc::pollInput();
        EXPECT_EQ(std::vector<uint16_t>(buffer.begin(), buffer.end()), s.keys) << s.at;
    }
}

TEST(HeadlessKeys, KbhitSeesAScriptedKeyOnlyFromItsTime) {
    pc::HeadlessOptions options;
    options.keys = {{500 * ms, {0x39, ' '}}};
    install(options);
    while (!dos::kbhit()) ASSERT_LT(pc::now(), 600 * ms);
    EXPECT_GE(pc::now(), 500 * ms);
    EXPECT_LT(pc::now(), 520 * ms);
    EXPECT_EQ(dos::getch(), ' ');
}

TEST(HeadlessKeys, TheTimeLimitTypesTheStopKeyThenStops) {
    pc::HeadlessOptions options;
    options.stopAfterNs = 300 * ms;
    install(options);
    pc::advanceTo(299 * ms);
    EXPECT_TRUE(pc::keyboard().buffer.empty());
    pc::advanceTo(320 * ms);
    EXPECT_EQ(std::vector<uint16_t>(pc::keyboard().buffer.begin(), pc::keyboard().buffer.end()),
              std::vector<uint16_t>{0x011B});
    try {
        pc::advanceTo(1400 * ms);
        FAIL() << "the program was not stopped";
    } catch (const pc::ProgramStopped& stop) {
        EXPECT_EQ(stop.status, pc::exitStatus::timeLimit);
        EXPECT_GE(pc::now(), 1300 * ms);
    }
}

TEST(HeadlessKeys, ScriptsAreParsedAsMillisecondsAndKeyNames) {
    using Keys = std::vector<pc::ScriptedKey>;
    const auto keys = pc::parseKeyScript("7:f10,9:up,20:A,20:a,1500:space,3000:esc");
    ASSERT_TRUE(keys);
    const Keys expected{{7 * ms, {0x44, 0}},       {9 * ms, {0x48, 0}},
                        {20 * ms, {0x1E, 'A'}},    {20 * ms, {0x1E, 'a'}},
                        {1500 * ms, {0x39, 0x20}}, {3000 * ms, {0x01, 0x1B}}};
    ASSERT_EQ(keys->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*keys)[i].ns, expected[i].ns);
        EXPECT_EQ((*keys)[i].key, expected[i].key);
    }
    for (const char* bad :
         {"space", "10:", ":esc", "x:esc", "10:nosuchkey", "10:esc,", "10:esc,,20:a", "20:a,10:b"})
        EXPECT_FALSE(pc::parseKeyScript(bad)) << bad;
}

// What a GIF frame shows of a screen: 640 x 480 as it is, any other size
// scaled to it, each pixel the nearest of the screen's.
std::vector<uint32_t> gifPicture(const pc::Screen& screen) {
    std::vector<uint32_t> picture(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            picture[y * 640 + x] =
                screen.rgb[(y * screen.height / 480) * screen.width + x * screen.width / 640];
    return picture;
}

TEST(HeadlessRecording, EachFrameIsAPngOfTheScreen) {
    const testsupport::ScratchDir scratch;
    const auto dir = scratch / "frames";
    pc::HeadlessOptions options;
    options.pngDirectory = dir.string();
    options.keepFrames = true;
    pc::HeadlessFrontEnd& frontEnd = install(options);
    graphicsMode();
    fillRows(0, 100, 4);
    fillRows(100, 200, 14);
    pc::advance(20 * ms);
    fillRows(300, 310, 9);
    pc::advance(40 * ms);
    // The drawing takes its time on the bus: frames show it as it goes. The
    // folder appears when the recording is complete.
    const auto& frames = frontEnd.frames();
    ASSERT_GE(frames.size(), 2u);
    ASSERT_TRUE(frontEnd.recordingOk());
    EXPECT_FALSE(std::filesystem::exists(dir));
    frontEnd.finish();
    ASSERT_TRUE(frontEnd.recordingOk());
    char name[32];
    for (size_t i = 0; i < frames.size(); ++i) {
        std::snprintf(name, sizeof name, "frame_%07zu.png", i);
        const pc::Screen& screen = *frames[i].screen;  // the text mode's first
        const std::vector<uint32_t> png =
            testsupport::readScreenPng(dir / name, screen.width, screen.height);
        ASSERT_EQ(png.size(), screen.rgb.size());
        EXPECT_TRUE(std::equal(png.begin(), png.end(), frames[i].screen->rgb.begin())) << i;
        if (i > 0) {
            EXPECT_NE(frames[i - 1].hash, frames[i].hash) << i;
        }
    }
    EXPECT_EQ(frames.back().hash, pc::screenHash(pc::screen()));
    const std::vector<uint32_t> last = testsupport::readScreenPng(dir / name);
    EXPECT_EQ(last[50 * 640 + 3], 0xAA0000u);     // colour 4, red
    EXPECT_EQ(last[150 * 640 + 600], 0xFFFF55u);  // colour 14, yellow
    EXPECT_EQ(last[305 * 640 + 320], 0x5555FFu);  // colour 9, light blue
    EXPECT_EQ(last[400 * 640 + 320], 0x000000u);
    std::filesystem::remove_all(dir);
}

// A run holds what it presented only when asked to: without keepFrames the
// frames of any length of run leave nothing behind, with it every one is kept.
TEST(HeadlessMemory, FramesAreKeptOnlyWhenAskedFor) {
    for (const bool keep : {false, true}) {
        pc::HeadlessOptions options;
        options.keepFrames = keep;
        pc::HeadlessFrontEnd& frontEnd = install(options);
        graphicsMode();
        constexpr int changes = 20;
        for (int k = 0; k < changes; ++k) {
            fillRows(0, 10, static_cast<uint8_t>(k % 15 + 1));
            pc::advance(20 * ms);
        }
        EXPECT_GE(pc::trace().framesPresented, static_cast<uint64_t>(changes));
        EXPECT_EQ(frontEnd.frames().size(), keep ? pc::trace().framesPresented : 0u) << keep;
    }
}

// Changes every `step` of emulated time: each lands on the next retrace, so
// frames come 16.7 or 33.4 ms apart, some less than 2 cs.
struct GifPace {
    const char* name;
    uint64_t stepNs;
};

void PrintTo(const GifPace& pace, std::ostream* out) { *out << pace.name; }

class GifTiming : public ::testing::TestWithParam<GifPace> {};

// Every delay at least 2 cs, so that viewers keep it; every GIF frame shows
// a presented picture from the true time of the first frame it stands for,
// and the last presented picture comes last.
TEST_P(GifTiming, DelaysOfAtLeast2csKeepTheTimingTrue) {
    const testsupport::ScratchDir scratch;
    pc::HeadlessOptions options;
    options.gifPath = (scratch / "run.gif").string();
    options.keepFrames = true;
    pc::HeadlessFrontEnd& frontEnd = install(options);
    graphicsMode();
    constexpr int steps = 16;
    for (int step = 0; step < steps; ++step) {
        fillRows(step * 30, step * 30 + 30, static_cast<uint8_t>(step % 15 + 1));
        dos::outportb(0x3C8, static_cast<uint8_t>(step + 1));  // and a colour of the DAC changes
        dos::outportb(0x3C9, static_cast<uint8_t>(step * 3));
        dos::outportb(0x3C9, 0x3F);
        dos::outportb(0x3C9, static_cast<uint8_t>(63 - step * 3));
        pc::advance(GetParam().stepNs);
    }
    frontEnd.finish();
    ASSERT_TRUE(frontEnd.recordingOk());
    const auto& frames = frontEnd.frames();
    const testsupport::DecodedGif gif = testsupport::decodeGif(options.gifPath);
    ASSERT_FALSE(gif.pictures.empty());
    const auto centiseconds = [&](size_t j) {
        return static_cast<int>((frames[j].ns - frames[0].ns + 5'000'000) / 10'000'000);
    };
    constexpr int shortestKeptCs = 2;  // viewers stretch shorter delays to 10 cs
    int startCs = 0;
    size_t next = 0;  // the first presented frame the GIF frame stands for
    for (size_t k = 0; k < gif.pictures.size(); ++k) {
        EXPECT_GE(gif.delaysCs[k], shortestKeptCs) << "frame " << k;
        size_t shown = next;
        const auto showsFrame = [&](size_t j) {
            return gif.pictures[k] == gifPicture(*frames[j].screen);
        };
        while (shown < frames.size() && !showsFrame(shown)) ++shown;
        ASSERT_LT(shown, frames.size()) << "GIF frame " << k << " is no presented picture";
        EXPECT_EQ(startCs, centiseconds(next)) << "GIF frame " << k << " starts at the wrong time";
        EXPECT_LT(centiseconds(shown) - startCs, shortestKeptCs) << k;
        startCs += gif.delaysCs[k];
        next = shown + 1;
    }
    EXPECT_EQ(next, frames.size()) << "the last picture is missing";
    EXPECT_EQ(gif.delaysCs.back(), pc::GifRecorder::lastFrameCs);
}

INSTANTIATE_TEST_SUITE_P(Paces, GifTiming,
                         ::testing::Values(GifPace{"every_retrace", 16'683'000},
                                           GifPace{"every_20ms", 20'000'000},
                                           GifPace{"every_50ms", 50'000'000}),
                         [](const ::testing::TestParamInfo<GifPace>& pace) {
                             return std::string(pace.param.name);
                         });

}  // namespace
