// The choice the output fan-out makes for the mirror and the XML writer
// alike: the third-generation operation with the _III records for model 3,
// the base operation with the base records otherwise. Records arrive as
// untyped pointers; Extra is what a writer takes after the record arguments.
#pragma once

#include "writers/OutputRecords.h"

namespace recorddispatch {

// static_cast from void* checks nothing. The pointer must really address a Record of the
// generation that third selects; otherwise the writer reads the record in the wrong layout.
template <class Record>
const Record* pRecord(const void* record) {
    return static_cast<const Record*>(record);
}

// Both branches are compiled for every Writer. Each writer used here must therefore declare both
// vPrintHeader and vPrintHeader_III, even if a program only ever sees one generation. All three
// records are cast to the same generation.
template <class Writer>
void vHeader(Writer& w, bool third, int type, const void* header, const void* customer, const void* counters,
             int date, int time, bool summerTime, const char* message) {
    if (third)
        w.vPrintHeader_III(type, pRecord<STHEADERDATA_III>(header), pRecord<STCUSTOMERDATA_III>(customer),
                           pRecord<STCOUNTERS_III>(counters), date, time, summerTime, message);
    else
        w.vPrintHeader(type, pRecord<STHEADERDATA>(header), pRecord<STCUSTOMERDATA>(customer),
                       pRecord<STCOUNTERS>(counters), date, time, summerTime, message);
}

// The Extra arguments are copied and passed unchanged to either branch. This lets writers whose
// footers take different trailing arguments share this one dispatcher. Footer and customer are the
// same types in both generations, so only the method called differs.
template <class Writer, class... Extra>
void vFooter(Writer& w, bool third, int type, const void* footer, const void* customer, int date, int time,
             bool summerTime, const char* operatorName, const char* authentication, const char* codedGT,
             Extra... extra) {
    if (third)
        w.vPrintFooter_III(type, pRecord<STFOOTERDATA_III>(footer), pRecord<STCUSTOMERDATA_III>(customer), date,
                           time, summerTime, operatorName, authentication, codedGT, extra...);
    else
        w.vPrintFooter(type, pRecord<STFOOTERDATA>(footer), pRecord<STCUSTOMERDATA>(customer), date, time,
                       summerTime, operatorName, authentication, codedGT, extra...);
}

// STVATS_III is the same type as STVATS, so the flag only chooses which method name the writer
// receives.
template <class Writer>
void vVatList(Writer& w, bool third, const void* vats) {
    if (third)
        w.vPrintVatList_III(pRecord<STVATS_III>(vats));
    else
        w.vPrintVatList(pRecord<STVATS>(vats));
}

// Header, counters and footer are all cast to the generation third picks. The header and counters
// differ in layout between the two generations.
template <class Writer>
void vAdditional(Writer& w, bool third, const void* header, const void* counters, int date, int time,
                 bool summerTime, const void* footer) {
    if (third)
        w.vPrintAdditional_III(pRecord<STHEADERDATA_III>(header), pRecord<STCOUNTERS_III>(counters), date, time,
                               summerTime, pRecord<STFOOTERDATA_III>(footer));
    else
        w.vPrintAdditional(pRecord<STHEADERDATA>(header), pRecord<STCOUNTERS>(counters), date, time, summerTime,
                           pRecord<STFOOTERDATA>(footer));
}

// There is no record to cast here; the flag chooses only the method.
template <class Writer>
void vVoidNonFiscalTicket(Writer& w, bool third, int coo, int gnf, long long total, long long discount,
                          int cancelledCCD) {
    if (third)
        w.vPrintVoidNonFiscalTicket_III(coo, gnf, total, discount, cancelledCCD);
    else
        w.vPrintVoidNonFiscalTicket(coo, gnf, total, discount, cancelledCCD);
}

// The two flags give four operations: z chooses the reduction over the X report and third chooses
// the _III record. For example, third with z false calls vPrintLX_III.
template <class Writer>
void vReport(Writer& w, bool third, bool z, const void* report) {
    if (third && z)
        w.vPrintRZ_III(pRecord<STREPORTXZ_III>(report));
    else if (third)
        w.vPrintLX_III(pRecord<STREPORTXZ_III>(report));
    else if (z)
        w.vPrintRZ(pRecord<STREPORTXZ>(report));
    else
        w.vPrintLX(pRecord<STREPORTXZ>(report));
}

// ---- Fiscal-memory reading sections ----

template <class Writer>
void vRestarts(Writer& w, bool third, const void* restarts) {
    // The restart list is the same type in both generations, so the flag only chooses the method
    // name.
    if (third)
        w.vPrintLMFrestart_III(pRecord<STRESTARTS_III>(restarts));
    else
        w.vPrintLMFrestart(pRecord<STRESTARTS>(restarts));
}

template <class Writer>
void vReadings(Writer& w, bool third, const void* readings) {
    if (third)
        w.vPrintLMFejreading_III(pRecord<STEJREADING_III>(readings));
    else
        w.vPrintLMFejreading(pRecord<STEJREADING>(readings));
}

template <class Writer>
void vUsers(Writer& w, bool third, const void* users) {
    if (third)
        w.vPrintLMFusers_III(pRecord<STUSERS_III>(users));
    else
        w.vPrintLMFusers(pRecord<STUSERS>(users));
}

// The day record is also shared between generations, so only the method name follows the flag.
template <class Writer>
void vJournalDay(Writer& w, bool third, const void* day) {
    if (third)
        w.vPrintLMFjournalday_III(pRecord<STJOURNALDAY_III>(day));
    else
        w.vPrintLMFjournalday(pRecord<STJOURNALDAY>(day));
}

// The mirror puts the rate slots of the month and total records in order in place.
template <class Writer>
void vJournalMonth(Writer& w, bool third, void* month) {
    // This takes a non-const pointer, so the caller must pass a record it is willing to have
    // changed by the writer.
    if (third)
        w.vPrintLMFjournalmonth_III(static_cast<STJOURNALMONTH_III*>(month));
    else
        w.vPrintLMFjournalmonth(static_cast<STJOURNALMONTH*>(month));
}

// The total record is also passed writable, for the same in-place reordering as the month.
template <class Writer>
void vJournalTotal(Writer& w, bool third, void* total) {
    if (third)
        w.vPrintLMFjournaltotal_III(static_cast<STJOURNALTOTAL_III*>(total));
    else
        w.vPrintLMFjournaltotal(static_cast<STJOURNALTOTAL*>(total));
}

// The general-data record is shared between generations. Only the method name follows the flag;
// the remaining-Z limit inside the record already depends on the printer.
template <class Writer>
void vGeneralData(Writer& w, bool third, const void* general) {
    if (third)
        w.vPrintLMFgeneralinfo_III(pRecord<STGENERALDATA_III>(general));
    else
        w.vPrintLMFgeneralinfo(pRecord<STGENERALDATA>(general));
}

}  // namespace recorddispatch
