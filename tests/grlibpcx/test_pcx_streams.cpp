// The decoders on streams of every kind: a regular file and a stream in
// memory, which they read ahead in blocks, a pipe and a stream that cannot
// seek, which they read a byte at a time. Every kind gives what memory gives
// and is left exactly after the last byte decoded, at its end only when it
// ended, with what follows still to be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "grlibpcx.h"
#include "machine_fixture.h"
#include "pcx_lines.h"
#include "pcx_support.h"
#include "scratch_dir.h"

namespace {

using namespace pcxtest;
using grlibpcx::pcxDone;
using grlibpcx::pcxTruncated;

enum class Kind { regularFile, inMemory, pipe, unseekable };

std::string kindName(Kind k) {
    switch (k) {
    case Kind::regularFile: return "a regular file";
    case Kind::inMemory: return "fmemopen";
    case Kind::pipe: return "a pipe";
    default: return "a stream that cannot seek";
    }
}

// The bytes of a file as a stream of one kind. A pipe is fed by a thread of
// its own; what the test leaves unread is drained before the stream is closed.
class KindStream {
public:
    KindStream(Kind kind, const Bytes& bytes, const testsupport::ScratchDir& scratch)
        : bytes_(bytes) {
        switch (kind) {
        case Kind::regularFile: {
            const std::string path = scratch / "picture.pcx";
            std::FILE* out = std::fopen(path.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
            fp_ = std::fopen(path.c_str(), "rb");
            break;
        }
        case Kind::inMemory:
            fp_ = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
            break;
        case Kind::pipe: {
            int fds[2];
            if (pipe(fds) != 0) break;
            writer_ = std::thread([fd = fds[1], &bytes] {
                for (size_t at = 0; at < bytes.size();) {
                    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
                    if (n <= 0) break;
                    at += static_cast<size_t>(n);
                }
                close(fd);
            });
            fp_ = fdopen(fds[0], "rb");
            break;
        }
        case Kind::unseekable: {
            const cookie_io_functions_t io{readCookie, nullptr, nullptr, nullptr};
            fp_ = fopencookie(this, "rb", io);
            break;
        }
        }
    }
    ~KindStream() {
        rest();
        std::fclose(fp_);
        if (writer_.joinable()) writer_.join();
    }
    KindStream(const KindStream&) = delete;
    KindStream& operator=(const KindStream&) = delete;

    std::FILE* fp() const { return fp_; }

    // Everything still to be read.
    Bytes rest() {
        Bytes r;
        for (int c; (c = std::getc(fp_)) != EOF;) r.push_back(static_cast<uint8_t>(c));
        return r;
    }

private:
    static ssize_t readCookie(void* cookie, char* buf, size_t size) {
        auto* s = static_cast<KindStream*>(cookie);
        const size_t n = std::min(size, s->bytes_.size() - s->at_);
        std::copy_n(s->bytes_.begin() + static_cast<ptrdiff_t>(s->at_), n, buf);
        s->at_ += n;
        return static_cast<ssize_t>(n);
    }

    const Bytes& bytes_;
    size_t at_ = 0;
    std::FILE* fp_ = nullptr;
    std::thread writer_;
};

constexpr Kind kinds[] = {Kind::regularFile, Kind::inMemory, Kind::pipe, Kind::unseekable};

// Where each scan line of n bytes ends in the file, read as the run format
// says: a byte with both top bits set and the byte after it are one item of
// (byte & 0x3F) line bytes, any other byte an item of one; the item that
// completes a line ends it, and its surplus is dropped.
std::vector<size_t> lineEnds(const Bytes& file, int lines, int n) {
    std::vector<size_t> ends;
    size_t at = grlibpcx::pcxHeaderSize;
    for (int y = 0; y < lines; ++y) {
        for (int got = 0; got < n && at < file.size();) {
            const uint8_t c = file[at++];
            if ((c & 0xC0) != 0xC0) {
                ++got;
            } else {
                ++at;
                got += c & 0x3F;
            }
        }
        ends.push_back(std::min(at, file.size()));
    }
    return ends;
}

// A picture of `lines` lines of 4 planes of 10 bytes in random items: single
// bytes, runs of 0 to 63 (mostly short), runs that reach past their line;
// then a 256-colour palette of the kind many writers append, which no
// decoder reads.
Bytes randomPicture(int lines, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes data;
    for (int y = 0; y < lines; ++y) {
        for (int got = 0; got < 40;) {
            if (rng() % 3 == 0) {
                const uint8_t count = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 64 : rng() % 6);
                data.push_back(0xC0 | count);
                data.push_back(static_cast<uint8_t>(rng()));
                got += count;
            } else {
                data.push_back(static_cast<uint8_t>(rng() % 0xC0));
                ++got;
            }
        }
    }
    data.push_back(0x0C);
    for (int i = 0; i < 768; ++i) data.push_back(static_cast<uint8_t>(i));
    Header h;
    h.x2 = 79;
    h.y2 = static_cast<int16_t>(lines - 1);
    h.bplin = 10;
    return pcxFile(h, data);
}

struct Window {
    int16_t dy, h;
};

// getPCX of a window of `file` from a stream of each kind, against memory:
// the result, the buffer, the bytes still to be read and the end-of-file
// mark. A file cut short gives from memory what it gives with zeros after it.
void expectEveryKindLeavesTheStreamRight(const Bytes& file, int lines, Window win, size_t position,
                                         bool truncated) {
    testsupport::ScratchDir scratch;
    const int rows = win.h == -1 ? lines : win.h;
    const size_t size = bufferBytes(80, rows);
    Bytes padded = file;
    padded.resize(file.size() + 64 * 1024, 0);
    const Decoded want = decode(padded, false, 0, win.dy, -1, win.h, size);
    for (Kind kind : kinds) {
        SCOPED_TRACE(testing::Message() << kindName(kind) << ", window from line " << win.dy);
        KindStream s(kind, file, scratch);
        ASSERT_NE(s.fp(), nullptr);
        grlibpcx::PCXheader header{};
        uint8_t colours[48];
        ASSERT_EQ(grlibpcx::headerPCX(s.fp(), nullptr, &header, colours), 0);
        Bytes buf(size + guard, sentinel);
        EXPECT_EQ(grlibpcx::getPCX(s.fp(), nullptr, header, buf.data(), 0, win.dy, -1, win.h),
                  truncated ? pcxTruncated : pcxDone);
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + static_cast<ptrdiff_t>(size)),
                  Bytes(want.buf.begin(), want.buf.begin() + static_cast<ptrdiff_t>(size)));
        EXPECT_EQ(std::feof(s.fp()) != 0, truncated);
        if (kind == Kind::regularFile || kind == Kind::inMemory) {
            EXPECT_EQ(std::ftell(s.fp()), static_cast<long>(position));
        }
        EXPECT_EQ(s.rest(), Bytes(file.begin() + static_cast<ptrdiff_t>(position), file.end()));
    }
}

