// A JSON text written front to back: objects, arrays, numbers and strings of any bytes, for the
// answers the page reads and the reports the grader writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace basics {

// A JSON text written front to back; the caller places the commas.
class Json {
public:
    Json& raw(std::string_view text) {
        text_.append(text);
        return *this;
    }
    template <typename Integer>
    Json& number(Integer value) {
        text_.append(std::to_string(value));
        return *this;
    }
    // Any bytes: quotes, backslashes and control bytes escaped; the rest as they are (a reader
    // decodes them as UTF-8; the page takes a bad sequence as U+FFFD).
    Json& string(std::string_view text) {
        text_.push_back('"');
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text_.push_back('\\');
                text_.push_back(c);
            } else if (byte < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                text_.append("\\u00");
                text_.push_back(hex[byte >> 4U]);
                text_.push_back(hex[byte & 0xFU]);
            } else {
                text_.push_back(c);
            }
        }
        text_.push_back('"');
        return *this;
    }
    Json& field(std::string_view name) {
        if (!text_.empty() && text_.back() != '{') text_.push_back(',');
        return string(name).raw(":");
    }
    template <typename Values, typename Write>
    Json& array(const Values& values, Write write) {
        text_.push_back('[');
        bool first = true;
        for (const auto& value : values) {
            if (!first) text_.push_back(',');
            first = false;
            write(*this, value);
        }
        text_.push_back(']');
        return *this;
    }
    // An array of `count` values, write(json, i) writing value i.
    template <typename Write>
    Json& arrayOf(std::size_t count, Write write) {
        text_.push_back('[');
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) text_.push_back(',');
            write(*this, i);
        }
        text_.push_back(']');
        return *this;
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace basics
