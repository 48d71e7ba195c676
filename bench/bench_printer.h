// What the benchmarks that drive the emulated printer through the exports
// share: a fresh working folder for the library's files, the printer's
// answers, and a session with the library's port open on the printer.
#pragma once

#include <benchmark/benchmark.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crypto/clock.h"
#include "link/PrinterCommands.h"
#include "printer_emulator.h"
#include "zavrofiscal.h"

namespace zavrobench {

// A fresh working folder for the library's files, removed afterwards.
class WorkFolder {
public:
    WorkFolder() {
        ready_ = getcwd(previous_, sizeof previous_) != nullptr && mkdtemp(folder_) != nullptr && chdir(folder_) == 0;
    }
    ~WorkFolder() {
        if (ready_ && chdir(previous_) == 0) nftw(folder_, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    bool ready() const { return ready_; }

private:
    static int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

    char folder_[32] = "/tmp/zavro_bench.XXXXXX";
    char previous_[4096] = "";
    bool ready_ = false;
};

// An answer with data fields 6 onward, the status words and return code 0.
inline zavrotest::ReplySpec answer(std::vector<std::string> data = {}) {
    zavrotest::ReplySpec scripted;
    scripted.data = std::move(data);
    return scripted;
}

// A printer that answers every command, with its serial number, the model
// "QR-P31 GXII" and the firmware build given.
inline void scriptPrinter(zavrotest::PrinterEmulator& printer, const std::string& serial, const std::string& build) {
    printer.setDefaultReply(answer());
    printer.script(zavrocmd::SERIALIZATION_TABLE.pszCode, "*",
                   answer({serial, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"}));
    std::vector<std::string> internal(17, "0");
    internal.push_back(build);
    printer.script(zavrocmd::INTERNAL_DATA.pszCode, "*", answer(internal));
}

// The emulated printer answering at once, in a fresh working folder; once
// opened, the library's port on it with the transport's waits shortened.
// The port is closed and the waits restored at the end.
class PrinterSession {
public:
    PrinterSession() = default;
    PrinterSession(const PrinterSession&) = delete;
    PrinterSession& operator=(const PrinterSession&) = delete;
    ~PrinterSession() {
        if (!open_) return;
        ZAVRO_Serial_Fechar_Porta();
        CLK_Set_Transport_Waits(-1, -1);
    }

    // Opens the port on the printer as scripted so far; false, with the
    // benchmark skipped, when the folder or the port fails.
    bool open(benchmark::State& state) {
        if (!work_.ready()) {
            state.SkipWithError("no working folder");
            return false;
        }
        CLK_Set_Transport_Waits(10, 300);
        std::string device = printer.devicePath();
        open_ = ZAVRO_Serial_Abrir_Porta_Full_Add(115200, &device[0]) == 0;
        if (!open_) {
            CLK_Set_Transport_Waits(-1, -1);
            state.SkipWithError("cannot open the emulated printer");
        }
        return open_;
    }

    zavrotest::PrinterEmulator printer;

private:
    WorkFolder work_;
    bool open_ = false;
};

}  // namespace zavrobench
