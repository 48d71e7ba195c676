// The coupons, items and payments of an XML job.
#include "writers/cXMLList.h"

#include <climits>
#include <cstring>
#include <cstdio>
#include <utility>

#include "link/TemporaryNames.h"
#include "writers/ItemAmounts.h"
#include "writers/RegisterText.h"

using regtext::vSetSlot;
using xmllist::Adjustment;
using xmllist::Coupon;
using xmllist::Item;
using xmllist::Payment;
using xmllist::llThousandths;

namespace {

// Entries a list may hold at the most; memory runs out long before.
constexpr uint32_t LIST_LIMIT = UINT32_MAX - 1;

// Several COO numbers may share a hash, so every lookup also compares the stored COO.
uint64_t uCouponKey(int coo) { return EntryIndex::uHashNumber(coo); }

// The item number is hashed on top of the coupon's index, and lookups compare both the coupon and
// the number.
uint64_t uItemKey(uint32_t coupon, int itemNo) {
    return EntryIndex::uHashNumber(itemNo, EntryIndex::uHashNumber(coupon));
}

// The amount with the other sign; the lowest amount becomes the highest.
long long llNegated(long long amount) { return amount == LLONG_MIN ? LLONG_MAX : -amount; }

}  // namespace

Adjustment xmllist::adjustment(const char* kind, long long value, long long amount) {
    Adjustment made = {};
    vSetSlot(made.szKind, kind);
    made.llValue = value;
    made.llAmount = amount;
    return made;
}

// Turns two decimals into three by multiplying by 10, holding the result at the nearest limit on
// overflow: 1234 (12,34) becomes 12340, and any amount above LLONG_MAX / 10 becomes LLONG_MAX.
long long xmllist::llThousandths(long long twoDecimals) {
    long long result;
    if (!__builtin_mul_overflow(twoDecimals, 10LL, &result)) return result;
    return twoDecimals < 0 ? LLONG_MIN : LLONG_MAX;
}

cXMLList::cXMLList() : coupons(LIST_LIMIT), items(LIST_LIMIT), longDescriptions(LIST_LIMIT), payments(LIST_LIMIT) {}

// ---- Spilling ----

namespace {

// Spills the table to the path with the suffix appended.
template <class Entry>
bool bSpillTable(GrowingTable<Entry>& table, const char* path, const char* suffix) {
    // A joined name that fails or does not fit the 4096 bytes spills nothing and reports failure.
    char spill[4096];
    const int n = std::snprintf(spill, sizeof spill, "%s%s", path, suffix);
    return n > 0 && static_cast<size_t>(n) < sizeof spill && table.bSpillTo(spill);
}

}  // namespace

// All four tables are spilled before the results are combined, so one failure does not keep the
// others from spilling.
bool cXMLList::bSpillBeside(const char* path) {
    const bool couponsSpill = bSpillTable(coupons, path, tempname::XML_COUPONS_SPILL);
    const bool itemsSpill = bSpillTable(items, path, tempname::XML_ITEMS_SPILL);
    const bool descriptionsSpill = bSpillTable(longDescriptions, path, tempname::XML_DESCRIPTIONS_SPILL);
    const bool paymentsSpill = bSpillTable(payments, path, tempname::XML_PAYMENTS_SPILL);
    return couponsSpill && itemsSpill && descriptionsSpill && paymentsSpill;
}

// ---- Finding ----

uint32_t cXMLList::uCoupon(int coo) const {
    return couponIndex.uFind(uCouponKey(coo), [&](uint32_t c) { return coupons[c].iCOO == coo; });
}

