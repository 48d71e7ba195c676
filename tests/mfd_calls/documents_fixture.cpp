// Fixture of the tests of non-fiscal receipts, manager reports, slips and voids.
#include "documents_fixture.h"

#include <cstring>

using mfdimage::ImageBuilder;

namespace mfdcalls {

namespace {

// Written once for both analyser types, this fills the names of the first three non-fiscal
// totalizers in slots 0 to 2. Slot 2 therefore carries "Recebimento", which is totalizer number
// RECEIVING (3).
template <class Analyser>
void nameTotalizers(Analyser& a) {
    std::strcpy(a.astNonFiscalTotalizers[0].szName, "Sangria");
    std::strcpy(a.astNonFiscalTotalizers[1].szName, "Fundo de Troco");
    std::strcpy(a.astNonFiscalTotalizers[2].szName, "Recebimento");
}

}  // namespace

// Each call builds a new third-generation generator and analyser, replacing those of any earlier
// call. The settings and names are applied before `before`, so the hook can override either of
// them. The image is read only after all of this is in place.
int DocumentTest::runThirdWith(const std::string& image, const std::function<void(MFDCORE_III&)>& before) {
    docGenerator = std::make_unique<DOCGEN>(DOCGEN::THIRD_GENERATION);
    thirdDocs = std::make_unique<MFDCORE_III>(docGenerator.get());
    setSettings(*thirdDocs);
    nameTotalizers(*thirdDocs);
    if (before) before(*thirdDocs);
    return run(image, *thirdDocs);
}

// This is the same sequence for the older analyser, whose generator is built with generation 2.
int DocumentTest::runOlderWith(const std::string& image, const std::function<void(MFDCORE&)>& before) {
    docGenerator = std::make_unique<DOCGEN>(2);
    olderDocs = std::make_unique<MFDCORE>(docGenerator.get());
    setSettings(*olderDocs);
    nameTotalizers(*olderDocs);
    if (before) before(*olderDocs);
    return run(image, *olderDocs);
}

// Counts the occurrences of "Derail information" in the log. Each search resumes one character
// past the previous hit, and an empty log gives 0.
int DocumentTest::derailEntries() const {
    const std::string log = derailLog();
    int entries = 0;
    for (size_t at = log.find("Derail information"); at != std::string::npos;
         at = log.find("Derail information", at + 1))
        ++entries;
    return entries;
}

// Places the records between a receipt start and end dated COUPON_DATE at START_TIME and END_TIME,
// then wraps that into a third-generation image.
std::string thirdReceipt(const ImageBuilder& records) {
    ImageBuilder receipt;
    receipt.receiptStart(COUPON_DATE, START_TIME).raw(records.str()).receiptEnd(COUPON_DATE, END_TIME);
    return thirdImage(receipt);
}

// The older start and end templates take the time first, then 0, then the date, unlike the
// third-generation ones.
std::string olderReceipt(const ImageBuilder& records) {
    ImageBuilder receipt;
    receipt.olderReceiptStart(START_TIME, 0, COUPON_DATE).raw(records.str()).olderReceiptEnd(END_TIME, 0, COUPON_DATE);
    return olderImage(receipt);
}

}  // namespace mfdcalls
