// A front end that keeps every frame the machine presents, with its time,
// for tests that look at what the monitor showed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/front_end.h"
#include "machine/machine.h"
#include "vga/scanout.h"

namespace testsupport {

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
