// The query exports against known printer answers: the layout of every
// table, total, counter and date they write, and the rules of the tables
// (pseudo rates, taxes, entries left out, the open document's state).
#include <cstring>
#include <map>
#include <string>

#include "api_fixture.h"

using namespace apitest;
using namespace zavrocmd;
using zavrotest::ReplySpec;

namespace {

// Data fields first..last of a reply, "0" unless given.
std::vector<std::string> fields(int first, int last, const std::map<int, std::string>& given) {
    std::vector<std::string> data;
    for (int field = first; field <= last; ++field) {
        const auto at = given.find(field);
        data.push_back(at != given.end() ? at->second : "0");
    }
    return data;
}

ReplySpec accumulators(const std::map<int, std::string>& given) { return reply(fields(6, 26, given)); }

std::string zeros(size_t n) { return std::string(n, '0'); }

// A number right-aligned in zeros.
std::string padded(const std::string& digits, size_t width) { return zeros(width - digits.size()) + digits; }

class Queries : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_EQ(openByPath(), 0);
    }
    // The firmware build the next build-dependent query reads (6/29).
    void useBuild(const std::string& build) {
        clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
        clsZavroInterface.iFirmwareBuild = -1;
        printer.script(INTERNAL_DATA.pszCode, "0000", reply(fields(6, 23, {{23, build}})));
    }
};

struct TextCase {
    const char* name;
    int (*query)(char*);
    const char* code;
    const char* extension;
    ReplySpec answer;
    std::string expected;
};

}  // namespace

