// Power on: the hardware record made anew and every service's and library's
// registered reset run, then the BIOS's start-up, whose self test takes no
// emulated time: the program starts at time 0 on the text screen it set.
#include "bios/power_on.h"

#include <chrono>

#include "bios/bios_clock.h"
#include "bios/interrupts.h"
#include "bios/video_bios.h"
#include "machine/frames.h"
#include "machine/machine.h"

namespace pc {

void resetMachine(const MachineConfig& config, std::optional<uint64_t> calendarNs) {
    replaceMachine();
    machine().config = config;
    // The BIOS takes the time of day from the real-time clock, the host's
    // unless the caller set it.
    machine().calendarAtPowerOnNs =
        calendarNs ? *calendarNs
                   : static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
    installInterruptVectors();
    videoBiosPowerOn();
    startDisplay(machine());
    biosClockPowerOn(machine().calendarAtPowerOnNs);
}

}  // namespace pc
