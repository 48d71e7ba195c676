// The older reader's read commands (first- and second-generation boards):
// a reading by COO with the older text header, the range lowered to COOs
// that hold documents and the start walk back to the day's start; a reading
// by date or journal date turned into a COO range. No settings block, no
// silent replay, no node tables; each document goes in after its type.
//
// As in the generation-III reader a reading never spins: COOs without a
// document or without a rebuilder are passed in the same call, a rebuilder
// that stops short moves the reading on, and the downward searches stop at
// COO 0 (the range is then refused).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "journal/ZavroEJInterface.h"
#include "journal/ejlookup.h"

using namespace ejfw;

namespace {

// Masks for the first key byte when a 24-bit COO is rebuilt from a record key in
// _ej_GetDocumentLimits; uchRecordFormat 1 keeps the low seven bits, any other format keeps the
// low four.
constexpr uint8_t KEY_MASK_FORMAT_1 = 0x7F, KEY_MASK_OTHER = 0x0F;
// Size of the key buffer given to fEJ_RetrieveNextRecord; only its first three bytes are used
// afterwards.
constexpr uint16_t KEY_BYTES = 16;

// Older document numbers 21 to 27, 29 and 30 stand for types 1 to 10.
uint16_t wFolded(uint16_t type) {
    // Only offset+1 to offset+10 are folded, with offset+8 left out; for example offset+3 gives 3,
    // while offset+8 and every value outside the window come back unchanged.
    if (type > EJ_OLD_TYPE_OFFSET && type <= EJ_OLD_TYPE_OFFSET + 10 && type != EJ_OLD_TYPE_OFFSET + 8)
        return static_cast<uint16_t>(type - EJ_OLD_TYPE_OFFSET);
    return type;
}

// Appends text and returns the new length.
uint16_t wAppend(uint8_t* chunk, uint16_t at, const char* text) {
    // The text is copied without its terminating NUL, and nothing is checked, so the caller must
    // leave room for the whole text at at.
    const size_t n = std::strlen(text);
    std::memcpy(chunk + at, text, n);
    return static_cast<uint16_t>(at + n);
}

// The older text header of a reading by its header kind; its length (0 for another kind).
uint16_t wTextHeader(const tEJReadBySerialRequest_OLD& in, uint8_t* chunk) {
    // snprintf always terminates, so a header longer than 63 characters is cut short rather than
    // overrunning the line.
    char line[64] = {};
    switch (in.uchHeaderKind) {
        // Each day is converted only when CAL_DateToString succeeds; a failed conversion leaves
        // its slot empty, and the header is then shorter.
        case HEADER_BY_DATE: {
            tString_OLD first, last;
            STR_InitFullWidth(&first);
            STR_InitFullWidth(&last);
            char a[16] = {}, b[16] = {};
            if (CAL_DateToString(&first, in.wFirstDay, DATE_DDMMYYYY, 0)) STR_ToCString(&first, a, sizeof a);
            if (CAL_DateToString(&last, in.wLastDay, DATE_DDMMYYYY, 0)) STR_ToCString(&last, b, sizeof b);
            std::snprintf(line, sizeof line, "MFD001DATA%s%s", a, b);
            break;
        }
        // Both COOs are zero-padded to six digits, so first 42 and last 1234 give the digits
        // 000042001234 after the prefix.
        case HEADER_BY_COO:
            std::snprintf(line, sizeof line, "MFD001COO%06lu%06lu", static_cast<unsigned long>(in.dwFirstCoo),
                          static_cast<unsigned long>(in.dwLastCoo));
            break;
        // The CRZ numbers are zero-padded to four digits each, in the same way as the COO form.
        case HEADER_BY_CRZ:
            std::snprintf(line, sizeof line, "MFD001RZ%04u%04u", static_cast<unsigned>(in.wFirstCrz),
                          static_cast<unsigned>(in.wLastCrz));
            break;
        // An unknown header kind writes nothing and reports length 0, so the chunk starts empty.
        default: return 0;
    }
    // The header is written at offset 0, so it can only be the first thing in a chunk.
    return wAppend(chunk, 0, line);
}

}  // namespace

// ----- the chunk size and the journal of a reading

void CZavroEJInterface::vSetChunkLimit(uint16_t limit) { wChunk = std::min<uint16_t>(limit, EJ_CHUNK_LIMIT_OLD); }

