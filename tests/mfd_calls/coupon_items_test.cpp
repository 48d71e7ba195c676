// The sale items of a fiscal coupon: the widths their codes give, the item
// text block in its three code encodings, rounding and truncation, the
// decimals record, repeats, the item limit and the end of the item table,
// and the records that frame the items (consumer, text lines, error
// messages, the Sintegra lines written at the next coupon's opening).
#include <gtest/gtest.h>

#include <cstdio>

#include "coupon_fixture.h"

using mfdimage::CodeEncoding;
using mfdimage::ImageBuilder;
using mfdimage::ItemText;
using mfdimage::Sale;

namespace mfdcalls {
namespace {

// Arguments of vESPPrintFiscalItem_III.
constexpr int LAYOUT = 3, ITEM = 4, CODE = 5, DESCRIPTION = 6, QUANTITY = 7, QUANTITY_DECIMALS = 8, UNIT = 9,
              UNIT_PRICE = 10, PRICE_DECIMALS = 11, VAT = 12, ROUNDED = 13, TOTAL = 14;

std::string q(const std::string& text) { return "\"" + text + "\""; }

TEST_F(CouponTest, TheSaleCodesGiveTheWidthsOfPriceAndQuantity) {
    struct Case {
        uint16_t code;
        uint64_t price;
        int priceWidth;
        uint64_t quantity;  // in the record when its width is not 0
        int quantityWidth;
        const char* printedQuantity;  // three quantity decimals
        const char* total;
    };
    const Case cases[] = {
        {575, 123, 1, 0, 0, "1000LL", "123LL"},           // one unit, a 1-byte price
        {579, 123, 1, 0, 0, "2000LL", "246LL"},           // two units
        {654, 100, 4, 0, 0, "20000LL", "2000LL"},         // twenty units, a 4-byte price
        {655, 123, 1, 250, 1, "250LL", "30LL"},           // a 1-byte quantity
        {670, 123, 4, 3000, 4, "3000LL", "369LL"},        // 4-byte price and quantity
        {671, 12345, 2, 0, 0, "1000LL", "12345LL"},       // one unit, a 2-byte price
        {750, 1, 5, 0, 0, "20000LL", "20LL"},             // twenty units, a 5-byte price
        {751, 12345, 2, 2, 1, "2LL", "24LL"},             // a 1-byte quantity, a 2-byte price
        {766, 10000000000ULL, 5, 1000, 4, "1000LL", "10000000000LL"},
    };
    ImageBuilder records;
    for (const Case& c : cases) {
        records.code(c.code).number(mfdimage::INLINE_ITEM_TEXT, 2).raw(mfdimage::itemTextBlock(ItemText()));
        records.number(c.price, c.priceWidth);
        if (c.quantityWidth > 0) records.number(c.quantity, c.quantityWidth);
    }
    EXPECT_EQ(runThird(thirdCoupon(records)), 0);
    const auto items = argsOf("vESPPrintFiscalItem_III");
    ASSERT_EQ(items.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].code);
        EXPECT_EQ(items[i][ITEM], std::to_string(i + 1));
        EXPECT_EQ(items[i][QUANTITY], cases[i].printedQuantity);
        EXPECT_EQ(items[i][UNIT_PRICE], std::to_string(cases[i].price) + "LL");
        EXPECT_EQ(items[i][TOTAL], cases[i].total);
    }
    // The builder writes the same codes from the widths.
    Sale s;
    s.units = 2;
    s.priceWidth = 1;
    EXPECT_EQ(mfdimage::saleCode(s), 579);
    s.widePrice = true;
    s.priceWidth = 2;
    s.units = 1;
    EXPECT_EQ(mfdimage::saleCode(s), 671);
}

