// The XML writer: the whole document of a small job byte for byte, the
// values each operation puts in the coupon's elements, escaped texts read
// back by xmllint, and the dates and times of the coupon header.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sintegra_xml_fixture.h"

using namespace offlinetest;

namespace {

// Copies text into a fixed char array. snprintf is given the array's whole size N, so a longer
// text is cut to N-1 characters and the field always ends in a terminator.
template <size_t N>
void put(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// The header of an establishment whose registrations are written with blanks.
STHEADERDATA header(const char* name = "PADARIA EXEMPLO LTDA") {
    // Value-initialised, so every field not set below is zero or an empty string.
    STHEADERDATA h = {};
    put(h.szCompanyName, name);
    put(h.szAddress, "RUA DAS FLORES 100");
    put(h.szCNPJ, "12.345.678/0001-95");
    // The blanks in this IE are expected to be dropped in the document (ie="110042490114"), while
    // the CNPJ keeps its dots, slash and dash as given.
    put(h.szIE, "110 042 490 114");
    put(h.szECFNumber, "001");
    put(h.szStoreNumber, "0001");
    h.iFirstCOO = 1;
    h.iLastCOO = 999999;
    return h;
}

STCOUNTERS counters(int coo, int ccf) {
    STCOUNTERS c = {};
    c.iCOO = coo;
    c.iCCF = ccf;
    return c;
}

// Seconds since midnight: 50400 + 180 + 7 = 50587, which the header writes as "14:03:07".
constexpr int SECONDS_14_03_07 = 14 * 3600 + 3 * 60 + 7;

// Every test starts with a writer whose output is XML_FILE. A test that needs several jobs calls
// startJob again, and document() ends the current one.
class XmlWriterTest : public OfflineFileTest {
public:  // the cases' feeds call the helpers
    void SetUp() override {
        OfflineFileTest::SetUp();
        startJob();
    }
    void startJob() {
        // The new writer is built before the assignment destroys the earlier one, so any earlier
        // job is gone before the new one creates XML_FILE.
        writer = std::make_unique<DOCXML>();
        ASSERT_EQ(writer->iCreateNewFile(XML_FILE), 0);
    }
    // Document type 1 is the one the cases treat as a fiscal coupon; types 2 and 64 write no
    // coupon. An empty customer is passed rather than none. The default 8 * 3600 seconds prints as
    // "08:00:00", and summer = true adds a "V" after the time.
    void coupon(int coo, int ccf, int day = DAY_2024_03_01, int seconds = 8 * 3600, bool summer = false,
                const STHEADERDATA& h = header()) {
        const STCOUNTERS c = counters(coo, ccf);
        const STCUSTOMERDATA none = {};
        writer->vPrintHeader(1, &h, &none, &c, day, seconds, summer, "");
    }
    // An item of 1 unit (3 decimals) at the total's price (2 decimals).
    void item(int coo, int number, long long total, const char* description = "ARROZ") {
        // Quantity 1000 at 3 decimals is 1 unit; the total doubles as unit price at 2 decimals and
        // as the final amount. For example, total 1000 gives valorUnitario and valorTotal
        // "10,000".
        writer->vPrintFiscalItem(coo, number, "789100", description, 1000, 3, "UN", total, 2, "T1800", total);
    }
    std::string document() {
        // Flushing ends the job and writes the file. Only after that does XML_FILE hold the
        // document to read back.
        writer->vFlushBuffer();
        EXPECT_FALSE(writer->bFailed());
        return zavrotest::readFile(XML_FILE);
    }

    std::unique_ptr<DOCXML> writer;
};

TEST_F(XmlWriterTest, JobWithoutCouponsWritesAnEmptyDocument) {
    const STHEADERDATA h = header();
    const STCOUNTERS c = counters(104, 0);
    // Type 2 is no coupon, so the item for COO 104 that follows has no coupon to join.
    writer->vPrintHeader(2, &h, nullptr, &c, DAY_2024_03_01, 0, false, "");  // a non-fiscal receipt
    item(104, 1, 100);
    // Only the prolog and an empty root are expected, with no line feed after "</mfd>".
    EXPECT_EQ(document(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<mfd>\n</mfd>");
}

// A job of four coupons: thousandths and cents, discounts and increases and
// their cancellations, a partial void, item numbers with a gap, a subtotal
// kept when the total comes after its discount, payments, change,
// promotional lines, generation-III prices, and a COO present twice and
// voided; texts with markup characters and Latin-1 letters.
TEST_F(XmlWriterTest, DocumentOfAJob) {
    // Summer time on 05/10/2009 at 14:03:07, and a company name holding every markup character
    // together with Latin-1 bytes.
    coupon(101, 51, DAY_2009_10_05, SECONDS_14_03_07, true,
           header("PADARIA & CONFEITARIA <S\xC3O JO\xC3O> \"O'BOM\""));
    // 1500 at 3 decimals is 1,500 units at a price of 1000 at 2 decimals (10,00), for 1500 cents.
    writer->vPrintFiscalItem(101, 1, "7891000100101", "CAF\xC9 TORRADO 500G", 1500, 3, "UN", 1000, 2, "T1800", 1500);
    writer->vPrintFiscalItem(101, 2, "7891000200202", "PAO FRANCES", 150, 2, "KG", 1000, 2, "T1800", 1500);
    // The trailing 0x7F is a control character inside a description.
    writer->vPrintFiscalItem(101, 3, "2000000000017", "BOLO CASEIRO\x7F", 1000, 3, "UN", 1000, 2, "F1", 1000);
    // The third argument is a percentage in hundredths (1000 is 10,00 %) and the fourth the amount
    // in cents; a zero percentage makes the discount of type "$".
    writer->vPrintDiscountFiscalItem(101, 3, 1000, 100);
    writer->vPrintFiscalItem(101, 4, "2000000000024", "TORTA", 1000, 3, "UN", 1000, 2, "F1", 1000);
    writer->vPrintDiscountFiscalItem(101, 4, 1000, 100);
    // Cancelling item 4's discount leaves item 4 at its full 1000.
    writer->vPrintVoidDiscountFiscalItem(101, 4, 100);
    writer->vPrintFiscalItem(101, 5, "7891000300303", "SUCO", 1000, 3, "UN", 500, 2, "T1800", 500);
    writer->vPrintIncreaseFiscalItem(101, 5, 0, 50);
    // 5450 is the items' net sum: 1500 + 1500 + (1000 - 100) + 1000 + (500 + 50).
    writer->vPrintSubTotal(101, false, 5450);
    writer->vPrintDiscountSubtotal(101, false, false, 0, 450);
    // The total comes after the subtotal discount: 5450 - 450 = 5000, and the subtotal is to be
    // kept.
    writer->vPrintTotal(101, false, 5000);
    writer->vPrintPayment(101, false, "Dinheiro", "", "", 3000);
    writer->vPrintPayment(101, false, "Cart\xE3o D\xE9" "bito", "", "", 2500);
    // Payments of 3000 + 2500 exceed the total by the 500 of change.
    writer->vPrintChange(101, false, 500);
    // Only the two lines that are not empty are expected in the promotional message.
    writer->vPrintPromotionalLines(101, "OBRIGADO & VOLTE SEMPRE", "", "<PROMOCAO>", "", "", "", "", "");

    // A generation-III header, with the registrations given without punctuation.
    const STHEADERDATA_III h3 = {"MERCADO TRES IRMAOS", "", "AV. BRASIL 3000", "", "12345678000195", "110042490114",
                                 "", "002", "0002", 0, 0, 1, 999999, 0};
    STCOUNTERS_III c3 = {};
    c3.iCOO = 102;
    c3.iCCF = 52;
    writer->vPrintHeader_III(1, &h3, nullptr, &c3, DAY_2024_03_01, 8 * 3600, false, "");
    writer->vPrintFiscalItem_III(102, 1, "789400", "QUEIJO", 3000, 3, "KG", 10000, 3, "T1800", false, 3000);
    // A partial void of 1 of the 3 units (1000 at 3 decimals), leaving 2,000.
    writer->vPrintVoidFiscalItem_III(102, 1, true, "789400", 1000, 3, "KG", 10000, 3, "T1800", false, 1000);
    writer->vPrintFiscalItem_III(102, 2, "789500", "LEITE", 1000, 3, "UN", 1234, 2, "T1800", false, 1234);
    // Item 4 follows a gap after item 2. The gap case below expects such an item to be left out.
    writer->vPrintFiscalItem_III(102, 4, "789600", "OVOS", 1000, 3, "UN", 100, 2, "T1800", false, 100);
    // 3334 is the arithmetic sum of the amounts fed: 3000 - 1000 + 1234 + 100.
    writer->vPrintTotal_III(102, false, 3334);
    writer->vPrintIncreaseSubtotal(102, false, 500, 167);
    writer->vPrintVoidIncreaseSubtotal(102, false, 167);
    writer->vPrintPayment(102, false, "Dinheiro", "", "", 3184);
    // A negative change. 3334 - 150 = 3184, the payment above.
    writer->vPrintChange(102, false, -150);

    // The same COO 103 is opened twice, with CCFs 53 and 54 and items of 530 and 540 cents.
    for (int ccf : {53, 54}) {
        coupon(103, ccf);
        item(103, 1, ccf * 10);
        writer->vPrintSubTotal(103, false, ccf * 10);
    }
    // Voiding COO 103 is expected to mark both of its coupons as cancelled.
    writer->vPrintVoidFiscalTicket(103, 0, 0, 0, 0);

    const std::string expected = regtest::golden("xml_job.xml");
    // Stops here when the golden file cannot be read, rather than reporting a whole-document
    // mismatch.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(document(), expected);
}

// Each case feeds one job; the document must hold the texts listed and none
// of those it must not.
TEST_F(XmlWriterTest, OperationsPutTheirValuesInTheCoupon) {
    // Each case has a label for messages, a feed run on a fresh job, and the substrings the
    // document must and must not hold.
    const struct {
        const char* what;
        std::function<void(XmlWriterTest&)> feed;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"issue under summer time",
         [](XmlWriterTest& t) { t.coupon(101, 51, DAY_2009_10_05, SECONDS_14_03_07, true); },
         {"dataHoraEmissao=\"05/10/2009 14:03:07V\"", "coo=\"101\"  dataMovimento=\"05/10/2009\""},
         {}},
        {"issue outside summer time",
         [](XmlWriterTest& t) { t.coupon(101, 51, DAY_2024_03_01, 0, false); },
         {"dataHoraEmissao=\"01/03/2024 00:00:00\""},
         {}},
        {"registrations without blanks, establishment lines 1 and 3",
         [](XmlWriterTest& t) { t.coupon(101, 51); },
         {"<estabelecimento razaoSocial=\"PADARIA EXEMPLO LTDA\" endereco=\"RUA DAS FLORES 100\" "
          "cnpj=\"12.345.678/0001-95\" ie=\"110042490114\" im=\"\"/>",
          "ccf=\"51\"", "ecf=\"001\" loja=\"0001\""},
         {}},
        {"quantities of 3 and 2 decimals in thousandths",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             // Price 100 at 2 decimals is written with three as "1,000".
             t.writer->vPrintFiscalItem(101, 1, "1", "A", 1500, 3, "UN", 100, 2, "T", 150);
             // Quantity 150 at 2 decimals becomes "1,500", and price 100 at 3 decimals "0,100".
             // Both fields are written in thousandths whatever decimals were given.
             t.writer->vPrintFiscalItem(101, 2, "2", "B", 150, 2, "UN", 100, 3, "T", 150);
         },
         {"seq=\"1\" codigo=\"1\" descricao=\"A\" quantidade=\"1,500\" unidade=\"UN\" valorUnitario=\"1,000\"",
          "seq=\"2\" codigo=\"2\" descricao=\"B\" quantidade=\"1,500\" unidade=\"UN\" valorUnitario=\"0,100\""},
         {}},
        {"a total of 1000 cents",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.item(101, 1, 1000);
         },
         {"valorTotal=\"10,000\" valorLiquido=\"10,000\">\n</item>"},
         {}},
        {"a 10 % discount",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.item(101, 1, 1000);
             // 10 % of 10,00 is 1,00, so the net value is 9,000.
             t.writer->vPrintDiscountFiscalItem(101, 1, 1000, 100);
         },
         {"valorLiquido=\"9,000\">\n<desconto tipo=\"%\" valorDesconto=\"10,00\" valorDescontado=\"1,00\"/>\n"},
         {}},
        {"a 10 % discount cancelled",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.item(101, 1, 1000);
             t.writer->vPrintDiscountFiscalItem(101, 1, 1000, 100);
             // The cancellation removes the discount element and restores the net value of 10,000.
             t.writer->vPrintVoidDiscountFiscalItem(101, 1, 100);
         },
         {"valorLiquido=\"10,000\">\n</item>"},
         {"<desconto"}},
        {"an increase of an amount and its cancellation",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.item(101, 1, 1000);
             t.writer->vPrintIncreaseFiscalItem(101, 1, 0, 50);
             t.item(101, 2, 1000);
             t.writer->vPrintIncreaseFiscalItem(101, 2, 0, 50);
             // Only item 2's increase is cancelled. Item 1 keeps 10,500, and item 2 is still
             // written with 10,000.
             t.writer->vPrintVoidIncreaseFiscalItem(101, 2, 50);
         },
         {"valorLiquido=\"10,500\">\n<acrescimo tipo=\"$\" valorAcrescimo=\"0,50\" valorAcrescido=\"0,50\"/>\n"
          "</item>",
          "seq=\"2\"", "valorLiquido=\"10,000\">\n</item>"},
         {}},
        {"a partial void",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.writer->vPrintFiscalItem(101, 1, "1", "A", 3000, 3, "UN", 1000, 2, "T", 3000);
             // Voids 100 at 2 decimals (1,00 unit) worth 1000 cents. 3,000 - 1,000 leaves quantity
             // 2,000, and 30,000 - 10,000 leaves the net value 20,000. The item is marked
             // cancelled even though the void is partial.
             t.writer->vPrintVoidFiscalItem(101, 1, true, "1", 100, 2, "UN", 1000, 2, "T", 1000);
         },
         {"<item cancelado=\"true\" seq=\"1\"", "quantidade=\"2,000\"", "valorTotal=\"30,000\" valorLiquido=\"20,000\""},
         {}},
        {"a whole void",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.item(101, 1, 1000);
             // A whole void only flags the item: its quantity and net value stay as they were.
             t.writer->vPrintVoidFiscalItem(101, 1, false, "1", 1000, 3, "UN", 1000, 2, "T", 1000);
         },
         {"<item cancelado=\"true\" seq=\"1\"", "quantidade=\"1,000\"", "valorLiquido=\"10,000\""},
         {}},
        {"items numbered 1, 2 and 4",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             // Item 4 follows a gap, so only seq 1 and 2 are expected.
             for (int number : {1, 2, 4}) t.item(101, number, 100);
         },
         {"seq=\"1\"", "seq=\"2\""},
         {"seq=\"4\""}},
        {"items out of order, a number given twice, an item after another coupon's",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             // Numbers arrive out of order at prices of 100 times the number. Each must still be
             // written with its own price.
             for (int number : {2, 1, 3}) t.item(101, number, 100 * number);
             // A second item 2 is expected to be ignored: its 999 (9,990) must not appear.
             t.item(101, 2, 999);
             t.coupon(102, 52);
             t.item(102, 1, 700);
             // Item 4 of coupon 101 arrives after coupon 102 has started, and must still join
             // coupon 101.
             t.item(101, 4, 400);
             // 2,000 less 0,50 gives item 2's net value of 1,500, even though coupon 102 came in
             // between.
             t.writer->vPrintDiscountFiscalItem(101, 2, 0, 50);
         },
         {"seq=\"1\" codigo=\"789100\" descricao=\"ARROZ\" quantidade=\"1,000\" unidade=\"UN\" "
          "valorUnitario=\"1,000\"",
          "seq=\"2\" codigo=\"789100\" descricao=\"ARROZ\" quantidade=\"1,000\" unidade=\"UN\" "
          "valorUnitario=\"2,000\" tributacao=\"T1800\" valorTotal=\"2,000\" valorLiquido=\"1,500\">\n"
          "<desconto tipo=\"$\" valorDesconto=\"0,50\" valorDescontado=\"0,50\"/>",
          "seq=\"3\" codigo=\"789100\" descricao=\"ARROZ\" quantidade=\"1,000\" unidade=\"UN\" "
          "valorUnitario=\"3,000\"",
          "seq=\"4\" codigo=\"789100\" descricao=\"ARROZ\" quantidade=\"1,000\" unidade=\"UN\" "
          "valorUnitario=\"4,000\"",
          "seq=\"1\" codigo=\"789100\" descricao=\"ARROZ\" quantidade=\"1,000\" unidade=\"UN\" "
          "valorUnitario=\"7,000\""},
         {"9,990"}},
        {"a subtotal kept when the total comes after its discount",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.writer->vPrintSubTotal(101, false, 5000);
             // 10 % of 50,00 is 5,00, so the total of 4500 matches the net subtotal 45,00.
             t.writer->vPrintDiscountSubtotal(101, false, false, 1000, 500);
             t.writer->vPrintTotal(101, false, 4500);
         },
         {"<subTotal valorBruto=\"50,00\" valorLiquido=\"45,00\">\n"
          "<desconto tipo=\"%\" valorDesconto=\"10,00\" valorDescontado=\"5,00\"/>\n</subTotal>"},
         {}},
        {"a subtotal increase cancelled",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             // The generation-III total supplies the gross subtotal 10,00 when no subtotal was
             // given.
             t.writer->vPrintTotal_III(101, false, 1000);
             t.writer->vPrintIncreaseSubtotal(101, false, 0, 100);
             t.writer->vPrintVoidIncreaseSubtotal(101, false, 100);
         },
         {"<subTotal valorBruto=\"10,00\" valorLiquido=\"10,00\">\n</subTotal>"},
         {"<acrescimo"}},
        {"no subtotal given",
         [](XmlWriterTest& t) { t.coupon(101, 51); },
         {"<subTotal valorBruto=\"0,00\" valorLiquido=\"0,00\">\n</subTotal>\n<pagamentos troco=\"0,00\">\n"
          "</pagamentos>\n</cupomFiscal>"},
         {"<mensagemPromocional>"}},
        {"negative amounts with one sign",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.writer->vPrintChange(101, false, -150);
             t.writer->vPrintPayment(101, false, "Estorno", "", "", -5);
             // Every negative amount is to carry a single leading sign, so ",-" must never appear.
             t.writer->vPrintFiscalItem(101, 1, "1", "A", 1000, 3, "UN", -1, 2, "T", -1);
         },
         {"troco=\"-1,50\"", "valor=\"-0,05\"", "valorUnitario=\"-0,010\"", "valorTotal=\"-0,010\""},
         {",-"}},
        {"payments in order, promotional lines that are not empty",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             t.writer->vPrintPayment(101, false, "Dinheiro", "", "", 1000);
             t.writer->vPrintPayment(101, false, "Cheque", "", "", 250);
             // The empty lines are skipped, and each line that is kept goes on its own line of the
             // element.
             t.writer->vPrintPromotionalLines(101, "", "LINHA 2", "", "", "", "", "", "LINHA 8");
         },
         {"<pagamento descricao=\"Dinheiro\" valor=\"10,00\"/>\n<pagamento descricao=\"Cheque\" valor=\"2,50\"/>\n"
          "</pagamentos>\n<mensagemPromocional>\nLINHA 2\nLINHA 8\n</mensagemPromocional>\n</cupomFiscal>"},
         {}},
        {"generation-III prices keep their decimals",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             // Generation-III prices keep their own decimals: 1234 is "1,234" at 3 decimals and
             // "12,34" at 2. Generation-one prices are always written with three.
             t.writer->vPrintFiscalItem_III(101, 1, "1", "A", 1000, 3, "UN", 1234, 3, "T", false, 123);
             t.writer->vPrintFiscalItem_III(101, 2, "2", "B", 100, 2, "UN", 1234, 2, "T", true, 1234);
         },
         {"quantidade=\"1,000\" unidade=\"UN\" valorUnitario=\"1,234\"",
          "quantidade=\"1,000\" unidade=\"UN\" valorUnitario=\"12,34\""},
         {}},
        {"a description cut to 233 characters",
         [](XmlWriterTest& t) {
             t.coupon(101, 51);
             // The temporary string lives until the end of the full expression, so its pointer is
             // valid for the whole call.
             t.item(101, 1, 100, std::string(240, 'D').c_str());
         },
         {"descricao=\"" + std::string(233, 'D') + "\""},
         {std::string(234, 'D')}},
        {"a COO voided twice over",
         [](XmlWriterTest& t) {
             t.coupon(103, 53);
             t.coupon(103, 54);
             // One void for the COO must mark both of its coupons cancelled.
             t.writer->vPrintVoidTicket(103);
         },
         {"<cupomFiscal cancelado=\"true\" dataHoraEmissao=\"01/03/2024 08:00:00\" ccf=\"53\"",
          "<cupomFiscal cancelado=\"true\" dataHoraEmissao=\"01/03/2024 08:00:00\" ccf=\"54\""},
         {"cancelado=\"false\""}},
        {"the second coupon of a COO gets what follows its header",
         [](XmlWriterTest& t) {
             t.coupon(103, 53);
             t.item(103, 1, 100, "FIRST");
             t.coupon(103, 54);
             t.item(103, 1, 200, "SECOND");
             // Everything after the second header belongs to CCF 54: its item and its 2,00
             // subtotal. The first coupon keeps 0,00.
             t.writer->vPrintTotal(103, false, 200);
         },
         {"ccf=\"53\" coo=\"103\"  dataMovimento=\"01/03/2024\" ecf=\"001\" loja=\"0001\">\n"
          "<estabelecimento razaoSocial=\"PADARIA EXEMPLO LTDA\" endereco=\"RUA DAS FLORES 100\" "
          "cnpj=\"12.345.678/0001-95\" ie=\"110042490114\" im=\"\"/>\n<itens>\n<item cancelado=\"false\" seq=\"1\" "
          "codigo=\"789100\" descricao=\"FIRST\"",
          "ccf=\"54\" coo=\"103\"  dataMovimento=\"01/03/2024\" ecf=\"001\" loja=\"0001\">\n"
          "<estabelecimento razaoSocial=\"PADARIA EXEMPLO LTDA\" endereco=\"RUA DAS FLORES 100\" "
          "cnpj=\"12.345.678/0001-95\" ie=\"110042490114\" im=\"\"/>\n<itens>\n<item cancelado=\"false\" seq=\"1\" "
          "codigo=\"789100\" descricao=\"SECOND\"",
          "<subTotal valorBruto=\"0,00\"", "<subTotal valorBruto=\"2,00\""},
         {}},
        {"calls for a COO without coupon, or another document's header",
         [](XmlWriterTest& t) {
             const STHEADERDATA h = header();
             const STCOUNTERS c = counters(105, 0);
             // Type 64 is another document's header, so COO 105 never gets a coupon.
             t.writer->vPrintHeader(64, &h, nullptr, &c, DAY_2024_03_01, 0, false, "");
             t.coupon(101, 51);
             t.item(105, 1, 100);
             t.writer->vPrintPayment(105, false, "Dinheiro", "", "", 100);
             t.writer->vPrintTotal(105, false, 100);
             // Coupon 101 has no item 9, so this discount must leave nothing.
             t.writer->vPrintDiscountFiscalItem(101, 9, 0, 10);
         },
         {"<itens>\n</itens>\n<subTotal valorBruto=\"0,00\""},
         {"coo=\"105\"", "Dinheiro", "<item ", "<desconto"}},
    };
    // Every case begins a fresh job. Its document must be well-formed and is printed whole when a
    // substring check fails.
    for (const auto& c : cases) {
        startJob();
        c.feed(*this);
        const std::string xml = document();
        std::string complaint;
        EXPECT_TRUE(wellFormed(XML_FILE, &complaint)) << c.what << ": " << complaint;
        for (const std::string& text : c.present)
            EXPECT_NE(xml.find(text), std::string::npos) << c.what << ": no " << text << "\n" << xml;
        for (const std::string& text : c.absent)
            EXPECT_EQ(xml.find(text), std::string::npos) << c.what << ": " << text << "\n" << xml;
    }
}

