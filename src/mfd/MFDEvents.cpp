// The MFD analyser's service events: the serialization and fiscalization
// templates, which load the printer's and taxpayer's identification, and
// the error events (power failure, hardware block, work-memory recovery).
#include <cstring>

#include "mfd/MFDCORE.h"
#include "writers/DOCGEN.h"

namespace {

// The older end templates are followed by 3 bytes up to this code, else by 5.
constexpr int SHORT_END_TEMPLATE_LAST = 1168;
constexpr int SHORT_END_BYTES = 3;
constexpr int LONG_END_BYTES = 5;
// The older fiscalization carries the restart counter from this firmware
// version (100 x first + 10 x second + third) on.
constexpr int VERSION_WITH_CRO = 171;
// The resynchronisation after an older fiscalization: document codes, tries.
constexpr int FIRST_DOCUMENT = 1;
constexpr int LAST_DOCUMENT = 30;
constexpr int RESYNC_TRIES = 10;
// Of the fiscal-memory serial, this many characters take part in the
// completion of an older serial; the serial is compared from its third.
constexpr size_t SERIAL_COMPARED = 18;
constexpr size_t SERIAL_PREFIX = 2;

constexpr int CODE_POWER_FAIL = 1902;
constexpr int CODE_HARDWARE_BLOCK = 1903;
constexpr int CODE_MEMORY_RECOVER = 1904;
constexpr int HARDWARE_TEXT = 4;

}  // namespace

template <class G>
void MFDAnalyser<G>::vSkipEndTemplate(cMFDWindow& window) {
    const int code = iGetTemplateType(window);
    window.vSkip(code <= SHORT_END_TEMPLATE_LAST ? SHORT_END_BYTES : LONG_END_BYTES);
}

// ---- Serialization ----

template <class G>
int MFDAnalyser<G>::GetSerializationData(cMFDWindow& window, int) {
    if (G::THIRD) {
        stEcf.iSerialDate = iField(window, 2);
        stEcf.iSerialTime = iField(window, 4);
    }
    char mfdText[sizeof stEcf.szMfdSerial - 1];
    vTextField(window, mfdText, false);
    const char letter = *window.pTake(1);
    std::snprintf(stEcf.szMfdSerial, sizeof stEcf.szMfdSerial, "%s%c", mfdText, letter);
    if (!G::THIRD) {
        vSkipEndTemplate(window);
        stEcf.iSerialDate = iField(window, 2);
        stEcf.iSerialTime = iField(window, 4);
        iJournalDate = stEcf.iSerialDate;
    }
    vTextField(window, stEcf.szSerial, false);
    vTextField(window, stEcf.szModel, false);
    vTextField(window, stEcf.szBrand, false);
    vTextField(window, stEcf.szEcfType, false);
    for (int& number : stEcf.aiFirmwareVersion) number = iField(window, 1);
    stEcf.iFirmwareDate = iField(window, 2);
    stEcf.iFirmwareTime = iField(window, 4);
    if (!G::THIRD) {
        vSkipEndTemplate(window);
        vSkipEndTemplate(window);
        vCompleteSerial();
    }
    return 0;
}

template <class G>
void MFDAnalyser<G>::vCompleteSerial() {
    // An older serial read without its "ZA" prefix is the fiscal memory's
    // when the rest matches; an empty fiscal-memory serial completes nothing.
    const char* fiscalMemorySerial = pDocGen->szMFSerialNumber;
    const char* serial = stEcf.szSerial;
    if (fiscalMemorySerial[0] == '\0' || std::strlen(serial) < SERIAL_PREFIX) return;
    if (serial[0] == 'Z' || serial[0] == 'A') return;
    if (std::strncmp(serial + SERIAL_PREFIX, fiscalMemorySerial, SERIAL_COMPARED) != 0) return;
    std::snprintf(stEcf.szSerial, sizeof stEcf.szSerial, "%.*s", static_cast<int>(sizeof pDocGen->szMFSerialNumber),
                  fiscalMemorySerial);
}

