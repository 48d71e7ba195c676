// Records fiscal coupons into the day journal the way the interface does, so
// that a test can kill it at any write:
//   journal_recorder <serial> setup          binds the journal, nothing more
//   journal_recorder <serial> <coo>... [save] one coupon per COO, then the
//                                             last one moved into the log
// The journal lives in "./<serial>/Temp/temp_ctp.dat" below the current folder.
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/utils.h"
#include "writers/CotepeMfdInd.h"

namespace {

constexpr char DAY[] = "20240131";

// A coupon of two items and one payment, with the steps the interface takes.
void recordCoupon(C_COTEPE_MFD_IND& journal, int coo) {
    journal.iSetTicketHeaderData(coo, coo, 0, DAY);
    journal.iSetItemData(1, "789", "ITEM A", 1000, "UN", 150, "01T1800", 'A', '3', '2');
    journal.iSetItemData(2, "790", "ITEM B", 2000, "UN", 250, "01T1800", 'A', '3', '2');
    journal.iSetTicketSubtotal(650);
    journal.iSetPayment("Dinheiro", 650);
    journal.iSetTicketLiquidTotal(650);
    journal.iCheckCounters(coo, coo, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string printer = std::string("./") + argv[1] + "/";
    const std::string work = printer + "Temp/";
    const std::string path = work + "temp_ctp.dat";
    if (iCreatePath(work.c_str()) != 0) return 3;
    C_COTEPE_MFD_IND journal;
    journal.iSetPathsAndFile("./", printer.c_str(), work.c_str(), path.c_str());
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "save") == 0)
            journal.iSaveTicket();
        else if (std::strcmp(argv[i], "setup") != 0)
            recordCoupon(journal, std::atoi(argv[i]));
    }
    return 0;
}