TEST_F(Queries, SingleOutputLayouts) {
    const ReplySpec fiscalization =
        reply(fields(6, 17, {{11, "12.345 678"}, {12, " 1 2 3 "}, {13, "ABC DEF"}, {14, "001"}, {15, "12"}}));
    const ReplySpec internalData = reply(fields(6, 23,
                                                {{6, "100"},
                                                 {7, "200"},
                                                 {8, "300"},
                                                 {9, "400"},
                                                 {10, "500"},
                                                 {13, "800"},
                                                 {14, "900"},
                                                 {16, "1100"},
                                                 {17, "1200"},
                                                 {19, "1400"},
                                                 {20, "1500"}}));
    const ReplySpec journal =
        reply({"01022010", "080000", "02022010", "181500", "1", "22", "333", "4444", "55555", "666666", "S", "N", "S"});
    const std::string journalData = "0102201008000002022010181500" + padded("1", 6) + padded("22", 6) +
                                    padded("333", 6) + padded("4444", 6) + padded("55555", 6) + "666666" + "101";
    const TextCase cases[] = {
        {"owner data", ZAVRO_Obter_Dados_Usuario, FISCALIZATION_TABLE.pszCode, "0000", fiscalization,
         std::string(9, ' ') + "12.345678" + std::string(12, ' ') + "123" + std::string(9, ' ') + "ABCDEF"},
        {"ECF and store", ZAVRO_Obter_Numero_ECF_Loja, FISCALIZATION_TABLE.pszCode, "0000", fiscalization, "001  12"},
        {"ICMS net sale", ZAVRO_Obter_Venda_Liquida_ICMS, ACCUMULATORS.pszCode, "0000", accumulators({{13, "123456"}}),
         "0000000123456"},
        {"ISSQN net sale", ZAVRO_Obter_Venda_Liquida_ISSQN, ACCUMULATORS.pszCode, "0000", accumulators({{10, "42"}}),
         "0000000000042"},
        {"voids", ZAVRO_Obter_Total_Cancelado, ACCUMULATORS.pszCode, "0000",
         accumulators({{8, "1"}, {11, "22"}, {17, "333"}}),
         padded("1", 17) + padded("22", 17) + padded("333", 17)},
        {"tax totals past 32 bits", ZAVRO_Obter_Total_Aliquotas, ACCUMULATORS.pszCode, "0000",
         accumulators({{13, "3000000000"}, {10, "5"}, {16, "7"}}),
         "00000003000000000" + padded("5", 17) + padded("7", 17)},
        {"gross", ZAVRO_Obter_Total_Bruto, ACCUMULATORS.pszCode, "0000",
         accumulators({{7, "98765"}}), padded("98765", 17)},
        {"discounts", ZAVRO_Obter_Total_Descontos, ACCUMULATORS.pszCode, "0000",
         accumulators({{9, "1"}, {12, "2"}, {18, "3"}}),
         padded("1", 17) + padded("2", 17) + padded("3", 17)},
        {"increases", ZAVRO_Obter_Total_Acrescimos, ACCUMULATORS.pszCode, "0000",
         accumulators({{14, "4"}, {15, "5"}, {19, "6"}}),
         padded("4", 17) + padded("5", 17) + padded("6", 17)},
        {"grand total", ZAVRO_Obter_GT, ACCUMULATORS.pszCode, "0000",
         accumulators({{6, "123456"}}), padded("123456", 18)},
        {"journal date", ZAVRO_Obter_Data_Hora_Jornada, JOURNAL_TABLE.pszCode, "0000", journal, "01022010080000"},
        {"journal data", ZAVRO_Obter_Dados_Jornada, JOURNAL_TABLE.pszCode, "0000", journal, journalData},
        {"clock", ZAVRO_Obter_Hora_Relogio, REAL_TIME_CLOCK.pszCode, "0000",
         reply({"04032021", "050607"}), "04032021050607"},
        {"currency", ZAVRO_Obter_Simbolo_Moeda, CURRENCY_SYMBOL.pszCode, "0000", reply({"R$"}), "  R$"},
        {"ISS discount", ZAVRO_Obter_Desconto_Iss, ISS_DISCOUNT.pszCode, "0000", reply({"SN"}), "S"},
        {"lines", ZAVRO_Obter_Linhas_Impressas, INTERNAL_DATA.pszCode, "0000", internalData, "000000100"},
        {"sale lines", ZAVRO_Obter_Linhas_Impressas_Vendas, INTERNAL_DATA.pszCode, "0000", internalData, "000000200"},
        {"report lines", ZAVRO_Obter_Linhas_Impressas_RG, INTERNAL_DATA.pszCode, "0000", internalData, "000000300"},
        {"slip lines", ZAVRO_Obter_Linhas_Impressas_CCD, INTERNAL_DATA.pszCode, "0000", internalData, "000000400"},
        {"payment lines", ZAVRO_Obter_Linhas_Impressas_Pagamentos, INTERNAL_DATA.pszCode, "0000",
         internalData, "000000500"},
        {"items sold", ZAVRO_Obter_Total_Itens_Vendidos, INTERNAL_DATA.pszCode, "0000", internalData, "000000800"},
        {"X reports", ZAVRO_Obter_Total_Leituras_X_Impressas, INTERNAL_DATA.pszCode, "0000", internalData, "000000900"},
        {"fiscal memory", ZAVRO_Obter_Estado_Memoria_Fiscal, INTERNAL_DATA.pszCode, "0000",
         internalData, "000001100000001200"},
        {"detail memory", ZAVRO_Obter_Estado_MFD, INTERNAL_DATA.pszCode, "0000", internalData, "000001400000001500"},
        {"characters per line", ZAVRO_Obter_Caracteres_Linha, CHARS_PER_LINE.pszCode, "0000", reply({"48"}), "048"},
        {"last item", ZAVRO_Obter_Numero_Ultimo_Item, LAST_ITEM.pszCode, "0000", reply({"7"}), "007"},
        {"operator in the host's code", ZAVRO_Obter_Operador, OPERATOR.pszCode, "0000", reply({"Jo\x87o"}), "Jo\xE7o"},
        {"long operator", ZAVRO_Obter_Operador, OPERATOR.pszCode, "0000", reply({"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}),
         "ABCDEFGHIJKLMNOPQRST"},
        {"ICMS total", ZAVRO_Obter_Total_ICMS, VAT_TABLE.pszCode, "0000",
         reply({"T1", "1800", "1000", "S1", "0500", "200", "T2", "0700", "50"}), "0000000001050"},
        {"ISSQN total", ZAVRO_Obter_Total_ISSQN, VAT_TABLE.pszCode, "0000",
         reply({"T1", "1800", "1000", "S1", "0500", "200", "T2", "0700", "50"}), "0000000000200"},
    };
    for (const TextCase& c : cases) {
        printer.script(c.code, c.extension, c.answer);
        char out[1024];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(c.query(out), 0) << c.name;
        EXPECT_EQ(std::string(out), c.expected) << c.name;
    }
}

// Each text output keeps within its documented width, and writes nothing
// past its terminator, however long the printer's fields.
TEST_F(Queries, OutputsKeepWithinTheirWidths) {
    struct WidthCase {
        const char* name;
        int (*query)(char*);
        const char* code;
        size_t fields;
        size_t width;  // the public header's width, without the terminator
    };
    const WidthCase cases[] = {
        {"status", ZAVRO_Obter_Estado_Impressora, PRINTER_STATUS.pszCode, 0, 20},
        {"owner data", ZAVRO_Obter_Dados_Usuario, FISCALIZATION_TABLE.pszCode, 12, 48},
        {"cliche", ZAVRO_Obter_Cliche_Usuario, FISCALIZATION_TABLE.pszCode, 12, 160},
        {"ECF and store", ZAVRO_Obter_Numero_ECF_Loja, FISCALIZATION_TABLE.pszCode, 12, 46},
        {"printer data", ZAVRO_Obter_Dados_Impressora, SERIALIZATION_TABLE.pszCode, 9, 108},
        {"net sale", ZAVRO_Obter_Venda_Liquida_ICMS, ACCUMULATORS.pszCode, 21, 13},
        {"ICMS total", ZAVRO_Obter_Total_ICMS, VAT_TABLE.pszCode, 3, 13},
        {"voids", ZAVRO_Obter_Total_Cancelado, ACCUMULATORS.pszCode, 21, 51},
        {"gross", ZAVRO_Obter_Total_Bruto, ACCUMULATORS.pszCode, 21, 17},
        {"grand total", ZAVRO_Obter_GT, ACCUMULATORS.pszCode, 21, 18},
        {"journal date", ZAVRO_Obter_Data_Hora_Jornada, JOURNAL_TABLE.pszCode, 13, 14},
        {"journal data", ZAVRO_Obter_Dados_Jornada, JOURNAL_TABLE.pszCode, 13, 67},
        {"clock", ZAVRO_Obter_Hora_Relogio, REAL_TIME_CLOCK.pszCode, 2, 14},
        {"currency", ZAVRO_Obter_Simbolo_Moeda, CURRENCY_SYMBOL.pszCode, 1, 4},
        {"ISS discount", ZAVRO_Obter_Desconto_Iss, ISS_DISCOUNT.pszCode, 1, 1},
        {"counters", ZAVRO_Obter_Contadores, COUNTERS.pszCode, 14, 84},
        {"lines", ZAVRO_Obter_Linhas_Impressas, INTERNAL_DATA.pszCode, 18, 9},
        {"fiscal memory", ZAVRO_Obter_Estado_Memoria_Fiscal, INTERNAL_DATA.pszCode, 18, 18},
        {"characters per line", ZAVRO_Obter_Caracteres_Linha, CHARS_PER_LINE.pszCode, 1, 3},
        {"last item", ZAVRO_Obter_Numero_Ultimo_Item, LAST_ITEM.pszCode, 1, 3},
        {"operator", ZAVRO_Obter_Operador, OPERATOR.pszCode, 1, 20},
        {"last document", ZAVRO_Obter_Informacao_Ultimo_Documento, LAST_DOCUMENT.pszCode, 4,
         30},
        {"library version", ZAVRO_Obter_Versao_DLL, PRINTER_STATUS.pszCode, 0, 5},
    };
    const std::string longField(200, '9');
    for (const WidthCase& c : cases) {
        printer.script(c.code, "*", reply(std::vector<std::string>(c.fields, longField)));
        char out[1024];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(c.query(out), 0) << c.name;
        EXPECT_LE(strnlen(out, sizeof out), c.width) << c.name;
        EXPECT_EQ(std::string(out + c.width + 1, 16), std::string(16, 'x')) << c.name;
    }
}

TEST_F(Queries, TaxRateTableEndsWithThePseudoRates) {
    printer.script(VAT_TABLE.pszCode, "0000", reply({"T1", "1800", "1000", "S1", "500", "200"}));
    printer.script(ACCUMULATORS.pszCode, "0000",
                   accumulators({{21, "1"}, {22, "2"}, {23, "3"}, {24, "4"}, {25, "5"}, {26, "6"}}));
    char out[1024];
    ASSERT_EQ(ZAVRO_Obter_Tabela_Aliquotas(out), 0);
    EXPECT_EQ(std::string(out), "T11800" + padded("1000", 17) + "S10500" + padded("200", 17) + "F     " +
                                    padded("1", 17) + "I     " + padded("2", 17) + "N     " + padded("3", 17) +
                                    "FS    " + padded("4", 17) + "IS    " + padded("5", 17) + "NS    " +
                                    padded("6", 17));
}

// The current transaction's table and its taxes: total x rate / 10000 per
// row, the remainder dropped.
TEST_F(Queries, TransactionTaxesSumTheRowsOfEachKind) {
    printer.script(VAT_TABLE.pszCode, "0001", reply({"T1", "1800", "1000", "S1", "0500", "200", "T2", "0001", "9999"}));
    printer.script(ACCUMULATORS.pszCode, "0001", accumulators({}));
    char table[600];
    char icms[32];
    char iss[32];
    ASSERT_EQ(ZAVRO_Obter_Tabela_Aliquotas_Cupom(table, icms, iss), 0);
    EXPECT_STREQ(icms, "00000000000000180");
    EXPECT_STREQ(iss, "00000000000000010");
    EXPECT_EQ(std::strlen(table), 9 * 23u);
    // The table is cut at 532 characters; no output is required.
    std::vector<std::string> many;
    for (int rate = 0; rate < 25; ++rate) many.insert(many.end(), {"T" + std::to_string(rate % 10), "0100", "100"});
    printer.script(VAT_TABLE.pszCode, "0001", reply(many));
    ASSERT_EQ(ZAVRO_Obter_Tabela_Aliquotas_Cupom(table, nullptr, nullptr), 0);
    EXPECT_EQ(std::strlen(table), 532u);
    EXPECT_EQ(ZAVRO_Obter_Tabela_Aliquotas_Cupom(nullptr, nullptr, nullptr), 0);
}

TEST_F(Queries, JournalTotalsWithAndWithoutRatePairs) {
    const std::string head = "0012" + padded("34", 6) + padded("56", 6) + padded("78", 14);
    std::map<int, std::string> given = {{6, "12"}, {7, "34"}, {8, "56"}, {9, "78"}, {28, "1"}, {29, "2"}, {30, "3"}};
    const std::string tail = padded("1", 8) + padded("2", 6) + padded("3", 17);
    std::vector<std::string> noPairs = fields(6, 30, given);
    std::vector<std::string> threePairs = noPairs;
    threePairs.insert(threePairs.end(), {"1800", "100", "0700", "200", "0500", "300"});
    struct Case {
        std::vector<std::string> data;
        std::string pairs;
    };
    const Case cases[] = {
        {noPairs, ""},
        {threePairs, "1800" + padded("100", 13) + "0700" + padded("200", 13) + "0500" + padded("300", 13)}};
    for (const Case& c : cases) {
        printer.script(JOURNAL_TOTAL.pszCode, "0000", reply(c.data));
        char out[700];
        ASSERT_EQ(ZAVRO_Obter_Total_Jornada('T', const_cast<char*>("01022010"), out), 0);
        EXPECT_EQ(std::string(out), head + zeros(18 * 13) + tail + c.pairs);
        EXPECT_EQ(std::strlen(out), 295 + c.pairs.size());
    }
}

// 'T' asks the first variant, any other kind the second; a null kind text is kind 0.
TEST_F(Queries, JournalTotalKinds) {
    logAt(1);
    char out[700];
    ASSERT_EQ(ZAVRO_Obter_Total_Jornada('M', const_cast<char*>("022010"), out), 0);
    ASSERT_EQ(ZAVRO_Obter_Total_JornadaEX(const_cast<char*>("T"), const_cast<char*>("01022010"), out), 0);
    ASSERT_EQ(ZAVRO_Obter_Total_JornadaEX(nullptr, const_cast<char*>("01022010"), out), 0);
    EXPECT_EQ(framesOf(JOURNAL_TOTAL.pszCode, "0001"), 2u);
    EXPECT_EQ(framesOf(JOURNAL_TOTAL.pszCode, "0000"), 1u);
    const std::vector<std::string> lines = dayLogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "HLI ZAVRO_Obter_Total_Jornada");
    EXPECT_EQ(lines[1].substr(0, 23), "HLO {\"0\", \"022010\", \"00");
}

// Entries that fail after the first are left out; the next ones move up.
TEST_F(Queries, PaymentTableLeavesOutEntriesThatFail) {
    std::vector<ReplySpec> entries;
    for (int entry = 1; entry <= 20; ++entry)
        entries.push_back(reply({"Cart\x84o " + std::to_string(entry), std::to_string(entry), "7",
                                 entry % 2 == 0 ? "0" : (entry == 3 ? "" : "1")},
                                entry == 5 ? 0x0101 : 0));
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "0000", entries);
    char out[1024];
    ASSERT_EQ(ZAVRO_Obter_Tabela_Pagamentos(out), 0);
    const std::string table = out;
    ASSERT_EQ(table.size(), 19 * 44u);
    EXPECT_EQ(table.substr(0, 44), "01Cart\xE4o 1       " + padded("1", 13) + padded("7", 13) + "S");
    EXPECT_EQ(table.substr(44, 44).back(), 'N');
    EXPECT_EQ(table.substr(88, 44).back(), 'S');
    EXPECT_EQ(table.substr(3 * 44, 2), "04");
    EXPECT_EQ(table.substr(4 * 44, 2), "06");
}