// Cents as the document writes them, with the decimals given ("5,300").
std::string decimal(long long cents, int decimals) {
    // At 3 decimals the cents become thousandths. For example, 530 cents becomes 5300, split as 5
    // and "300" to give "5,300". At 2 decimals, 5 cents gives 0 and "05", so "0,05".
    const long long scale = decimals == 3 ? 10 : 1;
    const long long value = cents * scale;
    const long long unit = decimals == 3 ? 1000 : 100;
    std::string fraction = std::to_string(value % unit);
    // Left-pads the fraction with zeros to the number of decimals, for example "5" to "05".
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    return std::to_string(value / unit) + "," + fraction;
}

// A job far larger than the writer keeps in memory: the coupons it wrote
// to its spill files come back whole, in their order, with the changes
// made to them after they left memory (the first coupon voided, an item of
// the second given a discount); the spill files leave nothing in the folder.
TEST_F(XmlWriterTest, LongJobKeepsEveryCoupon) {
    constexpr int COUPONS = 1500;
    constexpr int ITEMS = 4;
    // Totals differ between coupons through coo % 97. For COO 1000, 1000 % 97 is 30, so item 1
    // costs 130 and the coupon sums to 100 * 10 + 4 * 30 = 1120.
    const auto total = [](int coo, int n) { return 100LL * n + coo % 97; };
    for (int c = 0; c < COUPONS; ++c) {
        const int coo = 1000 + c;
        coupon(coo, c + 1);
        long long sum = 0;
        for (int n = 1; n <= ITEMS; ++n) {
            item(coo, n, total(coo, n));
            sum += total(coo, n);
        }
        writer->vPrintSubTotal(coo, false, sum);
        writer->vPrintPayment(coo, false, "Dinheiro", "", "", sum);
    }
    // The first coupon is voided after 1499 more coupons have followed it.
    writer->vPrintVoidFiscalTicket(1000, 0, 0, 0, 0);
    writer->vPrintDiscountFiscalItem(1001, 2, 0, 50);
    // Before the flush nothing is seen in the folder, not even the output name.
    EXPECT_EQ(files(), std::vector<std::string>{}) << "no spill file stays under its name";

    std::string expected = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<mfd>\n";
    for (int c = 0; c < COUPONS; ++c) {
        const int coo = 1000 + c;
        expected += std::string("<cupomFiscal cancelado=\"") + (coo == 1000 ? "true" : "false") +
                    "\" dataHoraEmissao=\"01/03/2024 08:00:00\" ccf=\"" + std::to_string(c + 1) + "\" coo=\"" +
                    std::to_string(coo) + "\"  dataMovimento=\"01/03/2024\" ecf=\"001\" loja=\"0001\">\n"
                    "<estabelecimento razaoSocial=\"PADARIA EXEMPLO LTDA\" endereco=\"RUA DAS FLORES 100\" "
                    "cnpj=\"12.345.678/0001-95\" ie=\"110042490114\" im=\"\"/>\n<itens>\n";
        long long sum = 0;
        for (int n = 1; n <= ITEMS; ++n) {
            // Only item 2 of COO 1001 carries the discount of 50 given late.
            const bool discounted = coo == 1001 && n == 2;
            const std::string price = decimal(total(coo, n), 3);
            expected += "<item cancelado=\"false\" seq=\"" + std::to_string(n) +
                        "\" codigo=\"789100\" descricao=\"ARROZ\" quantidade=\"1,000\" unidade=\"UN\" "
                        "valorUnitario=\"" + price + "\" tributacao=\"T1800\" valorTotal=\"" + price +
                        "\" valorLiquido=\"" + decimal(total(coo, n) - (discounted ? 50 : 0), 3) + "\">\n";
            if (discounted) expected += "<desconto tipo=\"$\" valorDesconto=\"0,50\" valorDescontado=\"0,50\"/>\n";
            expected += "</item>\n";
            sum += total(coo, n);
        }
        // No discounts on subtotals were fed, so the gross and net subtotals and the single
        // payment all equal the items' sum, and the change is 0,00.
        expected += "</itens>\n<subTotal valorBruto=\"" + decimal(sum, 2) + "\" valorLiquido=\"" + decimal(sum, 2) +
                    "\">\n</subTotal>\n<pagamentos troco=\"0,00\">\n<pagamento descricao=\"Dinheiro\" valor=\"" +
                    decimal(sum, 2) + "\"/>\n</pagamentos>\n</cupomFiscal>\n";
    }
    expected += "</mfd>";
    EXPECT_EQ(document(), expected);
    // After the flush only the output remains in the folder.
    EXPECT_EQ(files(), std::vector<std::string>{XML_FILE});
}

