// The journal reader's record navigation: search a document by COO, peek,
// retrieve and skip records, read data blocks and shared structures, find
// the journal's user number. Each operation calls its storage adapter up to
// nine times; every retry (second to ninth attempt) adds one to the reader's
// retry counter. Not found and end of the journal are answers (found and end
// flags), not failures. A record longer than the caller's buffer ends the
// retrieve at once with a failure (the cut bytes stay in the buffer): the
// storage has already moved on or keeps the record, and another attempt
// would read a different record under the old template.
//
// The reader (for the retry counter) and the storage are type parameters;
// the generation decides the retry counter, the watchdog kicks of a search
// and the user-number record.
#pragma once

#include <cstdint>

#include "journal/ejgeneration.h"
#include "journal/ejhelpers.h"
#include "journal/llej.h"

// The template type of a journal record: 0 opens a document (its first field
// is the document key), 1 item record with a shared structure, 2 closes a
// document, 3 and 5 inside a document, 4 continues the one before.
using tEJTemplateType = uint8_t;
using tEJTemplateType_OLD = tEJTemplateType;

namespace ejfw {

constexpr uint8_t EJ_TYPE_OPENING = 0;
constexpr uint8_t EJ_TYPE_ITEM = 1;
constexpr uint8_t EJ_TYPE_CLOSING = 2;
constexpr uint8_t EJ_TYPE_INSIDE = 3;
constexpr uint8_t EJ_TYPE_FREE_LINE = 4;
constexpr int EJ_ATTEMPTS = 9;
constexpr uint16_t EJ_SECTOR_SLOT = 528;
constexpr uint32_t EJ_NAND_SKIP_SECTORS = 8;
constexpr uint8_t EJ_SECTOR_UNCORRECTABLE = 134;
constexpr uint16_t USER_NUMBER_TEMPLATE = 1876;
constexpr uint16_t USER_NUMBER_TEMPLATE_OLD = 1919;
constexpr uint16_t USER_NUMBER_BYTE = 18;

// The 3-byte document key: the user bit (user number 1 or more) and the COO's 23 bits.
inline void vDocumentKey(uint8_t user, uint32_t coo, uint8_t key[3]) {
    key[0] = static_cast<uint8_t>((user >= 1 ? 0x80 : 0) | ((coo >> 16) & 0x7F));
    key[1] = static_cast<uint8_t>(coo >> 8);
    key[2] = static_cast<uint8_t>(coo);
}

// The COO in the key of the journal's last document-opening record, the
// key's first byte masked by the record format; 0 when the journal has no
// user number or no last document (a record longer than the buffer still
// gives its key).
template <class Records>
uint32_t dwLastDocumentCoo(Records& records, uint8_t highMask) {
    if (records.fEJ_GetUserNumber() == 0) return 0;
    records.fEJ_ResetToLastRecord();
    uint16_t templateNumber = 0;
    tEJTemplateType type = 0;
    bool end = false;
    if (!records.fEJ_GetNextRecordType(&templateNumber, &type, &end) || end) return 0;
    uint8_t bytes[15] = {};
    records.fEJ_RetrieveNextRecord(bytes, sizeof bytes, &end);
    if (end) return 0;
    return static_cast<uint32_t>(bytes[0] & highMask) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
}

template <class Reader, class Storage, EJGeneration G>
class CEJRecordAccess {
public:
    CEJRecordAccess(Reader& reader, Storage& storage) : rReader(reader), clsAdapters(storage) {}

    CEJStorageAdapters<Storage>& adapters() { return clsAdapters; }
    // Navigation operations that gave up (nine failed attempts, or a cut record).
    uint32_t dwFailures() const { return dwGaveUp; }
    // Records retrieved so far (each call of fEJ_RetrieveNextRecord).
    uint32_t dwRetrieves() const { return dwRetrieved; }

    int fEJ_ResetToFirstRecord() { return clsAdapters.bios_ResetToFirstRecord(); }
    int fEJ_ResetToLastRecord() { return clsAdapters.bios_ResetToLastRecord(); }