TEST_F(CouponTest, TheItemTextBlock) {
    struct Case {
        const char* name;
        ItemText text;
        const char* vat, *unit, *code, *description;
        int layout;
    };
    const Case cases[] = {
        {"characters", {"Ta", 2, "UN", "ABC-123", CodeEncoding::CHARACTERS, "ARROZ", false}, "Ta", "UN", "ABC-123",
         "ARROZ", 2},
        {"fourteen characters", {"Tb", 3, "L", "ABCDEFGHIJKLMN", CodeEncoding::CHARACTERS, "X", true}, "Tb", "L",
         "ABCDEFGHIJKLMN", "X", 1},
        {"packed, even", {"Sa", 2, "KG", "1234", CodeEncoding::PACKED, "FEIJAO", true}, "Sa", "KG", "1234", "FEIJAO",
         1},
        {"packed, a lone last digit", {"F1", 1, "", "12345", CodeEncoding::PACKED, "PAO", false}, "F1", "", "12345",
         "PAO", 2},
        {"packed, cut to 14 digits", {"I1", 1, "UN", "12345678901234567890", CodeEncoding::PACKED, "A", false}, "I1",
         "UN", "12345678901234", "A", 2},
        {"bar code", {"N1", 1, "CX", "7891234567895", CodeEncoding::BAR_CODE, "LEITE", true}, "N1", "CX",
         "7891234567895", "LEITE", 1},
        {"bar code, cut to 14", {"FS1", 1, "", "789123456789012", CodeEncoding::BAR_CODE, "B", false}, "FS1", "",
         "78912345678901", "B", 2},
        {"ISS symbols", {"IS1", 1, "", "1", CodeEncoding::CHARACTERS, "C", false}, "IS1", "", "1", "C", 2},
        {"empty description", {"NS1", 1, "", "1", CodeEncoding::CHARACTERS, "", true}, "NS1", "", "1", "", 2},
    };
    ImageBuilder records;
    for (const Case& c : cases) {
        Sale s;
        s.text = c.text;
        records.sale(s);
    }
    EXPECT_EQ(runThird(thirdCoupon(records)), 0);
    const auto items = argsOf("vESPPrintFiscalItem_III");
    ASSERT_EQ(items.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(items[i][VAT], q(cases[i].vat));
        EXPECT_EQ(items[i][UNIT], q(cases[i].unit));
        EXPECT_EQ(items[i][CODE], q(cases[i].code));
        EXPECT_EQ(items[i][DESCRIPTION], q(cases[i].description));
        EXPECT_EQ(items[i][LAYOUT], std::to_string(cases[i].layout));
    }
    // The unit's leading blanks go; a description's first character keeps
    // all but its top bit.
    ImageBuilder raw;
    raw.code(575).number(mfdimage::INLINE_ITEM_TEXT, 2);
    raw.byte(0x80 | 0x10 | 2).raw("a0").raw(" K ").raw("7").byte(mfdimage::ESC).byte(0x80 | 'B').raw("OLO").byte(0);
    raw.byte(5);
    EXPECT_EQ(runThird(thirdCoupon(raw)), 0);
    const auto item = argsOf("vESPPrintFiscalItem_III").at(0);
    EXPECT_EQ(item[UNIT], q("K "));
    EXPECT_EQ(item[DESCRIPTION], q("BOLO"));
    EXPECT_EQ(item[LAYOUT], "1");
}

TEST_F(CouponTest, AnItemTextFromTheImagesTable) {
    ItemText milk{"F1", 1, "UN", "7891234567895", CodeEncoding::BAR_CODE, "LEITE", true};
    std::string text = mfdimage::itemTextBlock(milk);
    text.pop_back();  // the table keeps NUL-terminated texts
    Sale fromTable;
    fromTable.textId = 7;
    Sale inRecord;
    inRecord.text = milk;
    Sale unknown;
    unknown.textId = 8;
    for (const Sale* s : {&fromTable, &inRecord, &unknown}) {
        ImageBuilder image;
        image.readingHeader('3').serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
        image.couponStart(COUPON_DATE, START_TIME).sale(*s).couponEnd(COUPON_DATE, END_TIME);
        image.endTables({{7, text}}, {}, true);
        const int result = runThird(image.str());
        if (s == &unknown) {
            // An id the table lacks names no text: the record is not understood.
            EXPECT_EQ(result, 2);
            EXPECT_NE(derailLog().find("Template:0x0240"), std::string::npos);
            continue;
        }
        EXPECT_EQ(result, 0);
        const auto item = argsOf("vESPPrintFiscalItem_III").at(0);
        EXPECT_EQ(item[CODE], q("7891234567895"));
        EXPECT_EQ(item[DESCRIPTION], q("LEITE"));
        EXPECT_EQ(item[LAYOUT], "1");
    }
}