// The descricao attributes of the document in their order.
std::vector<std::string> descriptions(const std::string& document) {
    std::vector<std::string> found;
    const std::string name = " descricao=\"";
    // Each search resumes one character past the last "<item ", so every item is visited once and
    // in document order.
    for (size_t at = document.find("<item "); at != std::string::npos; at = document.find("<item ", at + 1)) {
        // Takes the first descricao attribute after the item's start; its value runs up to the
        // next double quote.
        const size_t start = document.find(name, at) + name.size();
        found.push_back(document.substr(start, document.find('"', start) - start));
    }
    return found;
}

// Descriptions of every length, short and long ones mixed in coupons far
// more than the writer keeps in memory, come back each with its item: cut
// to 233 characters, markup escaped.
TEST_F(XmlWriterTest, DescriptionsOfEveryLengthComeBackWithTheirItems) {
    constexpr int COUPONS = 1500;
    // Texts of several lengths. One ends in a markup character, one is 234 characters and one is
    // 242, so some must be cut.
    const std::string texts[] = {std::string(47, 'A') + "&", std::string(48, 'B') + "<", std::string(49, 'C'),
                                 "FEIJAO", std::string(232, 'D') + "EF", std::string(242, 'G')};
    // The cut counts the given characters before escaping: 47 A's and "&" stay whole and grow to
    // 52 characters, while 232 D's and "EF" lose the F.
    const std::string written[] = {std::string(47, 'A') + "&amp;", std::string(48, 'B') + "&lt;",
                                   std::string(49, 'C'), "FEIJAO", std::string(232, 'D') + "E",
                                   std::string(233, 'G')};
    std::vector<std::string> expected;
    for (int c = 0; c < COUPONS; ++c) {
        const int coo = 1000 + c;
        coupon(coo, c + 1);
        for (int n = 1; n <= 3; ++n) {
            // Texts rotate by coupon and item number; for example, coupon 0 item 1 takes the
            // second text. Building the expected list in the order fed checks both order and
            // pairing.
            const size_t which = static_cast<size_t>(c + n) % (sizeof texts / sizeof texts[0]);
            item(coo, n, 100, texts[which].c_str());
            expected.push_back(written[which]);
        }
    }
    EXPECT_EQ(descriptions(document()), expected);
}

