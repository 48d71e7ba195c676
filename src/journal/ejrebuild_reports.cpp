// The report and event rebuilders' entries in the document dispatcher's table
// (Z and X reports, fiscal-memory readings, manager reports, day openings,
// technical interventions) and the initial documents' rebuilders of both
// readers, and the by-COO range adjustment of the generation-III reader.
#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"
#include "journal/ejdispatch.h"

namespace ejfw {

namespace {

using Reader = CZavroEJInterface_III;

// The dispatcher's call convention over a rebuilder that takes the table cursors.
template <class R, int (R::*Rebuild)(uint8_t, uint32_t, uint16_t*, uint16_t*, uint16_t*)>
int iWithCursors(R& r, uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonFiscal, uint16_t* managers) {
    return (r.*Rebuild)(user, coo, payments, nonFiscal, managers);
}

// The entries both readers fill alike: every report and event but the
// manager report, and the initial documents.
template <class R>
void vInstallCommon(tEJRebuilders<R>& table) {
    table.apDocument[DOCUMENT_REPORT_Z] = iWithCursors<R, &R::recover_report_Z>;
    table.apDocument[DOCUMENT_REPORT_MF] = iByCoo<R, &R::recover_report_MF>;
    table.apDocument[DOCUMENT_REPORT_X] = iByCoo<R, &R::recover_report_X>;
    table.apDocument[DOCUMENT_OPEN_DAY] = iWithCursors<R, &R::recover_open_day>;
    table.apDocument[DOCUMENT_TECHNICAL_IN] = iByCoo<R, &R::recover_techinical_in>;
    table.apDocument[DOCUMENT_TECHNICAL_OUT] = iByCoo<R, &R::recover_techinical_out>;
    table.pEjData = [](R& r) { return r.recover_ej_data(); };
    table.pSerializationData = [](R& r) { return r.recover_serialization_data(); };
    table.pFiscalizationData = [](R& r, uint16_t* date, uint32_t* time, bool write) {
        r.recover_fiscalization_data(date, time, write);
    };
}
int iCooAdjust(Reader& r, uint8_t user, uint32_t* first, uint32_t* last, uint16_t date, uint8_t mode) {
    return r._ej_read_coo_adjust(user, first, last, date, mode) ? 1 : 0;
}

}  // namespace

void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface_III>& table) {
    vInstallCommon(table);
    table.apDocument[DOCUMENT_MANAGER_REPORT] = iByCoo<Reader, &Reader::recover_manager_report>;
    table.pCooAdjust = iCooAdjust;
}

void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface>& table) {
    vInstallCommon(table);
    table.apDocument[DOCUMENT_MANAGER_REPORT] = iByCoo<CZavroEJInterface, &CZavroEJInterface::recover_manager_report>;
}

}  // namespace ejfw
