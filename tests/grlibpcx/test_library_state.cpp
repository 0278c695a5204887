// The library's variables across a power-on of the PC: every one as a
// program starts with it, none pointing into the earlier machine's heaps,
// the archive stream closed; a cursor loaded on the new machine is drawn and
// its buffers are all the heaps hold (under ASan a dangling buffer is a
// report).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cursor_support.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/heap.h"
#include "scratch_dir.h"

namespace {

using cursortest::Bytes;
using cursortest::cursorPicture;
using cursortest::randomShape;
using namespace grlibpcx;

using LibraryState = cursortest::CursorTest;

// Every variable of the cursor with the value a program starts with.
struct Initial {
    const char* name;
    const int16_t& variable;
    int16_t value;
};

void expectInitialCursor() {
    const Initial cursor[] = {
        {"xMouse", xMouse, 0},
        {"yMouse", yMouse, 0},
        {"wM", wM, 0},
        {"hM", hM, 0},
        {"xP", xP, 0},
        {"yP", yP, 0},
        {"countMouse", countMouse, 1},
        {"xMCur", xMCur, 0},
        {"yMCur", yMCur, 0},
        {"flagMoveMouse", flagMoveMouse, 1},
        {"xmax", xmax, 0},
        {"ymax", ymax, 0},
        {"xbufM", xbufM, 0},
        {"ybufM", ybufM, 0},
        {"dx2", dx2, 0},
        {"dy2", dy2, 0},
    };
    for (const Initial& v : cursor) EXPECT_EQ(v.variable, v.value) << v.name;
    for (uint8_t* buffer : {andMouse, orMouse, fonMouse, bufMouse}) EXPECT_EQ(buffer, nullptr);
}

// The block memoPic(w, h) takes.
uint64_t pictureBlock(int w, int h) {
    return static_cast<uint64_t>(((w + 15) >> 3) * 4 * (h + 1) + 6);
}

TEST_F(LibraryState, APowerOnForgetsTheCursorOfTheEarlierRunAndANewOneIsDrawn) {
    const Bytes first = cursorPicture(randomShape(20, 12, 1));
    ASSERT_EQ(shapeMouse(first.data(), 3, 4), shapeLoaded);
    showMouse();
    moveMouse(100, 90, 0);
    op = 3;

    testsupport::quietMachine();
    testsupport::openGraphics();
    expectInitialCursor();
    EXPECT_EQ(op, 0);
    const PCXheader empty{};
    EXPECT_EQ(std::memcmp(&ph, &empty, sizeof ph), 0) << "the header record is empty";

    // shapeMouse frees the buffers it finds: had they outlived their heaps,
    // that would free them twice.
    const cursortest::Shape shape = randomShape(16, 10, 2);
    const Bytes second = cursorPicture(shape);
    ASSERT_EQ(shapeMouse(second.data(), 5, 5), shapeLoaded);
    EXPECT_EQ(pc::heap().nearInUse, 2 * pictureBlock(16, 10));
    EXPECT_EQ(pc::heap().farInUse, pictureBlock(16, 10) + pictureBlock(32, 20));
    background = screentest::background(12);  // the mode set cleared display memory
    showMouse();
    moveMouse(200, 150, 0);
    EXPECT_EQ(
        screentest::firstDifference(cursortest::withCursor(background, shape, 5, 5, 200, 150)), "");
    hideMouse();
    EXPECT_EQ(screentest::firstDifference(background), "");
}

TEST_F(LibraryState, APowerOnClosesTheArchiveStream) {
    testsupport::ScratchDir dir;
    const std::string name = (dir / "a.arc").string();
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    fp = fdopen(fd, "r+b");
    ASSERT_NE(fp, nullptr);

    testsupport::quietMachine();
    EXPECT_EQ(fp, nullptr);
    errno = 0;
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
