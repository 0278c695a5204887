// A front end that keeps every frame the machine presents, with its time,
// for tests that look at what the monitor showed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/frames.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "vga/scanout.h"

namespace testsupport {

// The nanosecond at which dot `dot` of line `line` of frame `frame` begins,
// by the 640 x 480 mode's documented timing (800 x 525 dots at 25.175 MHz),
// in its frames, which follow the text-mode frame its mode set was made in.
inline uint64_t mode12DotNs(uint64_t frame, uint32_t line, uint32_t dot = 0) {
    const pc::Timeline& t = pc::timelineOf(pc::machine(), frame);
    return t.startNs +
           ((frame - t.firstFrame) * 525 * 800 + line * 800 + dot) * 1'000'000'000ull / 25'175'000;
}

struct Shown {
    uint64_t ns;
    std::shared_ptr<const pc::Screen> screen;
};

class KeepingFrontEnd : public pc::FrontEnd {
public:
    std::vector<Shown> shown;
    void present(const pc::Frame& f) override {
        shown.push_back({f.ns, std::make_shared<const pc::Screen>(*f.screen)});
    }
    bool pollInput() override { return true; }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
};

// Installs a keeping front end in the machine, which owns it.
inline KeepingFrontEnd& keepFrames() {
    auto owned = std::make_unique<KeepingFrontEnd>();
    KeepingFrontEnd& frontEnd = *owned;
    pc::frontEnd() = std::move(owned);
    return frontEnd;
}

}  // namespace testsupport
