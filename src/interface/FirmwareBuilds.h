// What the printer's firmware build decides: one predicate for each rule
// that depends on the build, named for that rule. Every firmware build
// number of the library stands in this file. Rules that happen to share a
// number are separate predicates, since each may move on its own.
//
// The build is the number the firmware-build query gives (-1 while it is not
// known; the callers read it first).
#pragma once

namespace firmware {

// The coupon's subtotal comes in the coupon status (its characters 9 to 21);
// later builds give it through the gross amounts.
constexpr bool bGivesCouponSubtotalInStatus(int build) { return build <= 243; }

// The printer answers the receipt's subtotal query; for earlier builds the
// library sums the receipt itself.
constexpr bool bHasReceiptSubtotalQuery(int build) { return build > 243; }

// Long texts (sale messages, application lines) are rewritten line by line
// before they are sent.
constexpr bool bNeedsLineRewrite(int build) { return build <= 243; }

// A managerial report cannot be opened in the last minutes of a month.
constexpr bool bRefusesManagerReportAtMonthEnd(int build) { return build <= 243; }

// The fifteen lines of a non-fiscal document go out as one command: from
// build 269 on, and from build 244 on when the fifteenth line has text;
// otherwise line by line.
constexpr bool bSendsFifteenLinesAsOne(int build, bool lastLineUsed) {
    return build > 268 || (build > 243 && lastLineUsed);
}

// The coupon-status query is refused while the printer status word carries
// bit 9.
constexpr bool bRefusesTicketStatusWhileBit9(int build) { return build >= 244 && build <= 268; }

// Non-fiscal text does not take a long run of blank lines (every twentieth
// is printed as a dot).
constexpr bool bNeedsBlankLineRule(int build) { return build <= 297; }

// The printer knows the COO-overflow query.
constexpr bool bHasCOOOverflowQuery(int build) { return build >= 297; }

// The credit/debit slip takes the older numbering of its options.
constexpr bool bHasOldSlipOptions(int build) { return build <= 300; }

// The journal may need its dump restarted after every command (decided
// further by the daylight-saving mode and the fiscal status).
constexpr bool bMayNeedJournalDumpRestart(int build) { return build >= 300 && build <= 310; }

// A cheque is printed only while no document is open.
constexpr bool bRefusesChequeWithDocumentOpen(int build) { return build <= 278; }

// A refused slip preparation is followed by the selection of the slip station.
constexpr bool bSelectsSlipStationAfterRefusedPreparation(int build) { return build > 243; }

// The MICR reader's readiness is waited for in the printer status word; later
// builds refuse the reading's start with a return code instead.
constexpr bool bWaitsForMICRInStatus(int build) { return build <= 243; }

// Logo printing has its newer options (3 on, 5 the second mode); earlier
// builds know only option 1.
constexpr bool bHasNewLogoOptions(int build) { return build >= 300; }

// The printer can tell its current operator, so that setting the same one
// again can be skipped.
constexpr bool bCanSkipSameOperator(int build) { return build > 243; }

// The journal reading by date takes its later pair of options (4, then 5)
// instead of 1, then 3.
constexpr bool bReadsJournalByDateWithLaterOptions(int build) { return build >= 285; }

// The fiscal-memory reading as text ends without its closing lines (the
// grand-total code, the printer and its clock), which the library writes.
constexpr bool bOmitsReadingClosingLines(int build) { return build == 269; }

// The X report returned as text ends after its payment means (the rest is
// not fetched from the printer), and the library writes its closing lines.
constexpr bool bEndsReportXTextAtPaymentMeans(int build) { return build == 269; }

// The printer may sign its binary fiscal-memory reading (when it has the
// signature key).
constexpr bool bMaySignBinaryReading(int build) { return build >= 288; }

// The gross amounts query gives the last Z report's gross amount; older
// builds give it only in the fiscal-memory reading.
constexpr bool bHasGrossAmountsQuery(int build) { return build >= 244; }

// A signed reading leaves a state in the firmware that the next reading must
// reset.
constexpr bool bKeepsSignedReadingState(int build) { return build >= 292; }

// The journal-memory dump's block: 528 bytes up to build 279, 1056 bytes for
// builds 280 to 299, 4224 bytes from build 300 on.
constexpr int iJournalDumpBlockSize(int build) { return build <= 279 ? 528 : build <= 299 ? 1056 : 4224; }

// The printer cannot read its journal by date for a range file: the dates
// are turned into a COO range first.
constexpr bool bReadsJournalRangeByCOOOnly(int build) { return build <= 292; }

// The national ECF code of a printer, by firmware build and model: the
// models of one board generation share a suffix, and each build has a code
// for each of the three families. Any other pair has "000000".
struct STNATIONALCODES {
    int iBuild;
    const char* pszSuffix;  // after the family and a blank
    const char* pszV5100;
    const char* pszP38;
    const char* pszP31;
};
inline constexpr STNATIONALCODES NATIONAL_CODES[] = {
    {279, "GX", "972104", "972203", "000000"},    {244, "GXII", "972401", "972501", "972303"},
    {269, "GXII", "972402", "972502", "972304"},  {292, "GXII", "972403", "972503", "972305"},
    {297, "GXII", "972404", "972504", "972306"},  {298, "GXII", "972405", "972505", "972307"},
    {310, "GXIII", "972802", "972602", "972702"},
};
constexpr char UNKNOWN_NATIONAL_CODE[] = "000000";

}  // namespace firmware
