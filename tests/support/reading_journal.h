// Journals for tests and benchmarks of the journal readings: a user-number
// document (COO 0 of user 1) and documents given by COO, type, date and
// marker links, written as a recipe of the journal builder; and a stand-in
// rebuilder that copies a document's records into the reading's image, one
// template code and one record a unit, registering item records in the node
// tables of compact readings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "journal/ejmemory_old.h"
#include "journal/ejreading.h"
#include "journal/ejrtvrcd.h"
#include "journal_builder.h"

namespace journaltest {

// Template numbers of the reading journals and their record lengths.
constexpr uint16_t READING_BODY = 1862, READING_ITEM = 1700, READING_FOOTER = 1149, READING_USER = 1876;

struct ReadingDocument {
    uint32_t coo = 0;
    uint16_t type = 1;          // 1 ticket, 3 Z report, 5 X report, 8 day opening, ...
    uint16_t date = 0;          // day number
    uint16_t time = 0;          // the time field (older Z reports: the distance back to the day opening)
    uint16_t firstLink = 0;     // Z report: COO - day opening; day opening and X report: COO - previous marker
    uint16_t secondLink = 0;    // Z report: COO - previous marker
    uint8_t bodyRecords = 0;    // 20-byte records inside the document
    std::vector<std::string> items;  // item texts (records with shared structures)
    uint8_t footerFlags = 0;    // the closing record's flag byte
    uint16_t footerTime = 0;    // the closing record's time field
    // The closing's template: a short closing (1149, 1150, 1152, 1154, 1155,
    // 1157, 1161, 1162), a long one (1151, 1153, 1156, 1158, 1159) or a
    // reprint closing (1160); on the second generation also their dated
    // forms (1169 to 1180). The closing carries the document's date.
    uint16_t footerTemplate = READING_FOOTER;
    uint32_t footerValues[2] = {0, 0};  // a long closing's two 32-bit values
    uint16_t footerSecondDate = 0;      // a reprint closing's second date
    uint16_t footerSecondTime = 0;      // and its second time field
};

// The closing record of a document as the generation lays it out, or ""
// for a template that is not a closing:
//   short, third generation: flags; date; time
//   short, second: flags; time; date (read only from template 1169)
//   long, third: flags; date; time; value 1 (4); value 2 (4); count 1; count 2
//   long, second: flags; time; value 1; value 2; count 1; count 2; date
//   reprint, third: flags; date 1; time 1; date 2; time 2
//   reprint, second: flags; time 1; time 2; date 1; date 2
// Fields are little-endian, two bytes unless said; the counts are 0.
std::string ClosingRecord(uint8_t generation, const ReadingDocument& d);

// The recipe of a journal of the generation (2 or 3) with the user number
// and the documents (each opened, its body, its items and a footer).
JournalRecipe ReadingRecipe(uint8_t generation, uint8_t user, const std::vector<ReadingDocument>& documents);

// Tickets at COOs first..last of one day, with bodies of 0 to 4 records
// (COO mod 5) so that documents differ in size.
std::vector<ReadingDocument> ReadingTickets(uint32_t first, uint32_t last, uint16_t date);

// Bytes of a record of the journal's templates (0 for an unknown template).
uint16_t ReadingRecordLength(uint16_t templateNumber);

// The unit writer, output flag and item node of either reader.
template <class Reader>
auto WriteUnit(Reader& r, const uint8_t* d, uint16_t n, int) -> decltype(r._ej_write_on_buffer(d, n, 1)) {
    return r._ej_write_on_buffer(d, n, 1);
}
template <class Reader>
bool WriteUnit(Reader& r, const uint8_t* d, uint16_t n, long) {
    return r._ej_check_and_write_on_buffer(d, n);
}
template <class Reader>
auto OutputOn(Reader& r, int) -> decltype(r.node_get_compact_mode(), bool()) {
    return r.StatusFlag(ejfw::FLAG_OUTPUT);
}
template <class Reader>
bool OutputOn(Reader& r, long) {
    return r.StatusFlag(ejfw::OLD_FLAG_OUTPUT);
}
template <class Journal>
auto ItemNode(Journal& j, uint16_t* node, int) -> decltype(j.node_add_item(node)) {
    return j.node_add_item(node);
}
template <class Journal>
bool ItemNode(Journal&, uint16_t*, long) {
    return false;
}

// The stand-in rebuilder (the dispatcher's call convention): every record
// of the document as its template code and its bytes, up to its footer;
// item records also give their node identifier in compact readings.
template <class Reader>
int CopyDocument(Reader& reader, uint8_t, uint32_t, uint16_t*, uint16_t*, uint16_t*) {
    auto& journal = reader.journal();
    auto write = [&](const uint8_t* d, uint16_t n) { return WriteUnit(reader, d, n, 0); };
    bool opening = true;
    for (;;) {
        uint16_t number = 0;
        tEJTemplateType kind = 0;
        bool end = false;
        if (!journal.fEJ_GetNextRecordType(&number, &kind, &end) || end) return 1;
        if (!opening && kind == ejfw::EJ_TYPE_OPENING) break;
        opening = false;
        uint8_t bytes[64] = {};
        const uint16_t length = ReadingRecordLength(number);
        journal.fEJ_RetrieveNextRecord(bytes, length, &end);
        const uint8_t code[2] = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8)};
        if (write(code, 2) || write(bytes, length)) return 0;
        uint16_t node = 0;
        if (kind == ejfw::EJ_TYPE_ITEM && ItemNode(journal, &node, 0)) {
            const uint8_t id[2] = {static_cast<uint8_t>(node), static_cast<uint8_t>(node >> 8)};
            if (write(id, 2)) return 0;
        }
        if (kind == ejfw::EJ_TYPE_CLOSING) break;
    }
    if (OutputOn(reader, 0) && !reader.ej_serial_buffer_is_full()) ejfw::vDocumentComplete(reader.ReadingState());
    return 0;
}

}  // namespace journaltest