// The run is the items appended one after another for this coupon with rising numbers, from
// uFirstItem on; a number not in it gives NONE.
uint32_t cXMLList::uRunItem(const Coupon& coupon, int itemNo) const {
    uint32_t low = coupon.uFirstItem;
    uint32_t high = coupon.uFirstItem + coupon.uRunItems;
    // Items numbered 1, 2, 3 ... stand at their number's place; otherwise the
    // run's rising numbers are searched.
    if (itemNo >= 1 && static_cast<uint32_t>(itemNo) - 1 < coupon.uRunItems) {
        // With run numbers 1, 2, 3, 4, item 3 is found at once at uFirstItem + 2.
        const uint32_t place = low + static_cast<uint32_t>(itemNo) - 1;
        if (items[place].iNumber == itemNo) return place;
    }
    // The halving relies on the run's rising numbers: with 1, 2, 5, 6, item 5 fails the direct
    // check (4 is not below the run's 4 items) and is found here.
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const int number = items[middle].iNumber;
        if (number == itemNo) return middle;
        if (number < itemNo)
            low = middle + 1;
        else
            high = middle;
    }
    return NONE;
}

uint32_t cXMLList::uItem(uint32_t coupon, int itemNo) const {
    // Items of the run came before any other item of the coupon.
    const uint32_t inRun = uRunItem(coupons[coupon], itemNo);
    // An item outside the run was put in the item index when added, so the index is asked only
    // after the run fails.
    if (inRun != NONE) return inRun;
    return itemIndex.uFind(uItemKey(coupon, itemNo),
                           [&](uint32_t i) { return items[i].uCoupon == coupon && items[i].iNumber == itemNo; });
}

// A coupon's first item opens its run at the end of the item list; a later one extends it only
// while the run still ends the list and its number rises, else the run closes for good. Coupon A's
// items 1 and 2, then an item of B, then A's item 3: item 3 closes A's run and goes to the index.
bool cXMLList::bExtendsRun(Coupon& coupon, int itemNo) {
    if (coupon.bRunClosed) return false;
    const uint32_t end = coupon.uFirstItem + coupon.uRunItems;
    if (coupon.uRunItems == 0) {
        coupon.uFirstItem = items.uSize();
    } else if (end != items.uSize() || items[end - 1].iNumber >= itemNo) {
        coupon.bRunClosed = true;
        return false;
    }
    return true;
}

Coupon* cXMLList::pCoupon(int coo) {
    const uint32_t c = uCoupon(coo);
    return c == NONE ? nullptr : &coupons[c];
}

// The lookup goes through the latest coupon of the COO, so items of earlier coupons with that COO
// are not reached this way.
Item* cXMLList::pItem(int coo, int itemNo) {
    const uint32_t c = uCoupon(coo);
    const uint32_t i = c == NONE ? NONE : uItem(c, itemNo);
    return i == NONE ? nullptr : &items[i];
}

const Coupon* cXMLList::GetCupomFiscal(int coo) const {
    const uint32_t c = uCoupon(coo);
    return c == NONE ? nullptr : &coupons[c];
}

const Item* cXMLList::GetItemCupom(int coo, int itemNo) const {
    const uint32_t c = uCoupon(coo);
    const uint32_t i = c == NONE ? NONE : uItem(c, itemNo);
    return i == NONE ? nullptr : &items[i];
}

// Descriptions too long for the inline field live in the long-description list, found by the
// item's index into it.
const char* cXMLList::pszDescription(const Item& item) const {
    if (item.uLongDescription == NONE) return item.szDescription;
    return longDescriptions[item.uLongDescription].sz;
}

// ---- Coupons ----

