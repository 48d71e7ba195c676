// The tables of the MFD analyser that several document readers share: the
// printer's and taxpayer's identification, the establishment texts, the
// consumer of the current document, the VAT table, the report accumulators
// of the day and the name lists of the printer's settings. Texts are
// zero-terminated; amounts int64 cents; rates hundredths of a percent.
#pragma once

#include <cstdint>

// The printer and the current taxpayer (serialization, fiscalization and
// the report body fill it).
struct STMFDECF {
    int iSerialDate;
    int iSerialTime;
    char szMfdSerial[35];  // the detail memory's serial and its letter
    char szSerial[32];
    char cMfLetter;  // number of additional fiscal memories
    char szModel[32];
    char szBrand[32];
    char szEcfType[32];
    int aiFirmwareVersion[3];
    int iFirmwareDate;
    int iFirmwareTime;
    int iUserDate;
    int iUserTime;
    char szCnpj[32];
    char szIe[32];
    char szIm[32];
    char szGTCodeWord[16];  // letter k stands for the digit k
    int iPriceDecimals;
    int iQuantityDecimals;
    long long llGrandTotal;
    bool bRounding;
    int iUserCRO;
    // Generations 1 and 2: the restart counter of the fiscalization as
    // "%6.6d", empty when the firmware does not carry it.
    char szUserCounter[8];
};

// The establishment texts, Latin-1; their lines are 57 bytes wide for the
// third generation and 48 for the older ones.
template <int LINE>
struct STMFDTAXPAYER {
    static constexpr int LINE_SIZE = LINE;
    char szCompanyName[LINE];
    char szTradeName[LINE];
    char szAddress1[LINE];
    char szAddress2[LINE];
    char szEcfNumber[48];
    char szStore[48];
    char szOperator[48];
};

// The consumer of the current document.
struct STMFDCONSUMER {
    char szConsumerId[60];  // CPF or CNPJ
    char szConsumerName[60];
    char szConsumerAddress[60];
    char szConsumerLine4[60];
};

// One rate of the VAT table and the current document's amounts on it.
struct STMFDVAT {
    char szCode[4];
    int iRate;
    long long llDayTotal;
    long long llDocTotal;
    long long llDocDiscount;
    long long llDocIncrease;
    long long llDocIncreaseShare;
    long long llDocDiscountShare;
};

// Item discounts and increases of the current document not yet folded
// into the VAT table.
struct STMFDTRANSACTIONVAT {
    long long llDiscount;
    long long llIncrease;
};

constexpr int MFD_VAT_ENTRIES = 26;
// Rates are hundredths of a percent: the tax of an amount is amount x rate / 10,000.
constexpr int MFD_RATE_SCALE = 10000;
constexpr int MFD_PROGRAMMABLE_RATES = 18;
// The rates that go into the list of rates used (0 to 19).
constexpr int MFD_LISTED_RATES = 20;

// The day's running totals of the X and Z reports, in the order of the
// report body's daily totals.
struct STMFDDAILY {
    long long llGrossSale;
    long long llCancelIcms;
    long long llDiscountIcms;
    long long llIncreaseIcms;
    long long llTotalIss;
    long long llCancelIss;
    long long llDiscountIss;
    long long llIncreaseIss;
    long long llCancelNonFiscal;
    long long llDiscountNonFiscal;
    long long llIncreaseNonFiscal;
    long long llTotalF1;
    long long llTotalI1;
    long long llTotalN1;
    long long llTotalFS1;
    long long llTotalIS1;
    long long llTotalNS1;
    long long llChange;
    long long llNetSale;
};

// The fields of the day's totals in the order that the report body carries
// them: all but the net sale, which is computed.
constexpr int MFD_DAILY_READ = 18;
constexpr long long STMFDDAILY::*MFD_DAILY_FIELDS[MFD_DAILY_READ] = {
    &STMFDDAILY::llGrossSale,         &STMFDDAILY::llCancelIcms,     &STMFDDAILY::llDiscountIcms,
    &STMFDDAILY::llIncreaseIcms,      &STMFDDAILY::llTotalIss,       &STMFDDAILY::llCancelIss,
    &STMFDDAILY::llDiscountIss,       &STMFDDAILY::llIncreaseIss,    &STMFDDAILY::llCancelNonFiscal,
    &STMFDDAILY::llDiscountNonFiscal, &STMFDDAILY::llIncreaseNonFiscal, &STMFDDAILY::llTotalF1,
    &STMFDDAILY::llTotalI1,           &STMFDDAILY::llTotalN1,        &STMFDDAILY::llTotalFS1,
    &STMFDDAILY::llTotalIS1,          &STMFDDAILY::llTotalNS1,       &STMFDDAILY::llChange,
};
// The fixed totalizers F1, I1, N1, FS1, IS1, NS1 stand in the VAT table
// from this entry on; the day's totals stage their amounts.
constexpr int MFD_FIRST_FIXED_TOTALIZER = 20;
constexpr int MFD_FIXED_TOTALIZERS = 6;
constexpr long long STMFDDAILY::*MFD_FIXED_STAGING[MFD_FIXED_TOTALIZERS] = {
    &STMFDDAILY::llTotalF1,  &STMFDDAILY::llTotalI1,  &STMFDDAILY::llTotalN1,
    &STMFDDAILY::llTotalFS1, &STMFDDAILY::llTotalIS1, &STMFDDAILY::llTotalNS1,
};

