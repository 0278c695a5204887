// Messages to the user.
#include "frontends/run/host_message.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Control characters as escapes, the rest as it is.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (byte >= 0x20 && byte != 0x7F) {
                out += c;
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", byte);
                out += escape;
            }
        }
    }
    return out;
}

}  // namespace

namespace pc {

void tellUser(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, escaped(line).c_str());
}

std::string quoted(std::string_view text) {
    size_t kept = std::min(text.size(), quotedLimit);
    // Cut between characters, not inside one of UTF-8's several bytes.
    while (kept < text.size() && kept > 0 &&
           (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
        --kept;
    // Appended piece by piece: GCC 12 at -O3 takes a literal + a string for
    // an overlapping copy (-Wrestrict) that it is not.
    std::string out = "\"";
    out += escaped(text.substr(0, kept));
    out += '"';
    if (kept < text.size()) {
        out += "... (";
        out += std::to_string(text.size());
        out += " bytes)";
    }
    return out;
}

}  // namespace pc