TEST_F(CouponTest, AnInlineTextBlockWithoutItsEndsIsNotUnderstood) {
    const std::string esc(1, static_cast<char>(mfdimage::ESC));
    const struct {
        const char* name;
        std::string block;
        bool imageEnds;  // the image ends with the block
    } cases[] = {
        {"no NUL within 255 bytes", std::string("\x12", 1) + "a0" + "1" + esc + std::string(300, 'D') + '\0', false},
        {"fifteen characters before the ESC", std::string("\x12", 1) + "a0" + "ABCDEFGHIJKLMNO" + esc + "D" + '\0', false},
        {"fourteen packed steps before the ESC", std::string("\x0A", 1) + "a0" + std::string(14, '\xEE') + esc + "D" +
                                                     '\0', false},
        {"a lone-digit escape at the image's end", std::string("\x0A", 1) + "a0" + std::string("\x1C", 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(DERAIL_LOG);
        ImageBuilder records;
        records.sale(sale(100));
        records.code(575).number(mfdimage::INLINE_ITEM_TEXT, 2).raw(c.block);
        ImageBuilder started;
        started.couponStart(COUPON_DATE, START_TIME).raw(records.str());
        EXPECT_EQ(runThird(c.imageEnds ? thirdImage(started) : thirdCoupon(records.byte(1))), 2);
        EXPECT_NE(derailLog().find("Template:0x023F"), std::string::npos);
        EXPECT_EQ(argsOf("vESPPrintFiscalItem_III").size(), 1u);
        EXPECT_TRUE(argsOf("vCTPAddRegisterE14").empty());
    }
}

TEST_F(CouponTest, RoundingAndTruncationOfTheItemTotal) {
    // Quantity 0.01 at a price of P cents: the total is P / 100 cents,
    // rounded half to even on the first digit dropped, or truncated.
    const struct {
        uint64_t product;
        const char* rounded;
        const char* truncated;
    } cases[] = {{12345, "123LL", "123LL"}, {12350, "124LL", "123LL"}, {12450, "124LL", "124LL"},
                 {12351, "124LL", "123LL"}, {12349, "123LL", "123LL"}, {12250, "122LL", "122LL"}};
    for (bool rounded : {true, false}) {
        SCOPED_TRACE(rounded);
        ImageBuilder records;
        for (const auto& c : cases) {
            Sale s = sale(c.product);
            s.units = 0;
            s.quantity = 1;
            records.sale(s).itemDecimals(false, false, rounded);
        }
        EXPECT_EQ(runThird(thirdCoupon(records)), 0);
        const auto items = argsOf("vESPPrintFiscalItem_III");
        const auto registers = argsOf("vCTPAddRegisterE15");
        ASSERT_EQ(items.size(), sizeof cases / sizeof cases[0]);
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(cases[i].product);
            EXPECT_EQ(items[i][TOTAL], rounded ? cases[i].rounded : cases[i].truncated);
            EXPECT_EQ(items[i][ROUNDED], rounded ? "true" : "false");
            EXPECT_EQ(registers[i][15], items[i][TOTAL]);
            EXPECT_EQ(registers[i][21], rounded ? "true" : "false");
        }
    }
}

TEST_F(CouponTest, TheDecimalsRecordOverridesTheDefaults) {
    // The identification's defaults are 3 quantity and 2 price decimals.
    Sale twoUnits = sale(1999);
    twoUnits.units = 2;
    Sale quantityField = sale(1999);
    quantityField.units = 0;
    quantityField.quantity = 1500;
    quantityField.quantityWidth = 2;
    ImageBuilder records;
    records.sale(twoUnits)
        .sale(twoUnits)
        .itemDecimals(false, true, false)  // 2 and 3: the units count in hundredths now
        .sale(quantityField)
        .itemDecimals(false, false, false)  // a quantity field is not rescaled
        .sale(twoUnits)
        .itemDecimals(true, true, true);
    EXPECT_EQ(runThird(thirdCoupon(records)), 0);
    const auto items = argsOf("vESPPrintFiscalItem_III");
    const auto registers = argsOf("vCTPAddRegisterE15");
    ASSERT_EQ(items.size(), 4u);
    const struct {
        const char *quantity, *qd, *pd, *total, *qdText, *pdText;
    } expected[] = {{"2000LL", "3", "2", "3998LL", "'3'", "'2'"},
                    {"200LL", "2", "3", "399LL", "'2'", "'3'"},
                    {"1500LL", "2", "2", "29985LL", "'2'", "'2'"},
                    {"2000LL", "3", "3", "400LL", "'3'", "'3'"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i][QUANTITY], expected[i].quantity);
        EXPECT_EQ(items[i][QUANTITY_DECIMALS], expected[i].qd);
        EXPECT_EQ(items[i][PRICE_DECIMALS], expected[i].pd);
        EXPECT_EQ(items[i][TOTAL], expected[i].total);
        EXPECT_EQ(registers[i][22], expected[i].qdText);
        EXPECT_EQ(registers[i][23], expected[i].pdText);
    }
}

