// The Sintegra writer: its job, its item file and its records.
#include "writers/DOCSIN.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "link/TemporaryNames.h"
#include "writers/DOCPAF.h"
#include "writers/RegisterText.h"
#include "writers/TableMemory.h"
#include "writers/WorkFile.h"

using regtext::llReadNumber;
using regtext::vSetSlot;

namespace {

// The copy buffer for moving the item file into the output; it lives on the stack of the copy, so
// each read moves at most 16 KiB.
constexpr size_t COPY_CHUNK = 16 * 1024;
constexpr size_t DESCRIPTION_WIDTH = 53;

// A rate whose number reads as zero counts as not numeric here, so the 60D and 60R lines then get
// a base of 0.
bool bRateReadsAsNumber(const char* rate) { return llReadNumber(rate) != 0; }

// Whether text a comes before text b as the fields of a record show them:
// byte by byte, blank-padded to the width.
bool bFieldBefore(const char* a, const char* b, size_t width) {
    // A pointer stops at its terminator and blanks stand in from there, so with width 3 "A" and "A
    // " compare equal and neither comes before.
    for (size_t i = 0; i < width; ++i) {
        const unsigned char left = *a != '\0' ? static_cast<unsigned char>(*a++) : ' ';
        const unsigned char right = *b != '\0' ? static_cast<unsigned char>(*b++) : ' ';
        if (left != right) return left < right;
    }
    return false;
}

}  // namespace

DOCSIN::DOCSIN() : DOCSIN(sintegra::Tables::STANDARD) {}

DOCSIN::DOCSIN(const sintegra::Tables::Capacities& capacities) : tables(capacities) {}

// Ending without commit discards any uncommitted output and removes the item file.
DOCSIN::~DOCSIN() { vEnd(false); }

// ---- The job and its files ----

void DOCSIN::vStartSINTEGRA(const char* path, bool framedJob) {
    // Any earlier job is ended without commit, so its output is discarded before the state is
    // reset.
    vEnd(false);
    ecf = {};
    place = {};
    records60 = 0;
    records75 = 0;
    framed = framedJob;
    masterWritten = false;
    complementWritten = false;
    otherRecords = 0;
    failed = false;
    leftOut = false;
    failure = WRITER_NO_FAILURE;
    // When the output cannot be created the job never becomes active, so every later write returns
    // at once.
    if (!output.bCreate(path)) {
        failed = true;
        return;
    }
    active = true;
    if (!bCreateItemFile(path)) vFail();
}

bool DOCSIN::bCreateItemFile(const char* path) {
    // The item file's path is the job path with a fixed suffix; a path that would be cut short is
    // refused rather than used.
    const int n = std::snprintf(itemPath, sizeof itemPath, "%s%s", path, tempname::SINTEGRA_ITEM_FILE);
    if (n < 0 || static_cast<size_t>(n) >= sizeof itemPath) return false;
    itemFile = pCreateWorkFile(itemPath);
    return itemFile != nullptr;
}

void DOCSIN::vCloseItemFile() {
    // The null check lets this run on every end, and the work file is removed once closed.
    if (itemFile == nullptr) return;
    std::fclose(itemFile);
    itemFile = nullptr;
    std::remove(itemPath);
}

void DOCSIN::vEndSINTEGRA() { vEnd(true); }

void DOCSIN::vFail() {
    failed = true;
    vEnd(false);
}

// The item file and tables are released on every call, even for an inactive job; only an active
// one is committed or discarded.
void DOCSIN::vEnd(bool commit) {
    vCloseItemFile();
    tables.vRelease();
    if (!active) return;
    active = false;
    if (!commit) {
        output.vDiscard();
        return;
    }
    // The output is the job's temporary file, which its placing syncs.
    if (!output.bCommit(false)) failed = true;
}

// Only the first failure code is kept; a later bad line still ends the job but keeps the earlier
// code.
bool DOCSIN::bLineFits(const FixedWidthLine& line) {
    if (line.iFailure() == WRITER_NO_FAILURE) return true;
    if (failure == WRITER_NO_FAILURE) failure = line.iFailure();
    vFail();
    return false;
}

// The frame comes first; records 10 and 11 keep their own flags, so they appear at most once.
void DOCSIN::vWriteRecord(const FixedWidthLine& line, long long* counter) {
    vWriteFrame();
    vWriteLine(line, counter);
}

void DOCSIN::vWriteFrame() {
    if (!framed) return;
    vSave10();
    vSave11();
}

void DOCSIN::vWriteLine(const FixedWidthLine& line, long long* counter) {
    if (!active || !bLineFits(line)) return;
    if (!output.bWrite(line.pszData(), line.uSize())) {
        vFail();
        return;
    }
    // The counter moves only once the whole line is in the output.
    ++*counter;
}