// The user number and COO limits are read once and then kept for as long as bKnown stays set, so
// later calls of a reading see the same limits.
void CZavroEJInterface::vReadingJournal() {
    if (stJournalOfReading.bKnown) return;
    stJournalOfReading.uchUser = clsJournal.fEJ_GetUserNumber();
    _ej_GetDocumentLimits(&stJournalOfReading.dwMin, &stJournalOfReading.dwMax, stJournalOfReading.uchUser);
    stJournalOfReading.bKnown = true;
}

// Both limits start at 0. last comes from get_COO. first comes from the key of the record that
// follows the first opening record after the user's document 0, and it stays 0 whenever that
// record cannot be reached.
void CZavroEJInterface::_ej_GetDocumentLimits(uint32_t* first, uint32_t* last, uint8_t user) {
    *first = *last = 0;
    uint32_t counter = 0;
    // counter is filled but not used; only last is kept.
    get_COO(clsJournal, &counter, last);
    // The document after the user's document 0, passed over record by record.
    uint16_t type = 0;
    // If the user has no document 0, only last is set and first stays 0.
    if (eLookup(clsJournal, user, 0, &type) != Lookup::Found) return;
    // The first record is passed over even when it is itself an opening record; the walk stops at
    // the next opening record.
    bool opening = true;
    for (;;) {
        uint16_t number = 0;
        tEJTemplateType_OLD kind = 0;
        bool end = false;
        // A failed read or the end of the journal ends the search with first still 0.
        if (!clsJournal.fEJ_GetNextRecordType(&number, &kind, &end) || end) return;
        if (kind == EJ_TYPE_OPENING && !opening) break;
        opening = false;
        if (!clsJournal.fEJ_SkipRecord()) return;
    }
    uint8_t key[KEY_BYTES] = {};
    bool end = false;
    // The record reached after the opening walk is read for its key; a read that hits the end
    // leaves first at 0.
    clsJournal.fEJ_RetrieveNextRecord(key, sizeof key, &end);
    const uint8_t mask = uchRecordFormat == 1 ? KEY_MASK_FORMAT_1 : KEY_MASK_OTHER;
    // The COO is big-endian in key[0..2]. For example, the bytes 0x91 0x02 0x03 give 0x010203 =
    // 66051 in any format other than 1, because 0x91 & 0x0F is 1.
    if (!end) *first = static_cast<uint32_t>(key[0] & mask) << 16 | static_cast<uint32_t>(key[1]) << 8 | key[2];
}

// ----- the reading by COO

int CZavroEJInterface::command_ej_read_by_serial(void* request, void* reply) {
    // The request is written back at the end of the range checks, so the header built later shows
    // the lowered range.
    tEJReadBySerialRequest_OLD& in = *static_cast<tEJReadBySerialRequest_OLD*>(request);
    tEJReadBySerialReply& out = *static_cast<tEJReadBySerialReply*>(reply);
    abStatusFlags[OLD_FLAG_10] = false;
    // Only the exact value 1 marks a first call; any other value continues a reading.
    const bool firstCall = in.uchFirstCall == 1;
    vReadingJournal();
    const uint8_t user = in.uchUser;
    // A wrong user is refused before any range check.
    if (bWrongUser(user, stJournalOfReading.uchUser)) return READ_WRONG_USER;
    uint32_t first = in.dwFirstCoo, last = in.dwLastCoo;
    // COO 0 is accepted as the first COO only on a continuation call or an extended reading, and
    // last must not be below first. For example, a first call with first 0 and uchExtend 0 is
    // refused.
    if (!((first != 0 || !firstCall || in.uchExtend != 0) && last >= first)) return READ_OUT_OF_RANGE;
    const uint32_t journalLast = stJournalOfReading.dwMax;
    // A range that lies wholly above the journal is refused; otherwise last is clipped, so first
    // 10, last 500 and dwMax 300 give last 300.
    if (journalLast < first) return READ_OUT_OF_RANGE;
    last = std::min(last, journalLast);
    uint16_t type = 0;
    // first moves down to the nearest COO that holds a document. Reaching 0 without finding one
    // refuses the range, and any lookup result other than Absent stops the descent.
    while (eLookup(clsJournal, user, first, &type) == Lookup::Absent) {
        if (first == 0) return READ_OUT_OF_RANGE;
        --first;
    }
    while (last > first && eLookup(clsJournal, user, last, &type) == Lookup::Absent) --last;
    in.dwFirstCoo = first;
    in.dwLastCoo = last;

    // Both flags are set only for the duration of the replay and are cleared once
    // recover_ej_by_serial returns.
    abStatusFlags[OLD_FLAG_READING_BY_COO] = true;
    abStatusFlags[OLD_FLAG_OUTPUT] = true;
    // With the header flag, a first call clears the whole reading state and starts the chunk with
    // the text header, while a later call empties the chunk; without the flag, stReading is left
    // as it was.
    if (in.uchHeaderFlag == 1) {
        if (firstCall) {
            std::memset(&stReading, 0, sizeof stReading);
            stReading.wChunkLength = wTextHeader(in, stReading.abChunk);
        } else {
            stReading.wChunkLength = 0;
            std::memset(stReading.abChunk, 0, sizeof stReading.abChunk);
        }
    }
    stReading.uchInitialMissing = 0;
    // The replay's result (true while more remains) becomes the more-data flag that goes into the
    // reply.
    stReading.uchMoreData = recover_ej_by_serial(first, last, user, firstCall, in.uchExtend == 1);
    abStatusFlags[OLD_FLAG_READING_BY_COO] = false;
    abStatusFlags[OLD_FLAG_OUTPUT] = false;
    return iEndSerialReading(out, stReading, stReading.uchMoreData);
}

