// Fixture of the end-to-end tests: a journal image of one generation built
// once per test program with its compressed dump, read through the dump
// bridge as the fiscal printer interface reads it (chunks joined, the dump's
// SHA-256 digest before and after), the joined MFD image as a hex and text
// dump compared with a golden file, and the image turned into the legal
// files by the analyser of its generation through the real writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "journal/DumpInformation.h"
#include "mfd_job.h"

namespace e2etest {

using Image = std::vector<uint8_t>;

// One reading of a dump through the bridge; *failed gets the first code
// that was not 0. The chunks are joined as the interface joins them.
struct Reading {
    int kind = DUMP_RANGE_COO;
    std::string first, last;  // COOs, or dates DDMMYYYY
};
Image readDump(const std::string& dump, int generation, bool compressed, const Reading& reading, int* failed,
               char* headerLine = nullptr);

// The compressed form of a flat generation-II or generation-III image file,
// read a unit at a time (the flat images are large and mostly erased).
bool writeCompressed(const std::string& flatPath, int generation, const std::string& dumpPath);

// Sixteen bytes a line: the offset, the bytes in hexadecimal, the bytes as
// text ('.' for bytes outside 0x20 to 0x7E).
std::string hexDump(const Image& image);

// Compares a text with a golden file of tests/endtoend/golden; with
// ZAVRO_WRITE_GOLDEN set in the environment it writes the golden file instead.
void expectGolden(const std::string& name, const std::string& text);

// How many times a text occurs in another.
size_t occurrences(const std::string& text, const std::string& what);

class EndToEndTest : public mfdjob::MfdJobTest {};

}  // namespace e2etest
