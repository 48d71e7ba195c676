// The report and event rebuilders' entries in the document dispatcher's table
// (Z and X reports, fiscal-memory readings, manager reports, day openings,
// technical interventions) and the initial documents' rebuilders: none is
// built yet, so readings skip documents of these types and write no initial
// documents.
#include "journal/ejdispatch.h"

namespace ejfw {

void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface_III>&) {}

void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface>&) {}

}  // namespace ejfw
