// The argument line of every export that takes inputs, as each export's own
// format writes it: a text longer than its width shows only its first width
// characters, a null text an empty field. No printer is attached: a failed
// preparation still writes the argument line.
#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"

using namespace apitest;

namespace {

// A text of n characters whose every place is told by its digit, so that a
// cut shows where it fell.
std::string over(size_t n) {
    // Each place holds its index modulo 10, so over(12) is "012345678901". A field cut to 11
    // characters then ends in "0", and a cut to 9 ends in "8". The last digit of a logged text
    // therefore shows exactly where its width stopped it.
    std::string text;
    // The character is built from '0' plus a digit from 0 to 9, so it stays inside the ASCII
    // digits for any n. n = 0 returns an empty text.
    for (size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

// A row pairs one export call with the two log lines it should write. The name is the one the
// export writes on its name line. In several rows this is not the name of the function the lambda
// calls, for example the Dados_Usuario call checked against "ZAVRO_Fiscal_Dados_Consumidor".
struct ArgumentRow {
    std::string name;  // the name line, without "HLI "
    // The int the call returns is never looked at by expectLines. Only the log lines decide
    // whether a row passes.
    std::function<int()> call;
    // The full expected text, including its "HLI " or "HLO " prefix. For exports that take no
    // inputs it is the result line, such as "HLO {\"1\"}", because that line comes right after the
    // name line.
    std::string line;  // the line after the name line
};

class ArgumentLines : public ApiTest {
protected:
    // The base fixture's SetUp runs before the port list and the log level are set. Every row then
    // counts on the day log gaining at least two lines per call.
    void SetUp() override {
        ApiTest::SetUp();
        // The list of numbered ports passed here is empty.
        pointNumberedPorts({});
        logAt(1);
    }

    // For each row, the size of the day log is taken before the call and the log is read again
    // after it. The first two new entries are then compared. For example, with 5 lines already
    // logged, index 5 must be the name line and index 6 the argument line. Anything the call
    // writes after those two, such as a result line, is not checked.
    void expectLines(const ArgumentRow* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const ArgumentRow& row = rows[i];
            // A failure is labelled with the row's export name. Rows with the same name, such as
            // the three Leitura_MF rows, still look alike in the output.
            SCOPED_TRACE(row.name);
            // The count is taken fresh for each row, so lines left by earlier rows or by SetUp
            // never shift the indexes.
            const size_t before = dayLogLines().size();
            row.call();
            const std::vector<std::string> lines = dayLogLines();
            // This must hold before the log is indexed. Being an ASSERT, a failure returns from
            // expectLines, so the remaining rows of that table are not checked.
            ASSERT_GE(lines.size(), before + 2);
            EXPECT_EQ(lines[before], "HLI " + row.name);
            EXPECT_EQ(lines[before + 1], row.line);
        }
    }

    Texts t;
};

// Rows that pass only numbers use a capture-less lambda. Rows that need t capture by reference,
// which works because every call runs inside expectLines while the fixture is alive.
TEST_F(ArgumentLines, PortExports) {
    // A 300-character text is cut to 255 in the last row. The numeric pairs are logged as their
    // decimal text.
    const ArgumentRow rows[] = {
        {"ZAVRO_Serial_Abrir_Porta", [] { return ZAVRO_Serial_Abrir_Porta(9600, 3); }, "HLI {\"9600\",\"3\"}"},
        {"ZAVRO_Serial_Abrir_Fechar_Porta_CMD", [] { return ZAVRO_Serial_Abrir_Fechar_Porta_CMD(19200, 3); },
         "HLI {\"19200\",\"3\"}"},
        {"ZAVRO_Serial_Abrir_Porta_Full_Add", [&] { return ZAVRO_Serial_Abrir_Porta_Full_Add(9600, t(over(300))); },
         "HLI {\"9600\",\"" + over(255) + "\"}"},
    };
    // The element count comes from the array size, here 3. Adding or removing a row needs no other
    // change.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// Coupon exports mix "," and ", " between fields, and each expectation copies the exact separator
// its export writes.
TEST_F(ArgumentLines, FiscalCouponExports) {
    // Widths traced from the inputs: 25 → 20 and 45 → 39 on the coupon opening, and 35 → 30 and 41
    // → 40 on the customer data. A null pointer and an empty text both give "". Bools show as "T"
    // or "F" on the discount, void and close exports.
    const ArgumentRow rows[] = {
        {"ZAVRO_Fiscal_Abrir_Cupom",
         [&] { return ZAVRO_Fiscal_Abrir_Cupom(t(over(25)), nullptr, t("Rua A, 1"), t(over(45)), 2); },
         "HLI {\"" + over(20) + "\",\"\",\"Rua A, 1\",\"" + over(39) + "\",\"2\"}"},
        {"ZAVRO_Fiscal_Dados_Consumidor",
         [&] { return ZAVRO_Fiscal_Dados_Usuario(t("123"), t(over(35)), t(over(41)), t(""), 1); },
         "HLI {\"123\",\"" + over(30) + "\",\"" + over(40) + "\",\"\",\"1\"}"},
        {"ZAVRO_Fiscal_Dados_Consumidor",
         [&] { return ZAVRO_Fiscal_Dados_Consumidor(t("12345678901"), t("Maria"), nullptr, t(over(40)), 3); },
         "HLI {\"12345678901\",\"Maria\",\"\",\"" + over(39) + "\",\"3\"}"},
        {"ZAVRO_Fiscal_Vender_Item",
         [&] {
             // 21 characters shows 20, and 300 shows 255. The short texts and the numbers pass
             // through unchanged.
             return ZAVRO_Fiscal_Vender_Item(t(over(21)), t(over(300)), t("1000"), 3, t("UN"), t("150"), 2, t("Ta"), 1);
         },
         "HLI {\"" + over(20) + "\",\"" + over(255) + "\",\"1000\",\"3\",\"UN\",\"150\",\"2\",\"Ta\",\"1\"}"},
        {"ZAVRO_Fiscal_Vender_Item_AD",
         [&] {
             // The 30-character first text appears whole, so its width is not below 30. The 256-
             // and 1100-character texts show 255 and 1024, and the null unit shows as an empty
             // field.
             return ZAVRO_Fiscal_Vender_Item_AD(t(over(30)), t(over(256)), t(over(1100)), 2, nullptr, t("199"), 2,
                                                t("F"), 2, 2, 0);
         },
         "HLI {\"" + over(30) + "\",\"" + over(255) + "\",\"" + over(1024) +
             "\",\"2\",\"\",\"199\",\"2\",\"F\",\"2\",\"2\",\"0\"}"},
        {"ZAVRO_Fiscal_Vender_ItemEX",
         [&] {
             // The 300-character description shows only 233 characters, unlike the 255 of the
             // other sale exports. The final bool true is written as "1", not "T".
             return ZAVRO_Fiscal_Vender_ItemEX(t("7891"), t(over(300)), t("1"), 0, t("KG"), t(over(1030)), 2, nullptr,
                                               0, true);
         },
         "HLI {\"7891\",\"" + over(233) + "\",\"1\",\"0\",\"KG\",\"" + over(1024) + "\",\"2\",\"\",\"0\",\"1\"}"},
        {"ZAVRO_Fiscal_Pagamento",
         [&] { return ZAVRO_Fiscal_Pagamento(t(over(20)), t("1000"), 2, t(over(45)), nullptr); },
         "HLI {\"" + over(15) + "\",\"1000\",\"2\",\"" + over(40) + "\",\"\"}"},
        {"ZAVRO_Fiscal_Desconto_Acrescimo_Item",
         [&] { return ZAVRO_Fiscal_Desconto_Acrescimo_Item(t(over(1100)), 2, true, false); },
         "HLI {\"" + over(1024) + "\",\"2\",\"T\",\"F\"}"},
        {"ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX",
         [&] { return ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(t("003"), nullptr, 2, false, true); },
         "HLI {\"003\",\"\",\"2\",\"F\",\"T\"}"},
        {"ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal",
         [&] { return ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(t("500"), 2, false, false); },
         "HLI {\"500\",\"2\",\"F\",\"F\"}"},
        {"ZAVRO_Fiscal_Cancelar_Item", [&] { return ZAVRO_Fiscal_Cancelar_Item(t(over(1025))); },
         "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item",
         [] { return ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item(true); }, "HLI {\"T\"}"},
        {"ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX",
         [&] { return ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(t("002"), false); }, "HLI {\"002\",\"F\"}"},
        {"ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal",
         [] { return ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(false); }, "HLI {\"F\"}"},
        {"ZAVRO_Fiscal_Cancelar_Item_Parcial",
         [&] { return ZAVRO_Fiscal_Cancelar_Item_Parcial(t("001"), t(over(2000)), 3); },
         "HLI {\"001\", \"" + over(1024) + "\", \"3\"}"},
        {"ZAVRO_Fiscal_Imprimir_Mensagem",
         [&] {
             // Eight message lines, each cut to 150: 151 → 150, while exactly 150 is left whole.
             // The null third line and the empty fourth line look the same in the log.
             return ZAVRO_Fiscal_Imprimir_Mensagem(t(over(151)), t("L2"), nullptr, t(""), t("L5"), t("L6"), t("L7"),
                                                   t(over(150)));
         },
         "HLI {\"" + over(150) + "\", \"L2\", \"\", \"\", \"L5\", \"L6\", \"L7\", \"" + over(150) + "\"}"},
        {"ZAVRO_Fiscal_Imprimir_MensagemEX", [&] { return ZAVRO_Fiscal_Imprimir_MensagemEX(t(over(1500))); },
         "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem",
         [] { return ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(1, 2, 3, 4, 5, 6); },
         "HLI {\"1\", \"2\", \"3\", \"4\", \"5\", \"6\"}"},
        {"ZAVRO_Fiscal_Fechar_Cupom", [] { return ZAVRO_Fiscal_Fechar_Cupom(true, false); }, "HLI {\"T\", \"F\"}"},
        {"ZAVRO_Fiscal_Mensagem_Aplicacao", [&] { return ZAVRO_Fiscal_Mensagem_Aplicacao(t(over(50)), nullptr); },
         "HLI {\"" + over(42) + "\", \"\"}"},
        {"ZAVRO_Config_Mensagem_Aplicacao", [&] { return ZAVRO_Config_Mensagem_Aplicacao(t("A"), t(over(43))); },
         "HLI {\"A\", \"" + over(42) + "\"}"},
        {"ZAVRO_Configura_Mensagem_Aplicacao",
         [&] { return ZAVRO_Config_Mensagem_Aplicacao_Auto(t(over(42)), t("B")); },
         "HLI {\"" + over(42) + "\", \"B\"}"},
    };
    // The table holds 23 rows; the count is taken from the array, not written by hand.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

TEST_F(ArgumentLines, NonFiscalDocumentExports) {
    // The expected line is kept exactly as the export writes it. There is no blank between the "5"
    // and "6" fields, there is a blank before the closing brace, and the last field is empty
    // because the fifteenth argument is null. The first and fourteenth fields are both 56
    // characters.
    const std::string fifteen = "HLI {\"" + over(56) + "\", \"2\", \"3\", \"4\", \"5\",\"6\", \"7\", \"8\", \"9\", " +
                                "\"10\", \"11\", \"12\", \"13\", \"" + over(56) + "\", \"\" }";
    // Widths seen here: 31 → 30 and 39 kept whole on the receipt opening, 1024 kept and 1025 or
    // more cut to 1024 on the long fields, 16 → 15 on the short ones, and 41 → 40 on the last
    // payment text.
    const ArgumentRow rows[] = {
        {"ZAVRO_NaoFiscal_Abrir_Comprovante",
         [&] { return ZAVRO_NaoFiscal_Abrir_Comprovante(nullptr, t(over(31)), t("Av. B"), t(over(39)), 1); },
         "HLI {\"\", \"" + over(30) + "\", \"Av. B\", \"" + over(39) + "\", \"1\"}"},
        {"ZAVRO_NaoFiscal_Vender_Item", [&] { return ZAVRO_NaoFiscal_Vender_Item(t("01"), t(over(1024)), 2); },
         "HLI {\"01\", \"" + over(1024) + "\", \"2\"}"},
        {"ZAVRO_NaoFiscal_Desconto_Acrescimo_Item",
         [] { return ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(nullptr, 2, true, true); },
         "HLI {\"\", \"2\", \"T\", \"T\"}"},
        {"ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX",
         [&] { return ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(t(over(1030)), t("10"), 2, false, false); },
         "HLI {\"" + over(1024) + "\",\"10\",\"2\",\"F\",\"F\"}"},
        {"ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal",
         [&] { return ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(t("250"), 2, true, false); },
         "HLI {\"250\", \"2\", \"T\", \"F\"}"},
        {"ZAVRO_NaoFiscal_Pagamento",
         [&] { return ZAVRO_NaoFiscal_Pagamento(t("Dinheiro"), t(over(1025)), 2, t(""), t(over(41))); },
         "HLI {\"Dinheiro\", \"" + over(1024) + "\", \"2\", \"\", \"" + over(40) + "\"}"},
        {"ZAVRO_NaoFiscal_Cancelar_Pagamento",
         [&] { return ZAVRO_NaoFiscal_Cancelar_Pagamento(t(over(16)), t("Dinheiro"), t(over(1034)), 2); },
         "HLI {\"" + over(15) + "\", \"Dinheiro\", \"" + over(1024) + "\", \"2\"}"},
        {"ZAVRO_NaoFiscal_Cancelar_Item", [] { return ZAVRO_NaoFiscal_Cancelar_Item(nullptr); }, "HLI {\"\"}"},
        {"ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item",
         [] { return ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(false); }, "HLI {\"F\"}"},
        {"ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX",
         [&] { return ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(t(over(1100)), true); },
         "HLI {\"" + over(1024) + "\",\"T\"}"},
        {"ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal",
         [] { return ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(true); }, "HLI {\"T\"}"},
        {"ZAVRO_NaoFiscal_Fechar_Comprovante", [] { return ZAVRO_NaoFiscal_Fechar_Comprovante(true); }, "HLI {\"T\"}"},
        {"ZAVRO_NaoFiscal_Fechar_CCD", [] { return ZAVRO_NaoFiscal_Fechar_CCD(false); }, "HLI {\"F\"}"},
        {"ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial", [] { return ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial(true); },
         "HLI {\"T\"}"},
        {"ZAVRO_NaoFiscal_Abrir_CCD",
         [&] { return ZAVRO_NaoFiscal_Abrir_CCD(t(over(16)), t("1000"), 2, t(over(1030))); },
         "HLI {\"" + over(15) + "\", \"1000\", \"2\", \"" + over(1024) + "\"}"},
        {"ZAVRO_NaoFiscal_Cancelar_CCD",
         [&] { return ZAVRO_NaoFiscal_Cancelar_CCD(t("01"), t("1000"), 2, nullptr, t(over(1025))); },
         "HLI {\"01\", \"1000\", \"2\", \"\", \"" + over(1024) + "\"}"},
        {"ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial",
         [&] { return ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(t(over(1025))); }, "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_NaoFiscal_Imprimir_Linha", [&] { return ZAVRO_NaoFiscal_Imprimir_Linha(t(over(151))); },
         "HLI {\"" + over(150) + "\"}"},
        {"ZAVRO_NaoFiscal_Imprimir_LinhaEX", [&] { return ZAVRO_NaoFiscal_Imprimir_LinhaEX(t(over(1600))); },
         "HLI {\"" + over(1500) + "\"}"},
        {"ZAVRO_NaoFiscal_Imprimir_15Linhas",
         [&] {
             // The first line is passed with 57 characters and logged with 56. The fourteenth is
             // passed with exactly 56 and logged whole, which shows the width is 56 for both.
             return ZAVRO_NaoFiscal_Imprimir_15Linhas(t(over(57)), t("2"), t("3"), t("4"), t("5"), t("6"), t("7"),
                                                      t("8"), t("9"), t("10"), t("11"), t("12"), t("13"),
                                                      t(over(56)), nullptr);
         },
         fifteen},
        {"ZAVRO_NaoFiscal_Imprimir_Codigo_Barras",
         [&] { return ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(0, 2, 3, 0, 3, t(over(1100))); },
         "HLI {\"0\", \"2\", \"3\", \"0\", \"3\", \"" + over(1024) + "\"}"},
        {"ZAVRO_NaoFiscal_Sangria", [&] { return ZAVRO_NaoFiscal_Sangria(t(over(1025)), 2); },
         "HLI {\"" + over(1024) + "\", \"2\"}"},
        {"ZAVRO_NaoFiscal_Fundo_Troco", [&] { return ZAVRO_NaoFiscal_Fundo_Troco(t("1000"), 2); },
         "HLI {\"1000\", \"2\"}"},
    };
    // One call and one pair of checked lines per row, in the order of the table.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The journal totals show the day asked for in their result line, as they
// have no argument line.
TEST_F(ArgumentLines, QueryDrawerAndSystemExports) {
    // The output buffer shared by the three query rows. Its contents are never checked; only the
    // log lines are.
    char out[602] = "";
    // The journal-total rows are checked on their "HLO" result line: status "1", the day text cut
    // to 1024 or empty when null, and an empty last field. The drawer number, given as the
    // character '7', is logged as "7". A 5000-character path is cut to 4096.
    const ArgumentRow rows[] = {
        {"ZAVRO_Obter_Informacao_Item", [&] { return ZAVRO_Obter_Informacao_Item(t(over(1025)), out); },
         "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_Obter_Total_Jornada", [&] { return ZAVRO_Obter_Total_Jornada('T', t(over(1030)), out); },
         "HLO {\"1\", \"" + over(1024) + "\", \"\"}"},
        {"ZAVRO_Obter_Total_JornadaEX", [&] { return ZAVRO_Obter_Total_JornadaEX(t("M"), nullptr, out); },
         "HLO {\"1\", \"\", \"\"}"},
        {"ZAVRO_Gaveta_Abrir", [] { return ZAVRO_Gaveta_Abrir('7'); }, "HLI {\"7\"}"},
        {"ZAVRO_Sys_Aguardar_Arquivo", [&] { return ZAVRO_Sys_Aguardar_Arquivo(t(over(5000)), 0, true, false); },
         "HLI {\"" + over(4096) + "\", \"0\", \"T\", \"F\"}"},
        {"ZAVRO_Sys_Bloquear_Entradas", [] { return ZAVRO_Sys_Bloquear_Entradas(true); }, "HLI {\"T\"}"},
    };
    // Every row here writes its two checked lines even though no printer answers.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The endorsement lists have a blank before the comma after their second
// item; the CFG form logs its bool as the byte the caller passed. Exports
// without inputs go from their name line to their result line.
TEST_F(ArgumentLines, SlipStationAndDisplayExports) {
    // A C caller may pass any byte as a bool: here 2.
    using CfgWithByte = int (*)(char*, char*, int, char*, unsigned char);
    // Casting through the generic function pointer type void(*)() lets the export be called
    // through CfgWithByte. The byte 2 passed this way is expected back as "2" in the log.
    const auto cfgWithByte =
        reinterpret_cast<CfgWithByte>(reinterpret_cast<void (*)()>(&ZAVRO_Cheque_Endosso_EstacaoCFG));
    // MICR_WIDTH plus one byte, starting as "old". The Ler_MICR row still expects an empty second
    // field on its result line.
    char micr[ZAVRO_MICR_WIDTH + 1] = "old";
    // One expected line serves two exports. Imprimir passes texts of 45, 35, 41 and 90 characters,
    // ImprimirEX passes 40, 31, 40 and 81, and both log them at 40, 30, 40 and 80.
    const std::string cheque = "HLI {\"237\", \"12345\", \"3\", \"" + over(40) + "\", \"" + over(30) + "\", \"" +
                               over(40) + "\", \"" + over(80) + "\"}";
    // Rows for the endorsement station show the blank before the comma after their second field.
    // The exports without inputs (Preparar_Endosso, Ejetar_Endosso, Cancelar_Impressao,
    // Reimprimir) are checked on an "HLO {\"1\"}" result line. Display numbers such as -1 keep
    // their sign.
    const ArgumentRow rows[] = {
        {"ZAVRO_Cheque_Configurar_Moeda", [&] { return ZAVRO_Cheque_Configurar_Moeda(t(over(25)), nullptr); },
         "HLI {\"" + over(20) + "\", \"\"}"},
        {"ZAVRO_Cheque_Configurar_Parametros1",
         [&] {
             // The null fifth parameter becomes an empty field, and the 1030-character seventh is
             // cut to 1024.
             return ZAVRO_Cheque_Configurar_Parametros1(t("237"), t("1"), t("2"), t("3"), nullptr, t("5"),
                                                        t(over(1030)));
         },
         "HLI {\"237\", \"1\", \"2\", \"3\", \"\", \"5\", \"" + over(1024) + "\"}"},
        {"ZAVRO_Cheque_Configurar_Parametros2",
         [&] {
             // Ten short texts, all logged whole and separated by ", ".
             return ZAVRO_Cheque_Configurar_Parametros2(t("237"), t("1"), t("2"), t("3"), t("4"), t("5"), t("6"),
                                                        t("7"), t("8"), t("9"));
         },
         "HLI {\"237\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\"}"},
        {"ZAVRO_Cheque_Imprimir",
         [&] {
             // Each of the four long texts is longer than its width, so every one of them is cut.
             return ZAVRO_Cheque_Imprimir(t("237"), t("12345"), 3, t(over(45)), t(over(35)), t(over(41)),
                                          t(over(90)));
         },
         cheque},
        {"ZAVRO_Cheque_ImprimirEX",
         [&] {
             // Three of the four texts are exactly at or one past their width, so the cut is
             // visible only on the 31- and 81-character texts.
             return ZAVRO_Cheque_ImprimirEX(t("237"), t("12345"), 3, t(over(40)), t(over(31)), t(over(40)),
                                            t(over(81)));
         },
         cheque},
        {"ZAVRO_Cheque_Preparar_Endosso", [] { return ZAVRO_Cheque_Preparar_Endosso(); }, "HLO {\"1\"}"},
        {"ZAVRO_Endosso_Estacao_Cheque", [&] { return ZAVRO_Endosso_Estacao_Cheque(t("110"), t("010"), 1); },
         "HLI {\"110\", \"010\" , \"1\"}"},
        {"ZAVRO_Cheque_Endosso_Estacao", [&] { return ZAVRO_Cheque_Endosso_Estacao(t("A"), nullptr, 0); },
         "HLI {\"A\", \"\" , \"0\"}"},
        {"ZAVRO_Endosso_Estacao_ChequeEX",
         [&] { return ZAVRO_Endosso_Estacao_ChequeEX(t("A"), t("B"), 2, t(over(41))); },
         "HLI {\"A\", \"B\" , \"2\", \"" + over(40) + "\"}"},
        {"ZAVRO_Cheque_Endosso_EstacaoEX", [&] { return ZAVRO_Cheque_Endosso_EstacaoEX(t("A"), t("B"), 0, t("L")); },
         "HLI {\"A\", \"B\" , \"0\", \"L\"}"},
        {"ZAVRO_Cheque_Endosso_EstacaoCFG", [&] { return cfgWithByte(t("A"), t("B"), 0, t("L"), 2); },
         "HLI {\"A\", \"B\" , \"0\", \"L\", \"2\"}"},
        {"ZAVRO_Cheque_Endosso_EstacaoCFG",
         [&] { return ZAVRO_Cheque_Endosso_EstacaoCFG(t("A"), t("B"), 1, t("L"), false); },
         "HLI {\"A\", \"B\" , \"1\", \"L\", \"0\"}"},
        {"ZAVRO_Cheque_Imprimir_Endosso", [&] { return ZAVRO_Cheque_Imprimir_Endosso(t(over(41))); },
         "HLI {\"" + over(40) + "\"}"},
        {"ZAVRO_Cheque_Ejetar_Endosso", [] { return ZAVRO_Cheque_Ejetar_Endosso(); }, "HLO {\"1\"}"},
        {"ZAVRO_Cheque_Cancelar_Impressao", [] { return ZAVRO_Cheque_Cancelar_Impressao(); }, "HLO {\"1\"}"},
        {"ZAVRO_Cheque_Ler_MICR", [&] { return ZAVRO_Cheque_Ler_MICR(micr); }, "HLO {\"1\", \"\"}"},
        {"ZAVRO_Autenticar_Imprimir", [&] { return ZAVRO_Autenticar_Imprimir(t(over(51))); },
         "HLI {\"" + over(50) + "\"}"},
        {"ZAVRO_Autenticar_Reimprimir", [] { return ZAVRO_Autenticar_Reimprimir(); }, "HLO {\"1\"}"},
        {"ZAVRO_Display_Enviar_Texto", [&] { return ZAVRO_Display_Enviar_Texto(t(over(1030))); },
         "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_Display_Cursor", [] { return ZAVRO_Display_Cursor(1, 0, 3); }, "HLI {\"1\", \"0\", \"3\"}"},
        {"ZAVRO_Display_Apagar_Texto", [] { return ZAVRO_Display_Apagar_Texto(-1); }, "HLI {\"-1\"}"},
        {"ZAVRO_Display_Configurar", [] { return ZAVRO_Display_Configurar(-1, 5, 17); },
         "HLI {\"-1\", \"5\", \"17\"}"},
        {"ZAVRO_Display_Inicializar", [] { return ZAVRO_Display_Inicializar(3); }, "HLI {\"3\"}"},
    };
    // Every row is run in turn, including the two CFG rows that share a name.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The setup exports that log before they prepare, and the library settings.
// Those that prepare first write nothing without a printer; their lines are
// held in the setup exports' own test.
TEST_F(ArgumentLines, SetupAndLibrarySettingExports) {
    // The counter is passed by address and logged by value as "-3". The row that passes a null
    // pointer instead gets an empty field.
    int index = -3;
    // Builds an expected line of digit texts with "," and no blank between fields. For example,
    // {2, 3} gives HLI {"01","012"}.
    const auto bareList = [](const std::vector<size_t>& widths) {
        std::string line = "HLI {";
        // The first field gets no leading comma. Each later field is preceded by one.
        for (size_t i = 0; i < widths.size(); ++i) line += (i == 0 ? "\"" : ",\"") + over(widths[i]) + "\"";
        return line + "}";
    };
    // Widths traced here: 1100 → 1024, 45 → 40, 50 → 40 for the non-fiscal totaliser, 25 or 21 →
    // 20 for the operator, and 12 → 11 and 10 → 9 for the clock. The logo path keeps 1441 of 1500.
    // The segmented-download bools show as "1"/"0", not "T"/"F", and the registry read logs only
    // its key.
    const ArgumentRow rows[] = {
        {"ZAVRO_Config_Aliquota", [&] { return ZAVRO_Config_Aliquota(t(over(1100)), true); },
         "HLI {\"" + over(1024) + "\", \"T\"}"},
        {"ZAVRO_Config_Relatorio_Gerencial", [&] { return ZAVRO_Config_Relatorio_Gerencial(t(over(45))); },
         "HLI {\"" + over(40) + "\"}"},
        {"ZAVRO_Config_Forma_Pagamento",
         [&] { return ZAVRO_Config_Forma_Pagamento(false, t(over(1030)), t(over(41))); },
         "HLI {\"F\", \"" + over(1024) + "\", \"" + over(40) + "\"}"},
        {"ZAVRO_Config_Forma_PagamentoEX", [] { return ZAVRO_Config_Forma_PagamentoEX(true, nullptr); },
         "HLI {\"T\", \"\"}"},
        {"ZAVRO_Config_Totalizador_NaoFiscal",
         [&] { return ZAVRO_Config_Totalizador_NaoFiscal(t(over(50)), &index); },
         "HLI {\"" + over(40) + "\", \"-3\"}"},
        {"ZAVRO_Config_Totalizador_NaoFiscal", [&] { return ZAVRO_Config_Totalizador_NaoFiscal(t("R"), nullptr); },
         "HLI {\"R\", \"\"}"},
        {"ZAVRO_Config_Corte_Papel", [] { return ZAVRO_Config_Corte_Papel(true); }, "HLI {\"T\"}"},
        {"ZAVRO_Config_Espaco_Entre_Documentos",
         [&] { return ZAVRO_Config_Espaco_Entre_Documentos(t(over(1030))); }, "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_Config_Espaco_Entre_Linhas", [] { return ZAVRO_Config_Espaco_Entre_Linhas(nullptr); },
         "HLI {\"\"}"},
        {"ZAVRO_Config_Logotipo", [&] { return ZAVRO_Config_Logotipo(t(over(1500)), -2, t(over(1025))); },
         "HLI {\"" + over(1441) + "\", \"-2\", \"" + over(1024) + "\"}"},
        {"ZAVRO_Config_Habilita_Logotipo", [] { return ZAVRO_Config_Habilita_Logotipo(false); }, "HLI {\"F\"}"},
        {"ZAVRO_Config_ReducaoZ_Automatica", [] { return ZAVRO_Config_ReducaoZ_Automatica(true); },
         "HLI {\"T\"}"},
        {"ZAVRO_Config_Operador", [&] { return ZAVRO_Config_Operador(t(over(25))); }, "HLI {\"" + over(20) + "\"}"},
        {"ZAVRO_Config_OperadorEX", [&] { return ZAVRO_Config_OperadorEX(t(over(21)), 3); },
         "HLI {\"" + over(20) + "\",\"3\"}"},
        {"ZAVRO_Config_Serial_Impressora", [&] { return ZAVRO_Config_Serial_Impressora(t(over(1025))); },
         "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_Ajustar_Relogio", [&] { return ZAVRO_Ajustar_Relogio(t(over(12)), t(over(10)), false); },
         "HLI {\"" + over(11) + "\", \"" + over(9) + "\", \"F\"}"},
        {"ZAVRO_Delete_Vat", [&] { return ZAVRO_Excluir_Aliquota(t(over(1025))); }, "HLI {\"" + over(1024) + "\"}"},
        {"ZAVRO_Delete_Manager_Report", [] { return ZAVRO_Excluir_Relatorio_Gerencial(nullptr); }, "HLI {\"\"}"},
        {"ZAVRO_Config_Valor_Registro",
         [&] {
             // The registry exports take unsigned char pointers, so the char texts are
             // reinterpreted. The key is still logged as text and cut to 1024.
             return ZAVRO_Config_Valor_Registro(reinterpret_cast<unsigned char*>(t(over(1030))),
                                                reinterpret_cast<unsigned char*>(t("v")));
         },
         "HLI {\"" + over(1024) + "\", \"v\"}"},
        {"ZAVRO_Obter_Valor_Registro",
         [&] { return ZAVRO_Obter_Valor_Registro(reinterpret_cast<unsigned char*>(t("chave")), nullptr); },
         "HLI {\"chave\"}"},
        {"ZAVRO_Config_Habilita_EAD", [] { return ZAVRO_Config_Habilita_EAD(false); }, "HLI {\"F\"}"},
        {"ZAVRO_Config_Habilita_CAT52_Auto", [] { return ZAVRO_Config_Habilita_CAT52_Auto(7); }, "HLI {\"7\"}"},
        {"ZAVRO_Config_Habilita_RJSSER16_Auto", [] { return ZAVRO_Config_Habilita_RJSSER16_Auto(0); },
         "HLI {\"0\"}"},
        {"ZAVRO_Config_Habilita_Mensagem_Cupom_Mania",
         [] { return ZAVRO_Config_Habilita_Mensagem_Cupom_Mania(-1); }, "HLI {\"-1\"}"},
        {"ZAVRO_Config_Habilita_PAFECF_Auto", [] { return ZAVRO_Config_Habilita_PAFECF_Auto(1); }, "HLI {\"1\"}"},
        {"ZAVRO_Config_Habilita_Sintegra_Auto", [] { return ZAVRO_Config_Habilita_Sintegra_Auto(0); },
         "HLI {\"0\"}"},
        {"ZAVRO_Download_Segmentado_MFD", [] { return ZAVRO_Download_Segmentado_MFD(true); }, "HLI {\"1\"}"},
        {"ZAVRO_Config_Download_Segmentado_MFD", [] { return ZAVRO_Config_Download_Segmentado_MFD(false); },
         "HLI {\"0\"}"},
        {"ZAVRO_Config_Dados_Sintegra",
         [&] {
             // Eleven 40-character texts come out at eleven different widths (35, 34, 5, 22, 15,
             // 30, 8, 2, 10, 12, 28), so each field's own limit shows.
             return ZAVRO_Config_Dados_Sintegra(t(over(40)), t(over(40)), t(over(40)), t(over(40)), t(over(40)),
                                                t(over(40)), t(over(40)), t(over(40)), t(over(40)), t(over(40)),
                                                t(over(40)));
         },
         bareList({35, 34, 5, 22, 15, 30, 8, 2, 10, 12, 28})},
        {"ZAVRO_Config_Dados_PAFECF",
         [&] {
             // Eight 50-character texts are cut to 14, 14, 14, 40, 40, 10, 32 and 4.
             return ZAVRO_Config_Dados_PAFECF(t(over(50)), t(over(50)), t(over(50)), t(over(50)), t(over(50)),
                                              t(over(50)), t(over(50)), t(over(50)));
         },
         bareList({14, 14, 14, 40, 40, 10, 32, 4})},
    };
    // Thirty rows, with the Totalizador export checked twice, once with an index pointer and once
    // with null.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The fiscal-memory reading shows its range, flags, file and capacity (not
// the buffer or the size); the downloads their path. Paths are read up to
// the longest the system takes.
TEST_F(ArgumentLines, FiscalMemoryExports) {
    // Output buffer and size are handed to the export, but neither appears in the expected lines.
    char buffer[16] = "";
    int size = 0;
    // The first row shows the range text cut to 1024, the kind 24, the file and the capacity 16.
    // The second row shows a 5000-character file name cut to 4096. The third row shows null texts
    // and pointers logged as empty fields and a negative capacity logged as "-3".
    const ArgumentRow rows[] = {
        {"ZAVRO_RelatorioFiscal_Leitura_MF",
         [&] { return ZAVRO_RelatorioFiscal_Leitura_MF(t(over(1030)), t("0012"), 24, buffer, t("x.txt"), &size, 16); },
         "HLI {\"" + over(1024) + "\", \"0012\", \"24\", \"x.txt\", \"16\"}"},
        {"ZAVRO_RelatorioFiscal_Leitura_MF",
         [&] { return ZAVRO_RelatorioFiscal_Leitura_MF(t("1"), t("12"), 16, buffer, t(over(5000)), &size, 0); },
         "HLI {\"1\", \"12\", \"16\", \"" + over(4096) + "\", \"0\"}"},
        {"ZAVRO_RelatorioFiscal_Leitura_MF",
         [&] { return ZAVRO_RelatorioFiscal_Leitura_MF(nullptr, t("01032012"), 1, nullptr, nullptr, nullptr, -3); },
         "HLI {\"\", \"01032012\", \"1\", \"\", \"-3\"}"},
        {"ZAVRO_Salvar_Binario_MF", [&] { return ZAVRO_Salvar_Binario_MF(t("mf.bin")); }, "HLI {\"mf.bin\"}"},
        {"ZAVRO_Obter_Arquivo_Binario_MF", [&] { return ZAVRO_Obter_Arquivo_Binario_MF(t(over(5000))); },
         "HLI {\"" + over(4096) + "\"}"},
        {"ZAVRO_Obter_Arquivo_Binario_MFD", [&] { return ZAVRO_Obter_Arquivo_Binario_MFD(t(over(5000))); },
         "HLI {\"" + over(4096) + "\"}"},
        {"ZAVRO_Obter_Arquivo_Binario_MFD", [&] { return ZAVRO_Obter_Arquivo_Binario_MFD(nullptr); }, "HLI {\"\"}"},
    };
    // Seven rows, including two of Obter_Arquivo_Binario_MFD to show a long path and a null one.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The exports that work on files alone: the mirror shows its six texts (the
// paths up to the longest the system takes), the split exports their path,
// and the "_EX" split names the split export and leaves its option out.
TEST_F(ArgumentLines, FileExports) {
    // The _EX split row calls Obter_AtoCOTEPE_Separado_EX with option 7 but expects only the path.
    // The CZAVRO_ call logs the name ZAVRO_Obter_AtoCOTEPE_SeparadoEX with its null path empty and
    // its -1 kept.
    const ArgumentRow rows[] = {
        {"ZAVRO_Obter_Espelho_LMF",
         [&] { return ZAVRO_Obter_Espelho_LMF(t("mf.bin"), t("lmf"), t("0"), t("1"), t("1"), t("5000")); },
         "HLI {\"mf.bin\", \"lmf\", \"0\", \"1\", \"1\", \"5000\"}"},
        {"ZAVRO_Obter_Espelho_LMF",
         [&] { return ZAVRO_Obter_Espelho_LMF(t(over(5000)), nullptr, t("1"), t("0"), t("01012012"), nullptr); },
         "HLI {\"" + over(4096) + "\", \"\", \"1\", \"0\", \"01012012\", \"\"}"},
        {"ZAVRO_Separar_AtoCOTEPE", [&] { return ZAVRO_Separar_AtoCOTEPE(t("a_CTP.txt")); }, "HLI {\"a_CTP.txt\"}"},
        {"ZAVRO_Obter_AtoCOTEPE_Separado", [&] { return ZAVRO_Obter_AtoCOTEPE_Separado(t(over(5000))); },
         "HLI {\"" + over(4096) + "\"}"},
        {"ZAVRO_Separar_AtoCOTEPE_EX", [&] { return ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("a_CTP.txt"), 7); },
         "HLI {\"a_CTP.txt\"}"},
        {"ZAVRO_Obter_AtoCOTEPE_SeparadoEX", [&] { return ZAVRO_Obter_AtoCOTEPE_SeparadoEX(t("a_CTP.txt"), 7); },
         "HLI {\"a_CTP.txt\", \"7\"}"},
        {"ZAVRO_Obter_AtoCOTEPE_SeparadoEX", [&] { return CZAVRO_Obter_AtoCOTEPE_Separado_EX(nullptr, -1); },
         "HLI {\"\", \"-1\"}"},
    };
    // Each file export writes its argument line with no printer involved in the checked output.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The data-file exports: the range texts read up to 9 characters, the
// masks and kinds as numbers, the base name up to the longest path; the
// chain from files leaves its two file names out.
TEST_F(ArgumentLines, DataFileExports) {
    // The 10-character end of range "0101201299" is logged as its first 9 characters, "010120129".
    // The four numbers 0, 255, 11 and 127 are logged as given.
    const ArgumentRow rows[] = {
        {"ZAVRO_Obter_Dados_MF_MFD",
         [&] { return ZAVRO_Obter_Dados_MF_MFD(t("01012012"), t("0101201299"), 0, 255, 11, 127, t("out")); },
         "HLI {\"01012012\", \"010120129\", \"0\", \"255\", \"11\", \"127\", \"out\"}"},
        {"ZAVRO_Obter_Dados_Arquivos_MF_MFD",
         [&] {
             // Nine arguments are passed, but only seven fields are expected. The null first text
             // is empty, -1 keeps its sign, and the 5000-character base name shows 4096.
             return ZAVRO_Obter_Dados_Arquivos_MF_MFD(nullptr, t("10"), 2, -1, 0, 0, t(over(5000)), t("mf.bin"),
                                                      t("mfd.bin"));
         },
         "HLI {\"\", \"10\", \"2\", \"-1\", \"0\", \"0\", \"" + over(4096) + "\"}"},
        {"ZAVRO_Obter_Arquivos_Binarios",
         [&] { return ZAVRO_Obter_Arquivos_Binarios(t("1"), t("20"), 1, t("mf.bin"), nullptr); },
         "HLI {\"1\", \"20\", \"1\", \"mf.bin\", \"\"}"},
    };
    // Three rows; the Arquivos_Binarios row shows its null last text as an empty field.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The saved X report shows its path, read up to the longest the system takes.
TEST_F(ArgumentLines, ReportXExports) {
    // A short path, a 5000-character path cut to 4096, and a null path logged as an empty field.
    const ArgumentRow rows[] = {
        {"ZAVRO_RelatorioFiscal_Salvar_LeituraX", [&] { return ZAVRO_RelatorioFiscal_Salvar_LeituraX(t("lx.txt")); },
         "HLI {\"lx.txt\"}"},
        {"ZAVRO_RelatorioFiscal_Salvar_LeituraX",
         [&] { return ZAVRO_RelatorioFiscal_Salvar_LeituraX(t(over(5000))); }, "HLI {\"" + over(4096) + "\"}"},
        {"ZAVRO_RelatorioFiscal_Salvar_LeituraX", [] { return ZAVRO_RelatorioFiscal_Salvar_LeituraX(nullptr); },
         "HLI {\"\"}"},
    };
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

// The Z report shows its date and time (read one past their longest form, or
// up to their 43- and 36-byte fields) and its mode letter or code.
TEST_F(ArgumentLines, ReportZExports) {
    // Output buffer for the Z-report counter. It does not appear in any expected line.
    char crz[8] = "";
    // ReducaoZ cuts 20-character texts to 11 and 9 and writes its mode character as is, whether
    // 's', 'E' or 'x'. RZ cuts 50-character texts to 43 and 35 and writes its code as a signed
    // number. The CZAVRO_ call is logged under the name ZAVRO_RelatorioFiscal_RZEx.
    const ArgumentRow rows[] = {
        {"ZAVRO_RelatorioFiscal_ReducaoZ",
         [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(t("31/12/2024"), t("23:59:59"), 's', crz); },
         "HLI {\"31/12/2024\", \"23:59:59\", \"s\"}"},
        {"ZAVRO_RelatorioFiscal_ReducaoZ",
         [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(t(over(20)), t(over(20)), 'E', crz); },
         "HLI {\"" + over(11) + "\", \"" + over(9) + "\", \"E\"}"},
        {"ZAVRO_RelatorioFiscal_ReducaoZ", [&] { return ZAVRO_RelatorioFiscal_ReducaoZ(nullptr, nullptr, 'x', crz); },
         "HLI {\"\", \"\", \"x\"}"},
        {"ZAVRO_RelatorioFiscal_RZ", [&] { return ZAVRO_RelatorioFiscal_RZ(t(over(50)), t(over(50)), 1, crz); },
         "HLI {\"" + over(43) + "\", \"" + over(35) + "\", \"1\"}"},
        {"ZAVRO_RelatorioFiscal_RZ", [&] { return ZAVRO_RelatorioFiscal_RZ(nullptr, t("120000"), -2, crz); },
         "HLI {\"\", \"120000\", \"-2\"}"},
        {"ZAVRO_RelatorioFiscal_RZEx", [] { return ZAVRO_RelatorioFiscal_RZEx(7); }, "HLI {\"7\"}"},
        {"ZAVRO_RelatorioFiscal_RZEX", [] { return ZAVRO_RelatorioFiscal_RZEX(0); }, "HLI {\"0\"}"},
        {"ZAVRO_RelatorioFiscal_RZEx", [] { return CZAVRO_RelatorioFiscal_RZEX(1); }, "HLI {\"1\"}"},
    };
    // Eight rows, three of them with the same ReducaoZ name, told apart only by their expected
    // lines.
    expectLines(rows, sizeof rows / sizeof rows[0]);
}

}  // namespace