TEST_F(CouponTest, ARepeatSellsTheLastItemAgainWithTheDecimalsInForce) {
    Sale cake = sale(1999, "Tb", "BOLO1");
    cake.text.oneLine = true;
    ImageBuilder records;
    records.sale(cake)
        .itemDecimals(false, false, true)  // 1.00 unit, rounded: 19.99
        .repeat(mfdimage::REPEAT + 3)      // the defaults again: 0.100 unit, 1.999 truncated
        .repeat()
        .itemDecimals(false, false, false)
        .powerFail(COUPON_DATE, 1)  // an error message between repeats
        .repeat();
    EXPECT_EQ(runThird(thirdCoupon(records)), 0);
    const auto items = argsOf("vESPPrintFiscalItem_III");
    ASSERT_EQ(items.size(), 4u);
    const char* totals[] = {"1999LL", "199LL", "1999LL", "199LL"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i][ITEM], std::to_string(i + 1));
        EXPECT_EQ(items[i][CODE], q("BOLO1"));
        EXPECT_EQ(items[i][DESCRIPTION], q("ARROZ"));
        EXPECT_EQ(items[i][UNIT], q("UN"));
        EXPECT_EQ(items[i][VAT], q("Tb"));
        EXPECT_EQ(items[i][LAYOUT], "1");
        EXPECT_EQ(items[i][QUANTITY], "100LL");
        EXPECT_EQ(items[i][UNIT_PRICE], "1999LL");
        EXPECT_EQ(items[i][TOTAL], totals[i]);
    }
    // Right after a sale, an error message is printed without the rates.
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintPowerFail").size(), 1u);
    EXPECT_TRUE(docgendouble::callsNamed("vESPPrintVatList").empty());
    // The older generations know neither repeats nor the decimals record.
    for (uint16_t code : {mfdimage::REPEAT, mfdimage::ITEM_DECIMALS}) {
        ImageBuilder older;
        older.olderSale(sale(100)).code(code).byte(0);
        EXPECT_EQ(runOlder(olderCoupon(older)), 2);
    }
}

TEST_F(CouponTest, ItemsAreNumberedUpTo999) {
    // A 1000th item, sold or repeated, is not understood; what came before
    // stays written.
    for (bool byRepeat : {false, true}) {
        SCOPED_TRACE(byRepeat);
        std::remove(DERAIL_LOG);
        ImageBuilder records;
        for (int n = 1; n <= 999; ++n) records.sale(sale(static_cast<uint64_t>(n)));
        if (byRepeat)
            records.repeat();
        else
            records.sale(sale(1000));
        EXPECT_EQ(runThird(thirdCoupon(records)), 2);
        EXPECT_EQ(argsOf("vESPPrintFiscalItem_III").size(), 999u);
        EXPECT_NE(derailLog().find(byRepeat ? "Template:0x0797" : "Template:0x0242"), std::string::npos);
    }
    // 999 items, then the next coupon: the walks over the items end at the
    // last one, and the next coupon's table holds its own item alone.
    ImageBuilder records;
    records.couponStart(COUPON_DATE, START_TIME);
    for (int n = 1; n <= 999; ++n) records.sale(sale(static_cast<uint64_t>(n)));
    records.couponEnd(COUPON_DATE, END_TIME).couponStart(COUPON_DATE, END_TIME).sale(sale(5, "Tb"));
    records.couponEnd(COUPON_DATE, END_TIME);
    EXPECT_EQ(runThirdWithSettings(thirdImage(records)), 0);
    const auto lines = argsOf("iSINAddItem");
    ASSERT_EQ(lines.size(), 999u);
    EXPECT_EQ(lines[998][3], "999");
    EXPECT_EQ(lines[998][8], "999LL");
    EXPECT_STREQ(third()->astItems[1].szVat, "Tb");
    EXPECT_FALSE(third()->astItems[2].bInUse);
    EXPECT_STREQ(third()->astItems[999].szCode, "");
    EXPECT_STREQ(third()->astItems[1000].szCode, "");
}

