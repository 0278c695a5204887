// Picture archives on real files: where PosPoint finds a picture or appends
// it, the stream it leaves, its messages, pictures read back from the
// archive stream, and archives that stay as they were when a call fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "pcx_encoder/pcx_encoder.h"
#include "pcx_support.h"
#include "runtime/console.h"
#include "scratch_dir.h"

namespace {

using grlibpcx::fp;
using grlibpcx::PosPoint;
using pcxtest::Bytes;

const std::string archiveNotOpen = "\x94\xA0\xA9\xAB  %s \xAD\xA5 \xAE\xE2\xAA\xE0\xEB\xE2!\n";
const std::string pictureNotFound = "\x94\xA0\xA9\xAB \xAD\xA5 \xAD\xA0\xA9\xA4\xA5\xAD  %s\n";
const std::string archiveUnwritten =
    "\x94\xA0\xA9\xAB  %s \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD!\n";
// "Файл  %s содержит метку архива!\n"
const std::string markerInPicture =
    "\x94\xA0\xA9\xAB  %s \xE1\xAE\xA4\xA5\xE0\xA6\xA8\xE2 "
    "\xAC\xA5\xE2\xAA\xE3 \xA0\xE0\xE5\xA8\xA2\xA0!\n";

std::string message(const std::string& format, const std::string& name) {
    return format.substr(0, format.find("%s")) + name + format.substr(format.find("%s") + 2);
}

Bytes marker(int16_t n) {
    const auto low = static_cast<uint8_t>(n),
               high = static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8);
    return {'a', 'a', 'a', 'b', 'b', 'b', low, high};
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// A 16-colour picture of w x h pixels whose pixels depend on `seed`.
Bytes picture(int w, int h, uint32_t seed) {
    pcxtest::Header header;
    header.x2 = static_cast<int16_t>(w - 1);
    header.y2 = static_cast<int16_t>(h - 1);
    header.bplin = static_cast<int16_t>((w + 7) / 8);
    Bytes data;
    Bytes line(static_cast<size_t>(4 * header.bplin));
    for (int y = 0; y < h; ++y) {
        for (size_t i = 0; i < line.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            line[i] =
                (i / 3 + static_cast<size_t>(y)) % 5 == 0 ? static_cast<uint8_t>(seed >> 16) : 0x61;
        }
        pcxencoder::encodeRuns(data, line.data(), line.size());
    }
    return pcxtest::pcxFile(header, data);
}

class Archive : public testsupport::QuietMachine {
protected:
    void SetUp() override {
        testsupport::QuietMachine::SetUp();
        closeArchive();
    }
    void TearDown() override { closeArchive(); }
    static void closeArchive() {
        if (fp) std::fclose(fp);
        fp = nullptr;
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string console() const { return pc::console().bytes; }

    testsupport::ScratchDir dir;
};

struct Request {
    int16_t picN;
    long expectedPosition;  // where fp stands after the call, 0 result
};

struct ScanCase {
    std::string what;
    Bytes archive;
    long startAt;  // fp set here before the requests (-1: not yet open)
    std::vector<Request> requests;
    size_t appended;  // bytes the requests add in all
};

// The picture file that absent numbers bring in: 1000 bytes.
const Bytes thousandBytes = Bytes(1000, 0x5A);

TEST_F(Archive, FindsOrAppendsWhereTheScansSay) {
    const Bytes p1 = picture(16, 2, 1), p2 = picture(24, 3, 2), p3 = picture(8, 1, 3);
    const Bytes three = marker(1) + p1 + marker(2) + p2 + marker(3) + p3;
    const long afterP2 = static_cast<long>(8 + p1.size() + 8 + p2.size());
    const ScanCase cases[] = {
        {"empty archive: appended, then found in the second pass", {}, -1, {{5, 8}, {5, 8}}, 1008},
        {"3 follows the stream in the first pass", three, afterP2, {{3, afterP2 + 8}}, 0},
        {"1 is found after the wrap to the start", three, afterP2, {{1, 8}}, 0},
        {"an absent number scanned twice, then appended",
         three,
         afterP2,
         {{9, static_cast<long>(three.size()) + 8}},
         1008},
        {"a marker with another number is passed over",
         marker(7) + text("xy") + marker(5),
         -1,
         {{5, 18}},
         0},
        {"overlapping candidates: the marker at the second 'a'",
         text("a") + marker(4),
         -1,
         {{4, 9}},
         0},
        {"an 'a' among the last seven bytes ends the pass", text("qqaaabbb"), -1, {{4, 16}}, 1008},
        {"a marker cut by the end of the archive ends the pass",
         text("zz") + Bytes{'a', 'a', 'a', 'b', 'b', 'b', 4},
         -1,
         {{4, 17}},
         1008},
        {"bytes before the first entry",
         text("not a marker: aabbb") + marker(2) + p2,
         -1,
         {{2, 27}},
         0},
        {"another number's marker standing where the scan begins",
         marker(6) + marker(2),
         0,
         {{2, 16}, {6, 8}},
         0},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        closeArchive();
        writeFile(dir / "a.arc", c.archive);
        writeFile(dir / "p.pcx", thousandBytes);
        if (c.startAt >= 0) {
            fp = std::fopen(path("a.arc").c_str(), "r+b");
            ASSERT_EQ(std::fseek(fp, c.startAt, SEEK_SET), 0);
        }
        for (const Request& r : c.requests) {
            ASSERT_EQ(PosPoint(path("a.arc").c_str(), r.picN, path("p.pcx").c_str()), 0);
            ASSERT_NE(fp, nullptr);
            EXPECT_EQ(std::ftell(fp), r.expectedPosition) << "picture " << r.picN;
        }
        closeArchive();
        const Bytes after = pcxtest::readFile(path("a.arc"));
        ASSERT_EQ(after.size(), c.archive.size() + c.appended);
        EXPECT_TRUE(std::equal(c.archive.begin(), c.archive.end(), after.begin()))
            << "kept as it was";
        if (c.appended) {
            EXPECT_EQ(Bytes(after.begin() + static_cast<long>(c.archive.size()), after.end()),
                      marker(c.requests.front().picN) + thousandBytes);
        }
    }
    EXPECT_EQ(console(), "");
}

// While the archive is open, PosPoint scans it whatever name it is given.
TEST_F(Archive, OneArchiveAtATime) {
    writeFile(dir / "a.arc", marker(3) + text("first") + marker(4) + text("again"));
    writeFile(dir / "b.arc", marker(4) + text("other"));
    ASSERT_EQ(PosPoint(path("a.arc").c_str(), 3, "unused"), 0);
    ASSERT_EQ(PosPoint(path("b.arc").c_str(), 4, "unused"), 0);
    char five[6] = {};
    ASSERT_EQ(std::fread(five, 1, 5, fp), 5u);
    EXPECT_STREQ(five, "again");
}

TEST_F(Archive, MessagesForFilesThatCannotBeOpened) {
    const std::string missing = path("missing.arc");
    EXPECT_EQ(PosPoint(missing.c_str(), 1, "p.pcx"), 1);
    EXPECT_EQ(fp, nullptr) << "the next call tries the archive again";
    EXPECT_EQ(console(), message(archiveNotOpen, missing));

    pc::console().bytes.clear();
    const Bytes archive = marker(1) + picture(8, 1, 1);
    writeFile(dir / "a.arc", archive);
    const std::string noPicture = path("none.pcx");
    EXPECT_EQ(PosPoint(path("a.arc").c_str(), 2, noPicture.c_str()), 1);
    EXPECT_EQ(console(), message(pictureNotFound, noPicture));
    closeArchive();
    EXPECT_EQ(pcxtest::readFile(path("a.arc")), archive) << "no marker without its picture";
}

// The file of picture n, pN.pcx. Appended piece by piece: GCC 12 at -O3 takes
// "p" + std::to_string(n) for an overlapping copy (-Wrestrict) that it is not.
std::string pictureFile(int16_t n) {
    std::string name = "p";
    name += std::to_string(n);
    name += ".pcx";
    return name;
}

// The decoders read the picture from the archive stream as from its own file.
TEST_F(Archive, PicturesReadBackFromTheStreamAreTheirOwn) {
    struct Picture {
        int16_t number;
        int w, h;
    };
    const Picture pictures[] = {{10, 37, 5}, {-2, 16, 9}, {300, 64, 3}, {7, 1, 1}};
    writeFile(dir / "a.arc", {});
    for (const Picture& p : pictures) {
        writeFile(dir / (pictureFile(p.number)),
                  picture(p.w, p.h, static_cast<uint32_t>(p.number)));
        ASSERT_EQ(PosPoint(path("a.arc").c_str(), p.number, path(pictureFile(p.number)).c_str()),
                  0);
    }
    for (int round = 0; round < 2; ++round)
        for (const int k : {2, 0, 3, 1}) {
            const Picture& p = pictures[k];
            SCOPED_TRACE(p.number);
            const std::string own = path(pictureFile(p.number));
            ASSERT_EQ(PosPoint(path("a.arc").c_str(), p.number, own.c_str()), 0);
            grlibpcx::PCXheader h{};
            uint8_t colours[48];
            ASSERT_EQ(grlibpcx::headerPCX(fp, nullptr, &h, colours), 0);
            const size_t size = pcxtest::bufferBytes(p.w, p.h);
            Bytes fromArchive(size);
            ASSERT_EQ(grlibpcx::getPCX(fp, nullptr, h, fromArchive.data(), 0, 0, -1, -1), 0);
            const pcxtest::Decoded fromFile =
                pcxtest::decode(pcxtest::readFile(own), true, 0, 0, -1, -1, size);
            EXPECT_TRUE(std::equal(fromArchive.begin(), fromArchive.end(), fromFile.buf.begin()));
        }
    EXPECT_EQ(std::filesystem::file_size(dir / "a.arc"),
              4 * 8 + picture(37, 5, 10).size() + picture(16, 9, static_cast<uint32_t>(-2)).size() +
                  picture(64, 3, 300).size() + picture(1, 1, 7).size())
        << "each picture appended once";
}

// The archive as its own picture would be copied into itself without end.
TEST_F(Archive, TheArchiveIsNotItsOwnPicture) {
    const Bytes archive = marker(1) + picture(8, 2, 4);
    writeFile(dir / "a.arc", archive);
    std::filesystem::create_hard_link(dir / "a.arc", dir / "same.pcx");
    for (const std::string& picFile : {path("a.arc"), path("same.pcx")}) {
        pc::console().bytes.clear();
        EXPECT_EQ(PosPoint(path("a.arc").c_str(), 2, picFile.c_str()), 1);
        EXPECT_EQ(console(), message(pictureNotFound, picFile));
    }
    closeArchive();
    EXPECT_EQ(pcxtest::readFile(path("a.arc")), archive);
}

// A picture whose bytes hold the marker's tags could not be found whole
// again: a later search would take them for the start of another entry.
// Refused, wherever the tags stand; near misses are appended.
TEST_F(Archive, APictureHoldingTheTagsIsNotAppended) {
    Bytes palette = picture(16, 4, 9);
    std::copy_n("aaabbb", 6, palette.begin() + 16);
    Bytes acrossBlocks(70'000, 0x0A);
    std::copy_n("aaabbb", 6, acrossBlocks.begin() + 65'533);
    struct Case {
        const char* what;
        int16_t picN;
        Bytes file;
        bool refused;
    };
    const Case cases[] = {
        {"in the palette", 2, palette, true},
        {"at the file's start", 2, text("aaabbb") + picture(8, 1, 1), true},
        {"at the file's end", 2, picture(8, 1, 1) + text("aaabbb"), true},
        {"across the copy's blocks", 2, acrossBlocks, true},
        {"begun by the number's bytes", 0x6161, text("abbb") + picture(8, 1, 1), true},
        {"near misses", 2, text("aabbb aaabb aaab bbb") + picture(8, 1, 1), false},
        {"the number's bytes, then a near miss", 0x6161, text("abb") + picture(8, 1, 1), false},
    };
    const Bytes archive = marker(1) + picture(8, 2, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeArchive();
        pc::console().bytes.clear();
        writeFile(dir / "a.arc", archive);
        writeFile(dir / "p.pcx", c.file);
        const int16_t result = PosPoint(path("a.arc").c_str(), c.picN, path("p.pcx").c_str());
        closeArchive();
        if (c.refused) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(console(), message(markerInPicture, path("p.pcx")));
            EXPECT_EQ(pcxtest::readFile(path("a.arc")), archive);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(console(), "");
            EXPECT_EQ(pcxtest::readFile(path("a.arc")), archive + marker(c.picN) + c.file);
        }
    }
}

// A copy that the file-size limit cuts short is taken back.
TEST_F(Archive, AFailedWriteLeavesTheArchiveAsItWas) {
    const Bytes archive = marker(1) + picture(40, 20, 5);
    writeFile(dir / "a.arc", archive);
    writeFile(dir / "big.pcx", Bytes(200'000, 0x33));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    rlimit limited = old;
    limited.rlim_cur = archive.size() + 100'000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int16_t result = PosPoint(path("a.arc").c_str(), 2, path("big.pcx").c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(console(), message(archiveUnwritten, path("a.arc")));
    EXPECT_EQ(fp, nullptr);
    EXPECT_EQ(pcxtest::readFile(path("a.arc")), archive);
    // And the next call works as if nothing had happened.
    ASSERT_EQ(PosPoint(path("a.arc").c_str(), 2, path("big.pcx").c_str()), 0);
    EXPECT_EQ(std::ftell(fp), static_cast<long>(archive.size()) + 8);
}

TEST_F(Archive, AnArchiveThatCannotBeOpenedIsReported) {
    std::filesystem::create_directory(dir / "folder.arc");
    EXPECT_EQ(PosPoint(path("folder.arc").c_str(), 1, "p.pcx"), 1);
    EXPECT_EQ(console(), message(archiveNotOpen, path("folder.arc")));
}

// A process killed in the middle of a large copy: the entries before it stay
// as they were, and the next search for the number does not take the cut
// copy for the picture.
TEST_F(Archive, AProcessKilledWhileAppendingLosesNothing) {
    const Bytes archive = marker(1) + picture(40, 20, 6) + marker(2) + picture(9, 9, 7);
    writeFile(dir / "a.arc", archive);
    const std::filesystem::path feed = dir / "feed";
    ASSERT_EQ(mkfifo(feed.c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Copies from the pipe until it is killed: the pipe never ends.
        PosPoint(path("a.arc").c_str(), 3, feed.c_str());
        _exit(0);
    }
    const int writer = open(feed.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const Bytes chunk(4096, 0x44);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(dir / "a.arc") < archive.size() + 100'000 &&
           std::chrono::steady_clock::now() < deadline)
        ASSERT_EQ(write(writer, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    const Bytes cut = pcxtest::readFile(path("a.arc"));
    ASSERT_GT(cut.size(), archive.size() + 100'000) << "the copy was under way";
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), cut.begin()));

    const Bytes three = picture(12, 4, 8);
    writeFile(dir / "three.pcx", three);
    ASSERT_EQ(PosPoint(path("a.arc").c_str(), 3, path("three.pcx").c_str()), 0);
    EXPECT_EQ(std::ftell(fp), static_cast<long>(cut.size()) + 8)
        << "appended anew, after the cut copy";
    closeArchive();
    const Bytes after = pcxtest::readFile(path("a.arc"));
    EXPECT_EQ(Bytes(after.begin() + static_cast<long>(cut.size()), after.end()), marker(3) + three);
    for (int16_t n : std::array<int16_t, 2>{1, 2}) {
        ASSERT_EQ(PosPoint(path("a.arc").c_str(), n, "unused"), 0);
        grlibpcx::PCXheader h{};
        uint8_t colours[48];
        EXPECT_EQ(grlibpcx::headerPCX(fp, nullptr, &h, colours), 0) << n;
    }
}

}  // namespace