using PcxStreams = testsupport::QuietMachine;
using PcxStreamsOnScreen = testsupport::Mode12;

// Pictures of several blocks of read-ahead, whose items the block ends cut
// wherever they fall, decoded whole, stopping early and from a file cut short.
TEST_F(PcxStreams, EveryKindOfStreamIsLeftAfterTheLastLineDecoded) {
    constexpr int lines = 6000;
    for (uint32_t seed : {1u, 2u, 3u}) {
        const Bytes file = randomPicture(lines, seed);
        ASSERT_GT(file.size(), 2 * grlibpcx::ReadAhead::size);
        const std::vector<size_t> ends = lineEnds(file, lines, 40);
        expectEveryKindLeavesTheStreamRight(file, lines, {0, -1}, ends[lines - 1], false);
        expectEveryKindLeavesTheStreamRight(file, lines, {3000, 700}, ends[3700], false);
        expectEveryKindLeavesTheStreamRight(file, lines, {0, 1}, ends[1], false);
        const Bytes cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(ends[5000] + 1));
        expectEveryKindLeavesTheStreamRight(cut, lines, {0, -1}, cut.size(), true);
    }
}

// A run's tag as the last byte of a block: its value is the first byte of the
// next; and as the very last byte of a file, a run with no value.
TEST_F(PcxStreams, ARunCutByTheEndOfABlockOrOfTheFile) {
    constexpr int lines = 1000;
    Bytes data;
    const auto literal = [&data] { data.push_back(static_cast<uint8_t>(data.size() % 0xC0)); };
    while (data.size() < grlibpcx::ReadAhead::size - 1) literal();
    data.push_back(0xC5);  // the block's last byte
    data.push_back(0x5A);
    while (data.size() < 40 * lines) literal();
    Header h;
    h.x2 = 79;
    h.y2 = lines - 1;
    h.bplin = 10;
    const Bytes file = pcxFile(h, data);
    const std::vector<size_t> ends = lineEnds(file, lines, 40);
    expectEveryKindLeavesTheStreamRight(file, lines, {0, -1}, ends[lines - 1], false);
    const size_t firstBlock = grlibpcx::pcxHeaderSize + grlibpcx::ReadAhead::size;
    const Bytes cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(firstBlock));
    expectEveryKindLeavesTheStreamRight(cut, lines, {0, -1}, cut.size(), true);
}

// writePCX leaves a stream as getPCX does, after the line below its window.
TEST_F(PcxStreamsOnScreen, WritePcxLeavesEveryKindOfStreamAfterTheLastLineItReads) {
    constexpr int lines = 3000;
    const Bytes file = randomPicture(lines, 4);
    const std::vector<size_t> ends = lineEnds(file, lines, 40);
    testsupport::ScratchDir scratch;
    for (Kind kind : kinds) {
        SCOPED_TRACE(kindName(kind));
        KindStream s(kind, file, scratch);
        grlibpcx::PCXheader header{};
        uint8_t colours[48];
        ASSERT_EQ(grlibpcx::headerPCX(s.fp(), nullptr, &header, colours), 0);
        EXPECT_EQ(grlibpcx::writePCX(s.fp(), nullptr, header, 0, 0, 0, 900, -1, 400), pcxDone);
        EXPECT_EQ(s.rest(), Bytes(file.begin() + static_cast<ptrdiff_t>(ends[1300]), file.end()));
    }
}

}  // namespace
