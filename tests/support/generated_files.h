// The project's generated files: a generator run into a scratch folder must
// make each committed file byte for byte, and as long as the copy the build
// embeds in the programs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace testsupport {

inline std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct GeneratedFile {
    const char* name;
    size_t embeddedSize;
};

// Runs TOOLS_BIN_DIR/generator DIR and compares what it made with committedDir.
inline void expectGeneratorReproduces(const std::string& generator, const std::string& committedDir,
                                      const std::vector<GeneratedFile>& files) {
    const ScratchDir scratch;
    const std::string command =
        std::string(TOOLS_BIN_DIR) + "/" + generator + " " + scratch.path().string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const GeneratedFile& f : files) {
        const std::vector<char> made = fileBytes((scratch / f.name).string());
        EXPECT_EQ(made, fileBytes(committedDir + "/" + f.name)) << f.name;
        EXPECT_EQ(made.size(), f.embeddedSize) << f.name;
    }
}

}  // namespace testsupport
