// When the picture is made again: a write that changes a register the
// scan-out reads, or display memory it shows, is presented at the next
// retrace and shows; a write of the same value presents nothing. And the
// rule holds of every register: whatever write changes the scanned-out
// picture is one that the adapter reports as a change.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dos.h"
#include "machine/clock.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "machine_fixture.h"
#include "trace/trace.h"
#include "vga/scanout.h"
#include "vga/vga.h"

namespace {

// A background that uses every colour number in every pixel column of a
// byte, so that any change of what a colour looks like shows.
void drawColourBars() {
    for (int plane = 0; plane < 4; ++plane) {
        dos::outport(0x3C4, static_cast<uint16_t>((1 << plane) << 8 | 0x02));
        for (uint16_t offset = 0; offset < 80 * 480; ++offset) {
            const int y = offset / 80, column = offset % 80;
            const uint8_t colour = static_cast<uint8_t>((column + y / 30) & 15);
            dos::pokeb(0xA000, offset, colour >> plane & 1 ? 0xF0 : 0x0F);
        }
    }
    dos::outport(0x3C4, 0x0F02);
}

void attribute(uint8_t index, uint8_t value) {
    dos::inportb(0x3DA);
    dos::outportb(0x3C0, index);
    dos::outportb(0x3C0, value);
}

void indexed(uint16_t port, uint8_t index, uint8_t value) {
    dos::outportb(port, index);
    dos::outportb(static_cast<uint16_t>(port + 1), value);
}

struct PresentCase {
    std::string what;
    std::function<void()> before;  // puts the machine where the change can show
    std::function<void()> write;
};

void nothing() {}

const std::vector<PresentCase>& presentCases() {
    static const std::vector<PresentCase> cases = {
        {"SR 1 Screen Disable", nothing, [] { indexed(0x3C4, 0x01, 0x21); }},
        {"AR 0x03 palette register", nothing, [] { attribute(0x23, 0x3F); }},
        // Text mode with the cursor off, so that no blink presents frames of its own.
        {"AR 0x10 mode control, text", [] { indexed(0x3D4, 0x0A, 0x20); },
         [] { attribute(0x30, 0x00); }},
        // The border fills the picture while the palette belongs to the CPU.
        {"AR 0x11 overscan",
         [] {
             dos::inportb(0x3DA);
             dos::outportb(0x3C0, 0x00);
         },
         [] { attribute(0x11, 0x04); }},
        {"AR 0x12 colour plane enable", nothing, [] { attribute(0x32, 0x03); }},
        {"AR 0x13 pixel panning", nothing, [] { attribute(0x33, 0x03); }},
        {"AR 0x14 colour select", nothing, [] { attribute(0x34, 0x04); }},
        {"AR index palette address source", nothing,
         [] {
             dos::inportb(0x3DA);
             dos::outportb(0x3C0, 0x00);
         }},
        {"CR 0x0C start address high", nothing, [] { indexed(0x3D4, 0x0C, 0x01); }},
        {"CR 0x0D start address low", nothing, [] { indexed(0x3D4, 0x0D, 0x50); }},
        {"CR 0x13 offset", nothing, [] { indexed(0x3D4, 0x13, 0x29); }},
        {"DAC entry", nothing,
         [] {
             dos::outportb(0x3C8, 2);
             for (uint8_t c : std::array<uint8_t, 3>{1, 2, 3}) dos::outportb(0x3C9, c);
         }},
        {"PEL mask", nothing, [] { dos::outportb(0x3C6, 0x07); }},
        {"display memory", nothing, [] { dos::pokeb(0xA000, 80 * 300 + 40, 0x5A); }},
    };
    return cases;
}

// Each case in both ways of making the picture. The writes are made in the
// vertical blanking, before the beam begins the next frame, so that the
// beam too shows them whole in one frame.
class Presenting : public testsupport::Mode12,
                   public ::testing::WithParamInterface<std::tuple<size_t, pc::ScanOutMode>> {
protected:
    void SetUp() override {
        testsupport::Mode12::SetUp();
        pc::machine().config.scanOut = std::get<1>(GetParam());
    }
    // Lets two retraces pass, the second one also taking the pixel panning,
    // and stops in the vertical blanking.
    uint64_t framesPresentedAfterTwoFrames() {
        pc::advance(2 * 16'700'000);
        pc::advanceTo(pc::lineStart(pc::framesDone(), pc::verticalRetraceEndLine) + 1'000);
        return pc::trace().framesPresented;
    }
};

TEST_P(Presenting, AChangeIsShownAtTheNextRetraceAndTheSameValueShowsNothing) {
    const PresentCase& c = presentCases()[std::get<0>(GetParam())];
    drawColourBars();
    c.before();
    const uint64_t settled = framesPresentedAfterTwoFrames();
    const pc::Screen before = pc::screen();

    c.write();
    EXPECT_EQ(framesPresentedAfterTwoFrames(), settled + 1) << "the change is presented once";
    const pc::Screen& after = pc::screen();
    EXPECT_FALSE(after.dacIndex == before.dacIndex && after.rgb == before.rgb) << "and it shows";

    c.write();
    EXPECT_EQ(framesPresentedAfterTwoFrames(), settled + 1) << "the same value presents nothing";
}

INSTANTIATE_TEST_SUITE_P(
    EveryRegisterTheScanOutReads, Presenting,
    ::testing::Combine(::testing::Range<size_t>(0, presentCases().size()),
                       ::testing::Values(pc::ScanOutMode::beam, pc::ScanOutMode::frame)),
    [](const ::testing::TestParamInfo<std::tuple<size_t, pc::ScanOutMode>>& param) {
        std::string name;
        for (char ch : presentCases()[std::get<0>(param.param)].what)
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name + (std::get<1>(param.param) == pc::ScanOutMode::beam ? "_beam" : "_frame");
    });

// Every register of every unit, written with every value on an adapter in
// the 640 x 480 mode: if the picture scanned out afterwards differs, the
// write was reported as a change of the picture's inputs; as one of the
// lines' inputs if it differs with the start address and panning it had,
// else as one of those two, which the CRTC and AR take once a frame.
TEST(PictureInputs, EveryWriteThatChangesThePictureIsReported) {
    testsupport::quietMachine();
    testsupport::openGraphics();
    drawColourBars();
    const pc::Vga& mode12 = pc::vga();

    struct Unit {
        const char* name;
        uint16_t indexPort;  // 0: a port of its own
        uint16_t dataPort;
        int registers;
    };
    const Unit units[] = {
        {"SR", 0x3C4, 0x3C5, 8},    {"GC", 0x3CE, 0x3CF, 16}, {"CR", 0x3D4, 0x3D5, 0x20},
        {"AR", 0x3C0, 0x3C0, 0x20}, {"misc", 0, 0x3C2, 1},    {"PEL", 0, 0x3C6, 1},
    };
    const pc::DisplayLatch mode12Latch{pc::vgaStartAddress(mode12),
                                       mode12.attribute.horizontalPixelPanning};
    auto pictureWith = [](const pc::Vga& vga, const pc::DisplayLatch& latch) {
        auto screen = std::make_unique<pc::Screen>();
        pc::scanOut(vga, latch, *screen);
        return screen;
    };
    auto picture = [&](const pc::Vga& vga) {
        return pictureWith(vga, {pc::vgaStartAddress(vga), vga.attribute.horizontalPixelPanning});
    };
    const std::unique_ptr<pc::Screen> reference = picture(mode12);
    const auto differs = [&](const pc::Screen& s) {
        return s.width != reference->width || s.height != reference->height ||
               s.dacIndex != reference->dacIndex || s.rgb != reference->rgb;
    };
    int checked = 0;
    for (const Unit& u : units)
        for (int index = 0; index < u.registers; ++index)
            for (int value = 0; value < 256; value += 17) {
                auto vga = std::make_unique<pc::Vga>(mode12);
                if (u.indexPort == 0x3C0) {
                    pc::vgaIn(*vga, 0x3DA, 0);
                    pc::vgaOut(*vga, 0x3C0, static_cast<uint8_t>(index | 0x20));
                } else if (u.indexPort) {
                    pc::vgaOut(*vga, u.indexPort, static_cast<uint8_t>(index));
                }
                const pc::PictureChange reported =
                    pc::vgaOut(*vga, u.dataPort, static_cast<uint8_t>(value));
                const bool lines = differs(*pictureWith(*vga, mode12Latch));
                const bool latched = !lines && differs(*picture(*vga));
                // A change of the timing is one of the lines too.
                if (lines || latched) {
                    ++checked;
                    const pc::PictureChange seen =
                        reported == pc::PictureChange::timing ? pc::PictureChange::lines : reported;
                    EXPECT_EQ(seen, lines ? pc::PictureChange::lines : pc::PictureChange::latched)
                        << u.name << " " << index << " = " << value;
                }
            }
    // The DAC's entries: a new colour reported when its blue arrives.
    for (int entry = 0; entry < 16; ++entry) {
        auto vga = std::make_unique<pc::Vga>(mode12);
        pc::vgaOut(*vga, 0x3C8, static_cast<uint8_t>(entry));
        bool reported = false;
        for (int component = 0; component < 3; ++component)
            reported |= pc::vgaOut(*vga, 0x3C9, 9) != pc::PictureChange::none;
        if (picture(*vga)->rgb != reference->rgb) {
            ++checked;
            EXPECT_TRUE(reported) << "DAC " << entry;
        }
    }
    EXPECT_GT(checked, 100) << "the writes reach the picture";
}

}  // namespace
