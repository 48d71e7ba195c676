// The text mirror's file and its output buffer: lines collect in a buffer of
// 20480 bytes and go to the file in one append whenever a line arrives while
// more than 19456 bytes are held, and at the end of the job.
//
// The file is the path the job gives (the fan-out gives a temporary name in
// the output folder and puts it in place only when the job succeeded); it is
// created empty at the start and every flush appends to it, the file staying
// open between the flushes of a full buffer until the job's flush. A flush that
// cannot open the file tries again, sleeping between attempts, for up to ten
// seconds; after a loss it tries once. When it gives up, the lines held are
// kept behind the data-loss banner, as many of the newest as half the buffer
// takes, so that the banner precedes whatever reaches the file later and the
// buffer never holds more than 20480 bytes. A file that cannot be created or
// a flush that does not reach the file marks the output failed (bFailed) for
// the job's failure query.
//
// A flush that finds nothing to write, in a file that has received nothing,
// writes the no-movement text as one line (57 characters and the line end),
// so that the file ends with a line end like every other mirror and a
// signature line appended to it stands on a line of its own.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

class MirrorOutput {
public:
    static constexpr size_t CAPACITY = 20480;
    static constexpr size_t FLUSH_LIMIT = 19456;
    // Longest file path taken.
    static constexpr size_t PATH_LIMIT = 1023;
    // The text of a job that printed nothing (Latin-1, with its line end).
    static const char NO_MOVEMENT[];
    // The data-loss banner: 13 lines of 57 characters, each with its line end.
    static const char LOSS_BANNER[];
    static const size_t LOSS_BANNER_SIZE;

    MirrorOutput();
    ~MirrorOutput();
    MirrorOutput(const MirrorOutput&) = delete;
    MirrorOutput& operator=(const MirrorOutput&) = delete;

    // Creates (or empties) the file and keeps its path: 0; 1 when the file
    // cannot be created or the path is empty or too long, keeping the
    // previous path. Held lines stay where they are.
    int iCreateNewFile(const char* path);
    // Appends the line and its line end, flushing first when more than
    // FLUSH_LIMIT bytes are held or the line would not fit.
    void vPutLine(const char* line, size_t n);
    // Writes what the buffer holds (or the no-movement text) to the file and
    // closes it; the next write opens it again.
    void vFlush();

    bool bFailed() const { return failed; }
    size_t uHeld() const { return count; }
    const char* pszFileName() const { return fileName; }

    // How long a flush keeps trying to open the file, and the sleep between
    // two attempts (ten seconds and a quarter of a second unless set).
    void vSetOpenRetry(int windowMilliseconds, int pauseMilliseconds);

private:
    void vWriteHeld();
    FILE* pOpenForAppend(bool retry);
    void vCloseKept();
    bool bWriteHeld(FILE* file);
    void vKeepNewestBehindBanner();
    void vFail() { failed = true; }

    std::unique_ptr<char[]> buffer;
    // The file, open for appending since the last successful flush.
    FILE* openFile = nullptr;
    size_t count = 0;
    // Bytes of the banner at the start of the buffer (0 or the banner's size).
    size_t bannerHeld = 0;
    char fileName[PATH_LIMIT + 1] = {};
    bool failed = false;
    // A flush gave up: later ones try to open the file once.
    bool gaveUp = false;
    bool fileReceived = false;
    int retryWindowMs = 10000;
    int retryPauseMs = 250;
};
