// Screenshots: the screen's pixels in a PNG file under the first free
// numbered name, never over a file already there, and a line saying where
// it went or why it could not be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "frontends/window/screenshot.h"
#include "png_support.h"
#include "scratch_dir.h"

namespace {

// Every pixel different from its neighbours, in colours of 8 bits a component.
std::unique_ptr<pc::Screen> patternScreen() {
    auto screen = std::make_unique<pc::Screen>();
    for (size_t i = 0; i < screen->rgb.size(); ++i) {
        screen->dacIndex[i] = static_cast<uint8_t>(i % 251);
        screen->rgb[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    return screen;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Screenshot, TakesTheFirstFreeNumberAndHoldsTheScreensPixels) {
    const testsupport::ScratchDir scratch;
    std::ofstream(scratch / "TIRLO-0001.png") << "an earlier shot";
    std::ofstream(scratch / "TIRLO-0003.png") << "another";
    const auto screen = patternScreen();
    int next = 1;
    const pc::Screenshot first = pc::saveScreenshot(scratch.path(), "TIRLO", *screen, next);
    EXPECT_EQ(first.path, scratch / "TIRLO-0002.png");
    EXPECT_EQ(first.line, "screenshot saved in " + (scratch / "TIRLO-0002.png").string());
    EXPECT_EQ(next, 3);
    const pc::Screenshot second = pc::saveScreenshot(scratch.path(), "TIRLO", *screen, next);
    EXPECT_EQ(second.path, scratch / "TIRLO-0004.png");
    EXPECT_EQ(next, 5);

    EXPECT_EQ(contents(scratch / "TIRLO-0001.png"), "an earlier shot");
    EXPECT_EQ(contents(scratch / "TIRLO-0003.png"), "another");
    for (const pc::Screenshot& shot : {first, second}) {
        const std::vector<uint32_t> png = testsupport::readScreenPng(shot.path);
        ASSERT_EQ(png.size(), screen->rgb.size()) << shot.path;
        EXPECT_TRUE(std::equal(png.begin(), png.end(), screen->rgb.begin())) << shot.path;
    }
}

TEST(Screenshot, IntoAFolderThatIsNotThereSaysWhyAndWritesNothing) {
    const testsupport::ScratchDir scratch;
    const auto screen = patternScreen();
    int next = 1;
    const pc::Screenshot shot = pc::saveScreenshot(scratch / "gone", "TIRLO", *screen, next);
    EXPECT_TRUE(shot.path.empty());
    EXPECT_EQ(shot.line, "screenshot not saved: cannot create " +
                             (scratch / "gone" / "TIRLO-0001.png").string() +
                             ": No such file or directory");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

TEST(Screenshot, ARelativeFolderIsNamedInFull) {
    const testsupport::ScratchDir scratch;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    int next = 7;
    const pc::Screenshot shot = pc::saveScreenshot(".", "DEMO", *patternScreen(), next);
    std::filesystem::current_path(before);
    EXPECT_EQ(shot.line, "screenshot saved in " + (scratch / "DEMO-0007.png").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch / "DEMO-0007.png"));
}

}  // namespace
