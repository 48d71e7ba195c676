// The generation-III reader's date ranges: a reading by document date or by
// journal date finds the COO range of its days by walking the journal back
// over its marker documents (Z and X reports, day openings, technical
// interventions, whose headers link to the previous marker) and then
// document by document at the range's edges, and runs as a reading by COO.
// The range found is kept for the later calls of the same reading.
//
// Every walk moves strictly down (a marker link that is not lower than the
// COO it was read at steps one COO down instead) and never below the
// journal's first COO, so a damaged link cannot make it loop.
#include <cstdint>

#include "journal/ZavroEJInterface_III.h"
#include "journal/ejlookup.h"

using namespace ejfw;

namespace {

// The marker types are Z and X reports, day openings and both interventions; a fiscalization
// document is not one, and the journal-date walk treats it as the journal's start instead.
bool bMarker(uint16_t type) {
    return type == DOCUMENT_REPORT_Z || type == DOCUMENT_REPORT_X || type == DOCUMENT_OPEN_DAY ||
           type == DOCUMENT_TECHNICAL_IN || type == DOCUMENT_TECHNICAL_OUT;
}

// A marker's date and the COO of the marker before it.
template <class Journal>
void vMarker(Journal& journal, uint8_t user, uint16_t type, uint16_t* date, uint32_t* previous) {
    // A Z report's header is read with form 05 and any other marker's with form 02. Only the date
    // and the previous-marker link are kept; the header's own COO, time, flags and day-opening
    // link are dropped.
    uint32_t coo = 0, time = 0, dayOpening = 0;
    uint8_t flags = 0;
    if (type == DOCUMENT_REPORT_Z)
        journal.fEJ_RetrieveHeader05(user, &coo, date, &time, &flags, &dayOpening, previous);
    else
        journal.fEJ_RetrieveHeader02(user, &coo, date, &time, &flags, previous);
}

}  // namespace

void CZavroEJInterface_III::get_header_date(uint16_t type, uint16_t* day, uint32_t* time, uint8_t user) {
    // User 0 stands for the fiscalized user, whose number is asked for before the header is read.
    if (user == 0) user = fiscalize_get_user_number();
    vHeaderDate(clsJournal, eHeaderFormOf(type), user, 0, day, time);
}

void CZavroEJInterface_III::get_footer_date(uint16_t number, uint16_t* day, uint32_t* time, uint8_t* flags) {
    vFooterDate(clsJournal, number, day, time, flags);
}

bool CZavroEJInterface_III::recover_fiscal_date(uint32_t coo, uint8_t user) {
    // The fiscal date is recovered by the shared routine, with day openings as the only documents
    // it accepts.
    return bRecoverFiscalDate(*this, user, coo, [](uint16_t type) { return type == DOCUMENT_OPEN_DAY; });
}

bool CZavroEJInterface_III::recover_search_techinical_out(uint8_t* user, uint32_t* coo) {
    *user = clsJournal.fEJ_GetUserNumber();
    // With no user number in the journal there is nothing to search, so no COO is written.
    if (*user == 0) return false;
    uint32_t first = 0, last = 0;
    _ej_GetDocumentLimits(&first, &last, *user);
    const auto typeAt = [&](uint32_t at) { return wTypeAt(clsJournal, *user, at); };
    // The COO passed in is ignored: the answer is the day-opening link of the form-05 header read
    // for the user.
    const auto namedBy = [&](uint32_t) {
        uint32_t headerCoo = 0, time = 0, dayOpening = 0, previous = 0;
        uint16_t date = 0;
        uint8_t flags = 0;
        clsJournal.fEJ_RetrieveHeader05(*user, &headerCoo, &date, &time, &flags, &dayOpening, &previous);
        return dayOpening;
    };
    return bSearchTechnicalOut(typeAt, namedBy, first, last, coo);
}