TEST_F(CouponTest, RatesInTheOutputsOfAnItem) {
    ImageBuilder records;
    records.sale(sale(100, "Ta")).sale(sale(200, "Sa")).sale(sale(300, "F1")).sale(sale(400, "Tz")).sale(sale(500, "Ta"));
    records.payment(1, 1500);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    const auto xml = argsOf("vXMLPrintFiscalItem_III");
    const auto e15 = argsOf("vCTPAddRegisterE15");
    const auto r05 = argsOf("vPAFAddRegisterR05");
    // XML: the letter and the rate of entries 0 to 19, else the code.
    // Registers: position, letter and rate of entries 0 to 19, else the code.
    const struct {
        const char *xmlVat, *totalizer;
    } expected[] = {{"T18,00", "01T1800"}, {"S05,00", "21S0500"}, {"F1", "F1"}, {"Tz", "Tz"}, {"T18,00", "01T1800"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(xml[i][13], q(expected[i].xmlVat));
        EXPECT_EQ(e15[i][16], q(expected[i].totalizer));
        EXPECT_EQ(r05[i][16], q(expected[i].totalizer));
        EXPECT_EQ(e15[i][5], q("000001"));  // COO
        EXPECT_EQ(e15[i][7], q(std::to_string(i + 1)));
        EXPECT_EQ(e15[i][17], "'N'");
        EXPECT_EQ(e15[i][20], q("        "));
        EXPECT_EQ(r05[i][20], "'T'");
    }
    // The rates used, each once, printed after the payment.
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVatList"),
              std::vector<std::string>{"vESPPrintVatList(8420, 1, 1, {Ta=18,00% Sa=05,00%})"});
    // The day and the coupon: the ISS item in the ISS total, every item in the gross sale.
    EXPECT_EQ(third()->stDaily.llGrossSale, 1500);
    EXPECT_EQ(third()->stDaily.llTotalIss, 200);
    EXPECT_EQ(third()->stEcf.llGrandTotal, 1500);
    EXPECT_EQ(third()->astVat[0].llDayTotal, 600);
    EXPECT_EQ(third()->astVat[2].llDayTotal, 200);
}

TEST_F(CouponTest, TheRatesUsedListHoldsEighteen) {
    // Twenty programmable rates, an item on each: the list keeps the first
    // eighteen; every item still gets its totalizer.
    DOCGEN docgen(DOCGEN::THIRD_GENERATION);
    MFDCORE_III a(&docgen);
    ImageBuilder records;
    for (int e = 0; e < 20; ++e) {
        const std::string code = std::string("T") + static_cast<char>('a' + e);
        std::snprintf(a.astVat[e].szCode, sizeof a.astVat[e].szCode, "%s", code.c_str());
        a.astVat[e].iRate = 100 * (e + 1);
        records.sale(sale(100, code));
    }
    records.payment(1, 2000);
    EXPECT_EQ(run(thirdCoupon(records), a), 0);
    const std::string list = docgendouble::callsNamed("vESPPrintVatList").at(0);
    EXPECT_NE(list.find("Ta=01,00% Tb=02,00%"), std::string::npos) << list;
    EXPECT_NE(list.find("Tr=18,00%}"), std::string::npos) << list;
    EXPECT_EQ(list.find("Ts="), std::string::npos) << list;
    EXPECT_EQ(a.iVatsListed, 18);
    EXPECT_EQ(argsOf("vCTPAddRegisterE15").at(19)[16], q("20T2000"));
}