bool CZavroEJInterface::recover_initial_data(uint8_t user) {
    // Each initial document's type code goes into the chunk as two bytes, low byte first, in the
    // same form the document loop uses.
    return bInitialDocuments(*this, clsJournal, stRebuilders, stReading, user, [&](uint16_t code) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
        return _ej_check_and_write_on_buffer(bytes, sizeof bytes);
    });
}

// The walk goes down from first to min looking for the start of the day. The output flag is off
// during the walk and its earlier value is restored before returning.
uint32_t CZavroEJInterface::dwStartWalk(uint32_t first, uint32_t min, uint8_t user) {
    ++stCounts.dwStartWalks;
    const bool output = abStatusFlags[OLD_FLAG_OUTPUT];
    abStatusFlags[OLD_FLAG_OUTPUT] = false;
    uint32_t dayStart = min, foundZ = min;
    // A signed 64-bit counter lets the loop step below a min of 0 without wrapping.
    int64_t c = first;
    for (; c >= min; --c) {
        const uint32_t at = static_cast<uint32_t>(c);
        const uint16_t type = wFolded(wTypeAt(clsJournal, user, at));
        // Only the highest day opening counts, and only while dayStart still equals min.
        if (type == DOCUMENT_OPEN_DAY && dayStart == min) {
            dayStart = at;
        } else if (type == DOCUMENT_REPORT_Z && foundZ == min) {
            uint32_t coo = at, named = at, time = 0;
            uint16_t date = 0;
            uint8_t flags = 0;
            clsJournal.fEJ_RetrieveHeader05(user, &coo, &date, &time, &flags, &named);
            if (dayStart == min) {
                // The day this Z report closed starts at the COO it names; go on below it.
                dayStart = named;
                c = std::min<int64_t>(named, at);
                continue;
            }
            // A second Z report ends the walk. If more than one COO lies between it and dayStart,
            // the day starts at the COO this Z names; for example, an opening at 480 and a Z at
            // 470 naming 471 give 471.
            foundZ = at;
            if (dayStart - foundZ > 1) dayStart = named;
            break;
        }
    }
    abStatusFlags[OLD_FLAG_OUTPUT] = output;
    // When the loop runs out below min without a second Z report, min is returned, even if an
    // opening was found.
    return c < min ? min : dayStart;
}