// YYYYMMDD of a day number, the calendar date (UTC) of that day; the last
// day asked for is kept, since the items of a day come together.
void DOCSIN::vDate(int day, char* out) {
    // Reusing the last date saves the conversion for runs of items of the same day.
    if (!dateKept || day != keptDay) {
        DOCPAF::vJulianDateToStr(day, keptDate);
        keptDay = day;
        dateKept = true;
    }
    std::memcpy(out, keptDate, sizeof keptDate);
}

// ---- Identity and establishment ----

void DOCSIN::vSaveSintegraData(const char* name, const char* street, const char* number, const char* complement,
                               const char* district, const char* city, const char* uf, const char* cep,
                               const char* fax, const char* phone, const char* contact, const char* firstDate,
                               const char* lastDate) {
    vSetSlot(place.szName, name);
    vSetSlot(place.szStreet, street);
    vSetSlot(place.szNumber, number);
    vSetSlot(place.szComplement, complement);
    vSetSlot(place.szDistrict, district);
    vSetSlot(place.szCity, city);
    vSetSlot(place.szUF, uf);
    vSetSlot(place.szCEP, cep);
    vSetSlot(place.szFax, fax);
    vSetSlot(place.szPhone, phone);
    vSetSlot(place.szContact, contact);
    vSetSlot(place.szFirstDate, firstDate);
    vSetSlot(place.szLastDate, lastDate);
}

int DOCSIN::iSetECFid(const char* serial, const char* ecfNumber, const char* cnpj, const char* ie) {
    regtext::vKeepIfGiven(ecf.szSerial, serial);
    regtext::vKeepIfGiven(ecf.szNumber, ecfNumber);
    // Once record 10 is out, its CNPJ and IE can no longer change; serial and number are still
    // taken.
    if (masterWritten) return 0;
    if (regtext::bNamesRegistration(cnpj)) vSetSlot(ecf.szCNPJ, cnpj);
    if (regtext::bNamesRegistration(ie)) vSetSlot(ecf.szIE, ie);
    return 0;
}

void DOCSIN::vSave10() {
    // The flag is set after the attempt, so record 10 is tried at most once per job.
    if (masterWritten) return;
    FixedWidthLine line;
    sintegra::vFormat10(line, ecf, place);
    vWriteLine(line, &otherRecords);
    masterWritten = true;
}

void DOCSIN::vSave11() {
    // In a framed job record 11 must follow record 10, so 10 is written first.
    if (framed) vSave10();
    if (complementWritten) return;
    FixedWidthLine line;
    sintegra::vFormat11(line, place);
    vWriteLine(line, &otherRecords);
    complementWritten = true;
}

// ---- The fiscal day ----

void DOCSIN::vSave60M(int day, int cooFirst, int cooLast, int crz, int cro, long long grossSales,
                      long long grandTotal) {
    char date[9];
    vDate(day, date);
    FixedWidthLine line;
    sintegra::vFormat60M(line, date, ecf, cooFirst, cooLast, crz, cro, grossSales, grandTotal);
    vWriteRecord(line, &records60);
}

void DOCSIN::vSave60A(int day, const char* rate, long long value) {
    char date[9];
    vDate(day, date);
    FixedWidthLine line;
    sintegra::vFormat60A(line, date, ecf.szSerial, rate, value);
    vWriteRecord(line, &records60);
}

int DOCSIN::iAddItem(int day, int coo, int, int item, const char* code, long long quantity,
                     const char* description, const char* unit, long long value, long long base, const char* rate,
                     long long tax) {
    // The third argument is not read; the result is always 0.
    if (!active) return 0;
    sintegra::Item entry = {};
    entry.iDay = day;
    vDate(day, entry.szDate);
    vSetSlot(entry.szCode, code);
    regtext::bItemDescription(description, false, entry.szDescription, DESCRIPTION_WIDTH);
    vSetSlot(entry.szUnit, unit);
    vSetSlot(entry.szRate, rate);
    entry.llQuantity = quantity;
    entry.llValue = value;
    entry.llTax = tax;
    // The item enters the tables first; a left-out item only raises the flag and writes no 60I
    // line.
    switch (tables.eAdd(entry)) {
        case sintegra::Tables::Result::LeftOut: leftOut = true; return 0;
        case sintegra::Tables::Result::NoMemory: vFail(); return 0;
        case sintegra::Tables::Result::Added: break;
    }
    FixedWidthLine line;
    sintegra::vFormat60I(line, entry.szDate, ecf.szSerial, coo, item, entry.szCode, quantity, value, base,
                         entry.szRate, tax);
    if (!bLineFits(line)) return 0;
    // 60I lines go to the item file, not the output, until vSave60I copies them.
    if (std::fwrite(line.pszData(), 1, line.uSize(), itemFile) != line.uSize()) vFail();
    return 0;
}