// ---- Fiscalization ----

template <class G>
int MFDAnalyser<G>::GetFiscalizationData(cMFDWindow& window, int) {
    stEcf.iUserDate = iField(window, 2);
    stEcf.iUserTime = iField(window, 4);
    iJournalDate = stEcf.iUserDate;
    vTextField(window, stEcf.szCnpj, false);
    vTextField(window, stEcf.szIe, false);
    vTextField(window, stEcf.szIm, false);
    vTextField(window, stEcf.szGTCodeWord, false);
    stEcf.iPriceDecimals = iField(window, 1);
    stEcf.iQuantityDecimals = iField(window, 1);
    if (G::THIRD) {
        stEcf.iUserCRO = iField(window, 2);
        return 0;
    }
    const int* version = stEcf.aiFirmwareVersion;
    stEcf.szUserCounter[0] = '\0';
    if (100 * version[0] + 10 * version[1] + version[2] >= VERSION_WITH_CRO)
        std::snprintf(stEcf.szUserCounter, sizeof stEcf.szUserCounter, "%6.6d", iField(window, 2));
    vSkipEndTemplate(window);
    vResynchronise(window);
    return 0;
}

template <class G>
void MFDAnalyser<G>::vResynchronise(cMFDWindow& window) {
    // Slides one byte at a time until a document code stands at the cursor,
    // at most ten times. Past the end of the data the slide goes on over
    // nothing: the cursor is left at most ten bytes on, at the end.
    const long long start = window.llOffset();
    long long end = window.llImageSize();
    for (int tries = 0; tries < RESYNC_TRIES; ++tries) {
        window.vGoTo(start + tries);
        if (window.bCut()) return;
        if (!window.bHas(2)) break;
        const int code = iGetTemplateType(window);
        if (code >= FIRST_DOCUMENT && code <= LAST_DOCUMENT) {
            window.vGoTo(start + tries);
            return;
        }
    }
    window.vGoTo(start + RESYNC_TRIES < end ? start + RESYNC_TRIES : end);
}

// ---- Error events ----

template <class G>
void MFDAnalyser<G>::vPrintErrorMessage(int code, cMFDWindow& window, int documentBit) {
    const int key = bRangeByCOO ? stCounters.iCOO : stCounters.iCRZ;
    if (code == CODE_POWER_FAIL) {
        const int date = iField(window, 2);
        const int time = iField(window, 4);
        window.pTake(1);
        if (window.bCut()) return;
        pDocGen->vESPPrintPowerFail(iJournalDate, key, documentBit, date, time);
        pDocGen->vXMLPrintPowerFail(iJournalDate, key, documentBit, date, time);
    } else if (code == CODE_HARDWARE_BLOCK) {
        const int reason = iField(window, 1);
        const int status = iField(window, 4);
        char text[HARDWARE_TEXT + 1] = {};
        std::memcpy(text, window.pTake(HARDWARE_TEXT), HARDWARE_TEXT);
        const int number = iField(window, 4);
        if (window.bCut()) return;
        if (G::THIRD)
            pDocGen->vESPPrintHardwareBlock_III(iJournalDate, key, documentBit, reason, status, text, number);
        else
            pDocGen->vESPPrintHardwareBlock(iJournalDate, key, documentBit, reason, status, text, number);
        pDocGen->vXMLPrintHardwareBlock(iJournalDate, key, documentBit, reason, status, text, number);
    } else if (code == CODE_MEMORY_RECOVER) {
        const bool started = iField(window, 1) == 0;
        if (window.bCut()) return;
        pDocGen->vESPPrintMemoryRecover(iJournalDate, key, documentBit, started);
        pDocGen->vXMLPrintMemoryRecover(iJournalDate, key, documentBit, started);
    }
}

template class MFDAnalyser<STMFDTHIRDGENERATION>;
template class MFDAnalyser<STMFDEARLYGENERATION>;
