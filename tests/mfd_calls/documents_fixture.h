// Fixture of the tests of non-fiscal receipts, manager reports, slips and
// voids: the coupon fixture's settings, and a hook that gives the analyser
// what earlier documents would have left before the image is read.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "coupon_fixture.h"

namespace mfdcalls {

// The receipts' totalizers: 1 "Sangria", 2 "Fundo de Troco", 3 "Recebimento".
constexpr int RECEIVING = 3;

class DocumentTest : public CouponTest {
protected:
    // Runs the image with the settings, totalizer 3 named, and `before`
    // applied to the analyser first.
    int runThirdWith(const std::string& image, const std::function<void(MFDCORE_III&)>& before = nullptr);
    int runOlderWith(const std::string& image, const std::function<void(MFDCORE&)>& before = nullptr);
    MFDCORE_III& third() { return *thirdDocs; }
    MFDCORE& older() { return *olderDocs; }
    // The derail log's entries.
    int derailEntries() const;

private:
    std::unique_ptr<DOCGEN> docGenerator;
    std::unique_ptr<MFDCORE_III> thirdDocs;
    std::unique_ptr<MFDCORE> olderDocs;
};

// A third-generation receipt around the records, and an older one.
std::string thirdReceipt(const mfdimage::ImageBuilder& records);
std::string olderReceipt(const mfdimage::ImageBuilder& records);

}  // namespace mfdcalls
