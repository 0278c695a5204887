// Messages to the user.
#include "frontends/run/host_message.h"

#include <cerrno>
#include <cstdio>

namespace pc {

void tellUser(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

}  // namespace pc
