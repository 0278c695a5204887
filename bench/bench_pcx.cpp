// getPCX of a whole 4096 x 4096 16-colour picture: from memory without and
// with its length (getPCXMem), from a stream read in blocks (a regular file)
// and from one read only as far as each line reaches (a stream that cannot
// seek). `bench_pcx --pcx=FILE` decodes FILE instead of the picture it makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench_picture.h"
#include "bios/power_on.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

std::vector<uint8_t> file;
std::string streamPath;

size_t bufferBytes(const grlibpcx::PCXheader& h) {
    const size_t w = static_cast<size_t>(grlibpcx::widthPCX(h)),
                 rows = static_cast<size_t>(grlibpcx::heightPCX(h));
    return 4 + rows * 4 * ((w + 7) / 8);
}

// Memory without its length has no end: a file given on the command line is
// decoded from memory only once a stream decode has found its data complete.
bool decodesFromStream() {
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    if (file.size() < 128 || grlibpcx::headerPCX(nullptr, file.data(), &h, colours) != 0 ||
        h.nplanes != 4 || h.x2 < h.x1 || h.y2 < h.y1)
        return false;
    std::vector<uint8_t> buf(bufferBytes(h));
    std::FILE* fp = std::fopen(streamPath.c_str(), "rb");
    if (!fp) return false;
    grlibpcx::headerPCX(fp, nullptr, &h, colours);
    const bool done =
        grlibpcx::getPCX(fp, nullptr, h, buf.data(), 0, 0, -1, -1) == grlibpcx::pcxDone;
    std::fclose(fp);
    return done;
}

// One decode of the whole picture, its header read first, into buf.
using Decode = int16_t (*)(grlibpcx::PCXheader& h, uint8_t* buf);

int16_t fromMemory(grlibpcx::PCXheader& h, uint8_t* buf) {
    uint8_t colours[48];
    grlibpcx::headerPCX(nullptr, file.data(), &h, colours);
    return grlibpcx::getPCX(nullptr, file.data(), h, buf, 0, 0, -1, -1);
}

int16_t fromMemoryOfLength(grlibpcx::PCXheader& h, uint8_t* buf) {
    uint8_t colours[48];
    const auto size = static_cast<uint32_t>(file.size());
    grlibpcx::headerPCXMem(file.data(), size, &h, colours);
    return grlibpcx::getPCXMem(file.data(), size, h, buf, 0, 0, -1, -1);
}

// The bytes of the regular file, read through a stream that cannot seek.
ssize_t readFile(void* cookie, char* buf, size_t size) {
    return read(*static_cast<int*>(cookie), buf, size);
}

std::FILE* openUnseekable(int& fd) {
    fd = open(streamPath.c_str(), O_RDONLY);
    const cookie_io_functions_t io{readFile, nullptr, nullptr, nullptr};
    return fopencookie(&fd, "rb", io);
}

std::FILE* openFile(int&) { return std::fopen(streamPath.c_str(), "rb"); }

// From a stream opened for each decode by `open`.
template <std::FILE* (*open)(int&)>
int16_t fromStream(grlibpcx::PCXheader& h, uint8_t* buf) {
    uint8_t colours[48];
    int fd = -1;
    std::FILE* fp = open(fd);
    grlibpcx::headerPCX(fp, nullptr, &h, colours);
    const int16_t result = grlibpcx::getPCX(fp, nullptr, h, buf, 0, 0, -1, -1);
    std::fclose(fp);
    if (fd >= 0) close(fd);
    return result;
}

template <Decode decode>
void decodes(benchmark::State& state) {
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    grlibpcx::headerPCX(nullptr, file.data(), &h, colours);
    std::vector<uint8_t> buf(bufferBytes(h));
    for (auto _ : state) {
        if (decode(h, buf.data()) != grlibpcx::pcxDone) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

}  // namespace

BENCHMARK(decodes<fromMemory>)->Name("getPCX/memory")->Unit(benchmark::kMillisecond);
BENCHMARK(decodes<fromMemoryOfLength>)->Name("getPCXMem/memory")->Unit(benchmark::kMillisecond);
BENCHMARK(decodes<fromStream<openFile>>)->Name("getPCX/stream")->Unit(benchmark::kMillisecond);
BENCHMARK(decodes<fromStream<openUnseekable>>)
    ->Name("getPCX/unseekable")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    pc::resetMachine();
    pc::console().echoToHost = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pcx=", 6) == 0) streamPath = argv[i] + 6;
        else args.push_back(argv[i]);
    }
    std::string made;  // the picture made here, in a file of its own, removed at the end
    if (streamPath.empty()) {
        file = benchpicture::makePicture(4096, 4096);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_pcx_XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) return 1;
        made = streamPath = pattern;
        const bool written =
            write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
        if (close(fd) != 0 || !written) return 1;
    } else if (std::FILE* f = std::fopen(streamPath.c_str(), "rb")) {
        for (int c; (c = std::getc(f)) != EOF;) file.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    if (!decodesFromStream()) {
        std::fprintf(stderr, "bench_pcx: %s: not a complete 16-colour picture\n",
                     streamPath.c_str());
        if (!made.empty()) std::remove(made.c_str());
        return 2;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!made.empty()) std::remove(made.c_str());
    return 0;
}
