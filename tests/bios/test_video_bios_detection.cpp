// The video BIOS services by which programs of the era found a VGA before
// setting a mode, and those of the DAC's PEL mask, as the interrupt reference
// lists them (INT 10h AX = 1A00h read display combination, AH = 12h BL = 10h
// get EGA information, AX = 1018h / 1019h set and read the PEL mask): every
// register they give back, and those a service the BIOS lacks leaves as they
// were, which is how a program learns it is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "dos.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace {

struct Registers {
    uint16_t ax, bx, cx, dx;
};

struct ServiceCase {
    const char* what;
    Registers in, out;
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.what; }

const ServiceCase serviceCases[] = {
    // AL = 1Ah: the service is there; BL = 08h a VGA with an analog colour
    // display, BH = 00h no second display.
    {"ReadDisplayCombination", {0x1A00, 0xFFFF, 0x1234, 0x5678}, {0x1A1A, 0x0008, 0x1234, 0x5678}},
    // BH = 0 colour (the CRTC at 3Dxh), BL = 3 256 KB, CH = 0 no feature
    // bits, CL = 9 the switches of an enhanced colour display; AX kept.
    {"EgaInformation", {0x1200, 0xFF10, 0xFFFF, 0x5678}, {0x1200, 0x0003, 0x0009, 0x5678}},
    // The PEL mask read back into BL, BH kept.
    {"ReadPelMask", {0x1019, 0xAB00, 0x1234, 0x5678}, {0x1019, 0xABFF, 0x1234, 0x5678}},
    // Services this BIOS does not have: every register as it was.
    {"NoSuperVgaExtensions", {0x4F00, 0x1111, 0x2222, 0x3333}, {0x4F00, 0x1111, 0x2222, 0x3333}},
    {"NoOtherAlternateSelect", {0x12FF, 0x1199, 0x2222, 0x3333}, {0x12FF, 0x1199, 0x2222, 0x3333}},
    {"NoOtherPaletteService", {0x1004, 0x1111, 0x2222, 0x3333}, {0x1004, 0x1111, 0x2222, 0x3333}},
};

class DetectionService : public ::testing::TestWithParam<ServiceCase> {};

// The same in the text mode a program starts in and in mode 12h.
TEST_P(DetectionService, GivesBackTheDocumentedRegisters) {
    const ServiceCase& c = GetParam();
    testsupport::quietMachine();
    for (uint8_t mode : {uint8_t{0x03}, uint8_t{0x12}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode));
        testsupport::setVideoMode(mode);
        const dos::Regs regs = dos::int86(0x10, c.in.ax, c.in.bx, c.in.cx, c.in.dx);
        EXPECT_EQ(regs.ax, c.out.ax);
        EXPECT_EQ(regs.bx, c.out.bx);
        EXPECT_EQ(regs.cx, c.out.cx);
        EXPECT_EQ(regs.dx, c.out.dx);
    }
}

INSTANTIATE_TEST_SUITE_P(Services, DetectionService, ::testing::ValuesIn(serviceCases),
                         [](const ::testing::TestParamInfo<ServiceCase>& p) {
                             return p.param.what;
                         });

// The colour DAC register `index` holds, as read back through its ports,
// widened to 8 bits a component as the picture shows it.
uint32_t dacRgb(uint8_t index) {
    dos::outportb(0x3C7, index);
    uint32_t rgb = 0;
    for (int component = 0; component < 3; ++component) {
        const uint32_t v = dos::inportb(0x3C9) & 0x3F;
        rgb = rgb << 8 | v << 2 | v >> 4;
    }
    return rgb;
}

// AX = 1018h: BL to the PEL mask (port 3C6h), which every pixel's DAC index
// passes: with 0Fh, colour 15 of mode 12h (DAC 3Fh) shows DAC register 0Fh.
// The same whether the picture is made as the beam goes or at the retrace.
TEST(PelMaskService, SetsTheMaskThePictureIsShownThrough) {
    struct Case {
        uint8_t mask;
        uint8_t dacIndex;  // of colour 15
    };
    const Case cases[] = {{0x0F, 0x0F}, {0x30, 0x30}, {0x00, 0x00}, {0xFF, 0x3F}};
    for (pc::ScanOutMode mode : {pc::ScanOutMode::beam, pc::ScanOutMode::frame}) {
        SCOPED_TRACE(mode == pc::ScanOutMode::beam ? "beam" : "frame");
        testsupport::quietMachine({pc::BusModel::isa, mode});
        testsupport::openGraphics();
        dos::outport(0x3CE, 0x0F00);  // Set/Reset colour 15
        dos::outport(0x3CE, 0x0F01);  // in every plane
        dos::pokeb(0xA000, 0, 0xFF);
        dos::outport(0x3CE, 0x0001);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mask " << int(c.mask));
            const auto bx = static_cast<uint16_t>(0x5500 | c.mask);
            const dos::Regs set = dos::int86(0x10, 0x1018, bx, 0x1234);
            EXPECT_EQ(set.bx, bx);
            EXPECT_EQ(dos::inportb(0x3C6), c.mask);
            EXPECT_EQ(dos::int86(0x10, 0x1019).bx & 0xFF, c.mask);
            pc::advance(40'000'000);
            EXPECT_EQ(pc::screen().dacIndex[3], c.dacIndex) << "colour 15";
            EXPECT_EQ(pc::screen().rgb[3], dacRgb(c.dacIndex)) << "colour 15";
            EXPECT_EQ(pc::screen().dacIndex[10], 0x00) << "colour 0";
            EXPECT_EQ(pc::screen().rgb[10], dacRgb(0x00)) << "colour 0";
        }
    }
}

}  // namespace
