// Lookups both readers make while they read: the document at a COO (absent,
// found where the journal ends, or found with its type) and the date and
// time of a document's opening record by the form of its header.
#pragma once

#include <cstdint>

#include "journal/ejrecords.h"

namespace ejfw {

enum class Lookup : uint8_t { Absent, End, Found };

// The document at a COO; when found, its type (the template number of its
// opening record) with the walk on that record.
template <class Journal>
Lookup eLookup(Journal& journal, uint8_t user, uint32_t coo, uint16_t* type) {
    uint16_t number = 0;
    uint8_t kind = 0;
    bool end = true;
    if (!journal.fEJ_GetRecordAndType(user, coo, &number, &kind, &end)) return Lookup::Absent;
    if (end) return Lookup::End;
    *type = number;
    return Lookup::Found;
}

// The document type at a COO, 0 when there is none.
template <class Journal>
uint16_t wTypeAt(Journal& journal, uint8_t user, uint32_t coo) {
    uint16_t type = 0;
    return eLookup(journal, user, coo, &type) == Lookup::Found ? type : 0;
}

// The header records' forms (the decoders fEJ_RetrieveHeader01 to 05).
enum class HeaderForm : uint8_t { None, H01, H02, H03, H04, H05 };

// The header form of a document type (the generation-III numbering); None for types without one.
inline HeaderForm eHeaderFormOf(uint16_t type) {
    static constexpr HeaderForm FORMS[12] = {HeaderForm::None, HeaderForm::H01, HeaderForm::H01, HeaderForm::H05,
                                             HeaderForm::H01,  HeaderForm::H02, HeaderForm::H03, HeaderForm::H04,
                                             HeaderForm::H02,  HeaderForm::H01, HeaderForm::H02, HeaderForm::H02};
    return type < 12 ? FORMS[type] : HeaderForm::None;
}

// The date and time of the opening record at the walk position, decoded in
// its form; the outputs are left as they are for HeaderForm::None.
template <class Journal>
void vHeaderDate(Journal& journal, HeaderForm form, uint8_t user, uint32_t coo, uint16_t* day, uint32_t* time) {
    uint32_t at = coo, link = 0, headerTime = 0;
    uint16_t date = *day, word = 0;
    uint8_t flags = 0, kind = 0, byteValue = 0;
    tHNFRPrintOperation operation = 0;
    switch (form) {
        case HeaderForm::H01: journal.fEJ_RetrieveHeader01(user, &at, &date, &headerTime, &flags, &kind); break;
        case HeaderForm::H02: journal.fEJ_RetrieveHeader02(user, &at, &date, &headerTime, &flags, &link); break;
        case HeaderForm::H03:
            journal.fEJ_RetrieveHeader03(user, &at, &date, &headerTime, &flags, &kind, &word, &byteValue, &link);
            break;
        case HeaderForm::H04:
            journal.fEJ_RetrieveHeader04(user, &at, &date, &headerTime, &flags, &byteValue, &operation);
            break;
        case HeaderForm::H05: journal.fEJ_RetrieveHeader05(user, &at, &date, &headerTime, &flags, &link, &link); break;
        case HeaderForm::None: return;
    }
    *day = date;
    if (time != nullptr) *time = headerTime;
}

// The date and time of a document's closing record at the walk position,
// by its template (the older closings 1169 to 1180 given as 1149 to 1160):
// the long closings 1151, 1153, 1156, 1158 and 1159, the reprint closing
// 1160 (its first date and time) and the short closings 1149, 1150, 1152,
// 1154, 1155 and 1157; any other template decodes nothing and leaves the
// outputs as they are. Each output may be null.
template <class Journal>
void vFooterDate(Journal& journal, uint16_t number, uint16_t* day, uint32_t* time, uint8_t* flags) {
    switch (number) {
        case 1151:
        case 1153:
        case 1156:
        case 1158:
        case 1159: journal.fEJ_RetrieveFooter02(day, time, nullptr, nullptr, nullptr, nullptr, flags); break;
        case 1160: journal.fEJ_RetrieveFooter03(day, time, nullptr, nullptr, nullptr, flags); break;
        case 1149:
        case 1150:
        case 1152:
        case 1154:
        case 1155:
        case 1157: journal.fEJ_RetrieveFooter(day, time, nullptr, flags); break;
        default: break;
    }
}

// The walk down from a COO to the day opening that began its day: the
// header date of each document met (a COO without a document keeps the
// date before), up to and including the first day opening or COO 1; the
// journal period is then set to the last date read, at time 0. True when
// the walk reached COO 1 without a day opening.
template <class Reader, class IsDayOpening>
bool bRecoverFiscalDate(Reader& reader, uint8_t user, uint32_t coo, IsDayOpening isDayOpening) {
    uint16_t date = 0;
    bool reachedFirst = false;
    for (uint32_t at = coo;; --at) {
        uint16_t type = 0;
        if (eLookup(reader.journal(), user, at, &type) == Lookup::Found) {
            reader.get_header_date(type, &date, nullptr, user);
            if (isDayOpening(type)) break;
        }
        if (at <= 1) {
            reachedFirst = true;
            break;
        }
    }
    reader.journal_period_set_date_time(date, 0);
    return reachedFirst;
}

// The search for the last technical intervention out, from the last COO
// down: an intervention out (type 11) ends it; a day opening (8) stays put
// and a Z report (3) goes on from the COO after the day opening its header
// names (namedBy, the walk on the report's opening record); from there the
// walk turns two up (and goes on up) when the next COO holds a technical
// intervention in (10), else one down (and goes on down); any other COO
// moves one step in the current direction. typeAt gives a COO's document
// type (0: none). The walk can turn back up, so it is bounded by twice the
// journal's length, and it ends outside first..last. True when an
// intervention out was found; *coo where the walk stopped (first when below it).
template <class TypeAt, class NamedBy>
bool bSearchTechnicalOut(TypeAt typeAt, NamedBy namedBy, uint32_t first, uint32_t last, uint32_t* coo) {
    constexpr uint16_t Z_REPORT = 3, DAY_OPENING = 8, TECHNICAL_IN = 10, TECHNICAL_OUT = 11;
    const uint64_t most = 2 * (static_cast<uint64_t>(last) - first + 2);
    int64_t at = last;
    int step = -1;
    bool found = false;
    for (uint64_t steps = 0; at >= first && at <= last && steps < most; ++steps) {
        const uint16_t type = typeAt(static_cast<uint32_t>(at));
        if (type == TECHNICAL_OUT) {
            found = true;
            break;
        }
        if (type != Z_REPORT && type != DAY_OPENING) {
            at += step;
            continue;
        }
        const int64_t from = type == Z_REPORT ? static_cast<int64_t>(namedBy(static_cast<uint32_t>(at))) + 1 : at;
        const bool technicalIn = typeAt(static_cast<uint32_t>(from + 1)) == TECHNICAL_IN;
        step = technicalIn ? 1 : -1;
        at = technicalIn ? from + 2 : from - 1;
    }
    *coo = at < first ? first : static_cast<uint32_t>(at);
    return found;
}

// The bookkeeping of the walks that turn a day range into COOs, at a
// marker (or day) of the given date: the highest one not after the last day
// and the lowest one not before the first day; pending while the one just
// met lies before the first day. True when the range is settled (one before
// it was met after the high end was found).
struct DayWalk {
    uint16_t firstDay, lastDay;
    uint32_t* low;
    uint32_t* high;
    bool foundHigh = false, pending = false;
    bool bSettled(uint16_t date, uint32_t coo) {
        if (date <= lastDay && !foundHigh) {
            *high = coo;
            foundHigh = true;
        }
        pending = true;
        if (date >= firstDay) {
            *low = coo;
            pending = false;
        }
        return pending && foundHigh;
    }
};

// The walk of a reading by document date: from max down to min over the
// marker documents, each marker's date settling the range (DayWalk) and its
// link back giving the next COO (one less when the link is not lower); a
// fiscalization document (typeAt gives 13) ends it. marker(type, coo, &date,
// &previous) reads a marker's date and link; false for a document that is
// no marker, after which the walk steps one COO down.
template <class TypeAt, class Marker>
void vWalkMarkersByDate(DayWalk& walk, uint32_t min, uint32_t max, TypeAt typeAt, Marker marker) {
    constexpr uint16_t FISCALIZATION = 13;
    for (int64_t coo = max; coo >= min;) {
        const uint32_t at = static_cast<uint32_t>(coo);
        const uint16_t type = typeAt(at);
        if (type == FISCALIZATION) break;
        uint16_t date = 0;
        uint32_t previous = 0;
        if (!marker(type, at, &date, &previous)) {
            --coo;
            continue;
        }
        if (walk.bSettled(date, at)) break;
        coo = previous < at ? static_cast<int64_t>(previous) : static_cast<int64_t>(at) - 1;
    }
}

// The header date of the document at a COO, read by the reader's get_header_date.
template <class Reader>
auto fHeaderDateAt(Reader& reader, uint8_t user) {
    return [&reader, user](uint32_t coo, uint16_t* date) {
        reader.get_header_date(wTypeAt(reader.journal(), user, coo), date, nullptr, user);
    };
}

// From start down to min while the documents' dates are not before the
// first day; the lowest such COO (dateAt keeps the date of a document it
// cannot read).
template <class DateAt>
uint32_t dwFirstByDate(DateAt dateAt, uint16_t firstDay, uint32_t start, uint32_t min) {
    uint16_t date = 0;
    int64_t coo = start;
    for (; coo >= min; --coo) {
        dateAt(static_cast<uint32_t>(coo), &date);
        if (date < firstDay) break;
    }
    return static_cast<uint32_t>(coo + 1);
}

// From start up to max while the documents' dates are not after the last day; the highest such COO.
template <class DateAt>
uint32_t dwLastByDate(DateAt dateAt, uint16_t lastDay, uint32_t start, uint32_t max) {
    uint16_t date = 0;
    uint32_t coo = start;
    for (; coo <= max; ++coo) {
        dateAt(coo, &date);
        if (date > lastDay) break;
    }
    return coo - 1;
}

// How the initial documents of a reading went: written (or the chunk
// filled), one of user 0's documents 0 to 2 missing, or the journal ended
// at the user's document 0.
enum class InitialDocuments : uint8_t { Written, Missing, JournalEnded };

// The initial documents of a reading: journal document 0 and documents 1
// and 2 of user 0 through their rebuilders (none: nothing written), then
// the user's document 0 when it is the fiscalization document (written only
// with its rebuilder, after its code).
template <class Reader, class Journal, class Table, class WriteCode>
InitialDocuments eInitialDocuments(Reader& reader, Journal& journal, const Table& table, uint8_t user,
                                   WriteCode writeCode) {
    constexpr uint16_t FISCALIZATION = 13;
    if (table.pEjData != nullptr && !table.pEjData(reader)) return InitialDocuments::Missing;
    if (reader.ej_serial_buffer_is_full()) return InitialDocuments::Written;
    if (table.pSerializationData != nullptr && !table.pSerializationData(reader)) return InitialDocuments::Missing;
    if (reader.ej_serial_buffer_is_full()) return InitialDocuments::Written;
    uint16_t type = 0;
    const Lookup found = eLookup(journal, user, 0, &type);
    if (found == Lookup::End) return InitialDocuments::JournalEnded;
    if (found == Lookup::Found && type == FISCALIZATION && table.pFiscalizationData != nullptr) {
        if (writeCode(FISCALIZATION)) return InitialDocuments::Written;
        uint16_t date = 0;
        uint32_t time = 0;
        table.pFiscalizationData(reader, &date, &time, true);
    }
    return InitialDocuments::Written;
}

// The initial documents into the reading state: false when the reading must
// end; a missing document also marks the reading abandoned, so that the
// command fails instead of answering a reading without its documents.
template <class Reader, class Journal, class Table, class State, class WriteCode>
bool bInitialDocuments(Reader& reader, Journal& journal, const Table& table, State& state, uint8_t user,
                       WriteCode writeCode) {
    const InitialDocuments outcome = eInitialDocuments(reader, journal, table, user, writeCode);
    if (outcome == InitialDocuments::Missing) state.uchInitialMissing = 1;
    return outcome == InitialDocuments::Written;
}

}  // namespace ejfw