// The six-digit counters (COO, CCF, GNF and the like) step from this to 1.
constexpr int MFD_LAST_SIX_DIGIT = 999999;

// The name lists of the printer's settings, 20 entries each.
constexpr int MFD_SETTINGS_ENTRIES = 20;
constexpr int MFD_SETTINGS_NAME_SIZE = 32;

struct STMFDPAYMENTMEANS {
    char szName[MFD_SETTINGS_NAME_SIZE];
    bool bSlip;  // the means admits credit/debit slips
    long long llAmount;
};

struct STMFDNONFISCALTOTALIZER {
    char szName[MFD_SETTINGS_NAME_SIZE];
    int iKind;
    int iCount;
    long long llAmount;
};

struct STMFDMANAGERREPORT {
    char szName[MFD_SETTINGS_NAME_SIZE];
    int iCount;
};

// One item of the current fiscal coupon, at the index of its item number.
constexpr int MFD_ITEM_CODE_SIZE = 16;
constexpr int MFD_ITEM_UNIT_SIZE = 4;
constexpr int MFD_ITEM_VAT_SIZE = 4;
constexpr int MFD_ITEM_DESCRIPTION_SIZE = 236;
// Characters of a description that are kept.
constexpr int MFD_ITEM_DESCRIPTION_KEPT = 233;
struct STMFDITEM {
    char szCode[MFD_ITEM_CODE_SIZE];
    int iQuantity;  // in units of 10^-decimals, the record's low 32 bits
    char szUnit[MFD_ITEM_UNIT_SIZE];
    int iUnitPrice;  // in units of 10^-decimals, the record's low 32 bits
    char szVat[MFD_ITEM_VAT_SIZE];
    char szDescription[MFD_ITEM_DESCRIPTION_SIZE];
    long long llTotal;
    long long llDiscount;
    long long llIncrease;
    long long llVoidAdjust;  // what partial voids took off
    bool bVoided;
    // The entry holds a sold item (its code may be empty).
    bool bInUse;
};
// Items are numbered 1 to 999.
constexpr int MFD_LAST_ITEM = 999;

// One entry of the current non-fiscal receipt's items.
constexpr int MFD_NON_FISCAL_ITEM_ENTRIES = 500;
struct STMFDNONFISCALITEM {
    int iTotalizer;  // index in the non-fiscal totalizers, from 0 ("Sangria")
    long long llAmount;
    long long llDiscount;
    long long llIncrease;
    long long llSubtotalDiscountShare;
    long long llSubtotalIncreaseShare;
    // The entry holds an item; totalizer 0 is a totalizer like any other.
    bool bInUse;
};

// The running totals of the open document.
struct STMFDDOCTOTALS {
    long long llTicketTotal;
    long long llSubtotalDiscount;
    long long llSubtotalIncrease;
    long long llPriceScale;     // 10^ the unit-price decimals of the current item
    long long llQuantityScale;  // 10^ the quantity decimals of the current item
};

// The payments of the last fiscal coupon or non-fiscal receipt, which the
// cancellation and the credit/debit slip read.
constexpr int MFD_DOC_PAYMENTS = 51;
constexpr int MFD_CCD_PAYMENTS = 50;
struct STMFDDOCPAYMENTS {
    int iDocType;  // 1 fiscal coupon, 2 non-fiscal receipt
    int aiPaymentMeans[MFD_DOC_PAYMENTS];  // means index, from 0
    long long allPaymentAmounts[MFD_DOC_PAYMENTS];
    long long llDocTotal;
    long long llDocChange;
    int iPayments;
    int aiCcdPaymentMeans[MFD_CCD_PAYMENTS];  // payments in means that admit slips
    long long allCcdPaymentAmounts[MFD_CCD_PAYMENTS];
    int iCcdPayments;
    int iDocCOO;
    int iDocCcfGnf;
    long long llDocIncreases;
    long long llDocDiscounts;
};

// The free text lines of the open document, until a payment, an error
// message or the closing prints them.
constexpr int MFD_PROMO_LINES = 16;
constexpr int MFD_PROMO_LINE_SIZE = 64;

// The credit/debit slip work area: the body lines of the current slip, kept
// for its copies, and what a slip leaves for the slips and cancellations
// after it. Every fiscal coupon and non-fiscal receipt clears STMFDCCDWORK.
constexpr int MFD_CCD_LINES = 401;
constexpr int MFD_CCD_LINES_USED = 400;
constexpr int MFD_CCD_LINE_SIZE = 60;
// Generations 1 and 2: the COOs of the slips issued in a means, per means.
constexpr int MFD_SLIP_COO_PLACES = 50;
struct STMFDCCDWORK {
    long long allCcdReversible[MFD_SETTINGS_ENTRIES];  // what a reversal in the means shows
    int32_t iCcdReversals;  // slip reversals since the last ticket began
    int32_t aaiSlipCOO[MFD_SETTINGS_ENTRIES][MFD_SLIP_COO_PLACES];
};
