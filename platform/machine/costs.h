// What a program's actions cost in emulated time, all in one place. Host
// computation, ordinary memory (the BIOS data area but for the tick count)
// and the program's own buffers cost nothing; these are the bus cycles to the
// VGA adapter, and the services a program waits for on the PC.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// The machines a program can run on, told apart by their bus to the adapter.
enum class BusModel : uint8_t { isa, local, instant };

// The time one byte access to the adapter takes. A 16-bit access is two
// byte accesses: the adapter's ports and memory answer eight bits at a time.
struct BusTiming {
    uint64_t displayMemoryNs;  // a read or write of display memory (segment 0xA000)
    uint64_t portNs;           // an I/O read or write of one of its ports
    uint64_t statusReadNs;     // a read of Input Status 1 (0x3DA)
};

// isa: an 8.33 MHz AT bus (120 ns a clock). An 8-bit I/O cycle takes the
//   standard 6 clocks; a display-memory byte takes 6 too, the 3 of a 16-bit
//   memory cycle and the card's wait states.
// local: a 33 MHz VESA local-bus card (30 ns a clock), 5 clocks for display
//   memory and 6 for a port.
// instant: no bus cost; only a poll of the retrace lets time pass, a
//   microsecond a read, so that a loop waiting for it ends.
inline constexpr std::array<BusTiming, 3> busTimings{{
    {720, 720, 720},
    {150, 180, 180},
    {0, 0, 1'000},
}};

inline const BusTiming& busTiming(BusModel bus) { return busTimings[static_cast<size_t>(bus)]; }

// "isa", "local", "instant" (the VGAPC_BUS setting); nullopt for any other.
std::optional<BusModel> busModelNamed(std::string_view name);

// A keyboard status call costs the program about ten microseconds; a program
// that does nothing but ask (no time passes between its questions) is idle,
// and from then on each question lets a millisecond pass, so that waiting for
// a key does not spin the host.
inline constexpr uint64_t keyboardCallNs = 10'000;
inline constexpr uint64_t idleKeyboardCallNs = 1'000'000;
inline constexpr uint32_t pollsBeforeIdle = 16;

// A read of the BIOS's tick count, a byte of it in the BIOS data area
// (0040:006C-0040:0070) or all of it through interrupt 0x1A, takes a
// microsecond of the program's time, so that a loop waiting for the next tick
// lets time pass and ends.
inline constexpr uint64_t biosClockReadNs = 1'000;

// getch waits for a keystroke: one idle interval passes.
void keyboardWait();

// delay(ms).
void delayMilliseconds(unsigned milliseconds);

}  // namespace pc
