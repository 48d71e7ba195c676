// The tables the Sintegra writer fills from the items of a job: products
// (record 75), the products of the current fiscal day (60D) and of each
// month (60R). Entries are kept in the order they first appeared and found
// through indexes; the tables take memory as they fill, up to their
// capacities.
//
// An item that would need a new entry in a full table is left out whole
// (no table changes); an item whose entry cannot get memory leaves the
// tables unusable until they are emptied.
#pragma once

#include <cstdint>

#include "writers/EntryIndex.h"
#include "writers/GrowingTable.h"

namespace sintegra {

// One product: equal code, description and unit make one product while the
// rate agrees (a cancellation takes the rate of the next sale).
struct Product {
    int32_t iFirstDay;  // day numbers of the first and last sale
    int32_t iLastDay;
    char szCode[15];
    char szDescription[54];
    char szUnit[4];
    char szRate[5];
    long long llSubstitutionBase;  // the values sold while the rate is "F"
    uint32_t uNextSameKey;         // the next product of that code, description and unit
};

// The sums of one product code over the fiscal day.
struct DayEntry {
    uint32_t uProduct;  // the first product of the code that day
    long long llQuantity;
    long long llValue;
    long long llTax;
};

// The sums of one product code over one month.
struct MonthEntry {
    uint32_t uProduct;
    char szMonth[7];  // MMYYYY
    long long llQuantity;
    long long llValue;
};

// One item in the form the tables keep: texts cut to their fields, the
// description with a final 0x7F as a blank.
struct Item {
    int32_t iDay;
    char szDate[9];  // YYYYMMDD of the day
    char szCode[15];
    char szDescription[54];
    char szUnit[4];
    char szRate[5];
    long long llQuantity;
    long long llValue;
    long long llTax;

    bool bCancelled() const;
};

class Tables {
public:
    // Entries each table holds.
    struct Capacities {
        uint32_t products;
        uint32_t dayEntries;
        uint32_t monthEntries;
    };
    // Tables of 250,000, 50,000 and 200,000 entries, whose entry 0 was never
    // used: one entry fewer each.
    static constexpr Capacities STANDARD = {249999, 49999, 199999};

    enum class Result { Added, LeftOut, NoMemory };

    explicit Tables(const Capacities& capacities);

    Result eAdd(const Item& item);

    // Empties the day's entries and the day's date.
    void vClearDay();
    void vClearMonths();
    // Empties the products, and with them the day and month entries.
    void vClearProducts();
    // Empties every table and gives its memory back.
    void vRelease();

    // YYYYMMDD of the first item of the day that was not cancelled; empty
    // before it.
    const char* pszDayDate() const { return szDayDate; }
    const GrowingTable<Product>& products() const { return productTable; }
    const GrowingTable<DayEntry>& dayEntries() const { return dayTable; }
    const GrowingTable<MonthEntry>& monthEntries() const { return monthTable; }

private:
    // The product the item falls under, or NONE for a new one; `last` the
    // last product of the item's key (NONE when it has none).
    uint32_t uMatchProduct(const Item& item, uint32_t* last) const;
    uint32_t uFindDayEntry(const char* code) const;
    uint32_t uFindMonthEntry(const char* month, const char* code) const;
    bool bAddProduct(const Item& item, uint32_t last, uint32_t* product);
    void vUpdateProduct(const Item& item, uint32_t product);
    bool bAddToDay(const Item& item, uint32_t entry, uint32_t* product);
    bool bAddToMonth(const Item& item, const char* month, uint32_t entry, uint32_t product);

    GrowingTable<Product> productTable;
    GrowingTable<DayEntry> dayTable;
    GrowingTable<MonthEntry> monthTable;
    EntryIndex productIndex;  // by code, description and unit: the first product of each
    EntryIndex dayIndex;      // by code
    EntryIndex monthIndex;    // by month and code
    char szDayDate[9] = {};
};

}  // namespace sintegra
