// The setup, library-setting, paper and registry exports on the emulated
// printer: the lines each writes to the call log and the command it sends,
// the frame steps some of them leave out or reorder, and the rules of the
// settings (options by flag, build and speed, cut names and header lines,
// the first free payment slot, the clock's forms, the operator already set,
// the paper count, the switches, the Sintegra and PAF-ECF data, and the
// secrets the log must not show).
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "link/serial_l.h"

using namespace apitest;
using namespace zavrocmd;
using zavrotest::ReplySpec;
using Lines = std::vector<std::string>;

namespace {

// Queries of the frame, of the build and of the payment table: left out of
// the frames a setting is checked by.
const std::set<std::string> QUERIES = {"0001", "0402", "090B", "0522", "0902"};

// A frame as "code ext" and its text fields joined by "|".
std::string shown(const zavrotest::ReceivedFrame& frame) {
    // Fields from index 2 on are the texts. The first follows a space and the rest are joined by
    // "|", so texts "05" and "Cheque" give "050C 0001 05|Cheque", and a frame without texts gives
    // just "code ext".
    std::string text = frame.commandCode() + " " + frame.extension();
    for (size_t i = 2; i < frame.fields.size(); ++i) text += (i == 2 ? " " : "|") + frame.fields[i];
    return text;
}

// Digits cycle 0 to 9, so digits(12) is "012345678901"; a cut can then be read off from where the
// run stops.
std::string digits(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

class SetupExports : public ApiTest {
protected:
    // The port is opened here, after logging is set, and the ASSERT ends the test if the opening
    // fails, so no test runs against a closed port.
    void SetUp() override {
        ApiTest::SetUp();
        logAt(1);
        ASSERT_EQ(openByPath(), 0);
    }

    // The frames that set something, in order.
    std::vector<std::string> settingFrames() const {
        // Frames in QUERIES are skipped, so a setting's reads of the build, the payment table and
        // so on never enter the comparison.
        std::vector<std::string> out;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            if (QUERIES.count(frame.commandCode()) == 0) out.push_back(shown(frame));
        return out;
    }

    // The call-log lines written since the given count.
    Lines linesSince(size_t before) const {
        const Lines all = dayLogLines();
        // A count at or past the end gives an empty list. The cast to long keeps the iterator
        // arithmetic signed.
        return before < all.size() ? Lines(all.begin() + static_cast<long>(before), all.end()) : Lines{};
    }

    // The firmware build the next build-dependent step reads.
    void useBuild(const std::string& build) {
        // Marking the cached text unread and the build as -1 makes the next build-dependent step
        // query INTERNAL_DATA again. The reply puts the build in the 18th field, after seventeen
        // "0" fields.
        clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
        clsZavroInterface.iFirmwareBuild = -1;
        std::vector<std::string> data(17, "0");
        data.push_back(build);
        printer.script(INTERNAL_DATA.pszCode, "0000", reply(data));
    }

    // The printer's model (read once per load; read again from here on).
    void useModel(const std::string& model) {
        // Only the model field matters here; marking the cache unread forces the next step to read
        // this reply.
        clsZavroInterface.szModel[0] = CACHE_UNREAD;
        printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                       reply({SERIAL, "ECF-IF", "ZAVRO", model, "MFD", "01.02.03", "0", "0", "0"}));
    }

    // A first framed call, so that the working folders and the day journal exist.
    void firstCall() {
        // A status query makes the first framed call; clearLog then drops its frames so the tests
        // count only their own.
        char status[32];
        ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
        printer.clearLog();
    }

    int returnCode() const { return clsZavroInterface.iReturnCode; }

    // Turns literal texts into char* buffers for the exports (t("x") and t(nullptr-free strings)).
    Texts t;
};

// One export under check: its result, the log lines after its name line, and the setting frames it
// must send, in order.
struct SetupRow {
    std::string name;  // the name line, without "HLI "
    std::function<int()> call;
    int result;
    Lines lines;                       // after the name line
    std::vector<std::string> frames;  // the settings sent
};

}  // namespace