TEST_F(CouponTest, TheSintegraLinesOfACouponAreWrittenAtTheNextOpening) {
    ImageBuilder first;
    first.couponStart(COUPON_DATE, START_TIME)
        .sale(sale(1000, "Ta", "A"))
        .sale(sale(2000, "Sa", "B"))
        .sale(sale(3000, "F1", "C"))
        .sale(sale(4000, "Tb", "D"))
        .itemVoid(mfdimage::ITEM_VOID, 4)
        .sale(sale(5000, "Tz", "E"))
        .couponEnd(COUPON_DATE, END_TIME);
    ImageBuilder image = first;
    image.couponStart(COUPON_DATE, END_TIME).couponEnd(COUPON_DATE, END_TIME);
    EXPECT_EQ(runThirdWithSettings(thirdImage(first)), 0);
    EXPECT_TRUE(argsOf("iSINAddItem").empty());
    EXPECT_EQ(runThirdWithSettings(thirdImage(image)), 0);
    // Status and ICMS: the rate and 18 % of the total, ISS, the letter,
    // CANC; a code no entry has takes the rate of the first empty entry.
    EXPECT_EQ(docgendouble::callsNamed("iSINAddItem"),
              (std::vector<std::string>{
                  "iSINAddItem(8420, 1, 0, 1, \"A\", 1000LL, \"ARROZ\", \"UN\", 1000LL, 1000LL, \"1800\", 180LL)",
                  "iSINAddItem(8420, 1, 0, 2, \"B\", 1000LL, \"ARROZ\", \"UN\", 2000LL, 0LL, \"ISS\", 0LL)",
                  "iSINAddItem(8420, 1, 0, 3, \"C\", 1000LL, \"ARROZ\", \"UN\", 3000LL, 0LL, \"F\", 0LL)",
                  "iSINAddItem(8420, 1, 0, 4, \"D\", 1000LL, \"ARROZ\", \"UN\", 4000LL, 0LL, \"CANC\", 0LL)",
                  "iSINAddItem(8420, 1, 0, 5, \"E\", 1000LL, \"ARROZ\", \"UN\", 5000LL, 0LL, \"0000\", 0LL)",
              }));
    // The older generations give the day's CRZ itself.
    ImageBuilder older;
    older.olderCouponStart(START_TIME, 0, COUPON_DATE).olderSale(sale(1000)).olderCouponEnd(END_TIME, 0, COUPON_DATE);
    older.olderCouponStart(START_TIME, 0, COUPON_DATE).olderCouponEnd(END_TIME, 0, COUPON_DATE);
    EXPECT_EQ(runOlderWithSettings(olderImage(older)), 0);
    EXPECT_EQ(argsOf("iSINAddItem").at(0)[2], "1");
}

