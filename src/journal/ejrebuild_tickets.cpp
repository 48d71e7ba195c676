// The ticket rebuilders' entries in the document dispatcher's table (fiscal
// ticket, non-fiscal receipt, credit/debit slip, void) and the special
// messages met inside documents, for both readers.
#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"
#include "journal/ejdispatch.h"

namespace ejfw {

namespace {

using Reader = CZavroEJInterface_III;
using ReaderOld = CZavroEJInterface;

}  // namespace

void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface_III>& table) {
    table.apDocument[DOCUMENT_FISCAL_TICKET] = iByCoo<Reader, &Reader::recover_fiscal_ticket>;
    table.apDocument[DOCUMENT_NONFISCAL_TICKET] = iByCoo<Reader, &Reader::recover_nonfiscal_ticket>;
    table.apDocument[DOCUMENT_CCD] = iByCoo<Reader, &Reader::recover_ccd>;
    table.apDocument[DOCUMENT_VOID_TICKET] = iByCoo<Reader, &Reader::recover_void_ticket>;
}

void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface>& table) {
    table.apDocument[DOCUMENT_FISCAL_TICKET] = iByCoo<ReaderOld, &ReaderOld::recover_fiscal_ticket>;
    table.apDocument[DOCUMENT_NONFISCAL_TICKET] = iByCoo<ReaderOld, &ReaderOld::recover_nonfiscal_ticket>;
    table.apDocument[DOCUMENT_CCD] = iByCoo<ReaderOld, &ReaderOld::recover_ccd>;
    table.apDocument[DOCUMENT_VOID_TICKET] = iByCoo<ReaderOld, &ReaderOld::recover_void_ticket>;
}

}  // namespace ejfw
