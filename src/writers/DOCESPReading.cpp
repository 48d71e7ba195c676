// The text mirror's fiscal-memory reading: opening block, restarts,
// detail-memory readings, users, each user's daily list of reductions with
// month and period totals, and the general data.
#include "writers/DOCESP.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "writers/MirrorNumbers.h"

using mirrortext::ShortText;
using mirrortext::stAmount;
using mirrortext::stDate;
using mirrortext::stInteger;
using mirrortext::stTime;

namespace {

// Values of rangeType in vPrintLMFinit: 0 prints the range as two dates, 1 as two reduction
// numbers, and any other value leaves the range line empty before it is centred.
constexpr int RANGE_BY_DATE = 0;
constexpr int RANGE_BY_CRZ = 1;
// An option of 1 adds the "SIMPLIFICADA" line under the title.
constexpr int SIMPLIFIED = 1;
// Fewer remaining reductions than this print the exhaustion warning.
constexpr int EXHAUSTION_WARNING = 60;
// Number of digit-to-letter pairs printed for each GT coding, read from the first ten characters
// of aszGTCodings[i].
constexpr int GT_DIGITS = 10;
// Restarts are printed two per line and joined by five blanks.
constexpr int RESTARTS_PER_LINE = 2;

// A mark character of a record: a zero byte is written as a blank, so that
// it cannot cut the line.
char chMark(char mark) { return mark == '\0' ? ' ' : mark; }

// The stored day is read as a signed 32-bit value and then widened for stDate, so a day above
// 2147483647 comes out negative instead of large.
long long llDay(uint32_t day) { return static_cast<int32_t>(day); }

// The rate slots beginning with the letter, in descending order of amount,
// equal amounts in descending order of rate; other slots keep their places.
void vOrderRateSlots(char (*labels)[JOURNAL_LABEL_SIZE], int32_t* rates, int64_t* amounts, char letter) {
    // An exchange sort over only the slots whose label starts with the letter. After the inner
    // loop, slot i holds the largest remaining entry. Example: 'T' slots at 0 and 3 with amounts 5
    // and 9 swap, so slot 0 ends with 9.
    for (int i = 0; i < JOURNAL_SLOTS; ++i) {
        if (labels[i][0] != letter) continue;
        for (int j = i + 1; j < JOURNAL_SLOTS; ++j) {
            if (labels[j][0] != letter) continue;
            // A tie on amount is broken by the higher rate. Equal amount and equal rate never
            // swap.
            if (amounts[j] > amounts[i] || (amounts[j] == amounts[i] && rates[j] > rates[i])) {
                // Label, rate and amount move together, so each label keeps its own rate and
                // amount.
                std::swap(labels[i], labels[j]);
                std::swap(rates[i], rates[j]);
                std::swap(amounts[i], amounts[j]);
            }
        }
    }
}

}  // namespace

// ---- Opening block ----

void DOCESP::vPrintLMFinit(int first, int last, int gnf, int crz, int cro, int cfd, int option, int rangeType) {
    vPutCentred("LEITURA MEM\xD3RIA FISCAL");
    if (option == SIMPLIFIED) vPutCentred("SIMPLIFICADA");
    // The date range uses stDate. The reduction range shows at least four digits.
    if (rangeType == RANGE_BY_DATE)
        line.vFormat("DATA: %s a %s", stDate(first).psz(), stDate(last).psz());
    else if (rangeType == RANGE_BY_CRZ)
        line.vFormat("REDU\xC7\xC3O: %04d a %04d", first, last);
    else
        line.vClear();
    line.vCenterInPlace(' ');
    vPut();
    // The four counters print in a fixed order, one line each.
    const std::pair<const char*, int> counters[] = {{"Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", gnf},
                                                    {"Contador de Redu\xE7\xF5" "es Z:", crz},
                                                    {"Contador de Reinicio de Opera\xE7\xE3o:", cro},
                                                    {"Contador de Fita-detalhe:", cfd}};
    for (const auto& counter : counters) {
        // The label is cut or padded to exactly 50 columns and followed by the counter in six
        // zero-filled digits. That gives 56 columns for counters from 0 to 999999.
        line.vFormat("%-50.50s%06d", counter.first, counter.second);
        vPut();
    }
}