    bool fEJ_SearchForRecord(uint8_t user, uint32_t coo, bool* found) {
        uint8_t key[3];
        vDocumentKey(user, coo, key);
        return bRetry([&]() {
            for (int i = 0; i < (G == EJGeneration::Old ? 3 : 1); ++i) bios_kick_the_dog();
            return bMaybe(true);
        }, [&]() {
            const int code = clsAdapters.bios_SearchForRecord(key, found);
            if (code == EJ_RESULT_NOT_FOUND) *found = false;
            return bMaybe(code == EJ_RESULT_DONE || code == EJ_RESULT_NOT_FOUND);
        });
    }

    bool fEJ_GetRecordAndType(uint8_t user, uint32_t coo, uint16_t* templateNumber, tEJTemplateType* type,
                              bool* end) {
        bool found = false;
        fEJ_SearchForRecord(user, coo, &found);
        if (found) fEJ_GetNextRecordType(templateNumber, type, end);
        return found;
    }

    bool fEJ_GetNextRecordType(uint16_t* templateNumber, tEJTemplateType* type, bool* end) {
        return bRetry(kick(), [&]() {
            *end = false;
            uint16_t number = 0;
            uint8_t kind = 0;
            const int code = clsAdapters.bios_GetNextRecordType(&number, &kind);
            if (code == EJ_RESULT_DONE) {
                *templateNumber = number;
                *type = kind;
            }
            if (code == EJ_RESULT_NOT_FOUND) *end = true;
            return bMaybe(code == EJ_RESULT_DONE || code == EJ_RESULT_NOT_FOUND);
        });
    }

    bool fEJ_RetrieveNextRecord(uint8_t* buffer, uint16_t size, bool* end) {
        ++dwRetrieved;
        return bRetry(kick(), [&]() {
            *end = false;
            bool cut = false;
            const int code = clsAdapters.bios_RetrieveNextRecord(buffer, size, &cut);
            if (code == EJ_RESULT_NOT_FOUND) *end = true;
            if (cut) return Attempt::GiveUp;
            return bMaybe(code == EJ_RESULT_DONE || code == EJ_RESULT_NOT_FOUND);
        });
    }

    bool fEJ_SkipRecord() {
        return bRetry(kick(), [&]() { return bMaybe(clsAdapters.bios_GoToNextRecord() == EJ_RESULT_DONE); });
    }

    bool fEJ_ScanToPreviousTransaction() {
        return bRetry(kick(), [&]() { return bMaybe(clsAdapters.bios_ScanToPreviousTransaction() == EJ_RESULT_DONE); });
    }

    bool fEJ_DecompressDataBlock(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t* length, bool* done) {
        return bRetry(kick(), [&]() {
            return bMaybe(clsAdapters.bios_DecompressDataBlock(number, buffer, size, length, done) == EJ_RESULT_DONE);
        });
    }

    uint32_t bios_get_item_node() { return clsAdapters.bios_get_item_node(); }

    bool fEJ_GetItemData(uint32_t address, uint8_t* buffer, uint16_t* length) {
        return bRetry(kick(), [&]() {
            return bMaybe(clsAdapters.bios_get_item_data(address, buffer, length) == EJ_RESULT_DONE);
        });
    }

    bool fEJ_IsTemplatesReady() {
        uint16_t count = 0;
        const uint8_t status = clsAdapters.storage().num_registered_templates(EJ_TYPE_OPENING, &count);
        return status == STORE_DONE && count != 0;
    }

    // Byte 18 of the record that follows the user-1 document of COO 0; 0 when there is none.
    uint8_t fEJ_GetUserNumber() {
        bios_kick_the_dog();
        uint8_t record[G == EJGeneration::Old ? 19 : 21] = {};
        bool found = false;
        if (!fEJ_SearchForRecord(1, 0, &found) || !found) return 0;
        uint16_t number = 0;
        tEJTemplateType type = EJ_TYPE_ITEM;
        bool end = false;
        if (!fEJ_GetNextRecordType(&number, &type, &end) || type != EJ_TYPE_OPENING || end) return 0;
        fEJ_SkipRecord();
        if (!fEJ_GetNextRecordType(&number, &type, &end) || end || !bUserNumberTemplate(number)) return 0;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        return end ? 0 : record[USER_NUMBER_BYTE];
    }

