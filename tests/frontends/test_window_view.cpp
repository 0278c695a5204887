// Where the window puts the 640 x 480 picture as it is resized or made full
// screen: centred, a whole multiple from 2x up, below that the largest
// picture of the 4:3 aspect.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontends/window/window.h"

namespace {

struct ViewCase {
    const char* name;
    int windowWidth, windowHeight;
    SDL_Rect picture;
    int integerScale;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

class PictureInAWindow : public ::testing::TestWithParam<ViewCase> {};

TEST_P(PictureInAWindow, IsCentredAtTheScaleItsSizeAllows) {
    const ViewCase& c = GetParam();
    const pc::PictureView view = pc::pictureView(c.windowWidth, c.windowHeight);
    EXPECT_EQ(view.rect.x, c.picture.x);
    EXPECT_EQ(view.rect.y, c.picture.y);
    EXPECT_EQ(view.rect.w, c.picture.w);
    EXPECT_EQ(view.rect.h, c.picture.h);
    EXPECT_EQ(view.integerScale, c.integerScale);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureInAWindow,
    ::testing::Values(ViewCase{"exactly_1x", 640, 480, {0, 0, 640, 480}, 1},
                      ViewCase{"exactly_2x", 1280, 960, {0, 0, 1280, 960}, 2},
                      ViewCase{"wide_desktop_2x_with_bars", 1920, 1080, {320, 60, 1280, 960}, 2},
                      ViewCase{"just_under_3x", 1919, 1439, {319, 239, 1280, 960}, 2},
                      ViewCase{"large_3x", 2000, 1500, {40, 30, 1920, 1440}, 3},
                      ViewCase{"between_1x_and_2x_wide", 1000, 700, {33, 0, 933, 700}, 0},
                      ViewCase{"between_1x_and_2x_tall", 700, 1000, {0, 237, 700, 525}, 0},
                      ViewCase{"just_under_2x", 1279, 959, {0, 0, 1278, 959}, 0},
                      ViewCase{"a_pixel_over_1x", 641, 481, {0, 0, 640, 480}, 1},
                      ViewCase{"wider_at_1x_height", 800, 480, {80, 0, 640, 480}, 1},
                      ViewCase{"smaller_than_1x", 320, 300, {0, 30, 320, 240}, 0},
                      ViewCase{"no_room_at_all", 0, 0, {0, 0, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<ViewCase>& c) { return std::string(c.param.name); });

}  // namespace