// ---- Restarts, readings and users ----

void DOCESP::vPrintLMFrestart(const STRESTARTS* restarts) { vPrintRestarts(restarts); }

// Both generations print through the same vPrintRestarts body.
void DOCESP::vPrintLMFrestart_III(const STRESTARTS_III* restarts) { vPrintRestarts(restarts); }

// Two restarts a line, joined by five blanks (57 columns).
void DOCESP::vPrintRestarts(const STRESTARTS* restarts) {
    vPutCentred("REIN\xCD" "CIO OPERA\xC7\xC3O");
    vPutIntheBuffer("CRO     DATA       HORA        CRO     DATA       HORA");
    // Counts the restarts already placed on the line being built.
    int onLine = 0;
    line.vClear();
    // The list ends at a CRO of 0, at RESTARTS_SIZE, or at once for a null record. A null record
    // still prints the title and the column header.
    for (int i = 0; restarts != nullptr && i < RESTARTS_SIZE && restarts->aiCRO[i] != 0; ++i) {
        if (onLine > 0) line.vAppend("%*s", 5, "");
        // CRO in at least three digits and its mark, then the date, two blanks, the time and the
        // summer-time mark. A zero mark prints as a blank.
        line.vAppend("%03d%c %s  %s%c", restarts->aiCRO[i], chMark(restarts->achMark[i]),
                     stDate(llDay(restarts->auiDate[i])).psz(), stTime(restarts->aiTime[i]).psz(),
                     chMark(restarts->achSummerTime[i]));
        if (++onLine == RESTARTS_PER_LINE) {
            vPut();
            line.vClear();
            onLine = 0;
        }
    }
    // A last restart left alone on its line is written here, because the loop only writes full
    // pairs.
    if (onLine > 0) vPut();
}

void DOCESP::vPrintLMFejreading(const STEJREADING* readings) { vPrintReadings(readings); }

void DOCESP::vPrintLMFejreading_III(const STEJREADING_III* readings) { vPrintReadings(readings); }

void DOCESP::vPrintReadings(const STEJREADING* readings) {
    vPutCentred("IMPRESS\xC3O FITA-DETALHE");
    vPutIntheBuffer("CFD      DATA       HORA     COOi    COOf");
    vPutIntheBuffer("CNPJ");
    // Readings stop at the first CFD of 0 or at EJ_READINGS_SIZE. Each reading prints a counter
    // line followed by its CNPJ on a line of its own.
    for (int i = 0; readings != nullptr && i < EJ_READINGS_SIZE && readings->aiCFD[i] != 0; ++i) {
        line.vFormat("%06d %s %s%c %06d  %06d", readings->aiCFD[i], stDate(llDay(readings->auiDate[i])).psz(),
                     stTime(readings->aiTime[i]).psz(), chMark(readings->achSummerTime[i]),
                     readings->aiFirstCOO[i], readings->aiLastCOO[i]);
        vPut();
        vPutIntheBuffer(MirrorText::Field(readings->aszCNPJ[i]).psz());
    }
}

void DOCESP::vPrintLMFusers(const STUSERS* users) { vPrintUsers(users); }

void DOCESP::vPrintLMFusers_III(const STUSERS_III* users) { vPrintUsers(users); }

