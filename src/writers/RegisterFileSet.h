// The temporary files of a register writer, one per register ("ctp_tmp_01.tmp"
// ...), each line appended at once to its register's file, and their join in
// register order into the output file at the end of the job; with a flag per
// register telling whether it got a line since the flags were last cleared.
//
// A failure anywhere (a path that does not fit, a file that cannot be made,
// a write that does not go through, a line unfit to be written) ends the set: every temporary file is
// closed and removed, later lines are dropped, nothing is written under the
// output name, and the failure stays recorded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "link/ReplacingFile.h"
#include "writers/FixedWidthLine.h"

class RegisterFileSet {
public:
    static constexpr int MAX_REGISTERS = 21;
    // Longest output path and longest temporary file path taken.
    static constexpr size_t PATH_LIMIT = 1023;

    // namePrefix: the temporary names without the register number and
    // ".tmp" ("ctp_tmp_"); registers: how many (at most MAX_REGISTERS).
    RegisterFileSet(const char* namePrefix, int registers);
    RegisterFileSet(const RegisterFileSet&) = delete;
    RegisterFileSet& operator=(const RegisterFileSet&) = delete;
    // Removes temporary files still open (a job that never joined).
    ~RegisterFileSet();

    // Keeps the output path and creates (or truncates) the temporary files in
    // the folder, which is a prefix of their names ("Temp/"; null or empty is
    // the current folder). A set already open is given up first.
    bool bOpen(const char* output, const char* tempFolder);
    // Appends bytes to the file of register reg (1 to registers); another
    // number, or a set that is not open, takes nothing.
    void vAppend(int reg, const char* bytes, size_t n);
    // Appends a register line. A line unfit to be written
    // (FixedWidthLine::iFailure) ends the set instead, keeping the line's
    // failure code. At the join every line of the set gets the printer as
    // the job then knows it: that of vSetPrinter stands where the line leaves
    // it blank (its serial at positions 4-23, its additional-MF letter at 24
    // and its model at 25-44, at 52-71 on the first register, E01 and R01,
    // whose 25-51 hold the ECF type and brand); the letter and model of
    // vHoldPrinter stand there whatever the line holds.
    void vAppendLine(int reg, const FixedWidthLine& line);
    // The printer the lines name (each text cut to 20 characters).
    void vSetPrinter(const char* serial, char letter, const char* model);
    // The letter and model every line names; a blank letter or an empty
    // model leaves each line's own.
    void vHoldPrinter(char letter, const char* model);
    // Joins the files in register order into the output file (written under a
    // temporary name and renamed into place, not synced: the output is a
    // job's temporary file, which its placing syncs) and removes them.
    bool bJoin();

    // Each append marks its register (1 to registers) as written.
    bool bWritten(int reg) const { return reg >= 1 && reg <= registers && written[reg - 1]; }
    void vMarkWritten(int reg);
    void vClearWritten() { written.fill(false); }

    bool bIsOpen() const { return active; }
    bool bFailed() const { return failed; }
    // The failure code of the first line refused, else WRITER_NO_FAILURE.
    int iFailure() const { return failure; }
    const char* pszOutput() const { return output; }

private:
    bool bTempPath(int reg, char* path, size_t size) const;
    void vFail();
    void vCloseAndRemove();
    void vGiveBuffer(int reg);
    // Copies register reg's file into the joined output, each line named.
    bool bCopyInto(int reg, ReplacingFile& into);
    // The prefix of a line of register reg as vAppendLine describes it.
    void vNamePrinter(int reg, char* bytes, size_t n) const;

    const char* namePrefix;
    int registers;
    bool active = false;
    bool failed = false;
    int failure = WRITER_NO_FAILURE;
    std::array<FILE*, MAX_REGISTERS> files{};
    // The files' stream buffers, kept for the set's life (the destructor's
    // body closes the files before the buffers go).
    std::array<std::unique_ptr<char[]>, MAX_REGISTERS> buffers;
    std::array<bool, MAX_REGISTERS> written{};
    char printerSerial[21] = {};
    char printerLetter = ' ';
    char printerModel[21] = {};
    char heldLetter = ' ';
    char heldModel[21] = {};
    char output[PATH_LIMIT + 1] = {};
    char folder[PATH_LIMIT + 1] = {};
};
