// Fixture of the coupon tests: images of either generation that hold one
// or more fiscal coupons after the printer's identification, an analyser
// with rates and payment means as the report body and the settings would
// have set them, and the arguments of the recorded calls.
#pragma once

#include <string>
#include <vector>

#include "calls_fixture.h"

namespace mfdcalls {

// The journal date that the identification sets, the start and end of the coupons.
constexpr int JOURNAL_DATE = 8420;
constexpr int COUPON_DATE = 8421;
constexpr int START_TIME = 36000;
constexpr int END_TIME = 36060;

// An image: the identification (prices with 2 decimals, quantities with 3)
// and the records given, which may hold several coupons.
std::string thirdImage(const mfdimage::ImageBuilder& records);
std::string olderImage(const mfdimage::ImageBuilder& records);
// An image with one coupon around the records.
std::string thirdCoupon(const mfdimage::ImageBuilder& records, bool additional = false);
std::string olderCoupon(const mfdimage::ImageBuilder& records);

// A sale of `units` whole units (or of a quantity field when 0) at the
// price, with a text block of the VAT code and code given.
mfdimage::Sale sale(uint64_t unitPrice, const std::string& vat = "Ta", const std::string& code = "0001");

// The arguments of a call line of the double, texts with their quotes.
std::vector<std::string> args(const std::string& call);
// The calls of the run with the operation's name, each as its arguments.
std::vector<std::vector<std::string>> argsOf(const std::string& name);

class CouponTest : public CallsTest {
protected:
    // Rates Ta 18.00 %, Tb 12.00 %, Sa 5.00 %, Sb 2.00 % in entries 0 to 3,
    // the fixed totalizers in 20 to 25; payment means 1 "Dinheiro", 2
    // "Cheque", 3 "Cartao" (which admits slips).
    template <class Analyser>
    static void setSettings(Analyser& a);
    int runThirdWithSettings(const std::string& image);
    int runOlderWithSettings(const std::string& image);
    // The analyser of the last run with settings.
    MFDCORE_III* third() { return thirdAnalyser.get(); }
    MFDCORE* older() { return olderAnalyser.get(); }

private:
    std::unique_ptr<DOCGEN> generator;
    std::unique_ptr<MFDCORE_III> thirdAnalyser;
    std::unique_ptr<MFDCORE> olderAnalyser;
};

}  // namespace mfdcalls