bool CZavroEJInterface::recover_ej_by_serial(uint32_t first, uint32_t last, uint8_t user, bool firstCall,
                                             bool extend) {
    tEJReadingState_OLD& st = stReading;
    // Each call starts with the chunk not full, no units seen, no continuation mark pending, and,
    // on a first call, nothing held.
    vStartDriverCall(st, abStatusFlags[OLD_FLAG_CHUNK_CUT], clsHeld, firstCall);
    vReadingJournal();
    const uint32_t min = stJournalOfReading.dwMin, max = stJournalOfReading.dwMax;
    // Limits of 0 and 0 mean the journal holds nothing, so the call reports no more data.
    if (min == 0 && max == 0) return false;
    // The initial documents come first on a non-extended first call, on an extended reading that
    // starts at 0, or when the previous call left them pending. This phase always returns more
    // data, so the documents begin in the next call.
    if ((firstCall && (!extend || first == 0)) || st.uchInitialPending) {
        if (!recover_initial_data(user)) return false;
        st.uchInitialPending = st.uchChunkFull;
        if (st.uchChunkFull) return true;
        // An extended reading starts at first, but never below COO 1; any other reading starts at
        // the day's start found below first.
        st.dwCurrentCoo = extend ? std::max<uint32_t>(first, 1) : dwStartWalk(first, min, user);
        st.dwUnitsDelivered = 0;
        return true;
    }
    // An extended first call that starts above 0 skips the initial documents and begins right at
    // first.
    if (firstCall && extend) {
        st.dwCurrentCoo = first;
        st.dwUnitsDelivered = 0;
    }
    auto past = [&]() { return st.dwCurrentCoo > last || st.dwCurrentCoo > max; };
    // The rest of a document cut by the last chunk.
    if (clsHeld.bHolding()) {
        if (clsHeld.bServe(st, abStatusFlags[OLD_FLAG_CHUNK_CUT], wChunk)) return true;
        return !past();
    }
    if (past()) return false;
    for (;;) {
        const uint32_t coo = st.dwCurrentCoo;
        uint16_t type = 0;
        // Only a COO with a document and a rebuilder is written; any other COO falls through to
        // vMovePast and is passed over in this same call.
        if (eLookup(clsJournal, user, coo, &type) == Lookup::Found && pRebuilderOf(stRebuilders, type, true)) {
            const uint8_t code[2] = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
            // If the two-byte type code does not fit, the call ends with dwCurrentCoo unchanged,
            // so the same document is started again in the next call.
            if (_ej_check_and_write_on_buffer(code, sizeof code)) return true;
            // Holding is open only around the rebuilder, so only this document's overflowing units
            // are held.
            clsHeld.vSetOpen(true);
            _recover_select_template(type, user, coo);
            clsHeld.vSetOpen(false);
            // Held units mean the document is finished from the reader's side: its COO is passed
            // now and the rest is served at the start of the next calls.
            if (clsHeld.bHolding()) {
                // The rest waits for the next chunks; the document is done with.
                vMovePast(st, coo, abStatusFlags[OLD_FLAG_CHUNK_CUT]);
                st.uchChunkFull = 1;
            }
            // A chunk that filled without anything held keeps the same COO, and the next call
            // rebuilds it while skipping the units already delivered.
            if (st.uchChunkFull) return true;
        }
        // vMovePast advances only if dwCurrentCoo still equals coo, so a COO that was already
        // passed is not skipped a second time.
        vMovePast(st, coo, abStatusFlags[OLD_FLAG_CHUNK_CUT]);
        if (past()) return false;
        // The loop goes on only while the chunk is still empty; the first COO that puts bytes into
        // the chunk ends the call with more data.
        if (st.wChunkLength != 0) return true;
    }
}

// ----- readings by date

void CZavroEJInterface::get_header_date(uint16_t type, uint16_t* day, uint32_t* time, uint8_t user) {
    HeaderForm form = HeaderForm::None;
    // The header form follows the folded type, so both numberings select the same form; any
    // unlisted type uses HeaderForm::None.
    switch (wFolded(type)) {
        case DOCUMENT_FISCAL_TICKET:
        case DOCUMENT_NONFISCAL_TICKET:
        case DOCUMENT_REPORT_MF:
        case DOCUMENT_REPORT_X:
        case DOCUMENT_VOID_TICKET:
        case DOCUMENT_TECHNICAL_IN: form = HeaderForm::H01; break;
        case DOCUMENT_REPORT_Z: form = HeaderForm::H05; break;
        case DOCUMENT_CCD: form = HeaderForm::H03; break;
        case DOCUMENT_MANAGER_REPORT: form = HeaderForm::H04; break;
        case DOCUMENT_OPEN_DAY:
        case DOCUMENT_TECHNICAL_OUT: form = HeaderForm::H02; break;
        default: break;
    }
    vHeaderDate(clsJournal, form, user, 0, day, time);
}

bool CZavroEJInterface::recover_fiscal_date(uint32_t coo, uint8_t user) {
    // The day-opening test folds the type first, so the older number for a day opening also
    // matches.
    return bRecoverFiscalDate(*this, user, coo, [](uint16_t type) { return wFolded(type) == DOCUMENT_OPEN_DAY; });
}

