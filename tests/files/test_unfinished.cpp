// What a killed run leaves beside an output, as a later run finds it: a
// table of files and folders, each either removed as a leftover or kept
// (another's, alive, newer than the run, or no name of the pattern); and
// the links an output follows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_beside.h"
#include "files/unfinished.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { file, folder, folderWithFolder, link };

struct Leftover {
    const char* name;
    const char* entry;  // the name in the folder
    Kind kind;
    bool locked;  // by a writer still alive: a descriptor of this process
    bool newer;   // written after the run began
    bool removed;
};

void PrintTo(const Leftover& l, std::ostream* out) { *out << l.name; }

const Leftover leftovers[] = {
    {"file_of_a_killed_run", ".run.gif.unfinished-4321-1", Kind::file, false, false, true},
    {"folder_of_a_killed_run", ".frames.unfinished-4321-2", Kind::folder, false, false, true},
    {"file_being_written", ".run.gif.unfinished-4321-3", Kind::file, true, false, false},
    {"folder_being_written", ".frames.unfinished-4321-4", Kind::folder, true, false, false},
    {"file_newer_than_the_run", ".o.pcx.unfinished-4321-5", Kind::file, false, true, false},
    {"folder_holding_a_folder", ".frames.unfinished-4321-6", Kind::folderWithFolder, false, false,
     false},
    {"link_of_the_pattern", ".o.pcx.unfinished-4321-7", Kind::link, false, false, false},
    {"not_hidden", "o.pcx.unfinished-4321-8", Kind::file, false, false, false},
    {"no_process_number", ".o.pcx.unfinished--9", Kind::file, false, false, false},
    {"letters_for_numbers", ".o.pcx.unfinished-a-1", Kind::file, false, false, false},
    {"no_name_before", ".unfinished-4321-1", Kind::file, false, false, false},
    {"another_pattern", ".o.pcx.4321-1", Kind::file, false, false, false},
};

class LeftoverTest : public ::testing::TestWithParam<Leftover> {};

void makeFile(const fs::path& path) { std::ofstream(path) << "an unfinished picture"; }

// Its times set an hour before or after now.
void age(const fs::path& path, bool newer) {
    const timespec times[2] = {{time(nullptr) + (newer ? 3600 : -3600), 0},
                               {time(nullptr) + (newer ? 3600 : -3600), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_P(LeftoverTest, GoesOnlyWhenAKilledRunLeftIt) {
    const Leftover& l = GetParam();
    const testsupport::ScratchDir scratch;
    const fs::path path = scratch / l.entry;
    switch (l.kind) {
    case Kind::file: makeFile(path); break;
    case Kind::folder:
        fs::create_directory(path);
        makeFile(path / "frame_0000000.png");
        makeFile(path / "frame_0000001.png");
        break;
    case Kind::folderWithFolder:
        fs::create_directory(path);
        fs::create_directory(path / "inner");
        makeFile(path / "frame_0000000.png");
        break;
    case Kind::link: fs::create_symlink("elsewhere", path); break;
    }
    age(path, l.newer);
    const int lock = l.locked ? ::open(path.c_str(), O_RDONLY) : -1;
    if (l.locked) {
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    }
    makeFile(scratch / "o.pcx");

    pc::removeLeftovers(scratch.path().string());
    std::error_code ignored;
    EXPECT_EQ(!fs::exists(fs::symlink_status(path, ignored)), l.removed);
    EXPECT_TRUE(fs::exists(scratch / "o.pcx")) << "an output's file itself";
    if (l.kind == Kind::folderWithFolder) {
        EXPECT_TRUE(fs::exists(path / "inner"));
    }
    if (lock >= 0) ::close(lock);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftoverTest, ::testing::ValuesIn(leftovers),
                         [](const ::testing::TestParamInfo<Leftover>& c) {
                             return std::string(c.param.name);
                         });

// An output writes through its links to where they point, a dangling link
// and a chain of them too, and each link stays a link.
TEST(FileBeside, WritesWhereItsLinksPoint) {
    const testsupport::ScratchDir scratch;
    fs::create_directory(scratch / "sub");
    fs::create_symlink("sub/target.png", scratch / "dangling.png");
    fs::create_symlink("dangling.png", scratch / "chain.png");
    for (const char* name : {"dangling.png", "chain.png"}) {
        pc::FileBeside file((scratch / name).string());
        ASSERT_EQ(file.error(), "") << name;
        ASSERT_EQ(::write(file.fd(), "x", 1), 1);
        ASSERT_TRUE(file.putInPlace()) << file.error();
        EXPECT_TRUE(fs::is_symlink(scratch / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(scratch / "sub" / "target.png")) << name;
        fs::remove(scratch / "sub" / "target.png");
    }
    // A loop of links is refused, and neither link replaced.
    fs::create_symlink("b.png", scratch / "a.png");
    fs::create_symlink("a.png", scratch / "b.png");
    pc::FileBeside loop((scratch / "a.png").string());
    EXPECT_NE(loop.error(), "");
    EXPECT_FALSE(loop.putInPlace());
    EXPECT_TRUE(fs::is_symlink(scratch / "a.png") && fs::is_symlink(scratch / "b.png"));
}

}  // namespace
