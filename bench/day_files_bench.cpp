// Cost of the day's files: the generation of a busy day's Ato COTEPE,
// PAF-ECF and Sintegra files from its journal and fiscal-memory file, and
// the split of an Ato COTEPE file into its day files, for files of more and
// more lines (the split is to be linear in them): of 1,600 Z reductions,
// where making the 1,600 files weighs most, and of 16, where the lines do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "journal_day.h"
#include "mf_files.h"
#include "writers/CotepeBreaker.h"
#include "writers/CotepeMfdInd.h"
#include "writers/JournalLayout.h"

namespace {

using namespace benchday;

constexpr char DATE[] = "20240131";
constexpr int CRZ = 16;
constexpr char SERIAL[] = "ZA010000000000012345";
constexpr char MF_FILE[] = "mf.bin";
constexpr uint32_t DAY_2024_01_31 = 8796;

journal::OtherDocRecord otherDocument(int coo, int crz, const char* type) {
    journal::OtherDocRecord doc{};
    doc.coo = coo;
    doc.crz = crz;
    std::memcpy(doc.type, type, 2);
    std::memcpy(doc.date, DATE, 8);
    std::memcpy(doc.time, "220000", 6);
    return doc;
}

// A day of `items` items closed by the Z reduction CRZ, its header filled as
// the day's opening and Z reduction fill it.
bool bWriteBusyDay(int items) {
    std::vector<uint8_t> log;
    vAppend(log, journal::TAG_OTHER_DOC, otherDocument(0, CRZ - 1, "LX"), journal::OTHER_DOC_SIZE);
    const std::vector<uint8_t> tickets = busyDayLog(items, DATE);
    log.insert(log.end(), tickets.begin(), tickets.end());
    vAppend(log, journal::TAG_OTHER_DOC, otherDocument(items, CRZ, "RZ"), journal::OTHER_DOC_SIZE);

    journal::JournalHeader header;
    header.vInitialise("03.01.00");
    namespace h = journal::header;
    const std::pair<journal::HeaderField, const char*> texts[] = {
        {h::SERIAL, SERIAL},    {h::ECF_TYPE, "ECF-IF"},           {h::BRAND, "ZAVRO"},
        {h::MODEL, "ZAVRO FS-700"}, {h::SOFTWARE_VERSION, "01.02.03"}, {h::ECF_NUMBER, "001"},
        {h::CNPJ, "12345678000195"}, {h::IE, "110042490114"},      {h::NAME, "PADARIA EXEMPLO LTDA"},
        {h::JOURNAL_DATE, DATE}, {h::GRAND_TOTAL, "000000000003980000"}, {h::CRO, "000001"},
        {h::USER_NUMBER, "01"},
    };
    for (const auto& t : texts) header.vSetText(t.first, t.second);
    header.vSetRightAligned(h::GROSS_SALE, "3980000");
    header.vSetRightAligned(h::CRZ, "000016");
    header.vSetI32(h::EXPECTED_CRZ, CRZ);
    return bWriteJournal(header, log);
}

bool bWriteFiscalMemory() {
    mftest::ZReduction z;
    z.crz = CRZ;
    z.coo = 20000;
    z.gross = 3980000;
    z.rates = {{0x0708, 3980000}};
    const std::string stream =
        mftest::MFStream(false)
            .record(mftest::SERIALIZATION, 8401, 28800,
                    mftest::serializationPayload(std::string(88, 'a'), std::string(31, 'b'), SERIAL, 0,
                                                 "ZAVRO FS-700", "ECF-IF", "ZAVRO"))
            .record(mftest::FISCALIZATION, 8401, 32400,
                    mftest::fiscalizationPayload("12345678000195", "110042490114", "", "ABCDEFGHIJ", 0x32, 0))
            .record(mftest::GT, 8401, 32500, mftest::gtPayload(0))
            .record(mftest::Z_REDUCTION, DAY_2024_01_31, 79200, mftest::zPayload(z))
            .endTag()
            .bytes();
    FILE* f = std::fopen(MF_FILE, "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(stream.data(), 1, stream.size(), f) == stream.size();
    return std::fclose(f) == 0 && written;
}

void BM_GenerateDayFiles(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    WorkDirectory dir;
    if (!dir.bReady() || !bWriteBusyDay(items) || !bWriteFiscalMemory()) {
        state.SkipWithError("cannot lay down the busy day");
        return;
    }
    C_COTEPE_MFD_IND journal;
    journal.iSetPathsAndFile("./", PRINTER, WORK, JOURNAL);
    journal.iSetHeaderToRegisterE11();
    for (auto _ : state) {
        // Without archiving, so that every iteration finds the same journal.
        if (journal.iGenerateCotepe(MF_FILE, 1, 1, true, 0, 0) != 0) {
            state.SkipWithError("the day's files were not generated");
            return;
        }
    }
    state.counters["items"] = items;
}

BENCHMARK(BM_GenerateDayFiles)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- The split ----

std::string digits(long long value, size_t width) {
    std::string d = std::to_string(value);
    return std::string(width > d.size() ? width - d.size() : 0, '0') + d;
}

std::string prefix(const char* code) { return std::string(code) + SERIAL + " " + "ZAVRO FS-700        " + "01"; }

// An Ato COTEPE file of `reductions` Z reductions and `lines` lines, its
// registers grouped as the writers write them: E01 and E02, every E12, every
// E13, then each day's coupons (E14), items (E15), Z reduction (E16) and
// payments (E21).
std::string splitInput(long lines, int reductions) {
    const long perDay = lines / reductions;
    // Besides its E12, E13 and E16 lines.
    const long documents = perDay - 3;
    const long coupons = documents / 4;
    const long items = documents / 2;
    const long payments = documents - coupons - items;
    std::string out = "E01" + std::string(SERIAL) + std::string(89, ' ') + "TDM" + std::string(28, '0') +
                      "03.01.00AC1704 01.00.00\r\n" + prefix("E02") + "\r\n";
    const auto cooOf = [&](int crz, long n) { return static_cast<long long>(crz) * (perDay + 1) + n; };
    for (int crz = 1; crz <= reductions; ++crz)
        out += prefix("E12") + digits(crz, 6) + digits(cooOf(crz, perDay), 6) + "000001" + DATE + DATE + "\r\n";
    for (int crz = 1; crz <= reductions; ++crz) out += prefix("E13") + digits(crz, 6) + "01T18000000000001000\r\n";
    const struct {
        const char* code;
        long count;
    } groups[] = {{"E14", coupons}, {"E15", items}, {"E16", 1}, {"E21", payments}};
    for (const auto& g : groups)
        for (int crz = 1; crz <= reductions; ++crz)
            for (long n = 0; n < g.count; ++n) {
                const bool z = std::string(g.code) == "E16";
                const long long coo = z ? cooOf(crz, perDay) : cooOf(crz, n);
                out += prefix(g.code) + (std::string(g.code) == "E14" ? "000001" : "") + digits(coo, 6) +
                       (z ? std::string(16, '0') + digits(crz, 6) + "RZ" + DATE : std::string(40, '0')) + "\r\n";
            }
    return out;
}

void BM_Split(benchmark::State& state, int reductions) {
    const long lines = static_cast<long>(state.range(0));
    WorkDirectory dir;
    const std::string input = splitInput(lines, reductions);
    FILE* f = dir.bReady() ? std::fopen("big_CTP.txt", "wb") : nullptr;
    if (f == nullptr || std::fwrite(input.data(), 1, input.size(), f) != input.size() || std::fclose(f) != 0) {
        state.SkipWithError("cannot write the input");
        return;
    }
    CotepeBreaker breaker;
    for (auto _ : state) {
        if (breaker.BreakCotepe("big_CTP.txt") != 0) {
            state.SkipWithError("the split failed");
            return;
        }
        // Each split makes its day files anew, as it does in use.
        state.PauseTiming();
        for (int crz = 1; crz <= reductions; ++crz) std::remove(("big_CTP_" + digits(crz, 4) + ".txt").c_str());
        state.ResumeTiming();
    }
    state.SetComplexityN(lines);
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Split1600Reductions(benchmark::State& state) { BM_Split(state, 1600); }
void BM_Split16Reductions(benchmark::State& state) { BM_Split(state, 16); }

BENCHMARK(BM_Split1600Reductions)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split16Reductions)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(400000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