// The journal's user: with the format-1 keys its user-number record, else
// the first user 1 to 15 that has a document 0. Older documents 23 and 30
// count as the Z report and the technical intervention in.
bool CZavroEJInterface::recover_search_techinical_out(uint8_t* user, uint32_t* coo) {
    *user = 0;
    // With format-1 keys the user comes from the journal; otherwise the loop stops at the first
    // user from 1 to EJ_USER_MOST that has a document 0.
    if (uchRecordFormat == 1) {
        *user = clsJournal.fEJ_GetUserNumber();
    } else {
        uint16_t type = 0;
        for (uint8_t u = 1; u <= EJ_USER_MOST && *user == 0; ++u)
            if (eLookup(clsJournal, u, 0, &type) == Lookup::Found) *user = u;
    }
    // No user found returns false, and coo is left untouched.
    if (*user == 0) return false;
    uint32_t first = 0, last = 0;
    _ej_GetDocumentLimits(&first, &last, *user);
    const auto typeAt = [&](uint32_t at) { return wFolded(wTypeAt(clsJournal, *user, at)); };
    // The lookup gives the COO that a type-05 header names; it stays at at if the header leaves it
    // unchanged.
    const auto namedBy = [&](uint32_t at) {
        uint32_t headerCoo = at, time = 0, named = at;
        uint16_t date = 0;
        uint8_t flags = 0;
        clsJournal.fEJ_RetrieveHeader05(*user, &headerCoo, &date, &time, &flags, &named);
        return named;
    };
    return bSearchTechnicalOut(typeAt, namedBy, first, last, coo);
}

// The dated closings 1169 to 1180 decode as the undated 1149 to 1160.
void CZavroEJInterface::get_footer_date(uint16_t number, uint16_t* day, uint32_t* time, uint8_t* flags) {
    // The subtraction covers both ends of the window: 1169 gives 1149, 1175 gives 1155 and 1180
    // gives 1160, while 1168 and 1181 pass unchanged.
    constexpr uint16_t DATED_FOOTERS = 1169, DATED_FOOTERS_LAST = 1180, DATED_OFFSET = 20;
    const bool dated = number >= DATED_FOOTERS && number <= DATED_FOOTERS_LAST;
    vFooterDate(clsJournal, static_cast<uint16_t>(dated ? number - DATED_OFFSET : number), day, time, flags);
}

void CZavroEJInterface::recover_ej_by_date(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay,
                                           uint16_t lastDay, uint32_t* low, uint32_t* high) {
    *low = max;
    *high = min;
    // low and high start at opposite ends, max and min, before the marker walk moves them.
    DayWalk walk{firstDay, lastDay, low, high};
    // The older markers: Z reports, linked back through their header, and
    // day openings, which link to the COO just before them.
    vWalkMarkersByDate(
        walk, min, max, [&](uint32_t at) { return wFolded(wTypeAt(clsJournal, user, at)); },
        [&](uint16_t type, uint32_t at, uint16_t* date, uint32_t* previous) {
            // Only Z reports and day openings act as markers; every other type is rejected.
            if (type != DOCUMENT_REPORT_Z && type != DOCUMENT_OPEN_DAY) return false;
            uint32_t headerCoo = at, time = 0;
            uint8_t flags = 0;
            *previous = at - 1;
            if (type == DOCUMENT_REPORT_Z)
                clsJournal.fEJ_RetrieveHeader05(user, &headerCoo, date, &time, &flags, previous);
            else
                clsJournal.fEJ_RetrieveHeader02(user, &headerCoo, date, &time, &flags);
            return true;
        });
}

void CZavroEJInterface::recover_first_by_date(uint8_t user, uint16_t firstDay, uint32_t start, uint32_t min,
                                              uint32_t* first) {
    *first = dwFirstByDate(fHeaderDateAt(*this, user), firstDay, start, min);
}

void CZavroEJInterface::recover_last_by_date(uint8_t user, uint16_t lastDay, uint32_t start, uint32_t max,
                                             uint32_t* last) {
    *last = dwLastByDate(fHeaderDateAt(*this, user), lastDay, start, max);
}

