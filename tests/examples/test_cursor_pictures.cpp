// The examples' cursor pictures: the generator reproduces the committed
// files, which hold two halves of the cursor's size with masks of the kinds
// the cursor composes (background kept, or replaced by the OR colour).
#include <gtest/gtest.h>

#include "cursor_support.h"
#include "cursors.h"
#include "generated_files.h"

namespace {

TEST(CursorPictures, GeneratorReproducesTheCommittedFiles) {
    testsupport::expectGeneratorReproduces(
        "cursorpics", CURSORS_DIR,
        {{"arrow.pcx", cursors::arrowSize}, {"cross.pcx", cursors::crossSize}});
}

TEST(CursorPictures, HalvesAreMasksThatKeepOrReplaceTheBackground) {
    const struct {
        const uint8_t* pcx;
        int w, h, hotX, hotY;
    } pictures[] = {{cursors::arrow, 16, 16, cursors::arrowHotX, cursors::arrowHotY},
                    {cursors::cross, 15, 15, cursors::crossHotX, cursors::crossHotY}};
    for (const auto& p : pictures) {
        const cursortest::Shape s = cursortest::shapeOfPicture(p.pcx);
        EXPECT_EQ(s.w, p.w);
        EXPECT_EQ(s.h, p.h);
        int drawn = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const bool kept = s.andAt(x, y) == 15 && s.orAt(x, y) == 0;
                const bool replaced = s.andAt(x, y) == 0;
                EXPECT_TRUE(kept || replaced) << x << ", " << y;
                drawn += replaced;
            }
        EXPECT_GT(drawn, 20);
        // The hot spot is a pixel of the cursor itself.
        EXPECT_EQ(s.andAt(p.hotX, p.hotY), 0);
    }
}

}  // namespace
