// The examples' pictures: the generator reproduces the committed files, and
// the library decodes each as a 640 x 480 picture in which no part of the
// scene keeps its colour from day to night, so that a dissolve between them
// changes every 8 x 8 block.
#include <gtest/gtest.h>

#include <vector>

#include "generated_files.h"
#include "grlibpcx.h"
#include "machine_fixture.h"
#include "pcx_support.h"
#include "pictures.h"

namespace {

TEST(ExamplePictures, GeneratorReproducesTheCommittedFiles) {
    testsupport::expectGeneratorReproduces(
        "examplepics", PICTURES_DIR,
        {{"day.pcx", pictures::daySize}, {"night.pcx", pictures::nightSize}});
}

class ExamplePictureBlocks : public testsupport::QuietMachine {};

TEST_F(ExamplePictureBlocks, DayAndNightDifferInEveryBlock) {
    std::vector<uint8_t> buffers[2];
    const uint8_t* files[2] = {pictures::day, pictures::night};
    for (int i = 0; i < 2; ++i) {
        grlibpcx::PCXheader header{};
        uint8_t colours[48];
        ASSERT_EQ(grlibpcx::headerPCX(nullptr, files[i], &header, colours), 0);
        ASSERT_EQ(grlibpcx::widthPCX(header), pictures::width);
        ASSERT_EQ(grlibpcx::heightPCX(header), pictures::height);
        buffers[i].assign(pcxtest::bufferBytes(pictures::width, pictures::height), 0);
        buffers[i][0] = (pictures::width - 1) & 0xFF, buffers[i][1] = (pictures::width - 1) >> 8;
        buffers[i][2] = (pictures::height - 1) & 0xFF, buffers[i][3] = (pictures::height - 1) >> 8;
        ASSERT_EQ(grlibpcx::getPCX(nullptr, files[i], header, buffers[i].data(), 0, 0, -1, -1),
                  grlibpcx::pcxDone);
    }
    for (int by = 0; by < pictures::height; by += 8)
        for (int bx = 0; bx < pictures::width; bx += 8) {
            bool differs = false;
            for (int y = by; y < by + 8 && !differs; ++y)
                for (int x = bx; x < bx + 8 && !differs; ++x)
                    differs = pcxtest::pixel(buffers[0].data(), x, y) !=
                              pcxtest::pixel(buffers[1].data(), x, y);
            EXPECT_TRUE(differs) << "the 8 x 8 block at (" << bx << ", " << by << ")";
        }
}

}  // namespace