void DOCSIN::vSave60D() {
    const auto& entries = tables.dayEntries();
    // Checking active stops the loop right after a failed write.
    for (uint32_t i = 0; active && i < entries.uSize(); ++i) {
        const sintegra::DayEntry& e = entries[i];
        const sintegra::Product& p = tables.products()[e.uProduct];
        FixedWidthLine line;
        sintegra::vFormat60D(line, tables.pszDayDate(), ecf.szSerial, p.szCode, e.llQuantity, e.llValue,
                             bRateReadsAsNumber(p.szRate) ? e.llValue : 0, p.szRate, e.llTax);
        vWriteRecord(line, &records60);
    }
}

void DOCSIN::vSave60I() {
    // The item file's position is its end: lines to copy, the frame first.
    if (active && std::ftell(itemFile) > 0) vWriteFrame();
    // The copy is tried even with an empty item file; it then writes nothing.
    if (active && !bCopyItemFile()) vFail();
}

bool DOCSIN::bCopyItemFile() {
    // Buffered item lines must reach the file before it is read back from its start.
    if (std::fflush(itemFile) != 0 || std::fseek(itemFile, 0, SEEK_SET) != 0) return false;
    char chunk[COPY_CHUNK];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, itemFile)) > 0) {
        if (!output.bWrite(chunk, got)) return false;
        // Each copied line ends in a newline, so three lines copied add three to the 60 count.
        records60 += std::count(chunk, chunk + got, '\n');
    }
    // Later items are appended after the lines copied.
    return std::ferror(itemFile) == 0 && std::fseek(itemFile, 0, SEEK_END) == 0;
}

void DOCSIN::vClear60DI() {
    tables.vClearDay();
    // Truncating empties the item file so the next day's 60I lines start fresh; a failure ends the
    // job.
    if (itemFile == nullptr) return;
    if (std::fflush(itemFile) != 0 || ftruncate(fileno(itemFile), 0) != 0 || std::fseek(itemFile, 0, SEEK_SET) != 0)
        vFail();
}

// ---- The whole job ----

void DOCSIN::vClear60R() { tables.vClearMonths(); }

void DOCSIN::vClear75() { tables.vClearProducts(); }

void DOCSIN::vSave60R() {
    const auto& entries = tables.monthEntries();
    for (uint32_t i = 0; active && i < entries.uSize(); ++i) {
        const sintegra::MonthEntry& e = entries[i];
        const sintegra::Product& p = tables.products()[e.uProduct];
        // Here an "N" rate also counts as taxed, so its line carries the value as base, unlike
        // 60D.
        const bool taxed = bRateReadsAsNumber(p.szRate) || std::strcmp(p.szRate, "N") == 0;
        FixedWidthLine line;
        sintegra::vFormat60R(line, e.szMonth, p.szCode, e.llQuantity, e.llValue, taxed ? e.llValue : 0, p.szRate);
        vWriteRecord(line, &records60);
    }
}

void DOCSIN::vSave75() {
    if (!active) return;
    const auto& products = tables.products();
    const uint32_t n = products.uSize();
    // Products are sorted through an index array from the table memory, released when it leaves
    // scope; the products themselves stay in place.
    std::unique_ptr<uint32_t, decltype(&tablememory::vRelease)> order(
        static_cast<uint32_t*>(tablememory::pAllocate(sizeof(uint32_t) * static_cast<size_t>(n))),
        tablememory::vRelease);
    if (!order) return vFail();
    for (uint32_t p = 0; p < n; ++p) order.get()[p] = p;
    // The sort is stable, so products whose codes compare equal keep their table order.
    std::stable_sort(order.get(), order.get() + n, [&](uint32_t a, uint32_t b) {
        return bFieldBefore(products[a].szCode, products[b].szCode, sizeof products[a].szCode);
    });
    for (uint32_t i = 0; active && i < n; ++i) {
        const sintegra::Product& p = products[order.get()[i]];
        char first[9];
        char last[9];
        // Each product's first and last day become the period of its 75 record.
        vDate(p.iFirstDay, first);
        vDate(p.iLastDay, last);
        FixedWidthLine line;
        sintegra::vFormat75(line, first, last, p.szCode, p.szDescription, p.szUnit, p.szRate,
                            p.llSubstitutionBase);
        vWriteRecord(line, &records75);
    }
}

void DOCSIN::vSave90() {
    // Records 10 and 11 count among the records of the file.
    vWriteFrame();
    sintegra::TypeCount types[2];
    size_t n = 0;
    // Only record types with lines get a count, so n is 0 to 2.
    if (records60 > 0) types[n++] = {"60", records60};
    if (records75 > 0) types[n++] = {"75", records75};
    // This total is taken before the totals lines, which join otherRecords only as they are
    // written.
    const long long records = records60 + records75 + otherRecords;
    sintegra::vFormatTotals(ecf, types, n, records,
                            [&](const FixedWidthLine& line) { vWriteRecord(line, &otherRecords); });
}
