// The ticket rebuilders' entries in the document dispatcher's table (fiscal
// ticket, non-fiscal receipt, credit/debit slip, void) and the special
// messages met inside documents. The older reader's are not built yet, so
// its readings skip documents of these types.
#include "journal/ZavroEJInterface_III.h"
#include "journal/ejdispatch.h"

namespace ejfw {

namespace {

using Reader = CZavroEJInterface_III;

template <int (Reader::*REBUILD)(uint8_t, uint32_t)>
int iTicket(Reader& reader, uint8_t user, uint32_t coo, uint16_t*, uint16_t*, uint16_t*) {
    return (reader.*REBUILD)(user, coo);
}

}  // namespace

void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface_III>& table) {
    table.apDocument[DOCUMENT_FISCAL_TICKET] = iTicket<&Reader::recover_fiscal_ticket>;
    table.apDocument[DOCUMENT_NONFISCAL_TICKET] = iTicket<&Reader::recover_nonfiscal_ticket>;
    table.apDocument[DOCUMENT_CCD] = iTicket<&Reader::recover_ccd>;
    table.apDocument[DOCUMENT_VOID_TICKET] = iTicket<&Reader::recover_void_ticket>;
    table.pUser01Registers = [](Reader& reader, uint16_t number, bool skip) {
        reader._ej_recover_user01_registers(number, skip);
    };
}

void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface>&) {}

}  // namespace ejfw