// Every export logs "HLI" with its name, then its arguments with bools as "T"/"F", then "HLO" with
// its result. Several rows show a transformation. The clock's "010203" goes out as "01022003", and
// padded operator spaces are trimmed. Four hex digits of "1B02FF" become two bytes, a feed of 250
// sends 50, and the EX payment without a slot sends "01".
TEST_F(SetupExports, EachExportLogsItsLinesAndSendsItsCommand) {
    // The totalizer reply "05" is what the export writes through its int*, so index changes from 7
    // to 5 (checked after the loop).
    printer.script(SETUP_ADD_NONFISCAL_TOTALIZER.pszCode, "0000", reply({"05"}));
    int index = 7;
    // Preset so the failed registry read (result 1) can be seen to leave the buffer as it was.
    unsigned char value[8] = "v0";
    const Lines ok = {"HLO {\"0\"}"};
    // Most rows log an argument line followed by the success line; with() builds that pair.
    auto with = [&ok](const std::string& argumentLine) { return Lines{argumentLine, ok[0]}; };
    const SetupRow rows[] = {
        {"ZAVRO_Config_Aliquota", [&] { return ZAVRO_Config_Aliquota(t("1800"), true); }, 0,
         with("HLI {\"1800\", \"T\"}"), {"0540 0001 1800"}},
        {"ZAVRO_Config_Relatorio_Gerencial", [&] { return ZAVRO_Config_Relatorio_Gerencial(t("Sangria")); }, 0,
         with("HLI {\"Sangria\"}"), {"0570 0000 Sangria"}},
        {"ZAVRO_Config_Forma_Pagamento", [&] { return ZAVRO_Config_Forma_Pagamento(true, t("05"), t("Cheque")); }, 0,
         with("HLI {\"T\", \"05\", \"Cheque\"}"), {"050C 0001 05|Cheque"}},
        {"ZAVRO_Config_Forma_PagamentoEX", [&] { return ZAVRO_Config_Forma_PagamentoEX(false, t("Vale")); }, 0,
         with("HLI {\"F\", \"Vale\"}"), {"050C 0000 01|Vale"}},
        {"ZAVRO_Config_Totalizador_NaoFiscal", [&] { return ZAVRO_Config_Totalizador_NaoFiscal(t("Recarga"), &index); },
         0, with("HLI {\"Recarga\", \"7\"}"), {"0572 0000 Recarga"}},
        {"ZAVRO_Config_Corte_Papel", [] { return ZAVRO_Config_Corte_Papel(false); }, 0, with("HLI {\"F\"}"),
         {"0754 0000"}},
        {"ZAVRO_Config_Horario_Verao", [] { return ZAVRO_Config_Horario_Verao(); }, 0, ok, {"0510 0000"}},
        {"ZAVRO_Config_Espaco_Entre_Documentos", [&] { return ZAVRO_Config_Espaco_Entre_Documentos(t("3")); }, 0,
         with("HLI {\"3\"}"), {"0752 0000 3"}},
        {"ZAVRO_Config_Espaco_Entre_Linhas", [&] { return ZAVRO_Config_Espaco_Entre_Linhas(t("36")); }, 0,
         with("HLI {\"36\"}"), {"0750 0000 36"}},
        {"ZAVRO_Config_Logotipo", [&] { return ZAVRO_Config_Logotipo(t("1B02FF"), 4, t("x")); }, 0,
         with("HLI {\"1B02FF\", \"4\", \"x\"}"), {"0520 0000 \x1b\x02|x"}},
        {"ZAVRO_Config_Habilita_Logotipo", [] { return ZAVRO_Config_Habilita_Logotipo(false); }, 0,
         with("HLI {\"F\"}"), {"0591 0000"}},
        {"ZAVRO_Config_ReducaoZ_Automatica", [] { return ZAVRO_Config_ReducaoZ_Automatica(true); }, 0,
         with("HLI {\"T\"}"), {"0803 0001"}},
        {"ZAVRO_Config_Operador", [&] { return ZAVRO_Config_Operador(t("  Ana  ")); }, 0, with("HLI {\"  Ana  \"}"),
         {"0550 0000 Ana"}},
        {"ZAVRO_Config_OperadorEX", [&] { return ZAVRO_Config_OperadorEX(t("Ana"), 1); }, 0,
         with("HLI {\"Ana\",\"1\"}"), {"0550 0000 Ana"}},
        {"ZAVRO_Config_Serial_Impressora", [&] { return ZAVRO_Config_Serial_Impressora(t("19200")); }, 0,
         with("HLI {\"19200\"}"), {"000A 0001"}},
        {"ZAVRO_Ajustar_Relogio", [&] { return ZAVRO_Ajustar_Relogio(t("010203"), t("040506"), true); }, 0,
         with("HLI {\"010203\", \"040506\", \"T\"}"), {"0501 0001 01022003|040506"}},
        {"ZAVRO_Config_Round_Trunc_Manufact",
         [&] { return ZAVRO_Config_Arredonda_Trunca_Fabricacao(t("T"), t("N")); }, 0, with("HLI {\"T\", \"N\"}"),
         {"0509 0000 N"}},
        {"ZAVRO_Configurar_Usuario",
         [&] { return ZAVRO_Configurar_Usuario(t("L1"), t("L2"), t("L3"), t("L4"), t("D5"), t("D6")); }, 0,
         with("HLI {\"L1\",\"L2\",\"L3\",\"L4\",\"D5\",\"D6\"}"), {"0504 0000 L1|L2|L3|L4||D5|D6"}},
        {"ZAVRO_Delete_Vat", [&] { return ZAVRO_Excluir_Aliquota(t("T01")); }, 0, with("HLI {\"T01\"}"),
         {"0541 0000 T01"}},
        {"ZAVRO_Delete_Manager_Report", [&] { return ZAVRO_Excluir_Relatorio_Gerencial(t("02")); }, 0,
         with("HLI {\"02\"}"), {"0574 0000 02"}},
        {"ZAVRO_Delete_Payment", [&] { return ZAVRO_Excluir_Forma_Pagamento(t("03")); }, 0, with("HLI {\"03\"}"),
         {"050E 0000 03"}},
        {"ZAVRO_Delete_Non_Fiscal", [&] { return ZAVRO_Excluir_NaoFiscal(t("04")); }, 0, with("HLI {\"04\"}"),
         {"0576 0000 04"}},
        {"ZAVRO_Config_Valor_Registro",
         [&] {
             return ZAVRO_Config_Valor_Registro(reinterpret_cast<unsigned char*>(t("k")),
                                                reinterpret_cast<unsigned char*>(t("v")));
         },
         0, with("HLI {\"k\", \"v\"}"), {}},
        {"ZAVRO_Obter_Valor_Registro",
         [&] { return ZAVRO_Obter_Valor_Registro(reinterpret_cast<unsigned char*>(t("k")), value); }, 1,
         {"HLI {\"k\"}", "HLO {\"1\", \"v0\"}"}, {}},
        {"ZAVRO_Config_Habilita_EAD", [] { return ZAVRO_Config_Habilita_EAD(true); }, 0, with("HLI {\"T\"}"), {}},
        {"ZAVRO_Config_Habilita_CAT52_Auto", [] { return ZAVRO_Config_Habilita_CAT52_Auto(0); }, 0,
         with("HLI {\"0\"}"), {}},
        {"ZAVRO_Config_Habilita_RJSSER16_Auto", [] { return ZAVRO_Config_Habilita_RJSSER16_Auto(1); }, 0,
         with("HLI {\"1\"}"), {}},
        {"ZAVRO_Config_Habilita_Mensagem_Cupom_Mania", [] { return ZAVRO_Config_Habilita_Mensagem_Cupom_Mania(5); },
         0, with("HLI {\"5\"}"), {}},
        {"ZAVRO_Config_Habilita_PAFECF_Auto", [] { return ZAVRO_Config_Habilita_PAFECF_Auto(0); }, 0,
         with("HLI {\"0\"}"), {}},
        {"ZAVRO_Config_Habilita_Sintegra_Auto", [] { return ZAVRO_Config_Habilita_Sintegra_Auto(2); }, 0,
         with("HLI {\"2\"}"), {}},
        {"ZAVRO_Config_Dados_Sintegra",
         [&] {
             return ZAVRO_Config_Dados_Sintegra(t("Loja"), t("Rua A"), t("10"), t(""), t("Centro"), t("Recife"),
                                                t("50000000"), t("PE"), t("81"), t("8133"), t("Ana"));
         },
         0,
         with("HLI {\"Loja\",\"Rua A\",\"10\",\"\",\"Centro\",\"Recife\",\"50000000\",\"PE\",\"81\",\"8133\","
              "\"Ana\"}"),
         {}},
        {"ZAVRO_Config_Dados_PAFECF",
         [&] {
             return ZAVRO_Config_Dados_PAFECF(t("1"), t("2"), t("3"), t("Dev"), t("App"), t("1.0"), t("md5"),
                                              t("01"));
         },
         0, with("HLI {\"1\",\"2\",\"3\",\"Dev\",\"App\",\"1.0\",\"md5\",\"01\"}"), {}},
        {"ZAVRO_Impressora_Cortar_Papel", [] { return ZAVRO_Impressora_Cortar_Papel(); }, 0, ok, {"0702 0000"}},
        {"ZAVRO_Impressora_Avancar_Papel", [] { return ZAVRO_Impressora_Avancar_Papel(250); }, 0, ok,
         {"0701 0000 50"}},
        {"ZAVRO_Download_Segmentado_MFD", [] { return ZAVRO_Download_Segmentado_MFD(true); }, 0,
         with("HLI {\"1\"}"), {}},
        {"ZAVRO_Config_Download_Segmentado_MFD", [] { return ZAVRO_Config_Download_Segmentado_MFD(false); }, 0,
         with("HLI {\"0\"}"), {}},
    };
    for (const SetupRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the frames and counting the log lines before each call makes every comparison
        // cover that row alone.
        printer.clearLog();
        const size_t before = dayLogLines().size();
        EXPECT_EQ(row.call(), row.result);
        Lines expected{"HLI " + row.name};
        expected.insert(expected.end(), row.lines.begin(), row.lines.end());
        EXPECT_EQ(linesSince(before), expected);
        EXPECT_EQ(settingFrames(), row.frames);
    }
    // The totalizer row wrote the printer's slot "05" into index.
    EXPECT_EQ(index, 5);
    // The registry read returned 1 and did not touch the caller's buffer.
    EXPECT_STREQ(reinterpret_cast<char*>(value), "v0");
}

