// The journal firmware's fixed record arrays and searchable record tables.
#include "journal/ejtables.h"

#include <algorithm>
#include <cstring>

namespace ejfw {

namespace {

// The offset is computed in size_t so that index times size cannot wrap at 16 bits; for example
// index 300 with size 250 gives 75000.
uint8_t* pRecord(uint8_t* data, uint16_t index, uint16_t size) { return data + static_cast<size_t>(index) * size; }

// Record numbers run from 1 to wRecordCount, so 0 and any number above the count are refused.
bool bValidRecord(const tArray* array, uint16_t n) { return n >= 1 && n <= array->wRecordCount; }

}  // namespace

// ----- arrays

void ARR_ArrayInit(tArray* array, void* data, uint16_t recordSize, uint16_t count, uint16_t logDepth) {
    array->pbData = static_cast<uint8_t*>(data);
    array->wRecordSize = recordSize;
    array->wRecordCount = count;
    // The log depth is capped at 3, so 5 becomes 3; the data buffer must hold count plus depth
    // records, because log slots follow the records.
    array->wLogDepth = std::min(logDepth, ARR_MAX_LOG_DEPTH);
    array->wLogged = 0;
    array->wCurrent = 0;
    std::fill(array->awLoggedRecords, array->awLoggedRecords + ARR_MAX_LOG_DEPTH, uint16_t{0});
}

uint16_t ARR_GetRecordsNumber(const tArray* array) { return array->wRecordCount; }

tError ARR_RecFirst(tArray* array) { return ARR_RecGoto(array, 1); }

tError ARR_RecGoto(tArray* array, uint16_t n) {
    if (!bValidRecord(array, n)) return EJ_REFUSED;
    // The 1-based number is stored as the 0-based wCurrent, so record 1 becomes 0.
    array->wCurrent = static_cast<uint16_t>(n - 1);
    return EJ_OK;
}

tError ARR_RecGet(const tArray* array, uint16_t n, void* out, uint16_t size) {
    // The caller's size must equal the record size exactly; a smaller or larger buffer is refused
    // rather than copied in part.
    if (!bValidRecord(array, n) || size != array->wRecordSize) return EJ_REFUSED;
    std::memcpy(out, pRecord(array->pbData, static_cast<uint16_t>(n - 1), size), size);
    return EJ_OK;
}

tError ARR_RecSet(tArray* array, uint16_t n, const void* in, uint16_t size) {
    if (!bValidRecord(array, n) || size != array->wRecordSize) return EJ_REFUSED;
    // Once the log is full, further changes are refused until ARR_TransactionCommit; with depth 0
    // there is neither a limit nor a log.
    if (array->wLogDepth != 0 && array->wLogged >= array->wLogDepth) return EJ_REFUSED;
    uint8_t* record = pRecord(array->pbData, static_cast<uint16_t>(n - 1), size);
    if (array->wLogDepth != 0) {
        // The record's old contents go to log slot wRecordCount + wLogged; with 10 records and 1
        // already logged, that is the 12th record position.
        std::memcpy(pRecord(array->pbData, static_cast<uint16_t>(array->wRecordCount + array->wLogged), size), record,
                    size);
        array->awLoggedRecords[array->wLogged++] = n;
    }
    // memmove, so the input may overlap the record it replaces.
    std::memmove(record, in, size);
    return EJ_OK;
}

// Only the log count is reset; the saved copies stay in the buffer until later changes overwrite
// them.
void ARR_TransactionCommit(tArray* array) { array->wLogged = 0; }

tError ARR_DoForEachRec(tArray* array, tArrayRecordFunction function) {
    // Records are visited in order from 1; the first result other than EJ_OK stops the walk and is
    // returned.
    for (uint16_t n = 1; n <= array->wRecordCount; ++n) {
        const tError result = function(pRecord(array->pbData, static_cast<uint16_t>(n - 1), array->wRecordSize), n);
        if (result != EJ_OK) return result;
    }
    return EJ_OK;
}

// ----- tables

tError EDB_TableInit(tTable* table, uint8_t flags, void* data, uint16_t recordSize, uint16_t capacity, void* buffer,
                     tTableCompare compare, uint16_t logCapacity) {
    // A zero record size is refused, as is a table that needs comparing or is sorted but has no
    // compare function; in both cases the table is left untouched.
    if (recordSize == 0 || ((flags & (EDB_NEEDS_COMPARE | EDB_SORTED)) != 0 && compare == nullptr))
        return EJ_BAD_ARGUMENT;
    table->uchFlags = flags;
    table->wRecordSize = recordSize;
    table->pbData = static_cast<uint8_t*>(data);
    table->wCapacity = capacity;
    table->pbBuffer = static_cast<uint8_t*>(buffer);
    table->pfnCompare = compare;
    table->wCurrent = 0;
    table->wCount = 0;
    tError result = EJ_OK;
    // A log capacity of 0 turns logging off, 1 to 25 turns it on with an empty log, and anything
    // larger returns EJ_BAD_ARGUMENT after the other fields are set.
    if (logCapacity == 0) {
        table->uchFlags &= static_cast<uint8_t>(~EDB_LOGGED);
    } else if (logCapacity <= EDB_MAX_LOG) {
        table->uchFlags |= EDB_LOGGED;
        std::memset(table->abLog, 0, sizeof table->abLog);
        table->wLogCount = 0;
        table->wLogCapacity = logCapacity;
    } else {
        result = EJ_BAD_ARGUMENT;
    }
    // Flag 3 is cleared whatever the caller passed.
    table->uchFlags &= static_cast<uint8_t>(~EDB_FLAG_3);
    return result;
}

tError EDB_RecGet(tTable* table) {
    // Emptiness is checked before the current record, so an empty table reports EJ_TABLE_EMPTY
    // even when wCurrent is 0.
    if (table->wCount == 0) return EJ_TABLE_EMPTY;
    if (table->wCurrent == 0) return EJ_REFUSED;
    std::memcpy(table->pbBuffer, pRecord(table->pbData, static_cast<uint16_t>(table->wCurrent - 1), table->wRecordSize),
                table->wRecordSize);
    return EJ_OK;
}

tError EDB_RecGoTo(tTable* table, uint16_t n) {
    if (table->wCount == 0) return EJ_TABLE_EMPTY;
    // n is bounded by wCount, the records in use, not by wCapacity.
    if (n == 0 || n > table->wCount) return EJ_BAD_ARGUMENT;
    table->wCurrent = n;
    return EDB_RecGet(table);
}

tError EDB_Locate(tTable* table, tTableCompare compare, tSearchMode mode) {
    if (table->wCount == 0) return EJ_TABLE_EMPTY;
    // With no compare function given, the table's own is used; if that is null as well, the call
    // is refused.
    if (compare == nullptr) compare = table->pfnCompare;
    if (compare == nullptr) return EJ_BAD_ARGUMENT;
    const uint8_t* found = _InternalLocate(table, compare, mode);
    if (found == nullptr) return EJ_NOT_FOUND;
    // The found pointer becomes a 1-based number: byte offset 40 with size 20 gives record 3,
    // which EDB_RecGoTo then copies into the buffer.
    return EDB_RecGoTo(table, static_cast<uint16_t>((found - table->pbData) / table->wRecordSize + 1));
}

uint8_t* _InternalLocate(const tTable* table, tTableCompare compare, tSearchMode mode) {
    // Sorted tables use binary search, and the search mode has no effect there.
    if (table->uchFlags & EDB_SORTED)
        return _IBSearch(table->pbBuffer, table->pbData, table->wCount, table->wRecordSize, compare);
    // Mode 0 searches forward from the first record; any other value searches backward from the
    // last.
    return _ILSearch(table->pbBuffer, table->pbData, table->wCount, table->wRecordSize, mode == 0, compare);
}

uint8_t* _IBSearch(const uint8_t* key, uint8_t* base, uint16_t count, uint16_t size, tTableCompare compare) {
    while (count > 0) {
        uint8_t* middle = pRecord(base, static_cast<uint16_t>(count / 2), size);
        const int c = compare(key, middle);
        if (c == 0) return middle;
        // When the key sorts before the middle record, only the lower count/2 records are kept.
        if (c < 0) {
            count = static_cast<uint16_t>(count / 2);
        } else {
            // Otherwise the search resumes after the middle; with count 7 the middle is index 3,
            // and either half keeps 3 records.
            base = middle + size;
            count = static_cast<uint16_t>(count - count / 2 - 1);
        }
    }
    // Among equal records, whichever one the halving reaches first is returned, not necessarily
    // the first in the table.
    return nullptr;
}

uint8_t* _ILSearch(const uint8_t* key, uint8_t* base, uint16_t count, uint16_t size, bool forward,
                   tTableCompare compare) {
    for (uint16_t i = 0; i < count; ++i) {
        // Backward searches map i to count-1-i, so each direction returns the match nearest its
        // starting end.
        uint8_t* record = pRecord(base, forward ? i : static_cast<uint16_t>(count - 1 - i), size);
        if (compare(key, record) == 0) return record;
    }
    return nullptr;
}

}  // namespace ejfw
