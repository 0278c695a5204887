// The machine the tests run on: switched on with its console quiet, and in
// the 640 x 480 16-colour mode as a program opens it; software interrupts
// called with their registers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "bgi.h"
#include "bios/power_on.h"
#include "dos.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace testsupport {

// A freshly switched-on PC whose console keeps its bytes without echoing
// them; by default the machine a user has (the ISA bus, the picture made as
// the beam goes).
inline void quietMachine(const pc::MachineConfig& config = {}) {
    pc::resetMachine(config);
    pc::console().echoToHost = false;
}

// A bus that costs no time and the whole picture made at the retrace: the
// machine on which tests that count emulated time exactly run.
inline constexpr pc::MachineConfig instantFrames{pc::BusModel::instant, pc::ScanOutMode::frame};

// The video BIOS's mode set (interrupt 0x10, AH = 0).
inline void setVideoMode(uint8_t mode) { dos::int86(0x10, mode); }

// Graphics opened as the programs open them: the linked-in driver, VGA, VGAHI.
inline void openGraphics() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
}

// A test on a quiet machine, still in text mode.
class QuietMachine : public ::testing::Test {
protected:
    void SetUp() override { quietMachine(); }
};

// A test on a quiet machine in the 640 x 480 16-colour mode.
class Mode12 : public ::testing::Test {
protected:
    void SetUp() override {
        quietMachine();
        openGraphics();
    }
};

}  // namespace testsupport
