// What the PC records for those who look inside it (tests, benchmarks, a
// run's statistics and the inspector), apart from the state of any chip or
// service: counts of the frames presented, the images put, the interrupt
// maskings and the display-memory accesses, and, while tracing is on, every
// port write and image put with its time.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// What a port write reached, besides its port: the register of an indexed
// unit (Sequencer, Graphics Controller, CRT controller, the Attribute
// Controller taking data) or the DAC entry and its component (0 red, 1
// green, 2 blue); noRegister for an index, the Attribute Controller taking
// an index, or a port of no indexed register.
inline constexpr int16_t noRegister = -1;

struct PortWrite {
    uint64_t ns;  // emulated time at which the write took effect, at the end of its bus cycle
    uint16_t port;
    uint8_t value;
    bool interruptsMasked = false;  // made between disable and enable
    int16_t reg = noRegister;
    uint8_t component = 0;  // of a DAC entry
};

// A putimage that drew: the image's top-left pixel, and when it was done.
struct ImagePut {
    uint64_t ns;
    int16_t left, top;
};

struct Trace {
    bool tracing = false;  // record portTrace and imageTrace
    std::vector<PortWrite> portTrace;
    std::vector<ImagePut> imageTrace;

    uint64_t framesPresented = 0;
    // Whole images put on the screen, and the emulated times of the first and the last.
    uint64_t imagesPut = 0;
    uint64_t firstImageNs = 0, lastImageNs = 0;
    uint64_t interruptMaskCount = 0;  // how often `disable` was called
    // The program's reads and writes of display memory (segment 0xA000),
    // while the clock counts them (countAccesses).
    uint64_t displayMemoryReads = 0, displayMemoryWrites = 0;
};

Trace& trace();

// As at power-on: nothing counted, tracing off.
void resetTrace();

// A putimage drew the image whose top-left pixel is (left, top), at `ns`.
void countImagePut(uint64_t ns, int16_t left, int16_t top);

}  // namespace pc
