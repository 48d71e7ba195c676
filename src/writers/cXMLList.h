// The fiscal coupons an XML job collects before its document is written:
// each coupon with its establishment, items (with their increases,
// discounts and voids), subtotal and its adjustments, change, payments and
// promotional lines. Operations name a coupon by its COO and reach the
// coupon added last under that COO (a void reaches every coupon of the
// COO); an item by its number within the coupon (the first item of that
// number). Coupons, items and payments are found through indexes.
//
// Texts are cut to their fields. Quantities and item amounts are held in
// thousandths, subtotal amounts, change and payments in cents. Operations
// return 1 when they did their work and 0 otherwise (no such coupon or
// item, or no memory for a new entry; bOutOfMemory() then tells it).
//
// A coupon's items added one after another in rising numbers, as a coupon
// is printed, are found within that run of entries; only items added out of
// that order go to the item index, so its memory stays small however many
// coupons the list holds.
#pragma once

#include <cstdint>

#include "writers/EntryIndex.h"
#include "writers/GrowingTable.h"

namespace xmllist {

constexpr int PROMOTIONAL_LINES = 8;

// Ten times a value: cents, or a quantity of two decimals, in thousandths;
// a result past the 64-bit range stops at its limit.
long long llThousandths(long long twoDecimals);

// An increase or discount: kind "%" (value in hundredths of a percent) or
// "$" (value in cents), empty when there is none; the amount in cents.
struct Adjustment {
    char szKind[4];
    long long llValue;
    long long llAmount;
};
// An adjustment of the kind, value and amount given (the kind cut to its field).
Adjustment adjustment(const char* kind, long long value, long long amount);

struct Coupon {
    uint32_t uId;  // 0, 1, 2 ... in the order of adding
    bool bCancelled;
    char szIssue[21];     // DD/MM/YYYY HH:MM:SS, "V" appended under summer time
    char szMovement[11];  // DD/MM/YYYY
    int32_t iCCF;
    int32_t iCOO;
    char szECF[5];
    char szStore[8];
    char szName[57];
    char szAddress[57];
    char szCNPJ[20];
    char szIE[20];
    char szIM[20];
    long long llGross;
    long long llNet;
    long long llChange;
    Adjustment stIncrease;
    Adjustment stDiscount;
    uint32_t uFirstPayment;
    uint32_t uLastPayment;
    char aszPromotional[PROMOTIONAL_LINES][57];
    uint32_t uEarlierSameCOO;  // the coupon added before it under the same COO
    // The run of its items: entries uFirstItem on, in rising numbers, added
    // before any other item of the coupon; closed once one is not.
    uint32_t uFirstItem;
    uint32_t uRunItems;
    bool bRunClosed;
};

// An item, kept small: it is the list's bulk (a long job writes most of
// them to its spill file and reads them back once). A description longer
// than the inline slot stands in the list's long descriptions, which
// cXMLList::pszDescription reaches.
constexpr size_t INLINE_DESCRIPTION = 48;
struct Item {
    uint32_t uCoupon;
    int32_t iNumber;
    uint32_t uLongDescription;  // its entry among the long descriptions, or none
    bool bCancelled;
    char szUnit[4];
    char szTaxCode[7];
    long long llQuantity;  // thousandths
    long long llTotal;     // thousandths
    long long llNet;       // thousandths, after adjustments and partial voids
    Adjustment stIncrease;
    Adjustment stDiscount;
    char szCode[19];
    char szUnitPrice[24];  // already written as text
    char szDescription[INLINE_DESCRIPTION + 1];
};

struct LongDescription {
    char sz[243];
};

struct Payment {
    char szMeans[41];
    long long llAmount;
    uint32_t uNext;  // the coupon's next payment
};

}  // namespace xmllist

class cXMLList {
public:
    cXMLList();
    cXMLList(const cXMLList&) = delete;
    cXMLList& operator=(const cXMLList&) = delete;

    // ---- Building ----

