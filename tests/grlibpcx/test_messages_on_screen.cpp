// The library's console messages in graphics mode, as the PC shows them:
// printed with printf, they reach the screen through DOS's console and the
// video BIOS's teletype at the BIOS's cursor, in light grey on colour 0, over
// whatever the program drew; a line longer than the screen wraps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "messages.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "scratch_dir.h"
#include "screen_support.h"
#include "text_model.h"

namespace {

using namespace grlibpcx;

std::string formatted(const char* format, const std::string& name) {
    std::vector<char> text(std::string(format).size() + name.size() + 1);
    std::snprintf(text.data(), text.size(), format, name.c_str());
    return text.data();
}

// Each case brings about its message and returns it as the console should hold it.
struct MessageCase {
    std::string name;
    std::string (*provoke)(const testsupport::ScratchDir& dir);
};

const MessageCase cases[] = {
    {"PictureBufferRefused",
     [](const testsupport::ScratchDir&) {
         pc::heap().farBudget = 0;
         EXPECT_EQ(memoPic(64, 64), nullptr);
         return std::string(noMemoryText);
     }},
    {"FadeRefused",
     [](const testsupport::ScratchDir&) {
         pc::heap().nearBudget = 0;
         EXPECT_EQ(screenOff(30), 1);
         return "\n" + std::string(noMemoryText);
     }},
    {"ArchiveNotOpened",
     [](const testsupport::ScratchDir& dir) {
         const std::string missing = (dir / "missing.arc").string();
         EXPECT_EQ(PosPoint(missing.c_str(), 1, "p.pcx"), 1);
         return formatted(archiveNotOpenText, missing);
     }},
    {"PictureFileNotFound",
     [](const testsupport::ScratchDir& dir) {
         const std::string archive = (dir / "a.arc").string(),
                           picture = (dir / "none.pcx").string();
         std::fclose(std::fopen(archive.c_str(), "wb"));  // an empty archive
         EXPECT_EQ(PosPoint(archive.c_str(), 2, picture.c_str()), 1);
         if (fp) std::fclose(fp);
         fp = nullptr;
         return formatted(noPictureFileText, picture);
     }},
};

class MessagesOnScreen : public ::testing::TestWithParam<MessageCase> {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        testsupport::openGraphics();
    }
    testsupport::ScratchDir dir;
};

TEST_P(MessagesOnScreen, AppearAtTheBiosCursor) {
    texttest::Planes expected = screentest::background(17);
    const texttest::Cursor at{12, 5};
    dos::int86(0x10, 0x0200, 0, 0, 0x050C);  // row 5, column 12
    const std::string message = GetParam().provoke(dir);
    EXPECT_EQ(pc::console().bytes, message);
    texttest::printed(expected, at, message);
    EXPECT_EQ(screentest::firstDifference(expected), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, MessagesOnScreen, ::testing::ValuesIn(cases),
                         texttest::caseName<MessageCase>);

}  // namespace