void CZavroEJInterface::recover_ej_by_journal(uint8_t user, uint32_t min, uint32_t max, uint16_t firstDay,
                                              uint16_t lastDay, uint32_t* low, uint32_t* high) {
    *low = max;
    *high = min;
    DayWalk walk{firstDay, lastDay, low, high};
    // The signed counter lets the walk down from max pass below a min of 0 without wrapping.
    for (int64_t coo = max; coo >= min; --coo) {
        const uint32_t at = static_cast<uint32_t>(coo);
        const uint16_t type = wFolded(wTypeAt(clsJournal, user, at));
        // A fiscalization document ends the walk; if the upper end was already found, the range
        // then reaches down to COO 1.
        if (type == DOCUMENT_FISCALIZATION) {
            if (walk.foundHigh) *low = 1;
            return;
        }
        uint16_t date = 0;
        uint32_t time = 0, headerCoo = at;
        uint8_t flags = 0;
        // A Z report counts only if it names a lower COO that holds a day opening; the date is
        // then read from that opening.
        if (type == DOCUMENT_REPORT_Z) {
            uint32_t named = at;
            clsJournal.fEJ_RetrieveHeader05(user, &headerCoo, &date, &time, &flags, &named);
            if (named >= at || wFolded(wTypeAt(clsJournal, user, named)) != DOCUMENT_OPEN_DAY) continue;
            headerCoo = named;
        } else if (type != DOCUMENT_OPEN_DAY) {
            continue;
        }
        // The date always comes from a type-02 header, either the opening itself or the one a Z
        // report named.
        clsJournal.fEJ_RetrieveHeader02(user, &headerCoo, &date, &time, &flags);
        // Once the walk is settled, the range starts just above this marker; settling at COO 812
        // gives low 813.
        if (walk.bSettled(date, at)) {
            *low = at + 1;
            return;
        }
    }
}

bool CZavroEJInterface::bDaysToCoos(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool byJournal,
                                    uint32_t* low, uint32_t* high, int* result) {
    vReadingJournal();
    const uint32_t min = stJournalOfReading.dwMin, max = stJournalOfReading.dwMax;
    // An empty journal reports READ_EMPTY_JOURNAL and returns false.
    if (min == 0 && max == 0) {
        *result = READ_EMPTY_JOURNAL;
        return false;
    }
    // The mirror flag stays set through all the date lookups and is cleared on every path before
    // returning.
    abStatusFlags[OLD_FLAG_MIRROR] = true;
    uint16_t dMin = 0, dMax = 0;
    // The period is reset before each of the two fiscal-date recoveries, one for min and one for
    // max.
    journal_period_set_date_time(0, 0);
    recover_fiscal_date(min, user);
    get_header_date(wTypeAt(clsJournal, user, min), &dMin, nullptr, user);
    journal_period_set_date_time(0, 0);
    recover_fiscal_date(max, user);
    get_header_date(wTypeAt(clsJournal, user, max), &dMax, nullptr, user);
    uint16_t today = 0;
    uint32_t now = 0;
    clock_get_today_calendar(&today, &now);
    bool found = true;
    // The range is refused when it ends before the journal's first day or starts after today; for
    // example, a journal whose first day is 100 refuses a lastDay of 90.
    if (lastDay < dMin || today < firstDay) {
        *result = READ_OUT_OF_RANGE;
        found = false;
    } else if (byJournal) {
        recover_ej_by_journal(user, min, max, firstDay, lastDay, low, high);
    } else if (dMin < firstDay || lastDay < dMax) {
        uint32_t lowMarker = 0, highMarker = 0;
        recover_ej_by_date(user, min, max, firstDay, lastDay, &lowMarker, &highMarker);
        recover_first_by_date(user, firstDay, lowMarker, min, low);
        recover_last_by_date(user, lastDay, highMarker, max, high);
    } else {
        *low = min;
        *high = max;
    }
    abStatusFlags[OLD_FLAG_MIRROR] = false;
    return found;
}

int CZavroEJInterface::iRunCooReading(uint32_t first, uint32_t last, uint16_t firstDay, uint16_t lastDay,
                                      uint8_t user, bool header, bool firstCall) {
    // Value-initialization leaves uchExtend at 0, so this reading goes through the non-extended
    // checks, and the header always takes the date form.
    tEJReadBySerialRequest_OLD request{};
    request.dwFirstCoo = first;
    request.dwLastCoo = last;
    request.wFirstDay = firstDay;
    request.wLastDay = lastDay;
    request.uchUser = user;
    request.uchHeaderKind = HEADER_BY_DATE;
    request.uchHeaderFlag = header;
    request.uchFirstCall = firstCall;
    tEJReadBySerialReply reply{};
    return command_ej_read_by_serial(&request, &reply);
}

