// The JSON writer: strings as UTF-8 with the control characters, the quote
// and the backslash escaped; numbers in decimal, those that are not whole
// to ten significant digits (a frame rate, a time in milliseconds).
#include "inspect/json_writer.h"

#include <cmath>
#include <cstdio>

namespace pc {

void JsonWriter::beforeValue() {
    if (named_) {
        named_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) text_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    writeString(name);
    text_ += ':';
    named_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    text_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    text_ += '}';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    text_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    text_ += ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    beforeValue();
    writeString(s);
    return *this;
}

void JsonWriter::writeString(std::string_view s) {
    text_ += '"';
    for (const char c : s) {
        switch (c) {
        case '"': text_ += "\\\""; break;
        case '\\': text_ += "\\\\"; break;
        case '\n': text_ += "\\n"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
                text_ += escape;
            } else {
                text_ += c;
            }
        }
    }
    text_ += '"';
}

JsonWriter& JsonWriter::value(uint64_t number) {
    beforeValue();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    beforeValue();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    beforeValue();
    if (!std::isfinite(number)) {
        text_ += "null";
        return *this;
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.10g", number);
    text_ += digits;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    beforeValue();
    text_ += flag ? "true" : "false";
    return *this;
}

}  // namespace pc