void CZavroEJInterface_III::recover_ej_by_date(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay,
                                               uint16_t lastDay, uint32_t* low, uint32_t* high) {
    // The pair starts inverted (low = max, high = min), so a walk that matches no day leaves an
    // empty range.
    ++stCounts.dwMarkerWalks;
    *low = max;
    *high = min;
    DayWalk walk{firstDay, lastDay, low, high};
    vWalkMarkersByDate(
        walk, min, max, [&](uint32_t at) { return wTypeAt(clsJournal, user, at); },
        [&](uint16_t type, uint32_t, uint16_t* date, uint32_t* previous) {
            // A non-marker answers false without any header being read.
            if (!bMarker(type)) return false;
            vMarker(clsJournal, user, type, date, previous);
            return true;
        });
}

void CZavroEJInterface_III::recover_first_by_date(uint8_t user, uint16_t firstDay, uint32_t start, uint32_t min,
                                                  uint32_t* first) {
    *first = dwFirstByDate(fHeaderDateAt(*this, user), firstDay, start, min);
}

void CZavroEJInterface_III::recover_last_by_date(uint8_t user, uint16_t lastDay, uint32_t start, uint32_t max,
                                                 uint32_t* last) {
    *last = dwLastByDate(fHeaderDateAt(*this, user), lastDay, start, max);
}

void CZavroEJInterface_III::recover_ej_by_journal(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay,
                                                  uint16_t lastDay, uint32_t* low, uint32_t* high) {
    ++stCounts.dwMarkerWalks;
    *low = max;
    *high = min;
    DayWalk walk{firstDay, lastDay, low, high};
    // A signed 64-bit position lets `--coo` go below a min of 0 and end the loop instead of
    // wrapping round as a uint32_t would.
    for (int64_t coo = max; coo >= min;) {
        const uint32_t at = static_cast<uint32_t>(coo);
        const uint16_t type = wTypeAt(clsJournal, user, at);
        if (type == DOCUMENT_FISCALIZATION) {
            // Reaching the fiscalization document means the walk got to the journal's start; if
            // the high edge was found, the range runs from COO 1.
            if (walk.foundHigh) *low = 1;
            return;
        }
        if (type == DOCUMENT_REPORT_Z) {
            uint32_t headerCoo = 0, time = 0, dayOpening = 0, previous = 0;
            uint16_t date = 0;
            uint8_t flags = 0;
            clsJournal.fEJ_RetrieveHeader05(user, &headerCoo, &date, &time, &flags, &dayOpening, &previous);
            // A Z report whose day-opening link is not below it, or does not lead to a day
            // opening, makes the chain unusable, so the range is reset to the empty inverted pair.
            if (dayOpening >= at || wTypeAt(clsJournal, user, dayOpening) != DOCUMENT_OPEN_DAY) {
                *low = max;
                *high = min;
                return;
            }
            uint32_t openingPrevious = 0;
            // A Z report's journal date is the date of its day opening, not its own.
            vMarker(clsJournal, user, DOCUMENT_OPEN_DAY, &date, &openingPrevious);
            if (walk.bSettled(date, at)) {
                *low = at + 1;
                return;
            }
            // The walk resumes below the day opening through that opening's own link, skipping the
            // documents of the day between it and the Z report.
            coo = ejreplay::llStepBack(dayOpening, openingPrevious);
            continue;
        }
        if (bMarker(type)) {
            uint16_t date = 0;
            uint32_t previous = 0;
            vMarker(clsJournal, user, type, &date, &previous);
            coo = ejreplay::llStepBack(at, previous);
            continue;
        }
        --coo;
    }
}

int CZavroEJInterface_III::fEJ_read_by_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header,
                                            bool firstCall, bool compact) {
    uint32_t first = 0, last = 0;
    // A reading by document date does not return its COO range, so the outputs are local.
    return iReadByDays(firstDay, lastDay, user, header, firstCall, compact, false, &first, &last);
}

