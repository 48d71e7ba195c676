// The library's own processor time for one document with the segmented
// journal download on, against the same document with it off: the close of a
// non-fiscal receipt through the whole frame, after which the library reads
// the printer's COO, the file's header and the last document, reads the
// document's journal data (a header and 300 bytes) and appends it to a file
// that already holds the given number of documents. The emulated printer
// answers at once; the CPU column is the caller's thread only. The day
// journal is off, so that the difference is the segmented file's alone.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_printer.h"
#include "link/PrinterCommands.h"
#include "printer_emulator.h"
#include "zavrofiscal.h"

namespace {

using namespace zavrocmd;
using zavrobench::answer;

constexpr char SERIAL[] = "ZA0109BR000000001234";
const std::string FOLDER = std::string("./") + SERIAL + "/";
const std::string SEGMENTED = FOLDER + "/" + SERIAL + ".bin";
constexpr int FIRST_COO = 1000;
constexpr size_t DOCUMENT_BYTES = 300;

void setUpPrinter(zavrotest::PrinterEmulator& printer) {
    zavrobench::scriptPrinter(printer, SERIAL, "250");
    printer.script(LAST_DOCUMENT.pszCode, "*", answer({"24", "15032024", "101530", "0"}));
}

// A header after its mark: the version "001", "COO", the first and last COO.
std::string headerCOOs(int first, int last) {
    char text[32];
    std::snprintf(text, sizeof text, "001COO%06d%06d", first, last);
    return text;
}

size_t fileSize(int documents) { return 3 + headerCOOs(0, 0).size() + static_cast<size_t>(documents) * DOCUMENT_BYTES; }

// The segmented file of a day that has seen the given number of documents.
bool writeDay(int documents) {
    if (::mkdir(FOLDER.c_str(), 0777) != 0) return false;
    std::string bytes = "SFD" + headerCOOs(FIRST_COO, FIRST_COO + documents);
    bytes.append(static_cast<size_t>(documents) * DOCUMENT_BYTES, 'j');
    std::FILE* file = std::fopen(SEGMENTED.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The printer after its next document: its COO and the document's journal.
void scriptDocument(zavrotest::PrinterEmulator& printer, int coo) {
    std::vector<std::string> counters(14, "0");
    counters[0] = std::to_string(coo);
    printer.script(COUNTERS.pszCode, "*", answer(counters));
    const std::string reading = "MFD" + headerCOOs(coo, coo) + std::string(DOCUMENT_BYTES, 'd');
    printer.script(MFD_READING.pszCode, "*", answer({"N", std::to_string(reading.size()), reading}));
    printer.clearLog();
}

// Arguments: the download on (1) or off (0), and the documents the file holds.
void BM_DocumentWithSegmentedDownload(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    const int documents = static_cast<int>(state.range(1));
    zavrobench::PrinterSession session;
    zavrotest::PrinterEmulator& printer = session.printer;
    setUpPrinter(printer);
    if (!session.open(state)) return;
    if (ZAVRO_Config_Habilita_CAT52_Auto(0) != 0 || ZAVRO_Download_Segmentado_MFD(on) != 0 || !writeDay(documents)) {
        state.SkipWithError("cannot switch the download or write the day's file");
        return;
    }
    int coo = FIRST_COO + documents;
    for (auto _ : state) {
        state.PauseTiming();
        scriptDocument(printer, ++coo);
        state.ResumeTiming();
        if (ZAVRO_NaoFiscal_Fechar_Comprovante(false) != 0) {
            state.SkipWithError("the document failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Every document reached the file, and only with the download on.
    const int appended = on ? static_cast<int>(state.iterations()) : 0;
    struct stat st;
    if (::stat(SEGMENTED.c_str(), &st) != 0 || static_cast<size_t>(st.st_size) != fileSize(documents + appended))
        state.SkipWithError("the file does not hold the documents");
    ZAVRO_Download_Segmentado_MFD(false);
}
BENCHMARK(BM_DocumentWithSegmentedDownload)
    ->ArgNames({"on", "documents"})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->Args({1, 20000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