    // One 528-byte sector; an uncorrectable sector is a failure like any other.
    bool fEJ_ReadNandPage(uint32_t address, uint8_t* buffer) {
        return bRetry(kick(), [&]() {
            return bMaybe(clsAdapters.storage().ejflash_readsection(address, buffer) == STORE_DONE);
        });
    }

    // Eight sectors (a buffer of 4,224 bytes), skipping runs of erased ones.
    bool fEJ_ReadNandPageSkip(uint32_t address, uint8_t* buffer, uint32_t* start) {
        return bRetry(kick(), [&]() {
            return bMaybe(clsAdapters.storage().ejflash_readsection_skip(address, buffer, EJ_NAND_SKIP_SECTORS,
                                                                         start) == STORE_DONE);
        });
    }

private:
    enum class Attempt : uint8_t { Done, Again, GiveUp };
    static Attempt bMaybe(bool done) { return done ? Attempt::Done : Attempt::Again; }
    static auto kick() {
        return []() {
            bios_kick_the_dog();
            return Attempt::Done;
        };
    }
    static constexpr uint8_t RETRY_COUNTER = G == EJGeneration::Old ? 51 : 52;
    bool bUserNumberTemplate(uint16_t number) const {
        return number == USER_NUMBER_TEMPLATE || (G == EJGeneration::Old && number == USER_NUMBER_TEMPLATE_OLD);
    }

    // Runs the attempt (after the watchdog step) at most nine times, counting every retry.
    template <class Kick, class Try>
    bool bRetry(Kick kickDog, Try attempt) {
        for (int n = 1; n <= EJ_ATTEMPTS; ++n) {
            kickDog();
            if (n >= 2) rReader.counters_inc(RETRY_COUNTER);
            const Attempt result = attempt();
            if (result == Attempt::Done) return true;
            if (result == Attempt::GiveUp) break;
        }
        ++dwGaveUp;
        return false;
    }

    Reader& rReader;
    CEJStorageAdapters<Storage> clsAdapters;
    uint32_t dwGaveUp = 0;
    uint32_t dwRetrieved = 0;
};

// The record navigation that the journals of both generations offer under
// its firmware names, each operation handed to their record access; the
// operations of one generation only stay with its journal.
template <class Reader, class Storage, EJGeneration G>
class CEJRecordNavigation {
public:
    using Records = CEJRecordAccess<Reader, Storage, G>;

    CEJRecordNavigation(Reader& reader, Storage& storage) : clsRecords(reader, storage) {}
    CEJRecordNavigation(const CEJRecordNavigation&) = delete;
    CEJRecordNavigation& operator=(const CEJRecordNavigation&) = delete;

    Records& records() { return clsRecords; }

    int fEJ_ResetToLastRecord() { return clsRecords.fEJ_ResetToLastRecord(); }
    bool fEJ_SearchForRecord(uint8_t user, uint32_t coo, bool* found) {
        return clsRecords.fEJ_SearchForRecord(user, coo, found);
    }
    bool fEJ_GetRecordAndType(uint8_t user, uint32_t coo, uint16_t* number, tEJTemplateType* type, bool* end) {
        return clsRecords.fEJ_GetRecordAndType(user, coo, number, type, end);
    }
    bool fEJ_GetNextRecordType(uint16_t* number, tEJTemplateType* type, bool* end) {
        return clsRecords.fEJ_GetNextRecordType(number, type, end);
    }
    bool fEJ_RetrieveNextRecord(uint8_t* buffer, uint16_t size, bool* end) {
        return clsRecords.fEJ_RetrieveNextRecord(buffer, size, end);
    }
    bool fEJ_SkipRecord() { return clsRecords.fEJ_SkipRecord(); }
    bool fEJ_DecompressDataBlock(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t* length, bool* done) {
        return clsRecords.fEJ_DecompressDataBlock(number, buffer, size, length, done);
    }
    uint8_t fEJ_GetUserNumber() { return clsRecords.fEJ_GetUserNumber(); }

protected:
    Records clsRecords;
};

}  // namespace ejfw
