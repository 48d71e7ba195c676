// Reads a text file line by line through one buffer, bounded by a line
// length: a line ends at a line feed (or at the end of the file), and loses
// its line end (the line feed and a carriage return before it), so CR LF and
// LF files read alike. Any byte, a zero byte too, is part of a line. The
// reader can go back to an offset it gave, for a second pass over the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class TextLineReader {
public:
    enum Result { LINE, END, TOO_LONG, READ_ERROR };

    // Reads the open file from where it stands; lines longer than limit
    // characters (line end not counted) are refused.
    TextLineReader(FILE* file, size_t limit);

    // The next line into line: LINE; END at the end of the file; TOO_LONG
    // for a line over the limit; READ_ERROR when the file cannot be read.
    Result eNext(std::string& line);
    // Offset of the byte after the last line given.
    uint64_t ullOffset() const { return offset; }
    // Goes back (or on) to an offset that ullOffset gave.
    bool bSeek(uint64_t to);

private:
    bool bFill();

    FILE* file;
    size_t limit;
    std::vector<char> buffer;
    size_t begin = 0;  // next unread byte in the buffer
    size_t end = 0;    // bytes in the buffer
    uint64_t offset = 0;
    bool atEnd = false;
    bool failed = false;
};