TEST_F(CouponTest, TheConsumerInTheHeaderOrInTheFooter) {
    struct Case {
        const char* name;
        bool beforeHeader;
        uint8_t printData;
        const char* header;
        const char* footer;
    };
    const std::string shown = "{\"123.456.789-09\" \"JOSE\" \"RUA A\" \"CASA 2\"}";
    const std::string none = "{\"\" \"\" \"\" \"\"}";
    const Case cases[] = {{"before the header", true, 1, shown.c_str(), none.c_str()},
                          {"before the header, not to be printed", true, 0, none.c_str(), none.c_str()},
                          {"after the header", false, 1, none.c_str(), shown.c_str()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder records;
        if (!c.beforeHeader) records.operatorName("ANA");
        records.consumer("123.456.789-09", "JOSE", "RUA A", "CASA 2", c.printData).sale(sale(100));
        EXPECT_EQ(runThird(thirdCoupon(records)), 0);
        EXPECT_EQ(argsOf("vESPPrintHeader").at(0)[5], c.header);
        EXPECT_EQ(argsOf("vESPPrintFooter").at(0)[5], c.footer);
        // E14 carries the consumer's name and CPF either way.
        const auto e14 = argsOf("vCTPAddRegisterE14").at(0);
        EXPECT_EQ(e14[17], q("JOSE"));
        EXPECT_EQ(e14[18], q("123.456.789-09"));
    }
}

TEST_F(CouponTest, ACouponWithNoRecordsPrintsNoHeader) {
    EXPECT_EQ(runThird(thirdCoupon(ImageBuilder())), 0);
    EXPECT_TRUE(argsOf("vESPPrintHeader").empty());
    EXPECT_EQ(argsOf("vESPPrintFooter").size(), 1u);
    EXPECT_EQ(docgendouble::callsNamed("vCTPAddRegisterE14"),
              std::vector<std::string>{"vCTPAddRegisterE14(8420, 1, \"ZA010000000000012345\", '\\0', \"ZAVRO FS-700\", "
                                       "0, 0, \"20230121\", 0LL, 0LL, 'V', 0LL, 'V', 0LL, 'N', 0LL, '\\0', \"\", \"\")"});
    EXPECT_EQ(argsOf("vPAFAddRegisterR04").size(), 1u);
}

TEST_F(CouponTest, TextLinesAndErrorMessages) {
    ImageBuilder records;
    records.sale(sale(100));
    for (int i = 0; i < 17; ++i) records.textLine("LINHA " + std::to_string(i));
    records.powerFail(COUPON_DATE, 5)  // before any payment: the rates list is given up
        .payment(1, 50)
        .textLine("DEPOIS")
        .textLine("DO PAGAMENTO", 2145)
        .textLine("TERCEIRA")
        .payment(1, 50)
        .powerFail(COUPON_DATE, 6)
        .powerFail(COUPON_DATE, 7)
        .textLine("FIM");
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(records)), 0);
    const auto payments = argsOf("vESPPrintPayment");
    ASSERT_EQ(payments.size(), 2u);
    // The first error message prints the sixteen lines kept (the 17th is
    // dropped) and keeps their count: the first payment shows two empty lines.
    const auto promotional = argsOf("vESPPrintPromotionalLines");
    const auto application = argsOf("vESPPrintApplicationLines");
    ASSERT_EQ(promotional.size(), 2u);
    EXPECT_EQ(promotional[0][3], q("LINHA 0"));
    EXPECT_EQ(promotional[0][10], q("LINHA 7"));
    EXPECT_EQ(application[0][3], q("LINHA 8"));
    EXPECT_EQ(application[0][4], q("LINHA 9"));
    EXPECT_EQ(payments[0][5], q(""));
    // Lines read before a payment are printed under it, two at most.
    EXPECT_EQ(payments[1][5], q("DEPOIS"));
    EXPECT_EQ(payments[1][6], q("DO PAGAMENTO"));
    // The errors after the payments have no lines to print; the closing
    // prints the line after them.
    EXPECT_EQ(promotional[1][3], q("FIM"));
    // The first error came before any payment: it prints no rates list and
    // marks the list as done, so neither the later errors nor the closing
    // print one.
    EXPECT_TRUE(docgendouble::callsNamed("vESPPrintVatList").empty());
    EXPECT_TRUE(docgendouble::callsNamed("vXMLPrintVatList").empty());
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintPowerFail").size(), 3u);
    // A first error after a payment prints the list there, once: not again
    // at the next error nor at the closing.
    ImageBuilder paidFirst;
    paidFirst.sale(sale(100)).payment(1, 100).powerFail(COUPON_DATE, 5).powerFail(COUPON_DATE, 6);
    EXPECT_EQ(runThirdWithSettings(thirdCoupon(paidFirst)), 0);
    std::vector<std::string> lists;
    for (const std::string& call : docgendouble::calls())
        if (call.rfind("vESPPrintVatList", 0) == 0 || call.rfind("vESPPrintPowerFail", 0) == 0)
            lists.push_back(call.substr(0, call.find('(')));
    EXPECT_EQ(lists, (std::vector<std::string>{"vESPPrintVatList", "vESPPrintPowerFail", "vESPPrintPowerFail"}));
    EXPECT_EQ(docgendouble::callsNamed("vXMLPrintVatList").size(), 1u);
    // The older generations read lines from 1992 and print errors alone.
    ImageBuilder older;
    older.olderSale(sale(100)).textLine("VELHA", mfdimage::OLDER_TEXT_LINE).payment(1, 100).powerFail(COUPON_DATE, 1);
    EXPECT_EQ(runOlderWithSettings(olderCoupon(older)), 0);
    EXPECT_EQ(argsOf("vESPPrintPayment").at(0)[5], q("VELHA"));
    EXPECT_TRUE(argsOf("vESPPrintPromotionalLines").empty());
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintVatList").size(), 1u);
}

}  // namespace
}  // namespace mfdcalls