void DOCESP::vPrintUsers(const STUSERS* users) {
    vPutCentred("USU\xC1RIOS");
    // Users stop at the first CRO of 0. The user number printed is the array position plus one.
    for (int i = 0; users != nullptr && i < USERS_SIZE && users->astUsers[i].iCRO != 0; ++i) {
        const STUSER& user = users->astUsers[i];
        // A blank line separates users but does not come before the first one.
        if (i > 0) vPutEmpty();
        // "%*.*s" with 18 and an empty text yields exactly 18 blanks between the CRO and the date.
        line.vFormat("Usu\xE1rio:%03d CRO:%03d%*.*s%s %s", i + 1, user.iCRO, 18, 18, "", stDate(llDay(user.uiDate)).psz(),
                     stTime(user.iTime).psz());
        vPut();
        const std::pair<const char*, MirrorText> registrations[] = {{"CNPJ:", MirrorText::Field(user.szCNPJ)},
                                                                    {"IE  :", MirrorText::Field(user.szIE)},
                                                                    {"IM  :", MirrorText::Field(user.szIM)}};
        for (const auto& registration : registrations) {
            // The five-character label plus 51 columns puts each registration number right-aligned
            // to column 56.
            line.vFormat("%s%*s%s", registration.first, 51 - registration.second.iLen(), "",
                         registration.second.psz());
            vPut();
        }
        // The grand total is right-aligned the same way as the registrations above it.
        const ShortText gt = stAmount(user.llGrandTotal);
        line.vFormat("GT  :%*s%s", 51 - gt.iLen, "", gt.psz());
        vPut();
    }
}

// ---- Daily list ----

void DOCESP::vPrintLMFjournalheader(int user, bool titlePrinted) {
    // The section title is printed only when titlePrinted is false. The user line and the legend
    // are printed on every call.
    if (!titlePrinted) vPutCentred("REDU\xC7\xD5" "ES DI\xC1RIAS");
    line.vFormat("Usu\xE1rio:%03d", user);
    line.vCenterInPlace(' ');
    vPut();
    vPutIntheBuffer("CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)");
    vPutIntheBuffer("DT = desconto ICMS                   DS = desconto ISSQN");
    vPutIntheBuffer("AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN");
    vPutIntheBuffer("CT = canc. ICMS                         CS = canc. ISSQN");
    vPutIntheBuffer("ON = opera\xE7\xE3o n\xE3o-fiscal                                ");
    vPutSeparator();
}

void DOCESP::vPrintLMFjournalday(const STJOURNALDAY* day) { vPrintDayLine(day, false); }

void DOCESP::vPrintLMFjournalday_III(const STJOURNALDAY_III* day) { vPrintDayLine(day, true); }

// A null day prints nothing, not even the blank line after it.
void DOCESP::vPrintDayLine(const STJOURNALDAY* day, bool third) {
    if (day == nullptr) return;
    const ShortText gross = stAmount(day->llGrossSale);
    line.vFormat("%04d %03d %06d %s %s", day->iCRZ, day->iCRO, day->iCOO, stDate(llDay(day->uiDate)).psz(),
                 stTime(day->iTime).psz());
    // The third generation adds the summer-time mark after the time. Its pad is one column shorter
    // (20 against 21), so the gross sale still ends in the same column.
    if (third) line.vAppend("%c", chMark(day->chSummerTime));
    line.vAppend("%*s%s", (third ? 20 : 21) - gross.iLen, "", gross.psz());
    vPut();
    // The day's non-zero slots follow the day line, and a blank line closes the day.
    vPrintSlotEntries(day->aszLabels, day->allAmounts);
    vPutEmpty();
}

