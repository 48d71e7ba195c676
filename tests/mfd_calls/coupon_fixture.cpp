// Fixture of the coupon tests.
#include "coupon_fixture.h"

#include <cstring>

using mfdimage::ImageBuilder;

namespace mfdcalls {

// The third generation's identification: reading header '1', default serialization and
// fiscalization; the records' bytes follow as they are.
std::string thirdImage(const ImageBuilder& records) {
    ImageBuilder image;
    image.readingHeader('1').serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
    return image.raw(records.str()).str();
}

std::string olderImage(const ImageBuilder& records) {
    ImageBuilder image;
    image.textHeader("MF", 'D')
        .olderSerialization(mfdimage::Serialization())
        .olderFiscalization(mfdimage::Fiscalization(), true);
    return image.raw(records.str()).str();
}

// The coupon opens on COUPON_DATE at START_TIME and closes at END_TIME, 60 seconds later;
// additional is passed on to the coupon's end.
std::string thirdCoupon(const ImageBuilder& records, bool additional) {
    ImageBuilder coupon;
    coupon.couponStart(COUPON_DATE, START_TIME).raw(records.str()).couponEnd(COUPON_DATE, END_TIME, additional);
    return thirdImage(coupon);
}

std::string olderCoupon(const ImageBuilder& records) {
    ImageBuilder coupon;
    coupon.olderCouponStart(START_TIME, 0, COUPON_DATE).raw(records.str()).olderCouponEnd(END_TIME, 0, COUPON_DATE);
    return olderImage(coupon);
}

// priceWidth 4 is the width of the price field in the record.
mfdimage::Sale sale(uint64_t unitPrice, const std::string& vat, const std::string& code) {
    mfdimage::Sale s;
    s.unitPrice = unitPrice;
    s.priceWidth = 4;
    s.text.vat = vat;
    // A two-character code beginning with T or S, such as "Ta" or "Sa", takes 2 places; any other
    // code takes 1, so "F1" gets 1.
    s.text.vatLength = vat.size() == 2 && (vat[0] == 'T' || vat[0] == 'S') ? 2 : 1;
    s.text.code = code;
    return s;
}

// Splits on ", " outside quotes and braces. For example, f(1, "a, b", {2, 3}) gives 1, "a, b" and
// {2, 3}. A quote preceded by a backslash does not toggle quoting. A call with empty parentheses,
// or with no parentheses, gives no arguments.
std::vector<std::string> args(const std::string& call) {
    std::vector<std::string> out;
    const size_t open = call.find('(');
    const size_t close = call.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close == open + 1) return out;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (size_t i = open + 1; i < close; ++i) {
        const char c = call[i];
        if (c == '"' && (i == 0 || call[i - 1] != '\\')) quoted = !quoted;
        if (!quoted && c == '{') ++depth;
        if (!quoted && c == '}') --depth;
        if (!quoted && depth == 0 && c == ',' && i + 1 < close && call[i + 1] == ' ') {
            out.push_back(current);
            current.clear();
            // Skips the space after the comma, so no argument begins with a space.
            ++i;
            continue;
        }
        current += c;
    }
    // The text after the last separator is the final argument.
    out.push_back(current);
    return out;
}

std::vector<std::vector<std::string>> argsOf(const std::string& name) {
    std::vector<std::vector<std::string>> out;
    // The "(" ends the name, so a longer operation name that begins with it is not matched.
    for (const std::string& call : docgendouble::callsNamed(name + "(")) out.push_back(args(call));
    return out;
}

template <class Analyser>
void CouponTest::setSettings(Analyser& a) {
    // The rates are in hundredths of a percent: 1800 is 18.00 %. Entries 20 to 25 are the fixed
    // totalizers, at rate 0.
    const struct {
        int entry;
        const char* code;
        int rate;
    } rates[] = {{0, "Ta", 1800}, {1, "Tb", 1200}, {2, "Sa", 500}, {3, "Sb", 200}, {20, "F1", 0},
                 {21, "I1", 0},   {22, "N1", 0},    {23, "FS1", 0},  {24, "IS1", 0},  {25, "NS1", 0}};
    for (const auto& r : rates) {
        std::strcpy(a.astVat[r.entry].szCode, r.code);
        a.astVat[r.entry].iRate = r.rate;
    }
    std::strcpy(a.astPaymentMeans[0].szName, "Dinheiro");
    std::strcpy(a.astPaymentMeans[1].szName, "Cheque");
    std::strcpy(a.astPaymentMeans[2].szName, "Cartao");
    a.astPaymentMeans[2].bSlip = true;
}

// The settings serve the fixtures derived from this one too.
template void CouponTest::setSettings<MFDCORE_III>(MFDCORE_III&);
template void CouponTest::setSettings<MFDCORE>(MFDCORE&);

int CouponTest::runThirdWithSettings(const std::string& image) {
    // Each run builds a new generator and analyser, so third() and older() show only the latest
    // run of their generation.
    generator = std::make_unique<DOCGEN>(DOCGEN::THIRD_GENERATION);
    thirdAnalyser = std::make_unique<MFDCORE_III>(generator.get());
    // Settings go in before run, so the rates and payment means are present when the image is
    // read.
    setSettings(*thirdAnalyser);
    return run(image, *thirdAnalyser);
}

int CouponTest::runOlderWithSettings(const std::string& image) {
    generator = std::make_unique<DOCGEN>(2);
    olderAnalyser = std::make_unique<MFDCORE>(generator.get());
    setSettings(*olderAnalyser);
    return run(image, *olderAnalyser);
}

}  // namespace mfdcalls
