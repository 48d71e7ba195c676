// The dump reading bridge: runs a journal reading over a journal dump (flat,
// or compressed and first expanded into "temp_dmp.dat" in the work folder)
// on the reader of the board's generation, chunk by chunk, as if the printer
// answered it. The fiscal printer interface fills the identification record
// of the dump (BinFileInfo.h) before it calls the bridge.
//
// One reading at a time per process: iInitialize, GetFirstBlock,
// iGetNextBlock while more data follows, iFinalize. Every call answers 0 or
// a nonzero code; on any failure the expansion is removed. A flat dump is
// only read (the readers' storages open it read-only).
#pragma once

#include <cstdint>

#include "journal/BinFileInfo.h"
#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"
#include "journal/ejcommand.h"

// Range kinds of a dump reading.
enum : int { DUMP_RANGE_DATES = 0, DUMP_RANGE_CRZ = 1, DUMP_RANGE_COO = 2, DUMP_RANGE_ALL = 3 };
// Answers of the bridge besides the readers' codes: a request it cannot
// take, and a dump that is damaged, cut or cannot be read (no image can be
// made of it, the journal store cannot open it, or it holds no valid user
// number), kept apart from the readers' 1796 for a user that is not the
// journal's.
enum : int { DUMP_REFUSED = 1, DUMP_DAMAGED = 1799 };
constexpr char DUMP_IMAGE_NAME[] = "temp_dmp.dat";
constexpr int DUMP_HEADER_LINE = 32;  // bytes of the older text line with its NUL

class CDumpInformation {
public:
    // 1 for a kind other than 0, 2 or 3; in mode 'T' also for a board
    // generation other than 1 to 3, a missing range text, a path too long
    // for the storages or an expansion that cannot be written; DUMP_DAMAGED
    // for a flat dump that cannot be opened or a compressed dump that is cut,
    // unreadable or names a unit past the memory; else 0.
    int iInitialize(char mode, char* dump, unsigned char* workFolder, STBINFILEINFO* info, int kind, char* first,
                    char* last);
    // The first chunk (and for generations 1 and 2 the older text line, 32
    // bytes with its NUL): 0, or the reading's code with the image closed
    // and the expansion removed; DUMP_DAMAGED when the store cannot open the
    // image or the journal holds no user number of 1 to 15. Refused (1) unless iInitialize named the
    // image just before; iGetNextBlock is refused unless a first chunk
    // succeeded.
    int GetFirstBlock(STBINFILEINFO* info, bool* more, char* data, int* length, char* header);
    // The COO range a reading by dates found (0 and 0 for other kinds).
    void vGetCOOs(unsigned int* first, unsigned int* last);
    int iGetNextBlock(STBINFILEINFO* info, bool* more, char* data, int* length);
    // Closes the image and removes the expansion; 0.
    int iFinalize(STBINFILEINFO* info);

    int32_t iKind;
    char* pszFirst;
    char* pszLast;
    uint32_t dwFirstCooFound;
    uint32_t dwLastCooFound;

private:
    void vInitEjIIICommand(const char* first, const char* last);
    void vInitEjCommand(const char* first, const char* last);
    int iExecuteEjIIICommand(int compressed);
    int iExecuteEjCommand(int compressed, int board);
    int iExecuteEjIIICommandNext(int* kind, int* length, bool* more, char* data);
    int iExecuteEjCommandNext(int* kind, int* length, bool* more, char* data);
    // Expands the dump into the image (removed first; left only when
    // whole): 0, DUMP_DAMAGED for the dump's own faults, else 1.
    int iDecompressDumpFile(const char* dump, const char* image);
    // Copies the reply of the reading out.
    static void vCopyReply(int kind, const ejfw::tEJReadByDateReply& byDate, const ejfw::tEJReadBySerialReply& byCoo,
                           bool* more, char* data, int* length);
    static void vCopyOut(const uint8_t* chunk, uint16_t chunkLength, uint8_t moreData, bool* more, char* data,
                         int* length);
};

// The two journal readers of the library, built when it loads.
extern CZavroEJInterface_III cEJ_III;
extern CZavroEJInterface cEJ;
