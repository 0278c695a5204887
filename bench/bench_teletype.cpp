// The host's time a character of console text costs in the 640 x 480 mode,
// headless: 2,000 characters through the video BIOS's teletype (interrupt
// 0x10, AH = 0x0E) in lines of 79 and CR LF from the top of the screen, the
// same on the last row so that every line scrolls the screen, and through
// printf, as a program prints. Each reports seconds per character
// (per_character) beside the characters per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bios/power_on.h"
#include "dos.h"
#include "frontends/headless/headless.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

constexpr int characters = 2000, lineLength = 79;

void headlessMode12() {
    pc::resetMachine();
    pc::console().echoToHost = false;
    pc::frontEnd() = std::make_unique<pc::HeadlessFrontEnd>(pc::HeadlessOptions{});
    dos::int86(0x10, 0x0012);
}

void cursorTo(uint8_t row) { dos::int86(0x10, 0x0200, 0, 0, dos::word(row, 0)); }

// 2,000 characters: lines of 79 letters, each ended by CR LF.
void teletypeCharacters() {
    for (int i = 0, column = 0; i < characters; ++i) {
        uint8_t c = static_cast<uint8_t>('A' + i % 26);
        if (column == lineLength) c = '\r';
        else if (column == lineLength + 1) c = '\n';
        column = c == '\n' ? 0 : column + 1;
        dos::int86(0x10, dos::word(0x0E, c), 0x000F);
    }
}

void report(benchmark::State& state) {
    const double count = static_cast<double>(state.iterations()) * characters;
    state.SetItemsProcessed(static_cast<int64_t>(count));
    state.counters["per_character"] =
        benchmark::Counter(count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TeletypeMode12(benchmark::State& state) {
    headlessMode12();
    for (auto _ : state) {
        cursorTo(0);
        teletypeCharacters();
    }
    report(state);
}
BENCHMARK(BM_TeletypeMode12);

// Every line ends on the last row, so every CR LF scrolls 29 rows of 16
// lines through the latches.
void BM_TeletypeMode12Scrolling(benchmark::State& state) {
    headlessMode12();
    for (auto _ : state) {
        cursorTo(29);
        teletypeCharacters();
    }
    report(state);
}
BENCHMARK(BM_TeletypeMode12Scrolling);

// printf's lines of 79 characters and a newline, which the console writes as
// CR LF.
void BM_PrintfMode12(benchmark::State& state) {
    headlessMode12();
    std::string line(lineLength, 'x');
    line += '\n';
    const int lines = characters / (lineLength + 1);
    for (auto _ : state) {
        cursorTo(0);
        for (int i = 0; i < lines; ++i) dos::printf("%s", line.c_str());
        pc::console().bytes.clear();
    }
    report(state);
}
BENCHMARK(BM_PrintfMode12);

}  // namespace

BENCHMARK_MAIN();