int CZavroEJInterface_III::fEJ_read_by_journal_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header,
                                                    bool firstCall, bool compact, uint32_t* firstCoo,
                                                    uint32_t* lastCoo) {
    return iReadByDays(firstDay, lastDay, user, header, firstCall, compact, true, firstCoo, lastCoo);
}

bool CZavroEJInterface_III::bDaysToCoos(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool byJournal,
                                        uint32_t* low, uint32_t* high, int* result) {
    ++stCounts.dwDateConversions;
    vReadingJournal();
    // The range is bounded by the COOs of the journal being read; both at 0 means an empty
    // journal.
    const uint32_t min = stJournalOfReading.dwMin, max = stJournalOfReading.dwMax;
    if (min == 0 && max == 0) {
        *result = READ_EMPTY_JOURNAL;
        return false;
    }
    uint16_t dMin = 0, dMax = 0;
    get_header_date(wTypeAt(clsJournal, user, min), &dMin, nullptr, user);
    get_header_date(wTypeAt(clsJournal, user, max), &dMax, nullptr, user);
    // The requested days must overlap the dates of the journal's first and last documents. For
    // example, with journal dates 100 to 120, a request for days 121 to 130 gives
    // READ_OUT_OF_RANGE.
    if (lastDay < dMin || dMax < firstDay) {
        *result = READ_OUT_OF_RANGE;
        return false;
    }
    *low = min;
    *high = max;
    // When the request covers the whole journal, the full COO range is used without any walk.
    if (dMin < firstDay || lastDay < dMax) {
        if (byJournal) {
            recover_ej_by_journal(user, min, max, firstDay, lastDay, low, high);
        } else {
            uint32_t lowMarker = 0, highMarker = 0;
            recover_ej_by_date(user, min, max, firstDay, lastDay, &lowMarker, &highMarker);
            recover_first_by_date(user, firstDay, lowMarker, min, low);
            recover_last_by_date(user, lastDay, highMarker, max, high);
        }
    }
    return true;
}

int CZavroEJInterface_III::iReadByDays(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header,
                                       bool firstCall, bool compact, bool byJournal, uint32_t* firstCoo,
                                       uint32_t* lastCoo) {
    if (lastDay < firstDay) return READ_DAYS_REVERSED;
    tDateRangeCache& cache = stDateCache;
    // A first call always recomputes. A later call reuses the range only when its days, header
    // flag and image binding match those that were stored.
    const bool cached = cache.bValid && !firstCall && cache.wFirstDay == firstDay && cache.wLastDay == lastDay &&
                        cache.uchHeader == header && cache.qwImage == qwImageBinding;
    if (!cached) {
        // The cache is marked invalid before the conversion, so a conversion that fails leaves
        // nothing reusable.
        cache.bValid = false;
        int result = READ_DONE;
        uint32_t low = 0, high = 0;
        if (!bDaysToCoos(firstDay, lastDay, user, byJournal, &low, &high, &result)) return result;
        cache = {true, low, high, firstDay, lastDay, static_cast<uint8_t>(header), qwImageBinding};
        // The COO range is handed back only on calls that computed it.
        if (byJournal) {
            *firstCoo = low;
            *lastCoo = high;
        }
    }
    // A journal-date request without a header only asks for the COO range, so no chunk is read.
    if (byJournal && !header) return READ_DONE;
    tEJReadBySerialRequest request{};
    request.dwFirstCoo = cache.dwFirstCoo;
    request.dwLastCoo = cache.dwLastCoo;
    request.wFirstDay = firstDay;
    request.wLastDay = lastDay;
    request.uchUser = user;
    request.uchHeaderKind = HEADER_BY_DATE;
    request.uchHeaderFlag = header;
    request.uchFirstCall = firstCall;
    request.uchCompact = compact;
    tEJReadBySerialReply reply{};
    const int result = command_ej_read_by_serial(&request, &reply);
    // A failed reading drops the cache, so the next call recomputes the range even when its
    // arguments are unchanged.
    if (result != READ_DONE) cache.bValid = false;
    return result;
}
