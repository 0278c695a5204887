// The inspector's frames in a test: a front end that only polls the
// inspector, as the real ones do first at each poll of input (at every
// frame's end, and in the keyboard calls), and the clock run to the end of
// the frame being drawn.
#pragma once

#include <memory>

#include "dos.h"
#include "inspect/inspector.h"
#include "machine/clock.h"
#include "machine/front_end.h"
#include "machine/machine.h"

namespace testsupport {

class InspectingFrontEnd : public pc::FrontEnd {
public:
    explicit InspectingFrontEnd(pc::Inspector& inspector) : inspector_(inspector) {}
    void present(const pc::Frame&) override {}
    bool pollInput() override {
        snapshotMade = inspector_.poll() || snapshotMade;
        return true;
    }
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
    bool snapshotMade = false;

private:
    pc::Inspector& inspector_;
};

// To the end of the frame being drawn, the inspector polled (its front end
// put in place if there is none); whether a snapshot was made there.
inline bool toFrameEnd(pc::Inspector& inspector) {
    if (!pc::frontEnd()) pc::frontEnd() = std::make_unique<InspectingFrontEnd>(inspector);
    auto& polling = static_cast<InspectingFrontEnd&>(*pc::frontEnd());
    polling.snapshotMade = false;
    const uint64_t frame = pc::framesDone();
    while (pc::framesDone() == frame) dos::delay(1);
    return polling.snapshotMade;
}

}  // namespace testsupport
