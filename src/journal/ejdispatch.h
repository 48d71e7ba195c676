// The document dispatcher's table: which rebuilder writes each document type
// of a reading, and which rebuilders write the reading's initial documents.
//
// Call convention of every document rebuilder:
//   int rebuilder(Reader& reader, uint8_t user, uint32_t coo,
//                 uint16_t* payments, uint16_t* nonFiscal, uint16_t* managers)
// - it is called with the record walk standing on the document's opening
//   record (found and peeked by fEJ_GetRecordAndType), with the reading's
//   user number and the document's COO;
// - the three cursors are the payment, non-fiscal and manager-report table
//   positions that the Z report's settings records advance; they start at 0
//   for every call (the day opening receives them too; the others ignore them);
// - it writes every unit through the reader's unit writer and stops at the
//   first write that answers full;
// - when the document went into the chunk whole (output on, chunk not full)
//   it completes it: the reading's current COO + 1 and its units delivered
//   := 0 (ejfw::vDocumentComplete on reader.ReadingState());
// - in the silent replay (output off) it only updates the firmware state;
// - its result is not examined. A rebuilder that returns with the chunk not
//   full and the document not completed is moved past by the replay driver.
// A type whose entry is null has no rebuilder: the driver skips its documents.
//
// The initial documents: ejData writes journal document 0 of user 0 (false
// when it is missing, is not a serialization document or the journal ends
// inside it); serializationData writes documents 1 and 2 of user 0 (false
// likewise); fiscalizationData decodes the fiscalization document at the
// walk position, gives its header's date and time and writes only when asked.
// A null ejData or serializationData writes nothing and lets the reading go
// on; a null fiscalizationData writes nothing.
//
// Each group of rebuilders fills its entries in its own installer, called
// when the reader is built.
#pragma once

#include <cstdint>

class CZavroEJInterface_III;
class CZavroEJInterface;

namespace ejfw {

// Document types: the template number of a document's opening record.
enum : uint16_t {
    DOCUMENT_FISCAL_TICKET = 1,
    DOCUMENT_NONFISCAL_TICKET = 2,
    DOCUMENT_REPORT_Z = 3,
    DOCUMENT_REPORT_MF = 4,
    DOCUMENT_REPORT_X = 5,
    DOCUMENT_CCD = 6,
    DOCUMENT_MANAGER_REPORT = 7,
    DOCUMENT_OPEN_DAY = 8,
    DOCUMENT_VOID_TICKET = 9,
    DOCUMENT_TECHNICAL_IN = 10,
    DOCUMENT_TECHNICAL_OUT = 11,
    DOCUMENT_SERIALIZATION = 12,
    DOCUMENT_FISCALIZATION = 13,
};
constexpr uint16_t EJ_DOCUMENT_TYPES = 14;  // types 0 to 13
// Older journals also number documents 21 to 30 for types 1 to 10 (28 excepted).
constexpr uint16_t EJ_OLD_TYPE_OFFSET = 20;

template <class Reader>
struct tEJRebuilders {
    using Document = int (*)(Reader& reader, uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonFiscal,
                             uint16_t* managers);
    Document apDocument[EJ_DOCUMENT_TYPES] = {};
    bool (*pEjData)(Reader& reader) = nullptr;
    bool (*pSerializationData)(Reader& reader) = nullptr;
    void (*pFiscalizationData)(Reader& reader, uint16_t* date, uint32_t* time, bool write) = nullptr;
    // The range correction of a reading by COO that asks for it: nonzero when
    // the range was accepted; null refuses every such request.
    int (*pCooAdjust)(Reader& reader, uint8_t user, uint32_t* first, uint32_t* last, uint16_t argument,
                      uint8_t headerKind) = nullptr;
};

// The dispatcher's call convention over a rebuilder that takes only the user
// and the COO: the table cursors are not passed on.
template <class Reader, int (Reader::*Rebuild)(uint8_t, uint32_t)>
int iByCoo(Reader& reader, uint8_t user, uint32_t coo, uint16_t*, uint16_t*, uint16_t*) {
    return (reader.*Rebuild)(user, coo);
}

// The rebuilders of tickets (fiscal, non-fiscal, credit/debit slip, void),
// and of reports, events and the initial documents, per generation.
void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface_III>& table);
void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface>& table);
void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface_III>& table);
void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface>& table);

// The library's table of a generation: both groups installed.
template <class Reader>
tEJRebuilders<Reader> stLibraryRebuilders() {
    tEJRebuilders<Reader> table;
    vInstallTicketRebuilders(table);
    vInstallReportRebuilders(table);
    return table;
}

// The entry of a document type (older numbers 21 to 27, 29 and 30 folded
// onto their type when fold is set); null when there is none.
template <class Reader>
typename tEJRebuilders<Reader>::Document pRebuilderOf(const tEJRebuilders<Reader>& table, uint16_t type, bool fold) {
    if (fold && type > EJ_OLD_TYPE_OFFSET && type <= EJ_OLD_TYPE_OFFSET + 10 && type != EJ_OLD_TYPE_OFFSET + 8)
        type = static_cast<uint16_t>(type - EJ_OLD_TYPE_OFFSET);
    if (type == 0 || type > DOCUMENT_TECHNICAL_OUT) return nullptr;
    return table.apDocument[type];
}

}  // namespace ejfw