int cXMLList::AddCupomFiscal(bool cancelled, const char* issue, int ccf, int coo, const char* movement,
                             const char* store, const char* ecf) {
    // The earlier coupon of the same COO is looked up before the append, while the index still
    // points at it.
    const uint32_t number = coupons.uSize();
    const uint32_t earlier = uCoupon(coo);
    Coupon* coupon = coupons.pAppend();
    if (coupon == nullptr) {
        outOfMemory = true;
        return 0;
    }
    coupon->uId = number;
    coupon->bCancelled = cancelled;
    vSetSlot(coupon->szIssue, issue);
    coupon->iCCF = ccf;
    coupon->iCOO = coo;
    vSetSlot(coupon->szMovement, movement);
    vSetSlot(coupon->szStore, store);
    vSetSlot(coupon->szECF, ecf);
    coupon->uFirstPayment = NONE;
    coupon->uLastPayment = NONE;
    coupon->uFirstItem = items.uSize();
    coupon->uEarlierSameCOO = earlier;
    // A repeated COO makes the new coupon the one the index finds, and uEarlierSameCOO keeps the
    // chain back to the earlier ones.
    if (earlier != NONE) {
        couponIndex.vReplace(uCouponKey(coo), earlier, number);
    } else if (!couponIndex.bInsert(uCouponKey(coo), number)) {
        outOfMemory = true;
        return 0;
    }
    return 1;
}

int cXMLList::AddEstabelecimento(int coo, const char* name, const char* address, const char* cnpj, const char* ie,
                                 const char* im) {
    Coupon* coupon = pCoupon(coo);
    if (coupon == nullptr) return 0;
    vSetSlot(coupon->szName, name);
    vSetSlot(coupon->szAddress, address);
    vSetSlot(coupon->szCNPJ, cnpj);
    vSetSlot(coupon->szIE, ie);
    vSetSlot(coupon->szIM, im);
    return 1;
}

int cXMLList::CancelCupomFiscal(int coo) {
    // Follows the chain of coupons with this COO, latest first, marking each cancelled.
    for (uint32_t c = uCoupon(coo); c != NONE; c = coupons[c].uEarlierSameCOO) coupons[c].bCancelled = true;
    return 0;
}

// ---- Items ----

int cXMLList::AddItemCupom(int coo, bool cancelled, int itemNo, const char* code, const char* description,
                           long long quantity, const char* unit, const char* unitPriceText, const char* taxCode,
                           long long total, long long net) {
    const uint32_t coupon = uCoupon(coo);
    if (coupon == NONE) return 0;
    const uint32_t number = items.uSize();
    // An item number already present is stored but neither joined to the run nor indexed, so
    // lookups keep finding the first item of that number.
    const bool numberTaken = uItem(coupon, itemNo) != NONE;
    const bool inRun = !numberTaken && bExtendsRun(coupons[coupon], itemNo);
    Item* item = items.pAppend();
    if (item == nullptr) {
        outOfMemory = true;
        return 0;
    }
    // The run grows only once the append has succeeded, so a failed append leaves its count
    // unchanged.
    if (inRun) ++coupons[coupon].uRunItems;
    item->uCoupon = coupon;
    item->bCancelled = cancelled;
    item->iNumber = itemNo;
    vSetSlot(item->szCode, code);
    if (!bSetDescription(*item, description)) {
        outOfMemory = true;
        return 0;
    }
    item->llQuantity = quantity;
    vSetSlot(item->szUnit, unit);
    vSetSlot(item->szUnitPrice, unitPriceText);
    vSetSlot(item->szTaxCode, taxCode);
    item->llTotal = total;
    item->llNet = net;
    // Only items outside the run go to the index; run items are found by place or by halving.
    if (!numberTaken && !inRun && !itemIndex.bInsert(uItemKey(coupon, itemNo), number)) {
        outOfMemory = true;
        return 0;
    }
    return 1;
}

bool cXMLList::bSetDescription(Item& item, const char* description) {
    item.uLongDescription = NONE;
    // strnlen stops one past the inline limit, so a long text is not scanned in full; up to
    // INLINE_DESCRIPTION characters stay inline, more go to the long-description list.
    if (description == nullptr || strnlen(description, xmllist::INLINE_DESCRIPTION + 1) <= xmllist::INLINE_DESCRIPTION) {
        vSetSlot(item.szDescription, description);
        return true;
    }
    const uint32_t number = longDescriptions.uSize();
    xmllist::LongDescription* stored = longDescriptions.pAppend();
    if (stored == nullptr) return false;
    vSetSlot(stored->sz, description);
    item.uLongDescription = number;
    return true;
}