    int AddCupomFiscal(bool cancelled, const char* issue, int ccf, int coo, const char* movement, const char* store,
                       const char* ecf);
    int AddEstabelecimento(int coo, const char* name, const char* address, const char* cnpj, const char* ie,
                           const char* im);
    int AddItemCupom(int coo, bool cancelled, int itemNo, const char* code, const char* description,
                     long long quantity, const char* unit, const char* unitPriceText, const char* taxCode,
                     long long total, long long net);
    // Sets the item's increase or discount; the net value moves by ten
    // times the amount (cents to thousandths).
    int AddItemCupomAcrescimo(int coo, int itemNo, const char* kind, long long value, long long amount);
    int AddItemCupomDesconto(int coo, int itemNo, const char* kind, long long value, long long amount);
    // Clears it; the net value moves back by ten times the amount.
    int CancelItemCupomAcrescimo(int coo, int itemNo, long long amount);
    int CancelItemCupomDesconto(int coo, int itemNo, long long amount);
    int CancelItem(int coo, int itemNo);
    // Marks the item cancelled and takes the quantity (thousandths) and ten
    // times the amount off it.
    int CancelPartialItem(int coo, int itemNo, long long quantity, long long amount);
    // Marks every coupon of the COO cancelled; returns 0.
    int CancelCupomFiscal(int coo);
    // Sets gross and net and clears the subtotal adjustments and the change,
    // only while the net subtotal is 0.
    int AddSubtotal(int coo, long long gross, long long net);
    int AddTroco(int coo, long long change);
    // Sets the subtotal increase or discount and moves the net subtotal.
    int AddSubtotalAcrescimo(int coo, const char* kind, long long value, long long amount);
    int AddSubtotalDesconto(int coo, const char* kind, long long value, long long amount);
    int CancelSubtotalAcrescimo(int coo, long long amount);
    int CancelSubtotalDesconto(int coo, long long amount);
    int AddPagamento(int coo, const char* means, long long amount);
    // Replaces the eight promotional lines.
    int AddMensagemPromocional(int coo, const char* line1, const char* line2, const char* line3, const char* line4,
                               const char* line5, const char* line6, const char* line7, const char* line8);

    // ---- Reading ----

    // Coupons in the order they were added.
    void SetFirstCupomFiscal() { couponCursor = 0; }
    const xmllist::Coupon* GetNextCupomFiscal();
    // Items of the coupon last returned by GetNextCupomFiscal in item-number
    // order 1, 2, 3 ..., ending at the first number the coupon lacks.
    void SetFirstItemCupom() { itemCursor = 1; }
    const xmllist::Item* GetNextItemCupom();
    // Payments of that coupon in the order they were added.
    void SetFirstPagamento();
    const xmllist::Payment* GetNextPagamento();

    const xmllist::Coupon* GetCupomFiscal(int coo) const;
    const xmllist::Item* GetItemCupom(int coo, int itemNo) const;
    // The item's description, inline or long; good while the item is.
    const char* pszDescription(const xmllist::Item& item) const;

    bool isCupomListEmpty() const { return coupons.uSize() == 0; }
    // Frees every coupon with its items and payments.
    void ClearCupomListEmpty();
    // Some entry could not get memory, or could not be read back from its
    // spill file, since the list was last cleared.
    bool bOutOfMemory() const {
        return outOfMemory || coupons.bSpillFailed() || items.bSpillFailed() || payments.bSpillFailed() ||
               longDescriptions.bSpillFailed();
    }

    // Makes an empty list keep only its latest coupons, items, long
    // descriptions and payments in memory and the others in one spill file per kind, made beside the
    // path under its name and a suffix and removed at once; false when one
    // cannot be made (that kind then stays in memory).
    bool bSpillBeside(const char* path);

private:
    static constexpr uint32_t NONE = EntryIndex::NONE;

    uint32_t uCoupon(int coo) const;
    uint32_t uItem(uint32_t coupon, int itemNo) const;
    // The entry of the number within the coupon's run; NONE when none.
    uint32_t uRunItem(const xmllist::Coupon& coupon, int itemNo) const;
    // Whether the coupon's next item, of the number, extends its run (which
    // then closes when it does not).
    bool bExtendsRun(xmllist::Coupon& coupon, int itemNo);
    xmllist::Coupon* pCoupon(int coo);
    xmllist::Item* pItem(int coo, int itemNo);
    // Sets one of the item's adjustments and moves its net value by ten
    // times netChange (cents to thousandths).
    int iAdjustItem(int coo, int itemNo, xmllist::Adjustment xmllist::Item::*which, long long netChange,
                    const xmllist::Adjustment& adjustment);
    // Sets one of the subtotal's adjustments and moves the net subtotal.
    int iAdjustSubtotal(int coo, xmllist::Adjustment xmllist::Coupon::*which, long long netChange,
                        const xmllist::Adjustment& adjustment);
    // Stores the description in the item, or among the long descriptions
    // when it does not fit; false when that memory cannot be had.
    bool bSetDescription(xmllist::Item& item, const char* description);

    GrowingTable<xmllist::Coupon> coupons;
    GrowingTable<xmllist::Item> items;
    GrowingTable<xmllist::LongDescription> longDescriptions;
    GrowingTable<xmllist::Payment> payments;
    EntryIndex couponIndex;  // by COO: the coupon added last
    EntryIndex itemIndex;    // by coupon and item number: the first item outside the coupon's run
    uint32_t couponCursor = 0;
    int itemCursor = 1;
    uint32_t paymentCursor = NONE;
    uint32_t walkedCoupon = NONE;
    bool outOfMemory = false;
};
