// Per-register temporary files and their join into the output file.
#include "writers/RegisterFileSet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "writers/WorkFile.h"

namespace {

// The C library's buffer of each temporary file: appends of a few dozen
// bytes reach the file in pieces of this size instead of the block size.
constexpr size_t APPEND_BUFFER = 64 * 1024;

}  // namespace

RegisterFileSet::RegisterFileSet(const char* prefix, int count)
    : namePrefix(prefix), registers(count < 0 ? 0 : count > MAX_REGISTERS ? MAX_REGISTERS : count) {}

RegisterFileSet::~RegisterFileSet() { vCloseAndRemove(); }

bool RegisterFileSet::bTempPath(int reg, char* path, size_t size) const {
    const int n = std::snprintf(path, size, "%s%s%02d.tmp", folder, namePrefix, reg);
    return n >= 0 && static_cast<size_t>(n) <= PATH_LIMIT && static_cast<size_t>(n) < size;
}

bool RegisterFileSet::bOpen(const char* outputPath, const char* tempFolder) {
    vCloseAndRemove();
    if (tempFolder == nullptr) tempFolder = "";
    if (outputPath == nullptr || outputPath[0] == '\0' || strnlen(outputPath, PATH_LIMIT + 1) > PATH_LIMIT ||
        strnlen(tempFolder, PATH_LIMIT + 1) > PATH_LIMIT) {
        failed = true;
        return false;
    }
    std::strcpy(output, outputPath);
    std::strcpy(folder, tempFolder);
    active = true;
    char path[PATH_LIMIT + 1];
    for (int reg = 1; reg <= registers; ++reg) {
        files[reg - 1] = bTempPath(reg, path, sizeof path) ? pCreateWorkFile(path) : nullptr;
        if (files[reg - 1] == nullptr) {
            vFail();
            return false;
        }
        vGiveBuffer(reg);
    }
    return true;
}

// The C library takes a buffer size only together with the buffer, which
// must outlive the file's closing; without one the file keeps its own.
void RegisterFileSet::vGiveBuffer(int reg) {
    auto& buffer = buffers[reg - 1];
    if (!buffer) buffer.reset(new (std::nothrow) char[APPEND_BUFFER]);
    if (buffer) std::setvbuf(files[reg - 1], buffer.get(), _IOFBF, APPEND_BUFFER);
}

void RegisterFileSet::vAppend(int reg, const char* bytes, size_t n) {
    if (reg < 1 || reg > registers) return;
    written[reg - 1] = true;
    if (!active || n == 0) return;
    if (std::fwrite(bytes, 1, n, files[reg - 1]) != n) vFail();
}

namespace {

// The prefix of a register line: code (1-3), serial (4-23), additional-MF
// letter (24), model (25-44); the first register (E01, R01) holds the ECF
// type and brand at 25-51 and the model at 52-71.
constexpr size_t PREFIX_SERIAL_AT = 3;
constexpr size_t PREFIX_LETTER_AT = 23;
constexpr size_t PREFIX_MODEL_AT = 24;
constexpr size_t FIRST_REGISTER_MODEL_AT = 51;
constexpr size_t PREFIX_TEXT_WIDTH = 20;

// A blank field takes the text, left-aligned and blank-padded.
void vFillBlankField(char* field, const char* text) {
    for (size_t i = 0; i < PREFIX_TEXT_WIDTH; ++i)
        if (field[i] != ' ') return;
    const size_t length = strnlen(text, PREFIX_TEXT_WIDTH);
    std::memcpy(field, text, length);
}

// A field takes the text, left-aligned and blank-padded, unless it is empty.
void vReplaceField(char* field, const char* text) {
    const size_t length = strnlen(text, PREFIX_TEXT_WIDTH);
    if (length == 0) return;
    std::memcpy(field, text, length);
    std::memset(field + length, ' ', PREFIX_TEXT_WIDTH - length);
}

}  // namespace

void RegisterFileSet::vSetPrinter(const char* serial, char letter, const char* model) {
    std::snprintf(printerSerial, sizeof printerSerial, "%s", serial != nullptr ? serial : "");
    std::snprintf(printerModel, sizeof printerModel, "%s", model != nullptr ? model : "");
    printerLetter = letter != '\0' ? letter : ' ';
}

void RegisterFileSet::vHoldPrinter(char letter, const char* model) {
    std::snprintf(heldModel, sizeof heldModel, "%s", model != nullptr ? model : "");
    heldLetter = letter != '\0' ? letter : ' ';
}

void RegisterFileSet::vAppendLine(int reg, const FixedWidthLine& line) {
    if (line.iFailure() != WRITER_NO_FAILURE) {
        if (failure == WRITER_NO_FAILURE) failure = line.iFailure();
        return vFail();
    }
    vAppend(reg, line.pszData(), line.uSize());
}

void RegisterFileSet::vNamePrinter(int reg, char* bytes, size_t n) const {
    const size_t modelAt = reg == 1 ? FIRST_REGISTER_MODEL_AT : PREFIX_MODEL_AT;
    if (n < modelAt + PREFIX_TEXT_WIDTH) return;
    vFillBlankField(bytes + PREFIX_SERIAL_AT, printerSerial);
    if (heldLetter != ' ') bytes[PREFIX_LETTER_AT] = heldLetter;
    if (bytes[PREFIX_LETTER_AT] == ' ') bytes[PREFIX_LETTER_AT] = printerLetter;
    vReplaceField(bytes + modelAt, heldModel);
    vFillBlankField(bytes + modelAt, printerModel);
}

void RegisterFileSet::vMarkWritten(int reg) {
    if (reg >= 1 && reg <= registers) written[reg - 1] = true;
}

bool RegisterFileSet::bCopyInto(int reg, ReplacingFile& into) {
    FILE* from = files[reg - 1];
    if (std::fflush(from) != 0 || std::fseek(from, 0, SEEK_SET) != 0) return false;
    // Line by line, each named by the printer as the job ends knowing it.
    char* line = nullptr;
    size_t room = 0;
    ssize_t got;
    bool ok = true;
    while (ok && (got = getline(&line, &room, from)) > 0) {
        vNamePrinter(reg, line, static_cast<size_t>(got));
        ok = into.bWrite(line, static_cast<size_t>(got));
    }
    std::free(line);
    // Only the file's end ends a whole copy (not a line that found no memory).
    return ok && std::feof(from) != 0 && std::ferror(from) == 0;
}

bool RegisterFileSet::bJoin() {
    if (!active) return false;
    ReplacingFile joined;
    bool ok = joined.bCreate(output);
    for (int reg = 1; ok && reg <= registers; ++reg) ok = bCopyInto(reg, joined);
    // The output is the job's temporary file, which its placing syncs
    // (GenerationFiles): not synced here as well.
    ok = ok && joined.bCommit(false);
    if (!ok) {
        joined.vDiscard();
        vFail();
        return false;
    }
    vCloseAndRemove();
    return true;
}

void RegisterFileSet::vFail() {
    failed = true;
    vCloseAndRemove();
}

void RegisterFileSet::vCloseAndRemove() {
    if (!active) return;
    char path[PATH_LIMIT + 1];
    for (int reg = 1; reg <= registers; ++reg) {
        if (files[reg - 1] == nullptr) continue;
        std::fclose(files[reg - 1]);
        files[reg - 1] = nullptr;
        if (bTempPath(reg, path, sizeof path)) std::remove(path);
    }
    active = false;
}