// netChange is in two decimals and is scaled to the thousandths llNet holds, then the adjustment
// replaces the one in the chosen member: a discount of 150 (1,50) lowers llNet by 1500.
int cXMLList::iAdjustItem(int coo, int itemNo, Adjustment Item::*which, long long netChange,
                          const Adjustment& adjustment) {
    Item* item = pItem(coo, itemNo);
    if (item == nullptr) return 0;
    item->llNet = llAddAmounts(item->llNet, llThousandths(netChange));
    item->*which = adjustment;
    return 1;
}

int cXMLList::AddItemCupomAcrescimo(int coo, int itemNo, const char* kind, long long value, long long amount) {
    return iAdjustItem(coo, itemNo, &Item::stIncrease, amount, xmllist::adjustment(kind, value, amount));
}

int cXMLList::AddItemCupomDesconto(int coo, int itemNo, const char* kind, long long value, long long amount) {
    // A discount lowers the net; llNegated turns LLONG_MIN into LLONG_MAX instead of overflowing.
    return iAdjustItem(coo, itemNo, &Item::stDiscount, llNegated(amount), xmllist::adjustment(kind, value, amount));
}

int cXMLList::CancelItemCupomAcrescimo(int coo, int itemNo, long long amount) {
    return iAdjustItem(coo, itemNo, &Item::stIncrease, llNegated(amount), Adjustment{});
}

int cXMLList::CancelItemCupomDesconto(int coo, int itemNo, long long amount) {
    return iAdjustItem(coo, itemNo, &Item::stDiscount, amount, Adjustment{});
}

int cXMLList::CancelItem(int coo, int itemNo) {
    Item* item = pItem(coo, itemNo);
    if (item == nullptr) return 0;
    item->bCancelled = true;
    return 1;
}

int cXMLList::CancelPartialItem(int coo, int itemNo, long long quantity, long long amount) {
    Item* item = pItem(coo, itemNo);
    if (item == nullptr) return 0;
    item->bCancelled = true;
    // The quantity is taken off as given; the amount is scaled to thousandths like every item net
    // change.
    item->llQuantity = llSubtractAmounts(item->llQuantity, quantity);
    item->llNet = llSubtractAmounts(item->llNet, llThousandths(amount));
    return 1;
}

// ---- Subtotal, change, payments, promotional lines ----

int cXMLList::AddSubtotal(int coo, long long gross, long long net) {
    Coupon* coupon = pCoupon(coo);
    // A subtotal is taken only while the coupon's net is still zero; it resets the change and both
    // subtotal adjustments.
    if (coupon == nullptr || coupon->llNet != 0) return 0;
    coupon->llGross = gross;
    coupon->llNet = net;
    coupon->llChange = 0;
    coupon->stIncrease = Adjustment{};
    coupon->stDiscount = Adjustment{};
    return 1;
}

int cXMLList::AddTroco(int coo, long long change) {
    Coupon* coupon = pCoupon(coo);
    if (coupon == nullptr) return 0;
    coupon->llChange = change;
    return 1;
}

int cXMLList::iAdjustSubtotal(int coo, Adjustment Coupon::*which, long long netChange,
                              const Adjustment& adjustment) {
    Coupon* coupon = pCoupon(coo);
    if (coupon == nullptr) return 0;
    // Unlike item adjustments, the amount is added to the coupon's net as given, with no scaling
    // to thousandths.
    coupon->llNet = llAddAmounts(coupon->llNet, netChange);
    coupon->*which = adjustment;
    return 1;
}

int cXMLList::AddSubtotalAcrescimo(int coo, const char* kind, long long value, long long amount) {
    return iAdjustSubtotal(coo, &Coupon::stIncrease, amount, xmllist::adjustment(kind, value, amount));
}

