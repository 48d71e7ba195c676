// The text mirror's output buffer and its flushes to the file.
#include "writers/MirrorOutput.h"

#include <cstring>
#include <new>

#include "crypto/clock.h"

// Latin-1: the a with tilde is 0xE3, the i with acute 0xED.
const char MirrorOutput::NO_MOVEMENT[] = "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----\n";

#define ZAVRO_HASH_LINE "#########################################################\n"
#define ZAVRO_LOSS_LINE(letter) letter "-------------PERDA DE DADOS NO DOCUMENTO---------------" letter "\n"
// The margins spell ATENCAO downwards (with the Latin-1 C cedilla 0xC7 and A
// tilde 0xC3).
const char MirrorOutput::LOSS_BANNER[] = ZAVRO_HASH_LINE ZAVRO_HASH_LINE ZAVRO_HASH_LINE ZAVRO_LOSS_LINE("A")
    ZAVRO_LOSS_LINE("T") ZAVRO_LOSS_LINE("E") ZAVRO_LOSS_LINE("N") ZAVRO_LOSS_LINE("\xC7") ZAVRO_LOSS_LINE("\xC3")
        ZAVRO_LOSS_LINE("O") ZAVRO_HASH_LINE ZAVRO_HASH_LINE ZAVRO_HASH_LINE;
#undef ZAVRO_LOSS_LINE
#undef ZAVRO_HASH_LINE
const size_t MirrorOutput::LOSS_BANNER_SIZE = sizeof LOSS_BANNER - 1;

namespace {

// What a failed flush keeps: the banner and the newest lines within half the
// buffer, so that the next attempt comes after as many bytes again.
constexpr size_t KEPT_AFTER_LOSS = MirrorOutput::CAPACITY / 2;

}  // namespace

MirrorOutput::MirrorOutput() : buffer(new (std::nothrow) char[CAPACITY]) {
    if (!buffer) vFail();
}

void MirrorOutput::vSetOpenRetry(int windowMilliseconds, int pauseMilliseconds) {
    retryWindowMs = windowMilliseconds < 0 ? 0 : windowMilliseconds;
    retryPauseMs = pauseMilliseconds < 1 ? 1 : pauseMilliseconds;
}

int MirrorOutput::iCreateNewFile(const char* path) {
    const size_t n = path == nullptr ? 0 : strnlen(path, PATH_LIMIT + 1);
    vCloseKept();
    FILE* file = n == 0 || n > PATH_LIMIT ? nullptr : std::fopen(path, "w");
    if (file == nullptr || std::fclose(file) != 0) {
        vFail();
        return 1;
    }
    std::memcpy(fileName, path, n + 1);
    fileReceived = false;
    return 0;
}

void MirrorOutput::vPutLine(const char* line, size_t n) {
    if (!buffer) return;
    if (count > FLUSH_LIMIT || n + 1 > CAPACITY - count) vWriteHeld();
    if (n + 1 > CAPACITY - count) {
        // Only a line longer than the room a failed flush leaves; never
        // with the mirror's own lines.
        vFail();
        return;
    }
    std::memcpy(buffer.get() + count, line, n);
    buffer[count + n] = '\n';
    count += n + 1;
}

MirrorOutput::~MirrorOutput() { vCloseKept(); }

// The file stays open from a successful write until the job's flush or a
// failed write; the stream is unbuffered, so that each write of the held
// lines reaches the file in one call and a failed one is known at once.
FILE* MirrorOutput::pOpenForAppend(bool retry) {
    if (openFile != nullptr) return openFile;
    if (fileName[0] == '\0') return nullptr;
    FILE* file = nullptr;
    CLK_Retry_For(retry ? retryWindowMs : 0, retryPauseMs, [&] { return (file = std::fopen(fileName, "a")) != nullptr; });
    if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
    openFile = file;
    return file;
}

void MirrorOutput::vCloseKept() {
    if (openFile != nullptr) std::fclose(openFile);
    openFile = nullptr;
}

bool MirrorOutput::bWriteHeld(FILE* file) {
    if (count == 0)
        return fileReceived || std::fwrite(NO_MOVEMENT, 1, sizeof NO_MOVEMENT - 1, file) == sizeof NO_MOVEMENT - 1;
    return std::fwrite(buffer.get(), 1, count, file) == count;
}

void MirrorOutput::vFlush() {
    vWriteHeld();
    vCloseKept();
}

void MirrorOutput::vWriteHeld() {
    if (!buffer) return;
    FILE* file = pOpenForAppend(!gaveUp);
    if (file != nullptr && bWriteHeld(file)) {
        count = 0;
        bannerHeld = 0;
        fileReceived = true;
        return;
    }
    // The next flush opens the file again.
    vCloseKept();
    // A write that failed half-way may have left part of the bytes in the
    // file; they stay held and the banner marks the break.
    vFail();
    gaveUp = true;
    vKeepNewestBehindBanner();
}

void MirrorOutput::vKeepNewestBehindBanner() {
    char* const bytes = buffer.get();
    // The newest whole lines after the banner already held that fit.
    const size_t room = KEPT_AFTER_LOSS - LOSS_BANNER_SIZE;
    size_t from = bannerHeld;
    if (count - from > room) {
        from = count - room;
        while (from < count && bytes[from - 1] != '\n') ++from;
    }
    const size_t kept = count - from;
    std::memmove(bytes + LOSS_BANNER_SIZE, bytes + from, kept);
    std::memcpy(bytes, LOSS_BANNER, LOSS_BANNER_SIZE);
    bannerHeld = LOSS_BANNER_SIZE;
    count = LOSS_BANNER_SIZE + kept;
}
