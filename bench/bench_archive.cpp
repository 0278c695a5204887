// PosPoint for the last picture of a 256 MB archive of many pictures,
// scanned from the start, beside reading the same file once with cat (to
// /dev/null) in the same run: `vs_cat` is the scan's time over cat's.
// `bench_archive --archive-mb=N` makes an archive of N MB instead.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bios/power_on.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

constexpr size_t pictureBytes = 64 * 1024;
size_t archiveMegabytes = 256;
std::string folder, archivePath;
int16_t lastPicture = 0;

// Entries of 64 KB pictures whose bytes come from a generator, so that an
// 'a' (the marker's first byte) stands every 256 bytes or so.
bool makeArchive() {
    std::FILE* f = std::fopen(archivePath.c_str(), "wb");
    if (!f) return false;
    std::vector<uint8_t> entry(8 + pictureBytes);
    uint32_t seed = 1;
    const size_t entries = archiveMegabytes * 1024 * 1024 / entry.size();
    bool ok = true;
    for (size_t n = 0; n < entries && ok; ++n) {
        const auto number = static_cast<uint16_t>(n);
        const auto low = static_cast<uint8_t>(number), high = static_cast<uint8_t>(number >> 8);
        const uint8_t marker[8] = {'a', 'a', 'a', 'b', 'b', 'b', low, high};
        std::memcpy(entry.data(), marker, sizeof marker);
        for (size_t i = 8; i < entry.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            entry[i] = static_cast<uint8_t>(seed >> 16);
        }
        ok = std::fwrite(entry.data(), 1, entry.size(), f) == entry.size();
        lastPicture = static_cast<int16_t>(number);
    }
    return std::fclose(f) == 0 && ok;
}

double secondsOf(void (*work)()) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void catArchive() {
    if (std::system(("cat '" + archivePath + "' >/dev/null").c_str()) != 0) std::abort();
}

void findLastPicture() {
    if (grlibpcx::fp) std::fclose(grlibpcx::fp);
    grlibpcx::fp = nullptr;
    if (grlibpcx::PosPoint(archivePath.c_str(), lastPicture, "") != 0) std::abort();
}

void posPointLast(benchmark::State& state) {
    double cat = 0, scan = 0;
    for (auto _ : state) {
        cat += secondsOf(catArchive);
        const double s = secondsOf(findLastPicture);
        scan += s;
        state.SetIterationTime(s);
    }
    state.counters["vs_cat"] = scan / cat;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(archivePath)));
}

}  // namespace

BENCHMARK(posPointLast)
    ->Name("PosPoint/lastOf256MB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    pc::resetMachine();
    pc::console().echoToHost = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--archive-mb=", 13) == 0)
            archiveMegabytes = std::strtoul(argv[i] + 13, nullptr, 10);
        else args.push_back(argv[i]);
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench_archive_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    folder = pattern;
    archivePath = folder + "/pictures.arc";
    int status = 2;
    if (makeArchive()) {
        catArchive();  // the file in the page cache, as for every run after
        int count = static_cast<int>(args.size());
        benchmark::Initialize(&count, args.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        status = 0;
    }
    std::filesystem::remove_all(folder);
    return status;
}
