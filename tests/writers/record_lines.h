// Files written by hand in the layout tests: records joined with CR LF, and
// a record with some of its positions overwritten.
#pragma once

#include <string>
#include <vector>

namespace recordlines {

inline std::string file(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The record with the text written from the 1-based position on.
inline std::string with(std::string record, size_t position, const std::string& text) {
    return record.replace(position - 1, text.size(), text);
}

}  // namespace recordlines
