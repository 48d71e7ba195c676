// State of the fiscal side of the first-generation journal board, as members
// of CZavroBiosHI: where a walk over a file's chain stands, the template
// cache and current template, the data-block index's continuation, the
// transaction area's bounds, the transaction index over the sector copies
// and the record walk.
#pragma once

#include <cstdint>

#include "board1/cf_layout.h"
#include "board1/ej_layout.h"

namespace board1 {

// Where a walk over one file's chain of sectors stands.
struct tChainWalk {
    uint8_t uchKind = 0;         // sector kind of the file
    uint8_t uchLastResult = 0;   // of the last sector read: 0, or 2 for the chain's last sector
    uint8_t uchCrossed = 0;      // the last record ran on into a further sector
    uint16_t uiOrdinal = 0;      // of the record last read
    uint16_t uiPosition = 0;     // the next length field in the driver sector buffer
    uint16_t uiWalkSector = 0;   // the sector holding the current record's length field
    uint16_t uiRecordPosition = 0;  // ... and where in it the field begins
    uint16_t uiSector = 0;       // the sector now in the driver sector buffer
    uint16_t uiDataEnd = 0;      // end of its data: 512, or a last sector's fill offset + 2
    bool bLastSector = false;    // the chain ends with this sector
    uint32_t ulSteps = 0;        // sectors stepped into since the walk began
};

// The eight most recent templates of one cached template type.
struct tTemplateCache {
    uint8_t aSlot[CACHE_SLOTS][TEMPLATE_SIZE] = {};
    uint16_t aOrdinal[CACHE_SLOTS] = {};   // 0: the slot holds no template
    uint8_t uchRotating = 0;               // the slot the next fetch takes
};

// The template the record writer and the record walk work on.
struct tCurrentTemplate {
    uint8_t uchKind = 0;          // sector kind of its template file; 0: none
    uint16_t uiOrdinal = 0;
    uint8_t* pchBytes = nullptr;  // a cache slot, or the scratch template
};

// Where the data-block index stands: the entry the next block takes, and the
// place of the last block indexed (the sector and position of its length field).
struct tBlockIndexState {
    uint16_t uiNextEntry = 0;
    uint16_t uiSector = 0;
    uint16_t uiPosition = 0;
    uint16_t uiBlocks = 0;        // blocks indexed, the last one's number
};

// Places in the transaction area are offsets in the stream of its data
// bytes, oldest first: byte 2 of the area start is offset 0 and every sector
// below adds 510. A place names the byte where a receipt's trailer begins;
// the place before the oldest receipt is -2.
struct tTransactionArea {
    bool bStartKnown = false;
    uint32_t ulStart = 0;
    bool bNewest = false;         // a newest receipt was found
    uint32_t ulNewestSector = 0;
    uint16_t uiNewestEnd = 0;     // 510 for a full sector, else its fill offset
    int64_t llNewest = 0;         // the newest receipt's trailer
};

// A receipt of the transaction index: its trailer's offset from the first
// sector copy's data, and its length.
struct tTransEntry {
    uint16_t uiEnd = 0;
    uint16_t uiLength = 0;
};

// The record walk over the receipts of the transaction area.
struct tRecordWalk {
    uint8_t uchStatus = 0;        // walkstatus
    uint8_t uchPositioned = 0;
    uint8_t uchTaken = 0;         // 0 while the walk stands at a document's start
    uint8_t uchDirection = 0;     // direction mark
    uint16_t uiRecord = 0;        // the next record in the block buffer
    uint16_t uiBytesLeft = 0;
    uint16_t uiReceiptLength = 0; // of the receipt in the block buffer
    int64_t llPlace = -2;         // the trailer before the current receipt
    int64_t llEnd = -2;           // the current receipt's own trailer
    int64_t llSaved = -2;         // the place of the last document start the walk stood on
    int64_t llReset = -2;         // the place a reset last stepped back from
    uint8_t uchResetFlag = 0;
    uint16_t uiNewerCount = 0;    // transaction index entries still to visit
    uint8_t uchOldestNote = 0;    // the oldest receipt was loaded
    uint16_t uiOldestLength = 0;
    uint8_t uchSearching = 0;
    uint8_t uchAbsent = 0;
};

}  // namespace board1
