// The product, day and month tables of the Sintegra writer.
#include "writers/SintegraTables.h"

#include <cstring>

#include "writers/ItemAmounts.h"

namespace sintegra {

namespace {

// An item whose rate text is exactly this is cancelled: it only updates its product's days and
// adds to no day or month total.
constexpr char CANCELLED[] = "CANC";
// Products at this rate sum their uncancelled items' values into llSubstitutionBase.
constexpr char SUBSTITUTION[] = "F";
constexpr uint32_t NONE = EntryIndex::NONE;

bool bSame(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Chains the hash over code, description and unit, the same triple uMatchProduct compares; equal
// triples always share a key, and colliding ones are told apart by the comparison.
uint64_t uProductKey(const char* code, const char* description, const char* unit) {
    return EntryIndex::uHashText(unit, EntryIndex::uHashText(description, EntryIndex::uHashText(code)));
}

uint64_t uMonthKey(const char* month, const char* code) {
    return EntryIndex::uHashText(month, EntryIndex::uHashText(code));
}

// MMYYYY of a YYYYMMDD date.
void vMonthOf(const char* date, char* month) {
    // YYYYMMDD: bytes 4-5 are the month and 0-3 the year, giving MMYYYY; month needs 7 bytes.
    std::memcpy(month, date + 4, 2);
    std::memcpy(month + 2, date, 4);
    month[6] = '\0';
}

}  // namespace

bool Item::bCancelled() const { return bSame(szRate, CANCELLED); }

Tables::Tables(const Capacities& capacities)
    : productTable(capacities.products), dayTable(capacities.dayEntries), monthTable(capacities.monthEntries) {}

// Every lookup and capacity check comes before any table changes, so a LeftOut item leaves all
// three tables as they were.
Tables::Result Tables::eAdd(const Item& item) {
    uint32_t last = NONE;
    uint32_t product = uMatchProduct(item, &last);
    const bool cancelled = item.bCancelled();
    char month[7] = {};
    uint32_t dayEntry = NONE;
    uint32_t monthEntry = NONE;
    if (!cancelled) {
        vMonthOf(item.szDate, month);
        dayEntry = uFindDayEntry(item.szCode);
        monthEntry = uFindMonthEntry(month, item.szCode);
    }
    // A table counts as full only when the item would need a new entry in it; a cancelled item
    // needs no day or month entry.
    const bool productFull = product == NONE && productTable.bFull();
    const bool dayFull = !cancelled && dayEntry == NONE && dayTable.bFull();
    const bool monthFull = !cancelled && monthEntry == NONE && monthTable.bFull();
    if (productFull || dayFull || monthFull) return Result::LeftOut;

    if (product == NONE && !bAddProduct(item, last, &product)) return Result::NoMemory;
    vUpdateProduct(item, product);
    if (cancelled) return Result::Added;
    // szDayDate takes the date of the first uncancelled item since vClearDay.
    if (szDayDate[0] == '\0') std::memcpy(szDayDate, item.szDate, sizeof szDayDate);
    // Day entries are keyed by code alone, so bAddToDay replaces current with the product the
    // code's day entry was created for; the month entry, if new, names that product too.
    uint32_t current = product;
    if (!bAddToDay(item, dayEntry, &current) || !bAddToMonth(item, month, monthEntry, current))
        return Result::NoMemory;
    return Result::Added;
}

// The index gives the head of the chain of products with this code, description and unit, which
// differ by rate and are linked by uNextSameKey. A cancelled item takes the head; any other takes
// a product still rated CANC or of its own rate. Unmatched, *last ends at the tail for
// bAddProduct, or stays NONE with no chain.
uint32_t Tables::uMatchProduct(const Item& item, uint32_t* last) const {
    const uint32_t first = productIndex.uFind(uProductKey(item.szCode, item.szDescription, item.szUnit),
                                              [&](uint32_t p) {
                                                  const Product& e = productTable[p];
                                                  return bSame(e.szCode, item.szCode) &&
                                                         bSame(e.szDescription, item.szDescription) &&
                                                         bSame(e.szUnit, item.szUnit);
                                              });
    const bool cancelled = item.bCancelled();
    for (uint32_t p = first; p != NONE; p = productTable[p].uNextSameKey) {
        *last = p;
        const Product& e = productTable[p];
        if (cancelled || bSame(e.szRate, CANCELLED) || bSame(e.szRate, item.szRate)) return p;
    }
    return NONE;
}

// Matched by product code alone, through the product the entry names.
uint32_t Tables::uFindDayEntry(const char* code) const {
    return dayIndex.uFind(EntryIndex::uHashText(code), [&](uint32_t d) {
        return bSame(productTable[dayTable[d].uProduct].szCode, code);
    });
}

uint32_t Tables::uFindMonthEntry(const char* month, const char* code) const {
    return monthIndex.uFind(uMonthKey(month, code), [&](uint32_t m) {
        const MonthEntry& e = monthTable[m];
        return bSame(e.szMonth, month) && bSame(productTable[e.uProduct].szCode, code);
    });
}

bool Tables::bAddProduct(const Item& item, uint32_t last, uint32_t* product) {
    const uint32_t number = productTable.uSize();
    Product* entry = productTable.pAppend();
    if (entry == nullptr) return false;
    entry->iFirstDay = item.iDay;
    std::memcpy(entry->szCode, item.szCode, sizeof entry->szCode);
    std::memcpy(entry->szDescription, item.szDescription, sizeof entry->szDescription);
    std::memcpy(entry->szUnit, item.szUnit, sizeof entry->szUnit);
    std::memcpy(entry->szRate, item.szRate, sizeof entry->szRate);
    entry->uNextSameKey = NONE;
    *product = number;
    // A variant of an indexed triple is only linked behind the chain's tail, so the index keeps
    // one entry per triple.
    if (last != NONE) {
        productTable[last].uNextSameKey = number;
        return true;
    }
    return productIndex.bInsert(uProductKey(item.szCode, item.szDescription, item.szUnit), number);
}

void Tables::vUpdateProduct(const Item& item, uint32_t product) {
    Product& e = productTable[product];
    // A product seen so far only through cancelled items still carries CANC; its first uncancelled
    // item gives it that item's rate and first day.
    if (!item.bCancelled() && bSame(e.szRate, CANCELLED)) {
        e.iFirstDay = item.iDay;
        std::memcpy(e.szRate, item.szRate, sizeof e.szRate);
    }
    // The last day moves for every item, cancelled ones included.
    e.iLastDay = item.iDay;
    // A cancelled item took nothing off the stock under substitution.
    if (!item.bCancelled() && bSame(e.szRate, SUBSTITUTION))
        e.llSubstitutionBase = llAddAmounts(e.llSubstitutionBase, item.llValue);
}

// Creates the entry for *product when none was found, then hands back the product the entry names,
// which differs when an earlier item of the same code had another description or rate.
bool Tables::bAddToDay(const Item& item, uint32_t entry, uint32_t* product) {
    if (entry == NONE) {
        entry = dayTable.uSize();
        DayEntry* added = dayTable.pAppend();
        if (added == nullptr) return false;
        added->uProduct = *product;
        if (!dayIndex.bInsert(EntryIndex::uHashText(item.szCode), entry)) return false;
    }
    DayEntry& e = dayTable[entry];
    *product = e.uProduct;
    e.llQuantity = llAddAmounts(e.llQuantity, item.llQuantity);
    e.llValue = llAddAmounts(e.llValue, item.llValue);
    e.llTax = llAddAmounts(e.llTax, item.llTax);
    return true;
}

bool Tables::bAddToMonth(const Item& item, const char* month, uint32_t entry, uint32_t product) {
    if (entry == NONE) {
        entry = monthTable.uSize();
        MonthEntry* added = monthTable.pAppend();
        if (added == nullptr) return false;
        added->uProduct = product;
        std::memcpy(added->szMonth, month, sizeof added->szMonth);
        if (!monthIndex.bInsert(uMonthKey(month, item.szCode), entry)) return false;
    }
    MonthEntry& e = monthTable[entry];
    e.llQuantity = llAddAmounts(e.llQuantity, item.llQuantity);
    e.llValue = llAddAmounts(e.llValue, item.llValue);
    return true;
}

void Tables::vClearDay() {
    dayTable.vClear();
    dayIndex.vClear();
    szDayDate[0] = '\0';
}

void Tables::vClearMonths() {
    monthTable.vClear();
    monthIndex.vClear();
}

void Tables::vClearProducts() {
    // Day and month entries name their products: they go with them.
    vClearDay();
    vClearMonths();
    productTable.vClear();
    productIndex.vClear();
}

// Calls vRelease on every table and index, where the vClear functions call vClear, and empties
// szDayDate as vClearDay does.
void Tables::vRelease() {
    productTable.vRelease();
    dayTable.vRelease();
    monthTable.vRelease();
    productIndex.vRelease();
    dayIndex.vRelease();
    monthIndex.vRelease();
    szDayDate[0] = '\0';
}

}  // namespace sintegra
