#include "pcx_encoder/generator_arguments.h"

#include <cstdio>
#include <string_view>

namespace pcxencoder {

const char* generatorArgument(int argc, char** argv, const char* tool, const char* usage,
                              int& status) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    status = 2;
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::printf("%s", usage);
        status = std::fflush(stdout) == 0 ? 0 : 2;
    } else if (argc == 2 && first.size() > 1 && first[0] == '-') {
        std::fprintf(stderr, "%s: unknown option '%s' (%s --help shows the usage)\n", tool, argv[1],
                     tool);
    } else if (argc != 2 || first.empty()) {
        std::fprintf(stderr, "%s: wants one argument (%s --help shows the usage)\n", tool, tool);
    } else {
        return argv[1];
    }
    return nullptr;
}

}  // namespace pcxencoder