// With per-call port handling on and the port left open, every preparation
// fails: the exports that prepare first write no line at all, the deletions
// of a rate and a report stop after their argument line, the others end as
// the frame does.
TEST_F(SetupExports, AFailedPreparationEndsEachExportAsItsOrderSays) {
    // The port is closed before per-call handling is switched on for port 2 and opened again
    // afterwards. That order leaves the port open while each export tries to prepare it, which is
    // the failure every row meets.
    pointNumberedPorts({2});
    ASSERT_EQ(ZAVRO_Serial_Fechar_Porta(), 0);
    ASSERT_EQ(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(9600, 2), 0);
    ASSERT_EQ(ZAVRO_Serial_Abrir_Porta(9600, 2), 0);
    const SetupRow rows[] = {
        {"ZAVRO_Delete_Vat", [&] { return ZAVRO_Excluir_Aliquota(t("T01")); }, 1, {"HLI {\"T01\"}"}, {}},
        {"ZAVRO_Delete_Manager_Report", [&] { return ZAVRO_Excluir_Relatorio_Gerencial(t("02")); }, 1,
         {"HLI {\"02\"}"}, {}},
        {"", [&] { return ZAVRO_Excluir_Forma_Pagamento(t("03")); }, 1, {}, {}},
        {"", [&] { return ZAVRO_Excluir_NaoFiscal(t("04")); }, 1, {}, {}},
        {"", [&] { return ZAVRO_Config_Arredonda_Trunca_Fabricacao(t("T"), t("N")); }, 1, {}, {}},
        {"", [&] { return ZAVRO_Configurar_Usuario(t("1"), t("2"), t("3"), t("4"), t("5"), t("6")); }, 1, {}, {}},
        {"ZAVRO_Config_Aliquota", [&] { return ZAVRO_Config_Aliquota(t("1800"), false); }, 1,
         {"HLI {\"1800\", \"F\"}", "HLO {\"1\"}"}, {}},
        {"ZAVRO_Impressora_Cortar_Papel", [] { return ZAVRO_Impressora_Cortar_Papel(); }, 1, {"HLO {\"1\"}"}, {}},
    };
    // Rows are traced by index, since four of them have no name line.
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const SetupRow& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        printer.clearLog();
        const size_t before = dayLogLines().size();
        EXPECT_EQ(row.call(), row.result);
        Lines expected;
        // An empty name marks an export that wrote no line before failing.
        if (!row.name.empty()) expected.push_back("HLI " + row.name);
        expected.insert(expected.end(), row.lines.begin(), row.lines.end());
        EXPECT_EQ(linesSince(before), expected);
        // No row gets a frame out, and each leaves the same status record.
        EXPECT_TRUE(printer.frames().empty());
        EXPECT_EQ(statusRecord(), "00000001000000000000");
    }
}

