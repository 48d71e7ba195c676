// The report and event rebuilders' entries in the document dispatcher's table
// (Z and X reports, fiscal-memory readings, manager reports, day openings,
// technical interventions), the initial documents' rebuilders and the by-COO
// range adjustment of the generation-III reader; the older reader's manager
// report (its other reports and events are not rebuilt yet: its readings
// skip them).
#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"
#include "journal/ejdispatch.h"

namespace ejfw {

namespace {

using Reader = CZavroEJInterface_III;

// The dispatcher's call convention over a rebuilder that takes the table cursors.
template <int (Reader::*Rebuild)(uint8_t, uint32_t, uint16_t*, uint16_t*, uint16_t*)>
int iWithCursors(Reader& r, uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonFiscal, uint16_t* managers) {
    return (r.*Rebuild)(user, coo, payments, nonFiscal, managers);
}
int iCooAdjust(Reader& r, uint8_t user, uint32_t* first, uint32_t* last, uint16_t date, uint8_t mode) {
    return r._ej_read_coo_adjust(user, first, last, date, mode) ? 1 : 0;
}

}  // namespace

void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface_III>& table) {
    table.apDocument[DOCUMENT_REPORT_Z] = iWithCursors<&Reader::recover_report_Z>;
    table.apDocument[DOCUMENT_REPORT_MF] = iByCoo<Reader, &Reader::recover_report_MF>;
    table.apDocument[DOCUMENT_REPORT_X] = iByCoo<Reader, &Reader::recover_report_X>;
    table.apDocument[DOCUMENT_MANAGER_REPORT] = iByCoo<Reader, &Reader::recover_manager_report>;
    table.apDocument[DOCUMENT_OPEN_DAY] = iWithCursors<&Reader::recover_open_day>;
    table.apDocument[DOCUMENT_TECHNICAL_IN] = iByCoo<Reader, &Reader::recover_techinical_in>;
    table.apDocument[DOCUMENT_TECHNICAL_OUT] = iByCoo<Reader, &Reader::recover_techinical_out>;
    table.pEjData = [](Reader& r) { return r.recover_ej_data(); };
    table.pSerializationData = [](Reader& r) { return r.recover_serialization_data(); };
    table.pFiscalizationData = [](Reader& r, uint16_t* date, uint32_t* time, bool write) {
        r.recover_fiscalization_data(date, time, write);
    };
    table.pCooAdjust = iCooAdjust;
}

void vInstallReportRebuilders(tEJRebuilders<CZavroEJInterface>& table) {
    table.apDocument[DOCUMENT_MANAGER_REPORT] = iByCoo<CZavroEJInterface, &CZavroEJInterface::recover_manager_report>;
}

}  // namespace ejfw
