// JSON text written as it is made: objects and arrays opened and closed in
// order, the commas and the escapes put in by the writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class JsonWriter {
public:
    // Inside an object each value is named; inside an array it is not.
    JsonWriter& key(std::string_view name);
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(uint64_t number);
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(unsigned number) { return value(static_cast<uint64_t>(number)); }
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);

    // The text, once every object and array is closed.
    const std::string& text() const { return text_; }

private:
    void beforeValue();
    void writeString(std::string_view s);

    std::string text_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool named_ = false;       // a key was just written
};

}  // namespace pc
