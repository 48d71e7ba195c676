// The pieces of the segmented journal file, built from its layout: the
// header of a journal reading as the printer sends it, the same header as
// the file carries it, the file's place in the printer folder, and a journal
// reading's part as the printer answers it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "printer_emulator.h"

namespace zavrotest {

// A reading's header: "MFD", the version, "COO", the first and the last
// COO (6 digits with version "001", else 7).
inline std::string readingHeader(const std::string& version, int first, int last) {
    const int digits = version == "001" ? 6 : 7;
    char text[32];
    std::snprintf(text, sizeof text, "MFD%sCOO%0*d%0*d", version.c_str(), digits, first, digits, last);
    return text;
}

// The same header as the segmented file carries it: "SFD" in place of "MFD".
inline std::string segmentedHeader(const std::string& version, int first, int last) {
    return "SFD" + readingHeader(version, first, last).substr(3);
}

// The file of the printer with this serial number, without its ending: the
// printer folder "./<serial>/", "/" and the serial number.
inline std::string segmentedStem(const std::string& serial) { return "./" + serial + "//" + serial; }

// One part of a journal reading: the more-data flag, the length and the bytes.
inline ReplySpec readingPart(const std::string& bytes, bool more = false) {
    ReplySpec reply;
    reply.data = {more ? "S" : "N", std::to_string(bytes.size()), bytes};
    return reply;
}

}  // namespace zavrotest