bool CZavroEJInterface::bCachedRange(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header,
                                     bool firstCall, bool byJournal, int* result, bool* computed) {
    tDateRangeCache& cache = stDateCache;
    *computed = false;
    // The cache is reused only on a continuation call with the same days and the same header flag;
    // user and byJournal are not compared.
    if (cache.bValid && !firstCall && cache.wFirstDay == firstDay && cache.wLastDay == lastDay &&
        cache.uchHeader == header)
        return true;
    // The cache is invalidated before the new range is computed, so a failed computation leaves it
    // invalid.
    cache.bValid = false;
    uint32_t low = 0, high = 0;
    if (!bDaysToCoos(firstDay, lastDay, user, byJournal, &low, &high, result)) return false;
    // computed tells the caller that this range is new on this call.
    cache = {true, low, high, firstDay, lastDay, static_cast<uint8_t>(header)};
    *computed = true;
    return true;
}

int CZavroEJInterface::fEJ_read_by_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header,
                                        bool firstCall) {
    // Reversed days are refused before any lookup.
    if (lastDay < firstDay) return READ_DAYS_REVERSED;
    int result = READ_DONE;
    bool computed = false;
    if (!bCachedRange(firstDay, lastDay, user, header, firstCall, false, &result, &computed)) return result;
    // Without the header flag the range is only computed and cached; nothing is read.
    if (!header) return READ_DONE;
    result = iRunCooReading(stDateCache.dwFirstCoo, stDateCache.dwLastCoo, firstDay, lastDay, user, header,
                            firstCall);
    // A reading that fails drops the cache, so the next call works out the range again.
    if (result != READ_DONE) stDateCache.bValid = false;
    return result;
}

int CZavroEJInterface::fEJ_read_by_journal_date(uint16_t firstDay, uint16_t lastDay, uint8_t user, bool header,
                                                bool firstCall, uint32_t* firstCoo, uint32_t* lastCoo) {
    if (lastDay < firstDay) return READ_OLD_REFUSED;
    int result = READ_DONE;
    bool computed = false;
    // Every failure, whatever its result code, is reported as READ_OLD_REFUSED.
    if (!bCachedRange(firstDay, lastDay, user, header, firstCall, true, &result, &computed)) return READ_OLD_REFUSED;
    // The COOs are handed back only when the range was computed on this call; a cached
    // continuation leaves them as the caller set them.
    if (computed) {
        *firstCoo = stDateCache.dwFirstCoo;
        *lastCoo = stDateCache.dwLastCoo;
    }
    result = iRunCooReading(stDateCache.dwFirstCoo, stDateCache.dwLastCoo, firstDay, lastDay, user, header,
                            firstCall);
    if (result != READ_DONE) stDateCache.bValid = false;
    return result == READ_DONE ? READ_DONE : READ_OLD_REFUSED;
}

int CZavroEJInterface::command_ej_read_by_date(void* request, void* reply) {
    const tEJReadByDateRequest_OLD& in = *static_cast<const tEJReadByDateRequest_OLD*>(request);
    tEJReadByDateReply& out = *static_cast<tEJReadByDateReply*>(reply);
    vReadingJournal();
    if (bWrongUser(in.uchUser, stJournalOfReading.uchUser)) return READ_WRONG_USER;
    int result = READ_DONE;
    // The reply's COOs are zeroed first, so a continuation call served from the cache reports 0
    // and 0.
    if (in.uchByJournalDate == 1) {
        out.dwFirstCoo = 0;
        out.dwLastCoo = 0;
        uint32_t firstCoo = 0, lastCoo = 0;
        result = fEJ_read_by_journal_date(in.wFirstDay, in.wLastDay, in.uchUser, in.uchHeaderFlag == 1,
                                          in.uchFirstCall == 1, &firstCoo, &lastCoo);
        out.dwFirstCoo = firstCoo;
        out.dwLastCoo = lastCoo;
    } else {
        result = fEJ_read_by_date(in.wFirstDay, in.wLastDay, in.uchUser, in.uchHeaderFlag == 1, in.uchFirstCall == 1);
    }
    if (result != READ_DONE) return result;
    // The reply carries chunk data only when the header flag asked for a reading.
    if (in.uchHeaderFlag == 1) vFillReply(out, stReading, stReading.uchMoreData);
    return READ_DONE;
}