// A build that cannot be read ends OperadorEX after the closing status query,
// with no result line.
TEST_F(SetupExports, OperatorExStopsWhenTheBuildCannotBeRead) {
    // The cached build is cleared and INTERNAL_DATA is scripted to fail, so OperadorEX cannot
    // learn the build it needs.
    clsZavroInterface.iFirmwareBuild = -1;
    clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
    printer.script(INTERNAL_DATA.pszCode, "0000", reply({}, 0x0101));
    const size_t before = dayLogLines().size();
    EXPECT_EQ(ZAVRO_Config_OperadorEX(t("Ana"), 1), 1);
    EXPECT_EQ(linesSince(before), (Lines{"HLI ZAVRO_Config_OperadorEX", "HLI {\"Ana\",\"1\"}"}));
    EXPECT_TRUE(settingFrames().empty());
    ASSERT_FALSE(printer.frames().empty());
    // The only frames are the failed build read and the status query, and the status query is the
    // last one sent.
    EXPECT_EQ(printer.frames().back().commandCode(), PRINTER_STATUS.pszCode);
}

// Two reads with nothing in between produce one table frame, so the second read is served from
// memory. ISS true sends extension "0001".
TEST_F(SetupExports, ATaxRateTakesItsOptionFromIssAndTheTableIsReadAgain) {
    unsigned char table[VAT_TABLE_TEXT_SIZE];
    auto tableReads = [this] { return framesOf(VAT_TABLE.pszCode, "0000"); };
    ASSERT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    ASSERT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    EXPECT_EQ(tableReads(), 1u);

    // Counting starts afresh. One table frame after a successful add shows the add discarded the
    // cached table and the next read went to the printer.
    printer.clearLog();
    EXPECT_EQ(ZAVRO_Config_Aliquota(t("1800"), true), 0);
    EXPECT_EQ(settingFrames(), (std::vector<std::string>{"0540 0001 1800"}));
    EXPECT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    EXPECT_EQ(tableReads(), 1u);

    // A rate the printer refuses leaves the table as it was read.
    printer.clearLog();
    // The refused add returns 1, and no table frame follows, so the cache survived.
    printer.script(SETUP_ADD_VAT.pszCode, "*", reply({}, 0x0540));
    EXPECT_EQ(ZAVRO_Config_Aliquota(t("0700"), false), 1);
    EXPECT_EQ(settingFrames(), (std::vector<std::string>{"0540 0000 0700"}));
    EXPECT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    EXPECT_EQ(tableReads(), 0u);

    // So does a deleted one make the next read ask the printer.
    EXPECT_EQ(ZAVRO_Excluir_Aliquota(t("T01")), 0);
    EXPECT_EQ(clsZavroInterface.dwGetVatTableFromMem(table), 0);
    EXPECT_EQ(tableReads(), 1u);
}

TEST_F(SetupExports, NamesAreCutToFortyCharactersInThePrintersCodePage) {
    // "Relat" plus the accented letter, "rio " and forty digits is 49 characters. Converted to
    // code page 850 and cut to 40 it keeps 30 digits.
    const std::string name = std::string("Relat\xF3rio ") + digits(40);  // 49 characters, with o acute
    const std::string sent = std::string("Relat\xA2rio ") + digits(30);   // code page 850, 40 characters
    EXPECT_EQ(ZAVRO_Config_Relatorio_Gerencial(t(name)), 0);
    EXPECT_EQ(ZAVRO_Config_Forma_Pagamento(false, t("02"), t(name)), 0);
    int index = 0;
    // A name without accents is cut the same way: 45 digits become 40.
    EXPECT_EQ(ZAVRO_Config_Totalizador_NaoFiscal(t(digits(45)), &index), 0);
    EXPECT_EQ(settingFrames(), (std::vector<std::string>{"0570 0000 " + sent, "050C 0000 02|" + sent,
                                                         "0572 0000 " + digits(40)}));
}