// Nothing is written, and the kept copy stays unread, when the first entry fails.
TEST_F(Queries, AFailingFirstEntryFailsTheTable) {
    printer.script(TOTALIZER_VALUES.pszCode, "0000", reply({}, 0x0102));
    unsigned char cache[1024];
    EXPECT_EQ(clsZavroInterface.dwGetPaymentTableFromMem(cache), 1);
    EXPECT_EQ(clsZavroInterface.szPaymentTable[0], CACHE_UNREAD);
    char out[1024] = "x";
    EXPECT_EQ(ZAVRO_Obter_Tabela_Pagamentos(out), 1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(statusRecord(), "00000000000000000102");
    EXPECT_EQ(framesOf(TOTALIZER_VALUES.pszCode, "0000"), 2u);
}

TEST_F(Queries, NonFiscalAndReportTables) {
    struct Case {
        int (*query)(char*);
        const char* extension;
        std::vector<std::string> data;
        std::string entry;
    };
    const Case cases[] = {
        {ZAVRO_Obter_Tabela_NaoFiscais,
         "0001",
         {"Sangria", "1234", "7"},
         "Sangria        " + padded("1234", 13) + "0007"},
        {ZAVRO_Obter_Tabela_Relatorios_Gerenciais, "0002", {"Caixa", "12"}, "Caixa          0012"},
    };
    for (const Case& c : cases) {
        printer.script(TOTALIZER_VALUES.pszCode, c.extension, reply(c.data));
        char out[1024];
        ASSERT_EQ(c.query(out), 0) << c.extension;
        const std::string table = out;
        ASSERT_EQ(table.size(), 20 * (2 + c.entry.size())) << c.extension;
        EXPECT_EQ(table.substr(0, 2 + c.entry.size()), "01" + c.entry);
        EXPECT_EQ(table.substr(19 * (2 + c.entry.size()), 2), "20");
    }
}

// The document open, from the low four bits of the fiscal status word.
TEST_F(Queries, TicketStatusByDocumentKind) {
    printer.script(TICKET_INFORMATION.pszCode, "0000",
                   reply({"123", "4567", "89", "1", "2", "3", "4", "5", "6", "7", "1"}));
    printer.script(NONFISCAL_INFORMATION.pszCode, "0000", reply({"11", "22", "33", "4", "5", "6", "7", "8", "9"}));
    struct Case {
        uint16_t fiscalStatus;
        std::string expected;
    };
    const Case cases[] = {
        {0x0000, "00"},
        {0x0002, "02"},
        {0x0003, "03"},
        {0x0004, "04"},
        {0x0015, "00"},
        {0x0001, "01000123" + padded("4567", 13) + padded("89", 13) + "000100020003" + "0405060701"},
        {0x0008, "05000011" + padded("22", 13) + padded("33", 13) + "000400050006" + "0000070809"},
    };
    for (const Case& c : cases) {
        printer.script(PRINTER_STATUS.pszCode, "0000", statusWords(0, c.fiscalStatus));
        char out[64];
        ASSERT_EQ(ZAVRO_Obter_Estado_Cupom(out), 0) << c.fiscalStatus;
        EXPECT_EQ(std::string(out), c.expected) << c.fiscalStatus;
    }
}

// Builds 244 to 268 refuse the query while printer status bit 9 is set.
TEST_F(Queries, TicketStatusRefusedOnSomeBuilds) {
    struct Case {
        const char* build;
        int result;
        std::string returnCode;
    };
    const Case cases[] = {{"250", 1, "0102"}, {"269", 0, "0000"}, {"243", 0, "0000"}};
    for (const Case& c : cases) {
        useBuild(c.build);
        printer.script(PRINTER_STATUS.pszCode, "0000", statusWords(0x0200, 0x0002));
        char out[64] = "";
        EXPECT_EQ(ZAVRO_Obter_Estado_Cupom(out), c.result) << c.build;
        EXPECT_EQ(statusRecord().substr(16), c.returnCode) << c.build;
    }
}

// The item query checks the open document once per document.
TEST_F(Queries, ItemInformationChecksTheDocumentOnce) {
    printer.script(PRINTER_STATUS.pszCode, "0000", statusWords(0, 0x0001));
    printer.script(TICKET_INFORMATION.pszCode, "0000", reply({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1"}));
    printer.script(ITEM_VALUES.pszCode, "0000",
                   reply({"7891234", "1500", "UN", "250", "T1", "375", "0", "375", "end"}));
    const std::string expected = "       7891234" + padded("1500", 8) + " UN" + padded("250", 12) + "T1" +
                                 padded("375", 12) + zeros(12) + padded("375", 12);
    char out[128];
    ASSERT_EQ(ZAVRO_Obter_Informacao_Item(const_cast<char*>("001"), out), 0);
    EXPECT_EQ(std::string(out), expected);
    EXPECT_EQ(framesOf(TICKET_INFORMATION.pszCode, "0000"), 1u);
    ASSERT_EQ(ZAVRO_Obter_Informacao_Item(const_cast<char*>("001"), out), 0);
    EXPECT_EQ(framesOf(TICKET_INFORMATION.pszCode, "0000"), 1u);
    EXPECT_EQ(framesOf(ITEM_VALUES.pszCode, "0000"), 2u);
}

TEST_F(Queries, ItemInformationWithoutAnOpenDocument) {
    char out[128] = "x";
    EXPECT_EQ(ZAVRO_Obter_Informacao_Item(const_cast<char*>("001"), out), 1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(statusRecord().substr(16), "0101");
    EXPECT_EQ(framesOf(ITEM_VALUES.pszCode, "0000"), 0u);
}

// These work on the port as it is: no status query follows them.
TEST_F(Queries, PortStateQueries) {
    printer.script(COMMAND_LOG.pszCode, "0000", reply({"ABC"}));
    printer.script(FISCALIZATION_TABLE.pszCode, "0000", reply(fields(6, 17, {{17, "3"}})));
    printer.script(INTERNAL_DATA.pszCode, "0000", reply(fields(6, 23, {{22, "Xyz"}})));
    char log[300];
    char size[8];
    ASSERT_EQ(ZAVRO_Obter_Log_Comandos(log, size), 0);
    EXPECT_STREQ(log, "ABC");
    EXPECT_STREQ(size, "003");
    char user[4] = "xy";
    ASSERT_EQ(ZAVRO_Obter_Numero_Usuario(user), 0);
    EXPECT_STREQ(user, "3");
    unsigned char switches[2] = {'a', 'b'};
    ASSERT_EQ(ZAVRO_Obter_Estado_Microchaves(switches), 0);
    EXPECT_EQ(switches[0], 'X');
    EXPECT_EQ(switches[1], 'b');
    EXPECT_EQ(framesOf(PRINTER_STATUS.pszCode, "0000"), 0u);
}

TEST_F(Queries, StatusBitsAndTheMessageOfTheLastReturnCode) {
    printer.script(CURRENCY_SYMBOL.pszCode, "0000", reply({}, 0x0A11));
    char symbol[8];
    ASSERT_EQ(ZAVRO_Obter_Simbolo_Moeda(symbol), 1);
    printer.script(PRINTER_STATUS.pszCode, "0000", statusWords(0x8001, 0x0002));
    char printerBits[20];
    char fiscalBits[20];
    char code[8];
    char message[64];
    ASSERT_EQ(ZAVRO_Obter_Estado_ImpressoraEX(printerBits, fiscalBits, code, message), 0);
    EXPECT_STREQ(printerBits, "1000000000000001");
    EXPECT_STREQ(fiscalBits, "0000000000000010");
    EXPECT_STREQ(code, "0a11");
    EXPECT_STREQ(message, "Cancelamento de desconto e acrescimo somente para item atual");
}

TEST_F(Queries, StatusBitsAfterAFailedOpenLeaveOnlyTheMessage) {
    pointNumberedPorts({2});
    ASSERT_EQ(ZAVRO_Serial_Fechar_Porta(), 0);
    ASSERT_EQ(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(9600, 2), 0);
    ASSERT_EQ(ZAVRO_Serial_Abrir_Porta(9600, 2), 0);
    char printerBits[20] = "x";
    char fiscalBits[20] = "x";
    char code[8] = "x";
    char message[64];
    EXPECT_EQ(ZAVRO_Obter_Estado_ImpressoraEX(printerBits, fiscalBits, code, message), 1);
    EXPECT_STREQ(printerBits, "");
    EXPECT_STREQ(fiscalBits, "");
    EXPECT_STREQ(code, "");
    EXPECT_STREQ(message, "Erro nao existente na tabela.");
}

TEST_F(Queries, MessagesOfReturnCodes) {
    struct Case {
        const char* code;
        int result;
        const char* message;
    };
    const Case cases[] = {{"0a11", 0, "Cancelamento de desconto e acrescimo somente para item atual"},
                          {"0000", 0, "Resultado sem erro"},
                          {"zzzz", 1, "Erro nao existente na tabela."},
                          {nullptr, 1, "Erro nao existente na tabela."}};
    for (const Case& c : cases) {
        char message[64];
        EXPECT_EQ(ZAVRO_Obter_Mensagem_Erro(const_cast<char*>(c.code), message), c.result);
        EXPECT_STREQ(message, c.message);
    }
}

// A printer without the query has neither setting: "N", "N" and success.
TEST_F(Queries, RoundingOnAPrinterWithoutTheQuery) {
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "0000", reply({}, 514));
    char roundTrunc[4];
    char manufactured[4];
    ASSERT_EQ(ZAVRO_Obter_Arredonda_Trunca_Fabricacao(roundTrunc, manufactured), 0);
    EXPECT_STREQ(roundTrunc, "N");
    EXPECT_STREQ(manufactured, "N");
    EXPECT_EQ(statusRecord().substr(16), "0000");
}

TEST_F(Queries, FlagsAndTheLibraryVersion) {
    logAt(1);
    printer.script(DAYLIGHT_SAVING_MODE.pszCode, "0000", reply({"S"}));
    bool on = false;
    ASSERT_EQ(ZAVRO_Obter_Estado_Horario_Verao(&on), 0);
    EXPECT_TRUE(on);
    char version[8];
    ASSERT_EQ(ZAVRO_Obter_Versao_DLL(version), 0);
    EXPECT_STREQ(version, "3.1.0");
    const std::vector<std::string> lines = dayLogLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"HLI ZAVRO_Obter_Estado_Horario_Verao", "HLO {\"0\", \"T\"}",
                                               "HLI ZAVRO_Obter_Versao_DLL", "HLO {\"0\", \"3.1.0\"}"}));
}

// ---- Operations the exports of later families use ----

// The tax-rate table is read once; in agent mode it is kept in the printer
// folder, where the next reading finds it without asking the printer.
TEST_F(Queries, TaxRateTableIsKeptOnceRead) {
    printer.script(VAT_TABLE.pszCode, "0000", reply({"T1", "1800", "1000"}));
    unsigned char table[VAT_TABLE_TEXT_SIZE];
    ASSERT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    const std::string first = reinterpret_cast<char*>(table);
    EXPECT_EQ(first.substr(0, 23), "T11800" + padded("1000", 17));
    ASSERT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    EXPECT_EQ(framesOf(VAT_TABLE.pszCode, "0000"), 1u);

    clsZavroInterface.bAgentMode = true;
    ASSERT_EQ(clsZavroInterface.dwGetZavroPrinterPath(), 0);
    clsZavroInterface.szVatTable[0] = CACHE_UNREAD;
    ASSERT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    EXPECT_EQ(framesOf(VAT_TABLE.pszCode, "0000"), 2u);
    EXPECT_EQ(zavrotest::readFile(PRINTER_FOLDER + "vat_table.dat").size(), VAT_TABLE_TEXT_SIZE);

    clsZavroInterface.szVatTable[0] = CACHE_UNREAD;
    ASSERT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    EXPECT_EQ(reinterpret_cast<char*>(table), first);
    EXPECT_EQ(framesOf(VAT_TABLE.pszCode, "0000"), 2u);
}

TEST_F(Queries, AFailedTaxRateReadingLeavesTheTableUnread) {
    printer.script(VAT_TABLE.pszCode, "0000", reply({}, 0x0101));
    unsigned char table[VAT_TABLE_TEXT_SIZE];
    EXPECT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 1);
    EXPECT_STREQ(clsZavroInterface.szVatTable, "#");
}