int cXMLList::AddSubtotalDesconto(int coo, const char* kind, long long value, long long amount) {
    return iAdjustSubtotal(coo, &Coupon::stDiscount, llNegated(amount), xmllist::adjustment(kind, value, amount));
}

int cXMLList::CancelSubtotalAcrescimo(int coo, long long amount) {
    return iAdjustSubtotal(coo, &Coupon::stIncrease, llNegated(amount), Adjustment{});
}

int cXMLList::CancelSubtotalDesconto(int coo, long long amount) {
    return iAdjustSubtotal(coo, &Coupon::stDiscount, amount, Adjustment{});
}

int cXMLList::AddPagamento(int coo, const char* means, long long amount) {
    const uint32_t coupon = uCoupon(coo);
    if (coupon == NONE) return 0;
    const uint32_t number = payments.uSize();
    Payment* payment = payments.pAppend();
    if (payment == nullptr) {
        outOfMemory = true;
        return 0;
    }
    vSetSlot(payment->szMeans, means);
    payment->llAmount = amount;
    payment->uNext = NONE;
    Coupon& owner = coupons[coupon];
    // Each coupon's payments are linked through uNext and appended at the tail, so they are read
    // in arrival order.
    if (owner.uLastPayment == NONE)
        owner.uFirstPayment = number;
    else
        payments[owner.uLastPayment].uNext = number;
    owner.uLastPayment = number;
    return 1;
}

int cXMLList::AddMensagemPromocional(int coo, const char* line1, const char* line2, const char* line3,
                                     const char* line4, const char* line5, const char* line6, const char* line7,
                                     const char* line8) {
    Coupon* coupon = pCoupon(coo);
    if (coupon == nullptr) return 0;
    const char* const lines[xmllist::PROMOTIONAL_LINES] = {line1, line2, line3, line4, line5, line6, line7, line8};
    // Every one of the eight slots is set from its argument, so a call replaces all the coupon's
    // promotional lines.
    for (int i = 0; i < xmllist::PROMOTIONAL_LINES; ++i) vSetSlot(coupon->aszPromotional[i], lines[i]);
    return 1;
}

// ---- Reading ----

// The walk only reads: spilled blocks it brings back need not be written again.

const Coupon* cXMLList::GetNextCupomFiscal() {
    // Coupons come in the order they were added, earlier coupons of a repeated COO too; the one
    // given becomes the coupon the item and payment walks follow.
    if (couponCursor >= coupons.uSize()) return nullptr;
    walkedCoupon = couponCursor++;
    return &std::as_const(coupons)[walkedCoupon];
}

const Item* cXMLList::GetNextItemCupom() {
    // Items are looked up by the number in itemCursor, not by place, so the walk stops at the
    // first number the coupon lacks: items 1, 2, 4 give 1 and 2.
    const uint32_t i = walkedCoupon == NONE ? NONE : uItem(walkedCoupon, itemCursor);
    if (i == NONE) return nullptr;
    ++itemCursor;
    return &std::as_const(items)[i];
}

void cXMLList::SetFirstPagamento() {
    // Needs a coupon from GetNextCupomFiscal; without one the payment walk yields nothing.
    paymentCursor = walkedCoupon == NONE ? NONE : std::as_const(coupons)[walkedCoupon].uFirstPayment;
}

const Payment* cXMLList::GetNextPagamento() {
    if (paymentCursor == NONE) return nullptr;
    const Payment* payment = &std::as_const(payments)[paymentCursor];
    paymentCursor = payment->uNext;
    return payment;
}

void cXMLList::ClearCupomListEmpty() {
    coupons.vRelease();
    items.vRelease();
    longDescriptions.vRelease();
    payments.vRelease();
    couponIndex.vRelease();
    itemIndex.vRelease();
    couponCursor = 0;
    // Item numbers are walked from 1; the out-of-memory flag is cleared with the lists, so the
    // next job starts without it.
    itemCursor = 1;
    paymentCursor = NONE;
    walkedCoupon = NONE;
    outOfMemory = false;
}
