// Images of both generations through the real writers: the mirror, Ato
// COTEPE, PAF-ECF, XML and Sintegra files against golden files checked by
// eye (the fixture also runs the official layout checkers and xmllint).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <cstdlib>

#include "mfd_image.h"
#include "mfd_job.h"
#include "register_file_fixture.h"

using mfdimage::Fiscalization;
using mfdimage::ImageBuilder;
using mfdimage::Serialization;

namespace mfdjob {

void expectGolden(const std::string& name, const std::string& bytes) {
    const std::string path = std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/" + name;
    if (zavrotest::bWriteGoldenInstead()) {
        zavrotest::writeFile(path, bytes);
        return;
    }
    const std::string expected = regtest::golden(name);
    ASSERT_FALSE(expected.empty()) << "golden file " << name << " missing";
    EXPECT_TRUE(bytes == expected) << name << " differs from its golden file";
}

namespace {

// The outputs' golden names: the prefix and the output's own ending.
void expectGoldenFiles(const std::string& prefix, const gentest::JobFiles& files) {
    const char* endings[GenerationFiles::OUTPUTS] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt"};
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) {
        SCOPED_TRACE(endings[o]);
        ASSERT_TRUE(files.present[o]);
        expectGolden(prefix + endings[o], files.bytes[o]);
    }
}

TEST_F(MfdJobTest, AThirdGenerationImageWithItsIdentificationAndEvents) {
    Fiscalization f;
    f.im = "1234567";
    ImageBuilder image;
    image.readingHeader('1')
        .serialization(Serialization())
        .fiscalization(f)
        .powerFail(8421, 43200)
        .hardwareBlock(11, 3, "ABCD", 77)
        .memoryRecover(0)
        .memoryRecover(1)
        .endMark();
    // A coupon's frame and an X report's, with the identification read.
    const gentest::JobFiles files = runImage<MFDCORE_III>(image.str(), cMFDWindow::WINDOW_SIZE, [](MFDCORE_III& a) {
        a.iJournalDate = 8421;
        a.stEcf.llGrandTotal = 123456;
        a.stDocTotals.llTicketTotal = 1599;
        a.vPrintHeader(1, 8421, 36000, "", 0);
        a.vPrintFooter(1, 8421, 36000, 8421, 36060, false);
        a.vPrintHeader(0, 8421, 36100, "", 1);
        a.vPrintMemoryFullMessage();
        a.vPrintFooter(0, 8421, 36100, 8421, 36160, false);
    });
    EXPECT_EQ(lastResult, 0);
    EXPECT_FALSE(files.failed);
    expectGoldenFiles("third", files);
}

TEST_F(MfdJobTest, AnOlderImageWithItsIdentification) {
    ImageBuilder image;
    image.textHeader("MF", 'C', "002").olderSerialization(Serialization()).olderFiscalization(Fiscalization(), true);
    const gentest::JobFiles files = runImage<MFDCORE>(image.str(), cMFDWindow::WINDOW_SIZE, [](MFDCORE& a) {
        a.vPrintHeader(2, 8421, 36000, "", 0);
        a.vPrintFooter(2, 8421, 36000, 8421, 36060, false);
    });
    EXPECT_EQ(lastResult, 0);
    EXPECT_FALSE(files.failed);
    expectGoldenFiles("older", files);
}

// ---- Coupons ----

using mfdimage::CodeEncoding;
using mfdimage::ItemText;
using mfdimage::Sale;

// The rates and the payment means that the report body and the settings
// would have given the analyser.
template <class Analyser>
void setSettings(Analyser& a) {
    const struct {
        int entry;
        const char* code;
        int rate;
    } rates[] = {{0, "Ta", 1800}, {1, "Tb", 1200}, {2, "Sa", 500}, {20, "F1", 0}, {23, "FS1", 0}};
    for (const auto& r : rates) {
        std::snprintf(a.astVat[r.entry].szCode, sizeof a.astVat[r.entry].szCode, "%s", r.code);
        a.astVat[r.entry].iRate = r.rate;
    }
    std::snprintf(a.astPaymentMeans[0].szName, MFD_SETTINGS_NAME_SIZE, "Dinheiro");
    std::snprintf(a.astPaymentMeans[2].szName, MFD_SETTINGS_NAME_SIZE, "Cartao");
    a.astPaymentMeans[2].bSlip = true;
}

Sale goldenSale(const ItemText& text, uint64_t price, int units = 1, uint64_t quantity = 0) {
    Sale s;
    s.text = text;
    s.unitPrice = price;
    s.priceWidth = 3;
    s.units = units;
    s.quantity = quantity;
    s.quantityWidth = 2;
    return s;
}

const ItemText RICE{"Ta", 2, "UN", "ARZ-01", CodeEncoding::CHARACTERS, "ARROZ TIPO 1 PACOTE 5KG", false};
const ItemText BEANS{"Sa", 2, "KG", "12345", CodeEncoding::PACKED, "SERVICO DE ENTREGA", true};
const ItemText MILK{"F1", 1, "LT", "7891234567895", CodeEncoding::BAR_CODE, "LEITE INTEGRAL", true};
// The printer's texts are in code page 850: 0xC7 and 0xD2 are the A with
// tilde and the E with circumflex.
const ItemText BREAD{"Tb", 2, "UN", "PAO", CodeEncoding::CHARACTERS, "P\xC7O FRANC\xD2S", false};

// Coupons of every kind of record: sales, adjustments and payments; voids
// of every kind; a voided coupon; one more, whose opening writes the
// voided coupon's Sintegra lines.
ImageBuilder& thirdCoupons(ImageBuilder& image) {
    image.couponStart(8421, 36000)
        .consumer("123.456.789-09", "JOSE DA SILVA", "RUA DAS FLORES 10", "", 1)
        .operatorName("MARIA")
        .sale(goldenSale(RICE, 1999))
        .itemDecimals(false, false, true)
        .repeat()
        .sale(goldenSale(BEANS, 850, 0, 1500))
        .sale([] {
            Sale milk = goldenSale(MILK, 459, 2);
            milk.textId = 1;
            return milk;
        }())
        .adjustment(false, true, false, 1000)
        .itemDesignation(1)
        .adjustment(true, false, false, 50)
        .adjustment(false, false, true, 100)
        .adjustment(true, true, true, 500)
        .textLine("VOLTE SEMPRE")
        .textLine("OBRIGADO PELA PREFERENCIA")
        .textLine("PROMOCAO DE NATAL")
        .payment(1, 2000)
        .payment(3, 3000, 3)
        .couponEnd(8421, 36120, true);
    image.couponStart(8421, 37000)
        .sale(goldenSale(RICE, 1000))
        .sale(goldenSale(BREAD, 250, 4))
        .sale(goldenSale(BEANS, 2000))
        .adjustment(false, false, false, 100)
        .itemDesignation(1)
        .itemOperation(0)
        .operationItem(1)
        .adjustmentDesignation(1)
        .itemVoid(mfdimage::ITEM_VOID, 2)
        .partialVoid(3, 250, 2, true, false, false, 2000, 2)
        .adjustment(true, false, true, 250)
        .itemOperation(3)
        .adjustment(false, false, true, 100)
        .itemOperation(2)
        .payment(1, 5000)
        .couponEnd(8421, 37100);
    image.couponStart(8421, 38000)
        .sale(goldenSale(RICE, 1999))
        .sale(goldenSale(BREAD, 250, 2))
        .payment(1, 1000)
        .itemOperation(8)
        .couponEnd(8421, 38060);
    return image.couponStart(8421, 39000).sale(goldenSale(MILK, 459)).payment(1, 500).couponEnd(8421, 39010);
}

ImageBuilder& olderCoupons(ImageBuilder& image) {
    image.olderCouponStart(36000, 0, 8421)
        .olderConsumer("123.456.789-09", "JOSE DA SILVA", "RUA DAS FLORES 10", "")
        .operatorName("MARIA")
        .olderSale(goldenSale(RICE, 1999))
        .olderSale(goldenSale(BEANS, 850, 0, 1500))
        .olderSale(goldenSale(MILK, 459, 2))
        .adjustment(false, true, false, 1000)
        .adjustment(true, false, true, 100)
        .textLine("VOLTE SEMPRE", mfdimage::OLDER_TEXT_LINE)
        .payment(1, 5000)
        .olderCouponEnd(36120, 0, 8421);
    image.olderCouponStart(1000, 0x80)
        .olderSale(goldenSale(RICE, 1000))
        .olderSale(goldenSale(BREAD, 250, 4))
        .adjustment(false, false, false, 100)
        .itemOperation(0)
        .olderPartialVoid(mfdimage::PARTIAL_VOID, 2, 1000, 2)
        .itemVoid(mfdimage::OLDER_ITEM_VOID_WIDE, 1)
        .adjustment(false, true, true, 1000)
        .itemOperation(2)
        .payment(1, 1000)
        .olderCouponEnd(1100, 0x81);
    image.olderCouponStart(2000, 0x80).olderSale(goldenSale(RICE, 1999)).itemOperation(8).olderCouponEnd(2100, 0x80);
    return image.olderCouponStart(3000, 0x80).olderSale(goldenSale(MILK, 459)).payment(1, 500).olderCouponEnd(3010, 0x80);
}

// The authentication code of a footer stands on the line before the
// printer's brand; its characters are the code's own, not pinned here.
std::string maskAuthentication(const std::string& mirror) {
    std::string masked;
    size_t at = 0;
    std::string previous;
    while (at < mirror.size()) {
        size_t end = mirror.find('\n', at);
        end = end == std::string::npos ? mirror.size() : end + 1;
        const std::string line = mirror.substr(at, end - at);
        if (line.compare(0, 6, "ZAVRO ") == 0 && !masked.empty())
            masked.replace(masked.size() - previous.size(), previous.size(),
                           std::string(previous.size() - 1, '#') + "\n");
        masked += line;
        previous = line;
        at = end;
    }
    return masked;
}

// What the day's Z reduction, which these images do not hold, would add:
// the reduction that keeps the PAF-ECF file and the Sintegra item lines.
template <class Analyser>
void closeDay(Analyser& a) {
    a.pDocGen->vPAFSaveRegisterR06(a.iJournalDate, a.stCounters.iCRZ, a.stEcf.szSerial, a.stEcf.cMfLetter,
                                   a.stEcf.szModel, a.stCounters.iCOO, 0, 0, 0, "RZ", "20230121", "235900");
    a.pDocGen->vSINSave60I();
}

void expectGoldenCouponFiles(const std::string& prefix, gentest::JobFiles files) {
    files.bytes[GenerationFiles::MIRROR] = maskAuthentication(files.mirror());
    expectGoldenFiles(prefix, files);
}

TEST_F(MfdJobTest, ThirdGenerationCoupons) {
    ImageBuilder image;
    image.readingHeader('3').serialization(Serialization()).fiscalization(Fiscalization());
    std::string milk = mfdimage::itemTextBlock(MILK);
    milk.pop_back();
    thirdCoupons(image).endTables({{1, milk}}, {}, true);
    const gentest::JobFiles files =
        runImage<MFDCORE_III>(image.str(), cMFDWindow::WINDOW_SIZE, closeDay<MFDCORE_III>, setSettings<MFDCORE_III>);
    EXPECT_EQ(lastResult, 0);
    EXPECT_FALSE(files.failed);
    expectGoldenCouponFiles("third_coupons", files);
}

TEST_F(MfdJobTest, OlderCoupons) {
    ImageBuilder image;
    image.textHeader("MF", 'D').olderSerialization(Serialization()).olderFiscalization(Fiscalization(), true);
    olderCoupons(image);
    const gentest::JobFiles files =
        runImage<MFDCORE>(image.str(), cMFDWindow::WINDOW_SIZE, closeDay<MFDCORE>, setSettings<MFDCORE>);
    EXPECT_EQ(lastResult, 0);
    EXPECT_FALSE(files.failed);
    expectGoldenCouponFiles("older_coupons", files);
}

// ---- Every document ----

// The image of every document code of a generation (1 and 2 by the text
// header's version) through the real writers of that generation; no
// document derails, so no derail log is left. The images hold their own Z
// reductions.
TEST_F(MfdJobTest, EveryDocumentOfTheThirdGeneration) {
    const gentest::JobFiles files = runImage<MFDCORE_III>(mfdimage::sampleDocumentsThird(), cMFDWindow::WINDOW_SIZE,
                                                          nullptr, setSettings<MFDCORE_III>);
    EXPECT_EQ(lastResult, 0);
    EXPECT_FALSE(files.failed);
    EXPECT_FALSE(zavrotest::fileExists("dump_mfd.txt"));
    expectGoldenCouponFiles("third_documents", files);
}

TEST_F(MfdJobTest, EveryDocumentOfTheOlderGenerations) {
    const struct {
        const char* version;
        int model;
        const char* prefix;
    } generations[] = {{"001", 1, "first_documents"}, {"002", 2, "second_documents"}};
    for (const auto& g : generations) {
        SCOPED_TRACE(g.prefix);
        zavrotest::writeFile(IMAGE, mfdimage::sampleDocumentsOlder(g.version));
        gentest::JobSettings settings;
        settings.model = g.model;
        settings.identity = false;
        const std::string path = workDir() + IMAGE;
        const gentest::JobFiles files = runJob(settings, [&](DOCGEN& generator) {
            auto analyser = std::make_unique<MFDCORE>(&generator);
            setSettings(*analyser);
            lastResult = analyser->vStartMFDAnalyzer(path.c_str(), true);
        });
        EXPECT_EQ(lastResult, 0);
        EXPECT_FALSE(files.failed);
        EXPECT_FALSE(zavrotest::fileExists("dump_mfd.txt"));
        expectGoldenCouponFiles(g.prefix, files);
    }
}

// ---- Days ----

// The lines of a register file that begin with the record's name.
size_t linesOf(const std::string& file, const std::string& record) {
    size_t count = 0;
    for (size_t at = 0; at < file.size();) {
        if (file.compare(at, record.size(), record) == 0) ++count;
        const size_t end = file.find('\n', at);
        at = end == std::string::npos ? file.size() : end + 1;
    }
    return count;
}

// An opening, two coupons, an X report and a Z reduction a day: one day
// registers its three reports as E16 and its reduction as one 60M.
void expectDays(const std::string& prefix, const std::function<gentest::JobFiles(bool)>& runDays) {
    for (bool twoDays : {false, true}) {
        SCOPED_TRACE(twoDays ? "two days" : "one day");
        const gentest::JobFiles files = runDays(twoDays);
        EXPECT_FALSE(files.failed);
        EXPECT_EQ(linesOf(files.cotepe(), "E16"), twoDays ? 6u : 3u);
        EXPECT_EQ(linesOf(files.sintegra(), "60M"), twoDays ? 2u : 1u);
        expectGoldenCouponFiles(prefix + (twoDays ? "_two_days" : "_one_day"), files);
    }
}

TEST_F(MfdJobTest, DaysOfTheThirdGeneration) {
    expectDays("third", [this](bool twoDays) { return runDays<MFDCORE_III>(mfdimage::sampleDaysThird(twoDays)); });
}

TEST_F(MfdJobTest, DaysOfTheOlderGenerations) {
    expectDays("older", [this](bool twoDays) { return runDays<MFDCORE>(mfdimage::sampleDaysOlder(twoDays)); });
}

}  // namespace
}  // namespace mfdjob
