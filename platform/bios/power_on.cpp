// Power on: the hardware record made anew and every service's and library's
// registered reset run, then the BIOS's start-up.
#include "bios/power_on.h"

#include <chrono>

#include "bios/bios_clock.h"
#include "bios/interrupts.h"
#include "bios/video_bios.h"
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
    biosClockPowerOn(machine().calendarAtPowerOnNs);
    videoBiosPowerOn();
}

}  // namespace pc
