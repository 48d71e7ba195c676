// The day journal opened and recorded on whatever a damaged disk could hold.
// The input is a guard block (256 bytes), the journal's header (468 bytes),
// and its log: the journal file is the header, zeros up to the log's start,
// and the log bytes (a short input gives a short file). The journal is bound,
// a coupon and other records are recorded, the log and the totalizer regions
// are walked. Properties: every walk ends within the file's size; no record
// lands past the log end that the header then gives; a guard the journal
// writes is a whole block.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "link/utils.h"
#include "writers/CotepeMfdInd.h"
#include "writers/JournalGuard.h"
#include "writers/JournalLayout.h"

namespace {

using fuzzfolder::vRemoveTree;

const char* pszWorkFolder() { return fuzzfolder::pszFolder("journal_fuzz"); }

void vWrite(const std::string& path, const uint8_t* bytes, size_t n, long at = 0) {
    FILE* file = std::fopen(path.c_str(), at == 0 ? "wb" : "r+b");
    FUZZ_CHECK(file != nullptr);
    if (n > 0) {
        FUZZ_CHECK(std::fseek(file, at, SEEK_SET) == 0);
        FUZZ_CHECK(std::fwrite(bytes, 1, n, file) == n);
    }
    std::fclose(file);
}

uint64_t ullSizeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

void vRecord(C_COTEPE_MFD_IND& journal) {
    journal.iSetTicketHeaderData(12, 7, 0, "20240131");
    journal.iSetItemData(1, "789", "ITEM", 1000, "UN", 150, "01T1800", 'A', '3', '2');
    journal.iSetItemDiscountData(0, 1000, '%');
    journal.iSetItemVoided(1, 500, 3);
    journal.iSetTicketSubtotal(150);
    journal.iSetPayment("Dinheiro", 150);
    journal.iSetPaymentVoid("Dinheiro", 50);
    journal.iSetTicketLiquidTotal(150);
    journal.iCheckCounters(12, 7, 0);
    journal.iSaveOtherDoc(13, 1, 0, 0, 1, "RZ", "20240131", "235900");
    journal.iSaveNFTotalizer(1, "SANGRIA        ", 100);
    journal.iSavePayTotalizer(1, "Dinheiro       ", 150);
    journal.iSaveTicket();
}

// Walks the log and the totalizer regions; each must end within the file.
void vWalk(C_COTEPE_MFD_IND& journal, uint64_t fileSize) {
    journal.iOpenFile();
    uint64_t steps = 0;
    for (int tag = journal.iGetFirstDataRegister(); tag != 0; tag = journal.iGetNextDataRegister())
        FUZZ_CHECK(++steps <= fileSize + 1);
    journal.iCloseFile();
    steps = 0;
    for (int tag = journal.iGetFirstNFTotalizerRegister(); tag != 0; tag = journal.iGetNextNFTotalizerRegister())
        FUZZ_CHECK(++steps <= 21);
    steps = 0;
    for (int tag = journal.iGetFirstPayTotalizerRegister(); tag != 0; tag = journal.iGetNextPayTotalizerRegister())
        FUZZ_CHECK(++steps <= 21);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string printer = pszWorkFolder();
    const std::string work = printer + "Temp/";
    const std::string path = work + "temp_ctp.dat";
    const std::string guard = work + "temp_jornal_info.dat";
    vRemoveTree(work);
    FUZZ_CHECK(iCreatePath(work.c_str()) == 0);

    const size_t guardBytes = size < journal::GUARD_SIZE ? size : journal::GUARD_SIZE;
    if (guardBytes > 0) vWrite(guard, data, guardBytes);
    const uint8_t* rest = data + guardBytes;
    const size_t restSize = size - guardBytes;
    const size_t headerBytes = restSize < journal::HEADER_SIZE ? restSize : journal::HEADER_SIZE;
    vWrite(path, rest, headerBytes);
    if (restSize > headerBytes) vWrite(path, rest + headerBytes, restSize - headerBytes, journal::LOG_BASE);

    {
        C_COTEPE_MFD_IND journal;
        journal.iSetPathsAndFile(printer.c_str(), printer.c_str(), work.c_str(), path.c_str());
        vRecord(journal);
        const uint64_t fileSize = ullSizeOf(path);
        FUZZ_CHECK(journal.header().uGetU32(journal::header::LOG_END) <= fileSize ||
                   journal.header().uGetU32(journal::header::LOG_END) == 0);
        vWalk(journal, fileSize);
    }
    // The guard is the one the input gave, or a whole block the journal wrote.
    const uint64_t guardSize = ullSizeOf(guard);
    FUZZ_CHECK(guardSize == guardBytes || guardSize == journal::GUARD_SIZE);
    return 0;
}