// What xmllint reads at the XPath in the file, in UTF-8 (without the line
// feed xmllint adds).
std::string readBack(const std::string& file, const std::string& xpath) {
    // The value goes through a file named after the document. Error output is redirected there
    // too, so a failing query shows up in the value.
    const std::string out = file + ".value";
    // The XPath is quoted with single quotes, so it must not itself contain one.
    const std::string command = "xmllint --xpath '" + xpath + "' " + file + " > " + out + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << xpath;
    std::string value = zavrotest::readFile(out);
    // Removing the value file keeps it out of files() and out of the folder checks made at
    // teardown.
    std::remove(out.c_str());
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// Texts with markup characters, Latin-1 letters and control characters
// come back from a conforming reader as they were given (a control
// character that XML cannot carry as a blank).
TEST_F(XmlWriterTest, TextsReadBackAsGiven) {
    // A company name holding every character that needs escaping in an attribute.
    coupon(101, 51, DAY_2024_03_01, 0, false, header("A&B<C>D\"E'F"));
    writer->vPrintFiscalItem(101, 1, "<&>", "A\xC7\xC3O \xC9 BOA", 1000, 3, "UN", 100, 2, "T1800", 100);
    // Tab, line feed and carriage return in an attribute come back unchanged only if written as
    // character references. An XML reader turns literal ones into spaces.
    writer->vPrintPayment(101, false, "TAB\tLF\nCR\rEND", "", "", 100);
    // 0x01 and 0x1F cannot appear in XML 1.0, so they are expected back as blanks.
    writer->vPrintPromotionalLines(101, "X\x01Y\x1FZ \"&'", "", "", "", "", "", "", "");
    writer->vFlushBuffer();
    ASSERT_FALSE(writer->bFailed());
    const struct {
        const char* xpath;
        std::string expected;
    } cases[] = {
        {"string(//estabelecimento/@razaoSocial)", "A&B<C>D\"E'F"},
        {"string(//item/@codigo)", "<&>"},
        {"string(//item/@descricao)", "A\xC3\x87\xC3\x83O \xC3\x89 BOA"},
        {"string(//pagamento/@descricao)", "TAB\tLF\nCR\rEND"},
        {"string(//mensagemPromocional)", "\nX Y Z \"&'\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(readBack(XML_FILE, c.xpath), c.expected) << c.xpath;
}

TEST(XmlDatesTest, DayNumbersAndSecondsAsDateAndTime) {
    const struct {
        int day;
        const char* date;
    } dates[] = {{0, "01/01/2000"}, {59, "29/02/2000"}, {DAY_2009_10_05, "05/10/2009"}, {13880, "01/01/2038"},
                 {40000, "08/07/2109"}};
    for (const auto& d : dates) {
        // Ten characters of "dd/mm/yyyy" plus the terminator.
        char out[11];
        DOCXML::vConvertDate(d.day, out);
        EXPECT_STREQ(out, d.date) << d.day;
    }
    const struct {
        int seconds;
        const char* time;
    } times[] = {{0, "00:00:00"}, {SECONDS_14_03_07, "14:03:07"}, {86399, "23:59:59"}, {90000, "25:00:00"},
                 {-3661, "01:01:01"}, {360000, "00:00:00"}};
    for (const auto& t : times) {
        // Eight characters of "hh:mm:ss" plus the terminator.
        char out[9];
        DOCXML::vConvertTime(t.seconds, out);
        EXPECT_STREQ(out, t.time) << t.seconds;
    }
}

}  // namespace
