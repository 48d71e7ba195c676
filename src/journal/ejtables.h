// The journal firmware's two storage engines of fixed-size records: tArray
// (ARR_), a fixed array with an optional log of changed records that
// refuses changes beyond its depth until a commit, and tTable (EDB_), a
// table of records searched from either end or by binary search, whose
// record buffer carries the search key in and the found record out.
#pragma once

#include <cstdint>

namespace ejfw {

using tError = uint32_t;

constexpr tError EJ_OK = 0;
constexpr tError EJ_REFUSED = 1;  // arrays: refused; tables: no current record
constexpr tError EJ_TABLE_EMPTY = 3;
constexpr tError EJ_BAD_ARGUMENT = 6;
constexpr tError EJ_NOT_FOUND = 8;

constexpr uint16_t ARR_MAX_LOG_DEPTH = 3;
constexpr uint16_t EDB_MAX_LOG = 25;
constexpr uint16_t EDB_LOG_ENTRY = 3;

// Called for every record of an array with the record and its number (from 1).
using tArrayRecordFunction = tError (*)(uint8_t* record, uint16_t number);
// 0 when the key matches the record; negative when the key comes first.
using tTableCompare = int (*)(const uint8_t* key, const uint8_t* record);

struct tArray {
    uint8_t* pbData;  // the records, then one log slot per level of the log depth
    uint16_t wRecordSize;
    uint16_t wRecordCount;
    uint16_t wLogDepth;
    uint16_t wLogged;
    uint16_t wCurrent;  // from 0
    uint16_t awLoggedRecords[ARR_MAX_LOG_DEPTH];  // record numbers from 1, in logging order
};

constexpr uint8_t EDB_NEEDS_COMPARE = 0x01;
constexpr uint8_t EDB_SORTED = 0x02;  // binary search (needs a compare function as well)
constexpr uint8_t EDB_LOGGED = 0x04;
constexpr uint8_t EDB_FLAG_3 = 0x08;

struct tTable {
    uint8_t* pbData;
    uint8_t uchFlags;
    uint16_t wRecordSize;
    uint16_t wCapacity;
    uint16_t wCurrent;  // from 1; 0 none
    uint16_t wCount;
    uint8_t* pbBuffer;  // key on the way in, found or current record on the way out
    tTableCompare pfnCompare;
    uint16_t wLogCapacity;
    uint16_t wLogCount;
    uint8_t abLog[EDB_MAX_LOG * EDB_LOG_ENTRY];
};

// 0: from the first record forward; any other value: from the last backward.
using tSearchMode = uint8_t;

void ARR_ArrayInit(tArray* array, void* data, uint16_t recordSize, uint16_t count, uint16_t logDepth);
uint16_t ARR_GetRecordsNumber(const tArray* array);
tError ARR_RecFirst(tArray* array);
tError ARR_RecGoto(tArray* array, uint16_t n);
tError ARR_RecGet(const tArray* array, uint16_t n, void* out, uint16_t size);
tError ARR_RecSet(tArray* array, uint16_t n, const void* in, uint16_t size);
void ARR_TransactionCommit(tArray* array);
tError ARR_DoForEachRec(tArray* array, tArrayRecordFunction function);

tError EDB_TableInit(tTable* table, uint8_t flags, void* data, uint16_t recordSize, uint16_t capacity, void* buffer,
                     tTableCompare compare, uint16_t logCapacity);
tError EDB_Locate(tTable* table, tTableCompare compare, tSearchMode mode);
tError EDB_RecGoTo(tTable* table, uint16_t n);
tError EDB_RecGet(tTable* table);
uint8_t* _InternalLocate(const tTable* table, tTableCompare compare, tSearchMode mode);
uint8_t* _IBSearch(const uint8_t* key, uint8_t* base, uint16_t count, uint16_t size, tTableCompare compare);
uint8_t* _ILSearch(const uint8_t* key, uint8_t* base, uint16_t count, uint16_t size, bool forward,
                   tTableCompare compare);

}  // namespace ejfw
