// The ticket rebuilders' entries in the document dispatcher's table (fiscal
// ticket, non-fiscal receipt, credit/debit slip, void): none is built yet, so
// readings skip documents of these types.
#include "journal/ejdispatch.h"

namespace ejfw {

void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface_III>&) {}

void vInstallTicketRebuilders(tEJRebuilders<CZavroEJInterface>&) {}

}  // namespace ejfw
