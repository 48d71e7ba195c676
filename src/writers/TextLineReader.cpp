// Line-by-line reading of a text file through one buffer.
#include "writers/TextLineReader.h"

#include <cstring>

namespace {

constexpr size_t BUFFER_SIZE = 64 * 1024;

bool bIsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Removes the line end: the last character when it is a CR or LF, then the
// one before it when it is one too.
void vCutLineEnd(std::string& line) {
    for (int removed = 0; removed < 2 && !line.empty() && bIsLineEnd(line.back()); ++removed) line.pop_back();
}

}  // namespace

TextLineReader::TextLineReader(FILE* input, size_t lineLimit) : file(input), limit(lineLimit), buffer(BUFFER_SIZE) {
    const off_t at = file != nullptr ? ftello(file) : -1;
    if (at < 0) failed = true;
    offset = at < 0 ? 0 : static_cast<uint64_t>(at);
}

bool TextLineReader::bFill() {
    if (atEnd || failed) return false;
    begin = 0;
    end = std::fread(buffer.data(), 1, buffer.size(), file);
    if (end == 0) {
        if (std::ferror(file)) failed = true;
        atEnd = true;
    }
    return end > 0;
}

TextLineReader::Result TextLineReader::eNext(std::string& line) {
    line.clear();
    // The line with its line end may hold two characters more than the limit.
    const size_t rawLimit = limit + 2;
    bool any = false;
    for (;;) {
        if (begin == end && !bFill()) break;
        any = true;
        const char* from = buffer.data() + begin;
        const size_t available = end - begin;
        const void* feed = std::memchr(from, '\n', available);
        const size_t taken = feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - from) + 1 : available;
        if (line.size() + taken > rawLimit) return TOO_LONG;
        line.append(from, taken);
        begin += taken;
        offset += taken;
        if (feed != nullptr) break;
    }
    if (failed) return READ_ERROR;
    if (!any) return END;
    vCutLineEnd(line);
    return line.size() > limit ? TOO_LONG : LINE;
}

bool TextLineReader::bSeek(uint64_t to) {
    if (failed || fseeko(file, static_cast<off_t>(to), SEEK_SET) != 0) {
        failed = true;
        return false;
    }
    begin = end = 0;
    atEnd = false;
    offset = to;
    return true;
}
