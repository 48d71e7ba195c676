// The fiscal-memory reading's sections from the work files into the fan-out.
#include "mfreaders/MFReadingMirror.h"

#include <cstdio>
#include <cstring>

#include "link/utils.h"
#include "mfreaders/MFTempLayout.h"
#include "mfreaders/MFText.h"
#include "writers/DOCGEN.h"

using namespace mfrecord;
using namespace mflayout;

namespace {

constexpr int READING = DOCGEN::DOC_MEMORY_READING;
// Record day numbers count from a base 10957 days after the day zero of vCivilFromDays, so this
// offset is added before converting.
constexpr int64_t DAYS_1970_TO_2000 = 10957;
constexpr size_t REGISTRATION_CHARACTERS = 20;
constexpr size_t CURRENCY_CHARACTERS = 4;
constexpr int MONTHS = 12;

// Slots of the journal records.
constexpr int FIRST_ICMS_SLOT = 6;
// The ICMS rates take slots 6 to 23 and the ISS rates slots 27 to 44, eighteen slots for each
// letter.
constexpr int LAST_ICMS_SLOT = 23;
constexpr int FIRST_ISS_SLOT = 27;
constexpr int LAST_ISS_SLOT = 44;
constexpr int NON_FISCAL_SLOT = 49;

// A journal slot with a fixed meaning: the slot index in the day, month and period records, the
// label written there, and the offset in the Z reduction its amount is read from.
struct FixedSlot {
    int slot;
    const char* label;
    size_t at;
};
// The fixed slots before the ICMS rates, between them and the ISS rates,
// and after the ISS rates.
constexpr FixedSlot LEADING_SLOTS[] = {{0, "DT", z::ICMS_DISCOUNTS},     {1, "DS", z::ISS_DISCOUNTS},
                                       {2, "AT", z::ICMS_INCREASES},     {3, "AS", z::ISS_INCREASES},
                                       {4, "CT", z::ICMS_CANCELLATIONS}, {5, "CS", z::ISS_CANCELLATIONS}};
// Slots 24 to 26 sit between the ICMS and ISS rate ranges.
constexpr FixedSlot MIDDLE_SLOTS[] = {{24, "F1", z::F1}, {25, "I1", z::I1}, {26, "N1", z::N1}};
// Slots 45 to 47 and the non-fiscal slot 49 follow the ISS range.
constexpr FixedSlot TRAILING_SLOTS[] = {
    {45, "FS1", z::FS1}, {46, "IS1", z::IS1}, {47, "NS1", z::NS1}, {NON_FISCAL_SLOT, "ON", z::NON_FISCAL}};

constexpr const char* MONTH_NAMES[MONTHS] = {"JANEIRO", "FEVEREIRO", "MAR\xC7O",    "ABRIL",   "MAIO",     "JUNHO",
                                             "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

// 'V' marks summer time; a blank marks standard time.
char chSummerMark(bool summer) { return summer ? 'V' : ' '; }

uint32_t uDayOf(const MFRecordBuffer& record) { return static_cast<uint32_t>(record.iDay()); }

// The calendar year and month of a day number.
void vYearMonth(int day, int* year, int* month) {
    int64_t fullYear = 0;
    int dayOfMonth = 0;
    vCivilFromDays(DAYS_1970_TO_2000 + day, &fullYear, month, &dayOfMonth);
    *year = static_cast<int>(fullYear);
}

// Reads one AMOUNT_SLOT-wide amount at a reduction offset; every fixed slot uses this width.
long long llSlot(const MFRecordBuffer& reduction, size_t at) { return reduction.llAmount(at, AMOUNT_SLOT); }

// The slot label of a rate: "T18,00%" or "S05,00%" cut to the slot.
void vRateLabel(char letter, int rate, char (&label)[JOURNAL_LABEL_SIZE]) {
    // The rate is in hundredths of a percent: 1800 with 'T' gives "T18,00%", which vPutField cuts
    // to the label array's size.
    vPutField(label, mfText("%c%d,%02d%c", letter, rate / 100, rate % 100, '%').c());
}

}  // namespace

// Indexes the Z reductions by user once, so later sections need not rescan the file. Both vectors
// have users + 1 elements so a user index from 1 to users addresses them directly, and element 0
// stays unused.
MFReadingMirror::MFReadingMirror(const MFWorkFileReader& files, DOCGEN& docgen) : reader(files), fanOut(docgen) {
    const int users = reader.iCount(FISCALIZATION);
    reductionsOfUser.resize(static_cast<size_t>(users) + 1);
    grossOfUser.resize(static_cast<size_t>(users) + 1);
    MFRecordBuffer reduction;
    for (int i = 0; reader.bRead(Z_REDUCTION, i, reduction); ++i) {
        const int user = reduction.i32(z::USER_INDEX);
        // A reduction whose user index falls outside 1..users is neither listed nor added to any
        // gross total.
        if (user < 1 || user > users) continue;
        reductionsOfUser[static_cast<size_t>(user)].push_back(i);
        // The gross total sums all of a user's reductions, whatever period the reading asks for.
        grossOfUser[static_cast<size_t>(user)] += reduction.llAmount(z::GROSS_SALE, AMOUNT_SLOT);
    }
}

// Each section is sent to both forwarders before the next one starts, so the two outputs keep the
// same section order.
void MFReadingMirror::vGenerateMFMirror(int option) {
    vGenerateMFMInitInformation(option);
    vGenerateMFMRestart();
    vGenerateMFMEJReading();
    vGenerateMFMUsers();
    vGenerateMFMJournalHistory(option);
    vGenerateMFMGeneralInformation();
}

// ---- Opening, restarts, readings, users ----

void MFReadingMirror::vGenerateMFMInitInformation(int option) {
    MFRecordBuffer restart;
    MFRecordBuffer reduction;
    // The last intervention exit and the last Z reduction supply the current CRO and CRZ for the
    // opening.
    reader.bRead(INTERVENTION_EXIT, reader.iCount(INTERVENTION_EXIT) - 1, restart);
    reader.bRead(Z_REDUCTION, reader.iCount(Z_REDUCTION) - 1, reduction);
    const int crz = reduction.i32(z::CRZ);
    const int cro = restart.i32(restart::CRO);
    fanOut.vESPPrintLMFinit(READING, 0, 0, 0, crz, cro, reader.iCFDCount(), option);
    fanOut.vXMLPrintLMFinit(READING, 0, 0, 0, crz, cro, reader.iCFDCount(), option);
}

void MFReadingMirror::vGenerateMFMRestart() {
    STRESTARTS restarts{};
    MFRecordBuffer restart;
    for (int i = 0; reader.bRead(INTERVENTION_EXIT, i, restart); ++i) {
        // The restart record holds RESTARTS_SIZE entries; stopping here keeps the index inside the
        // arrays and marks the reading as incomplete.
        if (i == RESTARTS_SIZE) {
            leftOut = true;
            break;
        }
        restarts.aiCRO[i] = restart.i32(restart::CRO);
        restarts.auiDate[i] = uDayOf(restart);
        restarts.aiTime[i] = restart.iTime();
        restarts.achSummerTime[i] = chSummerMark(restart.u8(restart::SUMMER_TIME) != 0);
        // '#' marks a restart whose MARK byte is non-zero.
        restarts.achMark[i] = restart.u8(restart::MARK) != 0 ? '#' : ' ';
    }
    fanOut.vESPPrintLMFrestart(READING, &restarts);
    fanOut.vXMLPrintLMFrestart(READING, &restarts);
}

void MFReadingMirror::vGenerateMFMEJReading() {
    STEJREADING readings{};
    MFRecordBuffer reading;
    for (int i = 0; reader.bRead(MFD_READING, i, reading); ++i) {
        // Same cap as the restarts, with EJ_READINGS_SIZE entries.
        if (i == EJ_READINGS_SIZE) {
            leftOut = true;
            break;
        }
        readings.aiCFD[i] = reading.i32(mfdreading::CFD);
        readings.auiDate[i] = uDayOf(reading);
        readings.aiTime[i] = reading.iTime();
        readings.achSummerTime[i] = chSummerMark(reading.u8(mfdreading::SUMMER_TIME) != 0);
        readings.aiFirstCOO[i] = reading.i32(mfdreading::FIRST_COO);
        readings.aiLastCOO[i] = reading.i32(mfdreading::LAST_COO);
        // The CNPJ text is copied into the entry, up to 20 characters.
        reading.vText(mfdreading::CNPJ, mfdreading::CNPJ_FIELD, readings.aszCNPJ[i], REGISTRATION_CHARACTERS);
    }
    fanOut.vESPPrintLMFejreading(READING, &readings);
    fanOut.vXMLPrintLMFejreading(READING, &readings);
}

void MFReadingMirror::vGenerateMFMUsers() {
    STUSERS users{};
    // Generation 3: the last municipal registration stands for every user's IM.
    MFRecordBuffer municipal;
    // Short-circuit: generations other than the third never read MUNICIPAL, and when that read
    // fails each user keeps the IM of its own fiscalization record.
    const bool municipalIM =
        reader.bThird() && reader.bRead(MUNICIPAL, reader.iCount(MUNICIPAL) - 1, municipal);
    MFRecordBuffer fiscalization;
    for (int i = 0; reader.bRead(FISCALIZATION, i, fiscalization); ++i) {
        // Past USERS_SIZE users the rest are left out, and the reading is marked incomplete.
        if (i == USERS_SIZE) {
            leftOut = true;
            break;
        }
        STUSER& user = users.astUsers[i];
        user.iCRO = fiscalization.i32(fiscalization::CRO);
        // Fiscalization record i is user i + 1, because user indexes start at 1.
        user.llGrandTotal = grossOfUser[static_cast<size_t>(i) + 1];
        MFRecordBuffer restart;
        // Every restart is scanned, and the last one with this user's CRO sets the date and time;
        // with no match they stay zero.
        for (int r = 0; reader.bRead(INTERVENTION_EXIT, r, restart); ++r) {
            if (restart.i32(restart::CRO) != user.iCRO) continue;
            user.uiDate = uDayOf(restart);
            user.iTime = restart.iTime();
            user.chSummerTime = chSummerMark(restart.u8(restart::SUMMER_TIME) != 0);
        }
        fiscalization.vText(fiscalization::CNPJ, TEXT_FIELD, user.szCNPJ, REGISTRATION_CHARACTERS);
        fiscalization.vText(fiscalization::IE, TEXT_FIELD, user.szIE, REGISTRATION_CHARACTERS);
        if (municipalIM)
            municipal.vText(municipal::IM, MUNICIPAL_SIZE, user.szIM, REGISTRATION_CHARACTERS);
        else
            fiscalization.vText(fiscalization::IM, TEXT_FIELD, user.szIM, REGISTRATION_CHARACTERS);
    }
    fanOut.vESPPrintLMFusers(READING, &users);
    fanOut.vXMLPrintLMFusers(READING, &users);
}

// ---- Daily list ----

void MFReadingMirror::vMonthOut(const MonthReference& reference, STJOURNALMONTH& month) {
    // The month record is printed, then cleared so the next month totals from zero.
    fanOut.vESPPrintLMFjournalmonth(reference.day, reference.crz, READING, &month);
    fanOut.vXMLPrintLMFjournalmonth(reference.day, reference.crz, READING, &month);
    month = STJOURNALMONTH{};
}

void MFReadingMirror::vUserHeaderOut(int user, bool readingFlag) {
    fanOut.vESPPrintLMFjournalHeader(user, readingFlag);
    fanOut.vXMLPrintLMFjournalHeader(user, readingFlag);
}

void MFReadingMirror::vTotalOut(STJOURNALTOTAL& total) {
    fanOut.vESPPrintLMFjournaltotal(READING, &total);
    fanOut.vXMLPrintLMFjournaltotal(READING, &total);
}

// For each user, walks that user's reductions from newest to oldest and groups them by calendar
// month. A month record goes out when the month changes, and again after the user's last
// reduction. The day, month and period records are reused across users and reset as they are
// printed.
void MFReadingMirror::vGenerateMFMJournalHistory(int option) {
    STJOURNALDAY day{};
    STJOURNALMONTH month{};
    STJOURNALTOTAL total{};
    // This flag survives from one user to the next: once any user has printed a header, every
    // later user gets one at its first reduction, even out of range. The value passed to
    // vUserHeaderOut is the one from before it is set, so it is false for the first header and
    // true for every later one.
    bool readingFlag = false;
    const int users = reader.iCount(FISCALIZATION);
    MFRecordBuffer newest;
    reader.bRead(Z_REDUCTION, reader.iCount(Z_REDUCTION) - 1, newest);
    for (int user = 1; user <= users; ++user) {
        bool userFlag = false;
        int currentMonth = 0;
        // Each user's month reference starts at the newest reduction in the file, so a user with
        // no reductions still prints one empty month under that reference.
        MonthReference reference{newest.iDay(), newest.i32(z::CRZ)};
        const std::vector<int>& reductions = reductionsOfUser[static_cast<size_t>(user)];
        for (auto index = reductions.rbegin(); index != reductions.rend(); ++index) {
            MFRecordBuffer reduction;
            reader.bRead(Z_REDUCTION, *index, reduction);
            const int dayNumber = reduction.iDay();
            const int crz = reduction.i32(z::CRZ);
            int year = 0;
            int monthNumber = 0;
            vYearMonth(dayNumber, &year, &monthNumber);
            // Months of different years are different months.
            const int thisMonth = year * MONTHS + monthNumber;
            // The finished month goes out under the reference of the previous reduction. Because
            // the walk runs backwards, that is the oldest reduction of that month.
            if (currentMonth != 0 && currentMonth != thisMonth) vMonthOut(reference, month);
            currentMonth = thisMonth;
            month.iYear = year;
            // The year and month name are rewritten at each reduction; within one month they do
            // not change.
            vPutField(month.szMonthName, sizeof month.szMonthName, MONTH_NAMES[monthNumber - 1]);
            // Only reductions inside the requested range add into the month and period totals;
            // every reduction still fills its day record.
            const bool inRange = fanOut.iESPCheckRange(dayNumber, crz, READING) != 0;
            if ((inRange || readingFlag) && !userFlag) {
                vUserHeaderOut(user, readingFlag);
                readingFlag = userFlag = true;
            }
            vTakeReduction(reduction, inRange, day, month, total);
            // Only the complete option prints a line for each reduction; the day record is cleared
            // either way.
            if (option == COMPLETE) {
                fanOut.vESPPrintLMFjournalday(dayNumber, crz, READING, &day);
                fanOut.vXMLPrintLMFjournalday(dayNumber, crz, READING, &day);
            }
            reference = {dayNumber, crz};
            // Clearing the day record matters because rate slots are written only for non-zero
            // totals, so without it an earlier reduction's rates would carry over.
            day = STJOURNALDAY{};
        }
        vMonthOut(reference, month);
        // The period total is printed only for users that got a header, but it is cleared for
        // every user.
        if (userFlag) vTotalOut(total);
        total = STJOURNALTOTAL{};
    }
    // When no header was printed at all, one empty header and an empty total still go to each
    // forwarder. The header carries the last user index.
    if (!readingFlag) {
        // No reduction in range: one empty header and total, the mirror's first.
        fanOut.vESPPrintLMFjournalHeader(users, false);
        fanOut.vESPPrintLMFjournaltotal(READING, &total);
        fanOut.vXMLPrintLMFjournalHeader(users, false);
        fanOut.vXMLPrintLMFjournaltotal(READING, &total);
    }
}

void MFReadingMirror::vTakeReduction(const MFRecordBuffer& reduction, bool inRange, STJOURNALDAY& day,
                                     STJOURNALMONTH& month, STJOURNALTOTAL& total) {
    day.uiDate = uDayOf(reduction);
    day.iTime = reduction.iTime();
    // Only the third generation reads the two summer bytes, and either one being non-zero marks
    // the day; in other generations the day never shows summer time.
    const bool summer = reader.bThird() && (reduction.u8(z::SUMMER_TIME) | reduction.u8(z::SUMMER_TIME + 1)) != 0;
    day.chSummerTime = chSummerMark(summer);
    day.iCOO = reduction.i32(z::COO);
    day.iCRO = reduction.i32(z::CRO);
    day.iCRZ = reduction.i32(z::CRZ);
    const long long gross = reduction.llAmount(z::GROSS_SALE, AMOUNT_SLOT);
    day.llGrossSale = gross;
    if (inRange) {
        month.llGrossSale += gross;
        total.llGrossSale += gross;
    }
    // Fills the slots in ascending order: 0 to 5, the ICMS rates, 24 to 26, the ISS rates, then 45
    // to 47 and 49.
    for (const FixedSlot& fixed : LEADING_SLOTS)
        vFixedSlot(fixed.slot, fixed.label, llSlot(reduction, fixed.at), inRange, day, month, total);
    vRateSlots(reduction, 'T', inRange, day, month, total);
    for (const FixedSlot& fixed : MIDDLE_SLOTS)
        vFixedSlot(fixed.slot, fixed.label, llSlot(reduction, fixed.at), inRange, day, month, total);
    vRateSlots(reduction, 'S', inRange, day, month, total);
    for (const FixedSlot& fixed : TRAILING_SLOTS)
        vFixedSlot(fixed.slot, fixed.label, llSlot(reduction, fixed.at), inRange, day, month, total);
}

void MFReadingMirror::vFixedSlot(int slot, const char* label, long long value, bool inRange, STJOURNALDAY& day,
                                 STJOURNALMONTH& month, STJOURNALTOTAL& total) {
    // The day record always gets the label and amount. The month and period records get them only
    // in range; rewriting the same label each time does no harm.
    vPutField(day.aszLabels[slot], JOURNAL_LABEL_SIZE, label);
    day.allAmounts[slot] = value;
    if (!inRange) return;
    vPutField(month.aszLabels[slot], JOURNAL_LABEL_SIZE, label);
    vPutField(total.aszLabels[slot], JOURNAL_LABEL_SIZE, label);
    month.allAmounts[slot] += value;
    total.allAmounts[slot] += value;
}

void MFReadingMirror::vRateSlots(const MFRecordBuffer& reduction, char letter, bool inRange, STJOURNALDAY& day,
                                 STJOURNALMONTH& month, STJOURNALTOTAL& total) {
    const bool icms = letter == 'T';
    const int lastSlot = icms ? LAST_ICMS_SLOT : LAST_ISS_SLOT;
    int slot = icms ? FIRST_ICMS_SLOT : FIRST_ISS_SLOT;
    // The rate count is read as a signed byte, so a count of 0x80 or more runs no iterations. A
    // count above MAX_RATE_TOTALIZERS is capped, and the reading is marked incomplete.
    int rates = static_cast<int8_t>(reduction.u8(z::RATE_COUNT));
    if (rates > MAX_RATE_TOTALIZERS) {
        leftOut = true;
        rates = MAX_RATE_TOTALIZERS;
    }
    for (int k = 0; k < rates; ++k) {
        // Rate codes take two bytes each, and rate totals take AMOUNT_SLOT bytes each, both
        // indexed by k.
        const size_t code = z::RATE_CODES + 2 * static_cast<size_t>(k);
        const long long value = reduction.llAmount(z::RATE_TOTALS + AMOUNT_SLOT * static_cast<size_t>(k), AMOUNT_SLOT);
        // Bit 0x80 of a code's first byte marks an ISS rate, so 'T' takes the codes without it and
        // 'S' the codes with it. Zero totals take no slot.
        if (((reduction.u8(code) & 0x80) != 0) == icms || value == 0) continue;
        // When the letter's slots are full, the remaining rates are only flagged as left out.
        if (slot > lastSlot) {
            leftOut = true;
            continue;
        }
        // The low six bits of the first byte form the high byte of the rate. For example, 0x07
        // 0x08 gives 1800, which becomes "T18,00%".
        const int rate = ((reduction.u8(code) & 0x3F) << 8) | reduction.u8(code + 1);
        vRateLabel(letter, rate, day.aszLabels[slot]);
        day.allAmounts[slot] = value;
        if (inRange) vVATUpdateValue(rate, day.aszLabels[slot], value, &month, &total);
        ++slot;
    }
}

// The letter's slots fill from the front and nothing else writes them, so the first empty slot
// means the label is not present yet. It takes the label and rate, then the value is added. False
// only when every slot of the range holds another label.
bool MFReadingMirror::bAddRate(char (*labels)[JOURNAL_LABEL_SIZE], int32_t* rates, int64_t* amounts, int rate,
                               const char* label, long long value) {
    const bool icms = label[0] == 'T';
    const int lastSlot = icms ? LAST_ICMS_SLOT : LAST_ISS_SLOT;
    for (int slot = icms ? FIRST_ICMS_SLOT : FIRST_ISS_SLOT; slot <= lastSlot; ++slot) {
        if (labels[slot][0] == '\0') {
            // A full JOURNAL_LABEL_SIZE copy; callers pass a zero-padded buffer, so strncmp
            // compares padded labels consistently.
            std::memcpy(labels[slot], label, JOURNAL_LABEL_SIZE);
            rates[slot] = rate;
        } else if (std::strncmp(labels[slot], label, JOURNAL_LABEL_SIZE) != 0) {
            continue;
        }
        amounts[slot] += value;
        return true;
    }
    return false;
}

void MFReadingMirror::vVATUpdateValue(int rate, const char* label, long long value, STJOURNALMONTH* month,
                                      STJOURNALTOTAL* total) {
    // A zero-padded copy of the label: strnlen stops at the slot size even when the label has no
    // terminator within it.
    char slotLabel[JOURNAL_LABEL_SIZE] = {};
    std::memcpy(slotLabel, label, strnlen(label, JOURNAL_LABEL_SIZE));
    if (!bAddRate(month->aszLabels, month->aiRates, month->allAmounts, rate, slotLabel, value)) leftOut = true;
    if (!bAddRate(total->aszLabels, total->aiRates, total->allAmounts, rate, slotLabel, value)) leftOut = true;
}

// ---- General data ----

namespace {

// Appends an entry to a list of the general data; false when it is full.
bool bNextEntry(int& count, bool& leftOut) {
    // The count is advanced before the caller writes at count - 1; a full list refuses the entry
    // and marks the reading as incomplete.
    if (count == GENERAL_LIST_SIZE) {
        leftOut = true;
        return false;
    }
    ++count;
    return true;
}

char chMFDState(uint8_t flag) {
    // Only the top two bits count: 0x80 or 0xC0 give 'B', 0x40 gives 'E', and neither bit gives a
    // blank.
    switch (flag & 0xC0) {
        case 0x80:
        case 0xC0: return 'B';
        case 0x40: return 'E';
        default: return ' ';
    }
}

}  // namespace

void MFReadingMirror::vGenerateMFMGeneralInformation() {
    STGENERALDATA general{};
    // The number of Z reductions still available is the generation's capacity minus those already
    // in the file.
    const int capacity = reader.bThird() ? DOCGEN::THIRD_GENERATION_SLOTS : DOCGEN::BASE_SLOTS;
    general.iRemainingZ = capacity - reader.iCount(Z_REDUCTION);

    MFRecordBuffer record;
    int versions = 0;
    // bRead is tested first, so a list entry is claimed only for a record that exists, and leftOut
    // is set only when a record exists beyond the list size. The index i stays equal to versions -
    // 1.
    for (int i = 0; reader.bRead(FIRMWARE_VERSION, i, record) && bNextEntry(versions, leftOut); ++i) {
        // Each version byte is read as signed. For example, bytes 1, 2 and 3 give "01.02.03".
        const auto part = [&](size_t n) { return static_cast<int>(static_cast<int8_t>(record.u8(firmware::VERSION + n))); };
        vPutField(general.aszSoftwareVersions[i], mfText("%02d.%02d.%02d", part(0), part(1), part(2)).c());
        general.auiSoftwareDates[i] = uDayOf(record);
        general.aiSoftwareTimes[i] = record.iTime();
        general.achSoftwareSummerTime[i] = chSummerMark(record.u8(firmware::SUMMER_TIME) != 0);
    }
    int currencies = 0;
    for (int i = 0; reader.bRead(CURRENCY_SYMBOL, i, record) && bNextEntry(currencies, leftOut); ++i) {
        record.vText(currency::SYMBOL, currency::SYMBOL_FIELD, general.aszCurrencySymbols[i], CURRENCY_CHARACTERS);
        general.auiCurrencyDates[i] = uDayOf(record);
        general.aiCurrencyTimes[i] = record.iTime();
        general.achCurrencyMarks[i] = ' ';
    }

    int quantities = 0;
    int prices = 0;
    int codings = 0;
    // The decimals byte holds the quantity in its high nibble and the price in its low one; for
    // example, 0x32 gives 3 and 2. A new entry is added only when the value differs from the last
    // one listed, while a GT coding entry is added for every record.
    for (int i = 0; reader.bRead(FISCALIZATION, i, record); ++i) {
        const uint8_t decimals = record.u8(fiscalization::DECIMALS);
        const char summer = chSummerMark(record.u8(fiscalization::SUMMER_TIME) != 0);
        const int quantity = decimals >> 4;
        const int price = decimals & 0x0F;
        if ((quantities == 0 || general.aiQuantityDecimals[quantities - 1] != quantity) &&
            bNextEntry(quantities, leftOut)) {
            general.aiQuantityDecimals[quantities - 1] = quantity;
            general.auiQuantityDates[quantities - 1] = uDayOf(record);
            general.aiQuantityTimes[quantities - 1] = record.iTime();
            general.achQuantitySummerTime[quantities - 1] = summer;
        }
        if ((prices == 0 || general.aiPriceDecimals[prices - 1] != price) && bNextEntry(prices, leftOut)) {
            general.aiPriceDecimals[prices - 1] = price;
            general.auiPriceDates[prices - 1] = uDayOf(record);
            general.aiPriceTimes[prices - 1] = record.iTime();
            general.achPriceSummerTime[prices - 1] = summer;
        }
        if (bNextEntry(codings, leftOut)) {
            std::memcpy(general.aszGTCodings[codings - 1], record.bytes + fiscalization::GT_CODING,
                        fiscalization::GT_CODING_LETTERS);
            general.auiGTCodingDates[codings - 1] = uDayOf(record);
            general.aiGTCodingTimes[codings - 1] = record.iTime();
            general.achGTCodingSummerTime[codings - 1] = summer;
        }
    }

    // Generation 3: each configuration record rewrites the last decimal entries.
    for (int i = 0; reader.bThird() && reader.bRead(CONFIGURATION, i, record); ++i) {
        // Bit 0 picks 3 quantity decimals over 2, and bit 1 does the same for prices. Only the
        // date and time follow the record; the summer mark stays as it was.
        const int32_t flags = record.i32(configuration::DECIMAL_FLAGS);
        if (quantities > 0) {
            general.aiQuantityDecimals[quantities - 1] = (flags & 1) != 0 ? 3 : 2;
            general.auiQuantityDates[quantities - 1] = uDayOf(record);
            general.aiQuantityTimes[quantities - 1] = record.iTime();
        }
        if (prices > 0) {
            general.aiPriceDecimals[prices - 1] = (flags & 2) != 0 ? 3 : 2;
            general.auiPriceDates[prices - 1] = uDayOf(record);
            general.aiPriceTimes[prices - 1] = record.iTime();
        }
    }

    // At most ten detail-memory serials are listed; the first has no state letter.
    for (int i = 0; i < GENERAL_LIST_SIZE && reader.bRead(MFD_SERIAL, i, record); ++i) {
        // Unlike the other lists, serials beyond GENERAL_LIST_SIZE do not set leftOut.
        record.vText(mfdserial::SERIAL, TEXT_FIELD, general.aszMFDSerials[i], TEXT_FIELD - 1);
        general.achMFDStates[i] = i == 0 ? ' ' : chMFDState(record.u8(mfdserial::STATE));
    }
    fanOut.vESPPrintLMFgeneralinfo(READING, &general);
    fanOut.vXMLPrintLMFgeneralinfo(READING, &general);
}

// ---- The parse ----

int iParseMFReading(MFWorkFileReader& reader, DOCGEN* fanOut, int option) {
    // With no fan-out or no open files, no section is generated and the files are neither closed
    // nor removed.
    if (fanOut == nullptr || reader.iOpen() != 0) return 1;
    MFReadingMirror mirror(reader, *fanOut);
    mirror.vGenerateMFMirror(option);
    // The files are closed and deleted once every section has gone out, whether or not any records
    // were left out.
    reader.vClose();
    reader.vRemove();
    if (!mirror.bLeftOut()) return 0;
    fanOut->vSetEntryLeftOut();
    return 1;
}
