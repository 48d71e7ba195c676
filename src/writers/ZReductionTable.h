// The per-CRZ tables of a register writer: one Z-reduction slot per CRZ
// (registers E12 and R02) and up to 40 totalizer entries per CRZ (E13 and
// R03), filled while the job runs and written in CRZ order at its end.
#pragma once

#include <memory>

#include "writers/FixedWidthLine.h"
#include "writers/RegisterFileSet.h"
#include "writers/RegisterText.h"

// One Z reduction; calls for the same CRZ complete one another. The digit
// fields keep one character more than their width, so that a number too wide
// for its field reaches the line whole and is refused there, not cut here.
struct ZReductionSlot {
    char szSerial[21] = {};
    char szModel[21] = {};
    char szUser[2 + 2] = {};
    char szCRZ[6 + 2] = {};
    char szCOO[6 + 2] = {};
    char szCRO[6 + 2] = {};
    char szMovementDate[9] = {};
    char szEmissionDate[9] = {};
    char szEmissionTime[7] = {};
    char szGrossSale[14 + 2] = {};
    char chFlag = 0;           // ISSQN discount flag
    char chMFAdditional = 0;  // written by the PAF-ECF file only

    // Each non-empty text replaces its field; a non-zero flag or MF-additional
    // number replaces its own.
    void vMerge(const char* serial, char mfAdditional, const char* model, const char* user, const char* crz,
                const char* coo, const char* cro, const char* movementDate, const char* emissionDate,
                const char* emissionTime, const char* grossSale, char flag);
    bool bHasCOO() const { return szCOO[0] != '\0'; }
    // A date of movement that is neither empty nor begins with a blank.
    bool bHasMovementDate() const { return szMovementDate[0] != '\0' && szMovementDate[0] != ' '; }

    // The Z-reduction line (E12, R02): prefix, user, CRZ, COO, CRO, dates of
    // movement and emission, time, gross sale, flag.
    void vFormat(FixedWidthLine& line, const char* code, char letter) const;
    // A totalizer line (E13, R03) of this reduction: prefix, user, CRZ, code, value.
    void vFormatTotalizer(FixedWidthLine& line, const char* code, char letter, const char* totalizer,
                          const char* value) const;
};

struct TotalizerEntry {
    char szCode[8];
    char szValue[13 + 2];  // one character more than the field, as in the slot
};

class ZReductionTable {
public:
    // The largest table: CRZ 0 to 3500.
    static constexpr int MAX_CEILING = 3500;
    static constexpr int TOTALIZERS_PER_CRZ = 40;

    // Slots for CRZ 0 to the ceiling (held to 0 .. MAX_CEILING).
    explicit ZReductionTable(int ceiling);

    // The tables could be allocated.
    bool bReady() const { return slots && totalizers && counts; }
    int iCeiling() const { return ceiling; }
    // Completes the slot of the CRZ the crz text reads as (ZReductionSlot::
    // vMerge); false, with nothing stored, when it lies outside the table.
    bool bMerge(const char* serial, char mfAdditional, const char* model, const char* user, const char* crz,
                const char* coo, const char* cro, const char* movementDate, const char* emissionDate,
                const char* emissionTime, const char* grossSale, char flag);

    // Appends a totalizer entry to a CRZ. Entries of one CRZ come in one run:
    // when the CRZ differs from that of the previous call, the new run
    // replaces what the CRZ held. False, with nothing stored, when the CRZ is
    // outside the table or already holds 40 entries.
    bool bAddTotalizer(int crz, const char* code, const char* value);

    // The lines of the slots the selection takes, in CRZ order; with
    // withLetter each carries its slot's MF-additional letter, else a blank.
    // Returns how many lines were written.
    template <class Select>
    int iWriteSlots(RegisterFileSet& files, int reg, const char* code, bool withLetter, Select select) const;
    // The totalizer lines of the slots the selection takes, in CRZ order and
    // arrival order, up to the first empty code.
    template <class Select>
    int iWriteTotalizers(RegisterFileSet& files, int reg, const char* code, bool withLetter, Select select) const;

private:
    static char chLetterOf(const ZReductionSlot& slot, bool withLetter) {
        return withLetter ? regtext::chMFAdditionalLetter(slot.chMFAdditional) : ' ';
    }
    bool bInTable(int crz) const { return bReady() && crz >= 0 && crz <= ceiling; }

    int ceiling;
    int previousCRZ = -1;
    std::unique_ptr<ZReductionSlot[]> slots;
    std::unique_ptr<TotalizerEntry[]> totalizers;
    std::unique_ptr<int[]> counts;
};

template <class Select>
int ZReductionTable::iWriteSlots(RegisterFileSet& files, int reg, const char* code, bool withLetter,
                                 Select select) const {
    int written = 0;
    FixedWidthLine line;
    for (int crz = 0; bReady() && crz <= ceiling; ++crz) {
        if (!select(slots[crz])) continue;
        slots[crz].vFormat(line, code, chLetterOf(slots[crz], withLetter));
        files.vAppendLine(reg, line);
        ++written;
    }
    return written;
}

template <class Select>
int ZReductionTable::iWriteTotalizers(RegisterFileSet& files, int reg, const char* code, bool withLetter,
                                      Select select) const {
    int written = 0;
    FixedWidthLine line;
    for (int crz = 0; bReady() && crz <= ceiling; ++crz) {
        if (!select(slots[crz])) continue;
        for (int i = 0; i < counts[crz]; ++i) {
            const TotalizerEntry& entry = totalizers[crz * TOTALIZERS_PER_CRZ + i];
            if (entry.szCode[0] == '\0') break;
            slots[crz].vFormatTotalizer(line, code, chLetterOf(slots[crz], withLetter), entry.szCode, entry.szValue);
            files.vAppendLine(reg, line);
            ++written;
        }
    }
    return written;
}