// The slots whose amount is not 0 as "label=amount", packed into lines
// (each entry followed by a blank) that are written unpadded when the next
// entry would take them past 56 columns.
void DOCESP::vPrintSlotEntries(const char (*labels)[JOURNAL_LABEL_SIZE], const int64_t* amounts) {
    line.vClear();
    for (int i = 0; i < JOURNAL_SLOTS; ++i) {
        // Slots with an amount of 0 are left out entirely.
        if (amounts[i] == 0) continue;
        // A label may fill all JOURNAL_LABEL_SIZE bytes with no terminator, so it is copied and
        // terminated before strlen and printing.
        char label[JOURNAL_LABEL_SIZE + 1];
        std::memcpy(label, labels[i], JOURNAL_LABEL_SIZE);
        label[JOURNAL_LABEL_SIZE] = '\0';
        const ShortText amount = stAmount(amounts[i]);
        // The entry width counts "label=amount" but not its trailing blank. Example: a line of 50
        // characters plus a 7-character entry is 57, which is more than 56, so the line is written
        // first.
        const int entry = static_cast<int>(std::strlen(label)) + 1 + amount.iLen;
        if (line.iLen() > 0 && line.iLen() + entry > MIRROR_COLUMNS) {
            vPut();
            line.vClear();
        }
        line.vAppend("%s=%s ", label, amount.psz());
    }
    if (line.iLen() > 0) vPut();
}

// Takes a non-const record because vPrintSlotTotals reorders the month's label, rate and amount
// arrays in place.
void DOCESP::vPrintLMFjournalmonth(STJOURNALMONTH* month) {
    if (month == nullptr) return;
    line.vFormat("Total do m\xEAs %s de %d:", MirrorText::Field(month->szMonthName).psz(), month->iYear);
    vPut();
    vPrintSlotTotals(month->aszLabels, month->aiRates, month->allAmounts, month->llGrossSale);
    vPutEmpty();
}

// Third-generation months reuse the base body.
void DOCESP::vPrintLMFjournalmonth_III(STJOURNALMONTH_III* month) { vPrintLMFjournalmonth(month); }

void DOCESP::vPrintLMFjournaltotal(STJOURNALTOTAL* total) {
    // A null total prints nothing.
    if (total == nullptr) return;
    vPutIntheBuffer("Total do per\xEDodo:");
    vPrintSlotTotals(total->aszLabels, total->aiRates, total->allAmounts, total->llGrossSale);
}

void DOCESP::vPrintLMFjournaltotal_III(STJOURNALTOTAL_III* total) { vPrintLMFjournaltotal(total); }

// The gross sale, then the slots with the rate slots put in order in place.
void DOCESP::vPrintSlotTotals(char (*labels)[JOURNAL_LABEL_SIZE], int32_t* rates, int64_t* amounts,
                              long long grossSale) {
    const ShortText gross = stAmount(grossSale);
    // The 15-character label plus 41 columns right-aligns the gross sale to column 56.
    line.vFormat("Venda Bruta(R$)%*s%s", 41 - gross.iLen, "", gross.psz());
    vPut();
    // 'T' slots are ordered first and 'S' slots second, each only among their own positions. All
    // other labels keep their places.
    vOrderRateSlots(labels, rates, amounts, 'T');
    vOrderRateSlots(labels, rates, amounts, 'S');
    vPrintSlotEntries(labels, amounts);
}

// ---- General data ----

void DOCESP::vPrintLMFgeneralinfo(const STGENERALDATA* general) { vPrintGeneralInfo(general, false); }

void DOCESP::vPrintLMFgeneralinfo_III(const STGENERALDATA_III* general) { vPrintGeneralInfo(general, true); }