// Only the model "QR-P38 GXIII" gets 56 columns; "GXII", "GX" and an unknown model get 40. The
// third line (56 digits) fits 56 and is cut to 40 otherwise. The 70-digit fifth argument goes out
// whole after an empty field.
TEST_F(SetupExports, HeaderLinesAreCutByTheBoardGeneration) {
    struct Case {
        const char* model;
        size_t width;
    };
    const Case cases[] = {{"QR-P38 GXIII", 56}, {"QR-P38 GXII", 40}, {"QR-P38 GX", 40}, {"OTHER", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        useModel(c.model);
        printer.clearLog();
        EXPECT_EQ(ZAVRO_Configurar_Usuario(t(digits(60)), t("linha 2"), t(digits(56)), t(""), t(digits(70)), t("D6")),
                  0);
        EXPECT_EQ(settingFrames(), (std::vector<std::string>{"0504 0000 " + digits(c.width) + "|linha 2|" +
                                                             digits(std::min<size_t>(56, c.width)) + "|||" +
                                                             digits(70) + "|D6"}));
    }
}

// Each export returns 1 at once for a null text and sends no setting. The status record differs
// with the export and with which argument was null.
TEST_F(SetupExports, AMissingTextIsRefusedByItsNumberAndNothingIsSent) {
    struct Case {
        std::function<int()> call;
        const char* status;
    };
    const Case cases[] = {
        {[&] { return ZAVRO_Config_Aliquota(nullptr, false); }, "01010000000000000000"},
        {[&] { return ZAVRO_Config_Forma_Pagamento(false, t("01"), nullptr); }, "01020000000000000000"},
        {[&] { return ZAVRO_Config_Totalizador_NaoFiscal(t("Recarga"), nullptr); }, "01020000000000000000"},
        {[&] { return ZAVRO_Config_Logotipo(nullptr, 2, t("x")); }, "01010000000000000000"},
        {[&] { return ZAVRO_Config_Logotipo(t("1B"), 2, nullptr); }, "01030000000000000000"},
        {[&] { return ZAVRO_Configurar_Usuario(t("1"), t("2"), t("3"), nullptr, t("5"), t("6")); },
         "01040000000000000000"},
        {[&] { return ZAVRO_Configurar_Usuario(t("1"), t("2"), t("3"), t("4"), nullptr, t("6")); },
         "01060000000000000000"},
        {[&] { return ZAVRO_Configurar_Usuario(t("1"), t("2"), t("3"), t("4"), t("5"), nullptr); },
         "01070000000000000000"},
        {[&] { return ZAVRO_Config_Arredonda_Trunca_Fabricacao(t("T"), nullptr); }, "01020000000000000000"},
        {[&] { return ZAVRO_Ajustar_Relogio(nullptr, t("101010"), false); }, "01010000000000000000"},
        {[&] { return ZAVRO_Ajustar_Relogio(t("010120"), nullptr, false); }, "01020000000000000000"},
        {[&] { return ZAVRO_Config_Operador(nullptr); }, "01010000000000000000"},
        {[&] { return ZAVRO_Excluir_NaoFiscal(nullptr); }, "01010000000000000000"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        printer.clearLog();
        EXPECT_EQ(cases[i].call(), 1);
        EXPECT_TRUE(settingFrames().empty());
        EXPECT_EQ(statusRecord(), cases[i].status);
    }
}

TEST_F(SetupExports, PaymentMeansGoIntoTheFirstSlotWithoutAName) {
    // Entries past the named count carry a blank name, so table(3) leaves slot 4 as the first free
    // one.
    auto table = [](int named) {
        std::vector<ReplySpec> entries;
        for (int entry = 1; entry <= 20; ++entry)
            entries.push_back(reply({entry <= named ? "Meio " + std::to_string(entry) : "    ", "0", "0", "0"}));
        return entries;
    };
    // The export reads all 20 entries even after finding a free one, so twenty TOTALIZER_VALUES
    // frames are expected.
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "0000", table(3));
    EXPECT_EQ(ZAVRO_Config_Forma_PagamentoEX(true, t("Vale")), 0);
    EXPECT_EQ(settingFrames(), (std::vector<std::string>{"050C 0001 04|Vale"}));
    EXPECT_EQ(framesOf(TOTALIZER_VALUES.pszCode, "0000"), 20u);

    printer.clearLog();
    // With every slot named no setting is sent, and the call fails with the status shown.
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "0000", table(20));
    EXPECT_EQ(ZAVRO_Config_Forma_PagamentoEX(false, t("Vale")), 1);
    EXPECT_TRUE(settingFrames().empty());
    EXPECT_EQ(framesOf(TOTALIZER_VALUES.pszCode, "0000"), 20u);
    EXPECT_EQ(statusRecord(), "0000000000000000050c");
}