TEST_F(Queries, NonFiscalTableIsReadOnce) {
    printer.script(TOTALIZER_VALUES.pszCode, "0001", reply({"Sangria", "1", "2"}));
    unsigned char table[NONFISCAL_TABLE_SIZE];
    ASSERT_EQ(clsZavroInterface.dwGetNonFiscalTableFromMem(table), 0);
    ASSERT_EQ(clsZavroInterface.dwGetNonFiscalTableFromMem(table), 0);
    EXPECT_EQ(framesOf(TOTALIZER_VALUES.pszCode, "0001"), 20u);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(table)), 20 * 34u);
}

TEST_F(Queries, ClockInSortingOrder) {
    printer.script(REAL_TIME_CLOCK.pszCode, "0000", reply({"04032021", "050607"}));
    unsigned char date[16] = "x";
    unsigned char time[16] = "x";
    ASSERT_EQ(clsZavroInterface.dwGetRealDateTime(date, time), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(date), "20210304");
    EXPECT_STREQ(reinterpret_cast<char*>(time), "050607");

    printer.script(REAL_TIME_CLOCK.pszCode, "0000", reply({}, 0x0101));
    std::memcpy(date, "x", 2);
    std::memcpy(time, "x", 2);
    EXPECT_EQ(clsZavroInterface.dwGetRealDateTime(date, time), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(date), "x");
    EXPECT_STREQ(reinterpret_cast<char*>(time), "x");
}

TEST_F(Queries, GrossAmountsOfTheLastReduction) {
    printer.script(BRUT_AMOUNT.pszCode, "0000", reply({"123456789012345", "98765", "4321"}));
    unsigned char gross[16];
    unsigned char last[16];
    unsigned char subtotal[16];
    ASSERT_EQ(clsZavroInterface.dwGetBrutAmountFromPrinter(gross, last, subtotal), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(gross), "12345678901234");
    EXPECT_STREQ(reinterpret_cast<char*>(last), "98765");
    EXPECT_STREQ(reinterpret_cast<char*>(subtotal), "4321");
    EXPECT_EQ(clsZavroInterface.dwGetBrutAmountFromPrinter(gross, nullptr, nullptr), 0);
    EXPECT_EQ(clsZavroInterface.dwGetBrutAmountFromPrinter(nullptr, last, subtotal), 1);
}