void DOCESP::vPrintGeneralInfo(const STGENERALDATA* general, bool third) {
    if (general == nullptr) return;
    const STGENERALDATA& g = *general;
    // The 29-character label plus 27 columns right-aligns the remaining count to column 56.
    const ShortText remaining = stInteger(g.iRemainingZ);
    line.vFormat("N\xFAmero de Redu\xE7\xF5" "es Restantes:%*s%s", 27 - remaining.iLen, "", remaining.psz());
    vPut();
    // Fewer than 60 remaining reductions frame the exhaustion warning between two rows of
    // underscores.
    if (g.iRemainingZ < EXHAUSTION_WARNING) {
        vPutRepeated('_');
        vPutCentred("MEM\xD3RIA EM ESGOTAMENTO -");
        vPutCentred("INFORMAR AO CREDENCIADO");
        vPutRepeated('_');
    }
    vPutCentred("DADOS GERAIS");
    vPutIntheBuffer("SOFTWARE B\xC1SICO");
    // An entry counts as present when its date or its time is non-zero. Each list below stops at
    // the first entry that is not present.
    const auto listed = [](const uint32_t* dates, const int32_t* times, int i) {
        return dates[i] != 0 || times[i] != 0;
    };
    for (int i = 0; i < GENERAL_LIST_SIZE && listed(g.auiSoftwareDates, g.aiSoftwareTimes, i); ++i) {
        line.vFormat("%s %s %s", MirrorText::Field(g.aszSoftwareVersions[i]).psz(),
                     stDate(llDay(g.auiSoftwareDates[i])).psz(), stTime(g.aiSoftwareTimes[i]).psz());
        // Only the third generation marks summer time on software entries.
        if (third) line.vAppend("%c", chMark(g.achSoftwareSummerTime[i]));
        vPut();
    }
    for (int i = 0; i < GENERAL_LIST_SIZE && listed(g.auiCurrencyDates, g.aiCurrencyTimes, i); ++i) {
        line.vFormat("MOEDA: %s %s %s", MirrorText::Field(g.aszCurrencySymbols[i]).psz(),
                     stDate(llDay(g.auiCurrencyDates[i])).psz(), stTime(g.aiCurrencyTimes[i]).psz());
        vPut();
    }
    for (int i = 0; i < GENERAL_LIST_SIZE && listed(g.auiQuantityDates, g.aiQuantityTimes, i); ++i) {
        line.vFormat("QUANTIDADE: %d %s %s", g.aiQuantityDecimals[i], stDate(llDay(g.auiQuantityDates[i])).psz(),
                     stTime(g.aiQuantityTimes[i]).psz());
        vPut();
    }
    for (int i = 0; i < GENERAL_LIST_SIZE && listed(g.auiPriceDates, g.aiPriceTimes, i); ++i) {
        line.vFormat("VALOR UNIT\xC1RIO: %d %s %s", g.aiPriceDecimals[i], stDate(llDay(g.auiPriceDates[i])).psz(),
                     stTime(g.aiPriceTimes[i]).psz());
        vPut();
    }
    // The first MFD serial is always printed, even when empty. "MFD:" plus 32 blanks starts it at
    // column 37, the same column as the 36 blanks used for later serials.
    line.vFormat("MFD:%*s%s%c", 32, "", MirrorText::Field(g.aszMFDSerials[0]).psz(), chMark(g.achMFDStates[0]));
    vPut();
    for (int i = 1; i < GENERAL_LIST_SIZE; ++i) {
        const MirrorText serial = MirrorText::Field(g.aszMFDSerials[i]);
        // An empty serial ends the list in the third generation. The base generation skips it and
        // goes on.
        if (serial.bEmpty()) {
            if (third) break;
            continue;
        }
        line.vFormat("%*s%s%c", 36, "", serial.psz(), chMark(g.achMFDStates[i]));
        vPut();
    }
    vPutIntheBuffer("CODIFICA\xC7\xC3O GT:");
    for (int i = 0; i < GENERAL_LIST_SIZE && listed(g.auiGTCodingDates, g.aiGTCodingTimes, i); ++i) {
        line.vFormat("a partir de %s %s", stDate(llDay(g.auiGTCodingDates[i])).psz(),
                     stTime(g.aiGTCodingTimes[i]).psz());
        vPut();
        const char* letters = g.aszGTCodings[i];
        line.vClear();
        for (int digit = 0; digit < GT_DIGITS; ++digit)
            line.vAppend(digit == 0 ? "%d=%c" : ", %d=%c", digit, chMark(letters[digit]));
        vPut();
    }
}
