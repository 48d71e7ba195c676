// Journals of a shop's working days for the readings' benchmarks, in the
// record forms the library's rebuilders read (generations 2 and 3): the
// initial documents, then days of a day opening, fiscal tickets with items,
// discounts, increases, item voids, payments and closing lines, non-fiscal
// receipts, credit/debit slips, voided tickets, manager reports with free
// lines, an X report at midday and a Z report at the day's end; one long
// ticket in the middle of the journal; the last day short (six documents).
#pragma once

#include <cstdint>

#include "journal_builder.h"

namespace journaltest {

// The printer's serial number in the journals' serialization record.
constexpr char MIXED_JOURNAL_SERIAL[] = "ZA0109BR000000001234";

struct MixedJournal {
    JournalRecipe recipe;
    uint32_t lastCoo = 0;          // documents hold COOs 1 to lastCoo
    uint32_t lastDayFirstCoo = 0;  // the last day's opening
    uint32_t longTicketCoo = 0;    // 0 when the journal has no long ticket
    uint16_t firstDay = 0, lastDay = 0;  // day numbers of the first and last documents
};

// A journal of `documents` documents (at least 20) of the generation (2 or
// 3) for the user, with one ticket of `longTicketItems` items (none for 0).
MixedJournal MixedJournalOf(uint8_t generation, uint8_t user, uint32_t documents, uint32_t longTicketItems);

// A journal of `items` items in fiscal tickets of `itemsPerTicket` items
// (the last one takes the rest), COOs from 1, one day, no reports.
JournalRecipe TicketJournalOf(uint8_t generation, uint8_t user, uint32_t items, uint32_t itemsPerTicket);

}  // namespace journaltest
