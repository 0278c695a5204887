// The headless front end.
#include "frontends/headless/headless.h"

#include <array>
#include <cstring>

#include "machine/machine.h"

namespace {

constexpr uint64_t fnvOffsetBasis = 0xCBF29CE484222325;
constexpr uint64_t fnvPrime = 0x100000001B3;

}  // namespace

namespace pc {

// Eight DAC indexes or two colours at a time, in four lanes whose
// multiplications overlap, folded together at the end: a frame's hash stays
// cheap, as a drawing that spans frames presents one at every retrace.
uint64_t screenHash(const Screen& screen) {
    constexpr size_t lanes = 4;
    std::array<uint64_t, lanes> hash;
    hash.fill(fnvOffsetBasis);
    const auto mix = [&hash](size_t lane, uint64_t word) {
        hash[lane] = (hash[lane] ^ word) * fnvPrime;
    };
    mix(0, static_cast<uint64_t>(screen.width) << 32 | static_cast<uint32_t>(screen.height));
    const size_t indexes = screen.dacIndex.size() / (8 * lanes) * (8 * lanes);
    for (size_t i = 0; i < indexes; i += 8 * lanes)
        for (size_t lane = 0; lane < lanes; ++lane) {
            uint64_t eight;
            std::memcpy(&eight, &screen.dacIndex[i + 8 * lane], sizeof eight);
            mix(lane, eight);
        }
    for (size_t i = indexes; i < screen.dacIndex.size(); ++i) mix(1, screen.dacIndex[i]);
    const size_t colours = screen.rgb.size() / (2 * lanes) * (2 * lanes);
    for (size_t i = 0; i < colours; i += 2 * lanes)
        for (size_t lane = 0; lane < lanes; ++lane)
            mix(lane, uint64_t{screen.rgb[i + 2 * lane]} << 32 | screen.rgb[i + 2 * lane + 1]);
    for (size_t i = colours; i < screen.rgb.size(); ++i) mix(2, screen.rgb[i]);
    uint64_t folded = fnvOffsetBasis;
    for (uint64_t h : hash) folded = (folded ^ h) * fnvPrime;
    return folded;
}

HeadlessFrontEnd::HeadlessFrontEnd(HeadlessOptions options)
    : keepFrames_(options.keepFrames), mouse_(options.mouse), session_(std::move(options)) {}

void HeadlessFrontEnd::present(const Frame& frame) {
    session_.record(frame);
    if (!keepFrames_) return;
    frames_.push_back({frame.ns, frame.firstDirtyLine, frame.lastDirtyLine,
                       screenHash(*frame.screen), std::make_shared<const Screen>(*frame.screen)});
}

bool HeadlessFrontEnd::pollInput() {
    session_.inspect();
    const uint64_t now = machine().ns;
    mouse_.play(now);
    session_.typeDueKeys(now);
    return true;
}

void HeadlessFrontEnd::finish() { session_.finish(); }

}  // namespace pc