// Dates in "DD/MM/YY", "DD/MM/YYYY", "DDMMYY" and "DDMMYYYY" form all go out as DDMMYYYY, and the
// time goes out as HHMMSS. On success the caller's buffers are rewritten in those forms, except
// "DDMMYY", which is left as it was. "31/02/2009" is refused untouched. A bad time is refused
// after the date was already rewritten.
TEST_F(SetupExports, TheClockGoesOutInItsLongFormsAndTheCallersTextsTakeThem) {
    struct Case {
        const char* date;
        const char* time;
        int result;
        const char* sent;  // nullptr: nothing sent
        const char* dateAfter;
        const char* timeAfter;
    };
    const Case cases[] = {
        {"31/12/09", "23:59:59", 0, "0501 0000 31122009|235959", "31122009", "235959"},
        {"31/12/2009", "00:00:00", 0, "0501 0000 31122009|000000", "31122009", "000000"},
        {"311209", "235959", 0, "0501 0000 31122009|235959", "311209", "235959"},  // DDMMYY keeps its room
        {"29022024", "120000", 0, "0501 0000 29022024|120000", "29022024", "120000"},
        {"31/02/2009", "10:00:00", 1, nullptr, "31/02/2009", "10:00:00"},
        {"31/12/2009", "24:00:00", 1, nullptr, "31122009", "24:00:00"},  // the date is taken first
        {"31/12/2009x", "10:00:00", 1, nullptr, "31/12/2009x", "10:00:00"},
        {"31/12/2009xyz", "10:00:00xyz", 1, nullptr, "31/12/2009xyz", "10:00:00xyz"},  // longer than any form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        printer.clearLog();
        // The interface state is reset before every case so the return code checked below comes
        // from this call alone.
        clsZavroInterface.vSetInternalState(0, 0, 0, 0, 0);
        // Sixteen bytes hold both the longest input, 13 characters, and the eight-character form
        // the export may write back.
        char date[16];
        char time[16];
        std::snprintf(date, sizeof date, "%s", c.date);
        std::snprintf(time, sizeof time, "%s", c.time);
        EXPECT_EQ(ZAVRO_Ajustar_Relogio(date, time, false), c.result);
        EXPECT_EQ(settingFrames(), c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
        EXPECT_STREQ(date, c.dateAfter);
        EXPECT_STREQ(time, c.timeAfter);
        // A refused clock leaves 524 as the interface's return code, and a success leaves 0.
        EXPECT_EQ(returnCode(), c.result == 0 ? 0 : 524);
    }
    // The port as it is: no status query around the call.
    EXPECT_EQ(framesOf(PRINTER_STATUS.pszCode, "0000"), 0u);
}

// Known speeds map to fixed options: 115200 to 0004, 57600 to 0003, 9600 to 0002, 38400 to 0000.
// Other numbers return 1 without a frame or a status change, and null returns 1 and sets the
// status record.
TEST_F(SetupExports, ThePrintersSpeedByItsText) {
    struct Case {
        char* speed;
        int result;
        std::vector<std::string> sent;
        const char* status;
    };
    const Case cases[] = {
        {t("115200"), 0, {"000A 0004"}, "00000000000000000000"},
        {t("9600"), 0, {"000A 0002"}, "00000000000000000000"},
        {t("38400"), 0, {"000A 0000"}, "00000000000000000000"},
        {t("57600"), 0, {"000A 0003"}, "00000000000000000000"},
        {t("4800"), 1, {}, "00000000000000000000"},
        {t("1152000"), 1, {}, "00000000000000000000"},
        {nullptr, 1, {}, "06010000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed != nullptr ? c.speed : "null");
        printer.clearLog();
        EXPECT_EQ(ZAVRO_Config_Serial_Impressora(c.speed), c.result);
        EXPECT_EQ(settingFrames(), c.sent);
        EXPECT_EQ(statusRecord(), c.status);
    }
    // The library's own line stays open at its speed.
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
}

// Switching logos on sends option 0003 with build 300 and 0001 with build 299, and switching off
// sends 0000 with either. useBuild clears the cache, so each case reads INTERNAL_DATA exactly
// once.
TEST_F(SetupExports, LogoPrintingTakesItsOptionFromTheBuild) {
    struct Case {
        const char* build;
        bool on;
        const char* sent;
    };
    const Case cases[] = {
        {"300", true, "0591 0003"}, {"299", true, "0591 0001"}, {"300", false, "0591 0000"}, {"299", false, "0591 0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + (c.on ? " on" : " off"));
        useBuild(c.build);
        printer.clearLog();
        EXPECT_EQ(ZAVRO_Config_Habilita_Logotipo(c.on), 0);
        EXPECT_EQ(settingFrames(), std::vector<std::string>{c.sent});
        EXPECT_EQ(framesOf(INTERNAL_DATA.pszCode, "0000"), 1u);
    }
    // The second mode of the newer builds, reached by the operation alone.
    struct Mode {
        const char* build;
        int mode;
        const char* sent;
    };
    // dwPrintBitmapEx(2) reaches 0005 only with build 300 and falls back to 0001 with 299. Mode 1
    // matches the export's "on", and mode 0 sends 0000 even with build 310.
    for (const Mode& m : {Mode{"300", 2, "0591 0005"}, Mode{"300", 1, "0591 0003"}, Mode{"299", 2, "0591 0001"},
                          Mode{"310", 0, "0591 0000"}}) {
        SCOPED_TRACE(std::string(m.build) + " mode " + std::to_string(m.mode));
        useBuild(m.build);
        printer.clearLog();
        EXPECT_EQ(clsZavroInterface.dwPrintBitmapEx(m.mode), 0);
        EXPECT_EQ(settingFrames(), std::vector<std::string>{m.sent});
    }
}

// With a checking build (300 or 244) and a non-zero check argument, the current operator is
// queried first. The set command follows only when the trimmed name differs from it. Build 243 or
// a zero check argument sends the set command directly.
TEST_F(SetupExports, TheSameOperatorIsNotSetAgain) {
    struct Case {
        const char* build;
        int checkFirst;
        const char* current;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"300", 1, "Ana", {"0551 0000"}},
        {"300", 1, "Bia", {"0551 0000", "0550 0000 Ana"}},
        {"300", 0, "Ana", {"0550 0000 Ana"}},
        {"243", 1, "Ana", {"0550 0000 Ana"}},
        {"244", 7, "Ana", {"0551 0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + std::to_string(c.checkFirst) + " " + c.current);
        useBuild(c.build);
        printer.script(OPERATOR.pszCode, "0000", reply({c.current}));
        printer.clearLog();
        EXPECT_EQ(ZAVRO_Config_OperadorEX(t("  Ana "), c.checkFirst), 0);
        EXPECT_EQ(settingFrames(), c.sent);
    }
}

// The count is taken modulo 100 with its sign kept: 250 sends 50, -250 sends -50, 100 sends 0 and
// 199 sends 99.
TEST_F(SetupExports, PaperFeedsLinesModuloAHundred) {
    struct Case {
        int lines;
        const char* sent;
    };
    for (const Case& c : {Case{250, "0701 0000 50"}, Case{-250, "0701 0000 -50"}, Case{100, "0701 0000 0"},
                          Case{7, "0701 0000 7"}, Case{-7, "0701 0000 -7"}, Case{199, "0701 0000 99"}}) {
        SCOPED_TRACE(c.lines);
        printer.clearLog();
        EXPECT_EQ(ZAVRO_Impressora_Avancar_Papel(c.lines), 0);
        EXPECT_EQ(settingFrames(), std::vector<std::string>{c.sent});
    }
}

// After the toggle the result comes from one read of the daylight-saving mode. With build 305 a
// reply of "N" makes the call succeed.
TEST_F(SetupExports, DaylightSavingTimeResultIsTheWorkAroundCheck) {
    useBuild("305");
    printer.script(DAYLIGHT_SAVING_MODE.pszCode, "0000", reply({"N"}));
    EXPECT_EQ(ZAVRO_Config_Horario_Verao(), 0);
    EXPECT_EQ(framesOf(DAYLIGHT_SAVING_MODE.pszCode, "0000"), 1u);

    // The toggle refused: no check.
    printer.clearLog();
    // The refused toggle returns 1 before the build is read, so INTERNAL_DATA sees no frame.
    useBuild("305");
    printer.script(SETUP_SUMMER_TIME.pszCode, "0000", reply({}, 0x0510));
    EXPECT_EQ(ZAVRO_Config_Horario_Verao(), 1);
    EXPECT_EQ(framesOf(INTERNAL_DATA.pszCode, "0000"), 0u);

    // The check failing fails the call after a toggle the printer took.
    printer.clearLog();
    // The refused toggle above left the build unread, so this call reads it, gets the error and
    // returns 1 even though the toggle frame went out.
    printer.script(SETUP_SUMMER_TIME.pszCode, "0000", reply({}));
    printer.script(INTERNAL_DATA.pszCode, "0000", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_Config_Horario_Verao(), 1);
    EXPECT_EQ(settingFrames(), std::vector<std::string>{"0510 0000"});
}

TEST_F(SetupExports, TheLibrarysSwitches) {
    // CAT52 starts on. Switching RJSSER16 on turns it off, switching RJSSER16 off leaves it off,
    // and any non-zero argument such as -3 turns it back on.
    EXPECT_TRUE(clsZavroInterface.bCAT52Auto);
    EXPECT_EQ(ZAVRO_Config_Habilita_RJSSER16_Auto(1), 0);
    EXPECT_TRUE(clsZavroInterface.bRJSSER16Auto);
    EXPECT_FALSE(clsZavroInterface.bCAT52Auto);
    EXPECT_EQ(ZAVRO_Config_Habilita_RJSSER16_Auto(0), 0);
    EXPECT_FALSE(clsZavroInterface.bCAT52Auto);
    EXPECT_EQ(ZAVRO_Config_Habilita_CAT52_Auto(-3), 0);
    EXPECT_TRUE(clsZavroInterface.bCAT52Auto);

    // Non-zero arguments (5, 1) count as on for these switches too.
    EXPECT_EQ(ZAVRO_Config_Habilita_Sintegra_Auto(5), 0);
    EXPECT_TRUE(clsZavroInterface.bSintegraAuto);
    EXPECT_EQ(ZAVRO_Config_Habilita_PAFECF_Auto(1), 0);
    EXPECT_TRUE(clsZavroInterface.bPAFECFAuto);
    EXPECT_EQ(ZAVRO_Config_Habilita_Mensagem_Cupom_Mania(1), 0);
    EXPECT_TRUE(clsZavroInterface.bCupomManiaMessage);

    // A caller whose bool holds more than one byte: only the low byte counts.
    const auto enableEAD = reinterpret_cast<int (*)(int)>(reinterpret_cast<void (*)()>(&ZAVRO_Config_Habilita_EAD));
    const size_t before = dayLogLines().size();
    EXPECT_EQ(enableEAD(256), 0);
    EXPECT_FALSE(clsZavroInterface.bEAD);
    EXPECT_EQ(linesSince(before), (Lines{"HLI ZAVRO_Config_Habilita_EAD", "HLI {\"F\"}", "HLO {\"0\"}"}));
    EXPECT_EQ(enableEAD(0x101), 0);
    EXPECT_TRUE(clsZavroInterface.bEAD);
    // None of them reaches the printer.
    EXPECT_TRUE(printer.frames().empty());
}

// The segmented download's switch runs the whole frame (the port prepared,
// the closing status query sent) and logs its bool as the byte it is; only
// the low byte counts.
TEST_F(SetupExports, TheSegmentedDownloadSwitchLogsItsByte) {
    // The day journal and folders must exist before these switches, so a first framed call is made
    // and its frames are dropped.
    firstCall();
    using Switch = int (*)(int);
    const auto download = reinterpret_cast<Switch>(reinterpret_cast<void (*)()>(&ZAVRO_Download_Segmentado_MFD));
    const auto configure =
        reinterpret_cast<Switch>(reinterpret_cast<void (*)()>(&CZAVRO_Config_Download_Segmentado_MFD));
    struct Case {
        Switch call;
        int byte;
        const char* name;
        const char* line;
        bool on;
    };
    // The log shows the low byte as a number, 0x102 as "2" and 0xFF as "255". Any non-zero low
    // byte switches the download on, while 0x100 and 0x200 switch it off.
    const Case cases[] = {
        {download, 0x102, "ZAVRO_Download_Segmentado_MFD", "HLI {\"2\"}", true},
        {configure, 0x100, "ZAVRO_Config_Download_Segmentado_MFD", "HLI {\"0\"}", false},
        {configure, 0xFF, "ZAVRO_Config_Download_Segmentado_MFD", "HLI {\"255\"}", true},
        {download, 0x200, "ZAVRO_Download_Segmentado_MFD", "HLI {\"0\"}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        printer.clearLog();
        const size_t before = dayLogLines().size();
        EXPECT_EQ(c.call(c.byte), 0);
        EXPECT_EQ(linesSince(before), (Lines{std::string("HLI ") + c.name, c.line, "HLO {\"0\"}"}));
        EXPECT_EQ(clsZavroInterface.clsSpreadDownload.bIsActive(), c.on);
        // Besides the port preparation, each switch sends only the closing status query.
        ASSERT_EQ(printer.frames().size(), 1u);
        EXPECT_EQ(printer.frames()[0].commandCode(), PRINTER_STATUS.pszCode);
    }
}

TEST_F(SetupExports, SintegraDataWithAnEmptyCityKeepsTheLibrarysRecordAndReplacesTheJournals) {
    // Forty characters are given, and the library keeps the name cut to 35.
    const std::string longName = digits(40);
    ASSERT_EQ(ZAVRO_Config_Dados_Sintegra(t(longName), t("Rua A"), t("10"), t("sala 2"), t("Centro"), t("Recife"),
                                          t("50000000"), t("PE"), t("8130000000"), t("81999990000"), t("Ana")),
              0);
    const STSINTEGRADATA& kept = clsZavroInterface.stSintegraData;
    EXPECT_STREQ(kept.name, digits(35).c_str());
    EXPECT_STREQ(kept.city, "Recife");
    EXPECT_STREQ(kept.state, "PE");
    EXPECT_STREQ(kept.postalCode, "50000000");

    const size_t before = dayLogLines().size();
    // The second call logs three lines, and its result line shows 1 while the export returns 0.
    // The empty city leaves the library's record holding the first call's data. The day journal's
    // record takes the new texts, empty city included.
    EXPECT_EQ(ZAVRO_Config_Dados_Sintegra(t("Outra"), t("Rua B"), t("20"), t(""), t("Boa Vista"), t(""),
                                          t("51000000"), t("PE"), t(""), t(""), t("Bia")),
              0);
    const Lines lines = linesSince(before);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "HLO {\"1\"}");
    EXPECT_STREQ(kept.name, digits(35).c_str());
    EXPECT_STREQ(kept.city, "Recife");
    const STSINTEGRADATA& journal = clsZavroInterface.clsDayJournal.sintegra();
    EXPECT_STREQ(journal.name, "Outra");
    EXPECT_STREQ(journal.city, "");
    EXPECT_STREQ(journal.contact, "Bia");
    EXPECT_STREQ(journal.postalCode, "51000000");

    // A missing text: 1 at once, no result line, nothing changed.
    const size_t missing = dayLogLines().size();
    EXPECT_EQ(ZAVRO_Config_Dados_Sintegra(t("X"), t("Y"), nullptr, t(""), t(""), t("Z"), t(""), t("SP"), t(""), t(""),
                                          t("")),
              1);
    EXPECT_EQ(linesSince(missing).size(), 2u);
    EXPECT_STREQ(journal.name, "Outra");
    EXPECT_STREQ(kept.name, digits(35).c_str());
    EXPECT_TRUE(printer.frames().empty());
}

TEST_F(SetupExports, PafEcfDataIsCutAndAMissingTextIsRefusedByItsNumber) {
    firstCall();
    // The PAF-ECF switch is turned on before the data are given.
    ASSERT_EQ(ZAVRO_Config_Habilita_PAFECF_Auto(1), 0);
    // The texts are cut to the record's widths: the first to 14, the developer to 40, the
    // application version to 10 and the fourth-from-last to 32.
    EXPECT_EQ(ZAVRO_Config_Dados_PAFECF(t(digits(20)), t("IE"), t("IM"), t(digits(45)), t("App"), t(digits(12)),
                                        t(digits(33)), t("01.2")),
              0);
    const STPAFECFDATA& kept = clsZavroInterface.stPAFECFData;
    EXPECT_STREQ(kept.szCNPJ, digits(14).c_str());
    EXPECT_STREQ(kept.szDeveloperName, digits(40).c_str());
    EXPECT_STREQ(kept.szApplicationVersion, digits(10).c_str());
    EXPECT_STREQ(kept.szMD5, digits(32).c_str());
    EXPECT_STREQ(kept.szRequirementsVersion, "01.2");

    // The day journal's block: each text in a slot one character wider than its width.
    const std::string file = zavrotest::readFile(PRINTER_FOLDER + "Temp/temp_ctp.dat");
    ASSERT_GE(file.size(), 468u + 176u);
    const std::string block = file.substr(468, 176);
    EXPECT_EQ(block.substr(0, 15), digits(14) + std::string(1, '\0'));
    EXPECT_EQ(block.substr(15, 3), std::string("IE\0", 3));
    EXPECT_EQ(block.substr(45, 41), digits(40) + std::string(1, '\0'));
    EXPECT_EQ(block.substr(127, 11), digits(10) + std::string(1, '\0'));
    EXPECT_EQ(block.substr(171, 5), std::string("01.2\0", 5));

    struct Case {
        int missing;  // 1 to 8
        const char* status;
    };
    // Any null text still returns 0, but the result line shows 1, a status is set by position, and
    // the kept record keeps its earlier contents.
    for (const Case& c : {Case{6, "01060000000000000000"}, Case{8, "010a0000000000000000"},
                          Case{1, "01010000000000000000"}}) {
        SCOPED_TRACE(c.missing);
        std::vector<char*> texts;
        for (int i = 1; i <= 8; ++i) texts.push_back(i == c.missing ? nullptr : t("n"));
        const size_t before = dayLogLines().size();
        EXPECT_EQ(ZAVRO_Config_Dados_PAFECF(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
                                            texts[7]),
                  0);
        EXPECT_EQ(statusRecord(), c.status);
        EXPECT_EQ(linesSince(before).back(), "HLO {\"1\"}");
        EXPECT_STREQ(kept.szCNPJ, digits(14).c_str());
    }
}

// The signature key and the fiscalization's password reach the printer whole
// while the frame log shows neither, as text or as bytes.
TEST_F(SetupExports, KeysAndPasswordsReachThePrinterButNotTheLog) {
    // The key is hex text that goes out as its five bytes. The password goes out as typed, in the
    // first text field of the second frame.
    unsigned char key[] = "C0FFEE1234";
    unsigned char password[] = "Senha#9731";
    unsigned char other[] = "12345678";
    EXPECT_EQ(clsZavroInterface.dwSetDigitalKey(key), 0);
    EXPECT_EQ(clsZavroInterface.dwFiscalize(password, other, other, other, other, other), 0);

    const std::vector<zavrotest::ReceivedFrame> frames = printer.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].fields.back(), std::string("\xC0\xFF\xEE\x12\x34", 5));
    EXPECT_EQ(frames[1].fields[2], "Senha#9731");

    // All call-log files (names starting "zalog_") in the working folder are read, and none may
    // hold the password or the key, either as text or as spaced hex bytes.
    std::string all;
    for (const std::string& name : zavrotest::listDir(workDir()))
        if (name.rfind("zalog_", 0) == 0) all += zavrotest::readFile(workDir() + name);
    for (const char* hidden : {"Senha#9731", "C0FFEE", "C0 FF EE 12 34", "53 65 6E 68 61"})
        EXPECT_EQ(all.find(hidden), std::string::npos) << hidden;
    // The frames were logged, their data as '*'.
    EXPECT_NE(all.find("LLO"), std::string::npos);
    EXPECT_NE(all.find("2A 2A 2A 2A"), std::string::npos);
}
