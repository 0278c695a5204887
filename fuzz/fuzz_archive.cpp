// PosPoint on arbitrary archives: the first two bytes are the picture
// number, the third says where the archive stream stands before the call (a
// fraction of the archive; 255: not yet open), the rest is the archive. The
// result must be what a plain search says: the first marker of the number
// from where the stream stood to the end, else from the start; else the
// marker and the picture file appended, and nothing else changed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

// A folder of this run's own for the two files, removed when the run ends.
std::string madeFolder;

void removeFolder() {
    std::remove((madeFolder + "/a.arc").c_str());
    std::remove((madeFolder + "/p.pcx").c_str());
    rmdir(madeFolder.c_str());
}

const std::string& folder() {
    if (madeFolder.empty()) {
        std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        pattern += "/fuzz_archive_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        madeFolder = pattern;
        std::atexit(removeFolder);
    }
    return madeFolder;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::getc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size != 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        std::abort();
}

// The first marker of n that begins at or after `from` and lies wholly in the archive.
long firstMarker(const std::vector<uint8_t>& a, int16_t n, size_t from) {
    const auto low = static_cast<uint8_t>(n),
               high = static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8);
    const uint8_t marker[8] = {'a', 'a', 'a', 'b', 'b', 'b', low, high};
    for (size_t i = from; i + 8 <= a.size(); ++i)
        if (std::memcmp(&a[i], marker, 8) == 0) return static_cast<long>(i);
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using grlibpcx::fp;
    if (size < 3) return 0;
    pc::console().echoToHost = false;
    const auto n = static_cast<int16_t>(data[0] | data[1] << 8);
    const std::vector<uint8_t> archive(data + 3, data + size);
    const std::string archivePath = folder() + "/a.arc", picturePath = folder() + "/p.pcx";
    static const uint8_t picture[] = "a picture of its own";
    writeFile(archivePath, archive.data(), archive.size());
    writeFile(picturePath, picture, sizeof picture);

    size_t start = 0;
    if (fp) std::fclose(fp);
    fp = nullptr;
    if (data[2] != 255) {
        start = archive.size() * data[2] / 255;
        fp = std::fopen(archivePath.c_str(), "r+b");
        if (!fp || std::fseek(fp, static_cast<long>(start), SEEK_SET) != 0) std::abort();
    }
    long expected = firstMarker(archive, n, start);
    if (expected < 0 && start != 0) expected = firstMarker(archive, n, 0);

    if (grlibpcx::PosPoint(archivePath.c_str(), n, picturePath.c_str()) != 0 || !fp)
        __builtin_trap();
    const long at = std::ftell(fp);
    std::fclose(fp);
    fp = nullptr;
    const std::vector<uint8_t> after = readFile(archivePath);
    if (expected >= 0) {
        if (at != expected + 8 || after != archive) __builtin_trap();
    } else {
        std::vector<uint8_t> appended = archive;
        const auto low = static_cast<uint8_t>(n),
                   high = static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8);
        const uint8_t marker[8] = {'a', 'a', 'a', 'b', 'b', 'b', low, high};
        appended.insert(appended.end(), marker, marker + 8);
        appended.insert(appended.end(), picture, picture + sizeof picture);
        if (at != static_cast<long>(archive.size()) + 8 || after != appended) __builtin_trap();
    }
    return 0;
}
