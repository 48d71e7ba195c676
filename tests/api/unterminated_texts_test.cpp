// Texts that end where the caller's memory ends: every export with text
// inputs is given, argument by argument, a run of its width in characters
// with no terminator, right before a page that cannot be read. With the
// printer attached the operation runs as well (validation, cutting,
// conversion, the printer command, the day journal); the call must return
// 0 or 1, with the log off and on.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;

namespace {

// width characters that end at a page mapped without any access.
class GuardedRun {
public:
    // Rounds the width up to whole pages and adds one guard page. For example, width 1023 with
    // 4096-byte pages gives readable 4096 and size_ 8192. The text then starts at byte 3073, so
    // its last character is byte 4095 and byte 4096 is the first unreadable one.
    explicit GuardedRun(size_t width) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t readable = (width + page - 1) / page * page;
        size_ = readable + page;
        void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // On a failed mapping base_ and text_ stay null, so the destructor does nothing and
        // callEveryRow's null check stops the test.
        if (mapped == MAP_FAILED) return;
        base_ = static_cast<char*>(mapped);
        // If the guard cannot be set, base_ is already kept so the destructor still unmaps, but
        // text_ stays null.
        if (mprotect(base_ + readable, page, PROT_NONE) != 0) return;
        // The run ends exactly at the guard page, so any read past its width faults instead of
        // finding a stray terminator.
        text_ = base_ + readable - width;
        // Every byte is '7' and no terminator is written anywhere in the run.
        std::fill(text_, text_ + width, '7');
    }
    // Unmaps the whole mapping, guard page included, only when mmap succeeded.
    ~GuardedRun() {
        if (base_ != nullptr) munmap(base_, size_);
    }
    // A copy would share base_ and unmap the same pages a second time, so copying is refused.
    GuardedRun(const GuardedRun&) = delete;
    GuardedRun& operator=(const GuardedRun&) = delete;

    // Null when the pages could not be set up.
    char* text() const { return text_; }

private:
    // Start of the mapping, kept for munmap.
    char* base_ = nullptr;
    // Start of the run inside the mapping.
    char* text_ = nullptr;
    // Length of the mapping: the readable pages plus the guard page.
    size_t size_ = 0;
};

using Call = std::function<int(char* const* texts)>;

// An export, the widths of its text arguments in their order, and a call
// that passes texts[i] as the i-th of them.
struct TextRow {
    // Printed before each call and added to failure messages.
    const char* name;
    // One entry per text argument. Its size sets how many guarded calls the row gets.
    std::vector<size_t> widths;
    // Receives an array with exactly one pointer per width.
    Call call;
};

// Widths of the four text arguments shared by the three fiscal customer-data exports and
// ZAVRO_NaoFiscal_Abrir_Comprovante.
const std::vector<size_t> CUSTOMER_WIDTHS = {20, 30, 40, 39};

// The rows at a log level, which ZAVRO_Sys_Log keeps.
std::vector<TextRow> rows(int level) {
    // Rebuilt on every call so the ZAVRO_Sys_Log row captures the level being tested. Each lambda
    // supplies fixed values for the non-text arguments.
    return {
        {"ZAVRO_Sys_Log", {1023}, [level](char* const* t) { return ZAVRO_Sys_Log(t[0], level); }},
        {"ZAVRO_Serial_Abrir_Porta_Full_Add", {255},
         [](char* const* t) { return ZAVRO_Serial_Abrir_Porta_Full_Add(9600, t[0]); }},
        {"ZAVRO_Obter_Informacao_Item", {1024},
         [](char* const* t) {
             // Output buffer for the export's result. Its contents are not checked.
             char out[76];
             return ZAVRO_Obter_Informacao_Item(t[0], out);
         }},
        {"ZAVRO_Obter_Total_Jornada", {1024},
         [](char* const* t) {
             // Output buffer, started empty. Only the return value is checked.
             char out[602] = "";
             return ZAVRO_Obter_Total_Jornada('T', t[0], out);
         }},
        {"ZAVRO_Obter_Total_JornadaEX", {1, 1024},
         [](char* const* t) {
             // Both texts are inputs. The first is guarded at width 1 and the second at 1024.
             char out[602] = "";
             return ZAVRO_Obter_Total_JornadaEX(t[0], t[1], out);
         }},
        {"ZAVRO_Obter_Mensagem_Erro", {4},
         [](char* const* t) {
             // Receives the message text. Only the return value is checked.
             char message[64];
             return ZAVRO_Obter_Mensagem_Erro(t[0], message);
         }},
        {"ZAVRO_Fiscal_Abrir_Cupom", CUSTOMER_WIDTHS,
         [](char* const* t) { return ZAVRO_Fiscal_Abrir_Cupom(t[0], t[1], t[2], t[3], 1); }},
        {"ZAVRO_Fiscal_Dados_Usuario", CUSTOMER_WIDTHS,
         [](char* const* t) { return ZAVRO_Fiscal_Dados_Usuario(t[0], t[1], t[2], t[3], 2); }},
        {"ZAVRO_Fiscal_Dados_Consumidor", CUSTOMER_WIDTHS,
         [](char* const* t) { return ZAVRO_Fiscal_Dados_Consumidor(t[0], t[1], t[2], t[3], 3); }},
        {"ZAVRO_Fiscal_Vender_Item", {20, 255, 1024, 1024, 1024, 1024},
         [](char* const* t) { return ZAVRO_Fiscal_Vender_Item(t[0], t[1], t[2], 3, t[3], t[4], 2, t[5], 1); }},
        {"ZAVRO_Fiscal_Vender_Item_AD", {1024, 255, 1024, 1024, 1024, 1024},
         [](char* const* t) {
             // Same arguments as ZAVRO_Fiscal_Vender_Item plus two trailing values, but the first
             // text is guarded at 1024 rather than 20.
             return ZAVRO_Fiscal_Vender_Item_AD(t[0], t[1], t[2], 3, t[3], t[4], 2, t[5], 1, 2, 2);
         }},
        {"ZAVRO_Fiscal_Vender_ItemEX", {20, 233, 1024, 1024, 1024, 1024},
         [](char* const* t) {
             // The second text is guarded at 233 here, against 255 for the other two item sales.
             return ZAVRO_Fiscal_Vender_ItemEX(t[0], t[1], t[2], 3, t[3], t[4], 2, t[5], 1, true);
         }},
        {"ZAVRO_Fiscal_Pagamento", {15, 1024, 40, 40},
         [](char* const* t) { return ZAVRO_Fiscal_Pagamento(t[0], t[1], 2, t[2], t[3]); }},
        {"ZAVRO_Fiscal_Desconto_Acrescimo_Item", {1024},
         [](char* const* t) { return ZAVRO_Fiscal_Desconto_Acrescimo_Item(t[0], 2, true, false); }},
        {"ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX", {1024, 1024},
         [](char* const* t) { return ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(t[0], t[1], 2, false, true); }},
        {"ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal", {1024},
         [](char* const* t) { return ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(t[0], 2, true, true); }},
        {"ZAVRO_Fiscal_Cancelar_Item", {1024}, [](char* const* t) { return ZAVRO_Fiscal_Cancelar_Item(t[0]); }},
        {"ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX", {1024},
         [](char* const* t) { return ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(t[0], true); }},
        {"ZAVRO_Fiscal_Cancelar_Item_Parcial", {1024, 1024},
         [](char* const* t) { return ZAVRO_Fiscal_Cancelar_Item_Parcial(t[0], t[1], 3); }},
        {"ZAVRO_Fiscal_Imprimir_Mensagem", std::vector<size_t>(8, 150),
         [](char* const* t) {
             // Eight message texts, each guarded at 150 in turn.
             return ZAVRO_Fiscal_Imprimir_Mensagem(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
         }},
        {"ZAVRO_Fiscal_Imprimir_MensagemEX", {1024},
         [](char* const* t) { return ZAVRO_Fiscal_Imprimir_MensagemEX(t[0]); }},
        {"ZAVRO_Fiscal_Mensagem_Aplicacao", {42, 42},
         [](char* const* t) { return ZAVRO_Fiscal_Mensagem_Aplicacao(t[0], t[1]); }},
        {"ZAVRO_Config_Mensagem_Aplicacao", {42, 42},
         [](char* const* t) { return ZAVRO_Config_Mensagem_Aplicacao(t[0], t[1]); }},
        {"ZAVRO_Config_Mensagem_Aplicacao_Auto", {42, 42},
         [](char* const* t) { return ZAVRO_Config_Mensagem_Aplicacao_Auto(t[0], t[1]); }},
        {"ZAVRO_NaoFiscal_Abrir_Comprovante", CUSTOMER_WIDTHS,
         [](char* const* t) { return ZAVRO_NaoFiscal_Abrir_Comprovante(t[0], t[1], t[2], t[3], 1); }},
        {"ZAVRO_NaoFiscal_Vender_Item", {1024, 1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Vender_Item(t[0], t[1], 2); }},
        {"ZAVRO_NaoFiscal_Desconto_Acrescimo_Item", {1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(t[0], 2, true, false); }},
        {"ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX", {1024, 1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(t[0], t[1], 2, false, false); }},
        {"ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal", {1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(t[0], 2, true, true); }},
        {"ZAVRO_NaoFiscal_Pagamento", {15, 1024, 40, 40},
         [](char* const* t) { return ZAVRO_NaoFiscal_Pagamento(t[0], t[1], 2, t[2], t[3]); }},
        {"ZAVRO_NaoFiscal_Cancelar_Pagamento", {15, 15, 1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Cancelar_Pagamento(t[0], t[1], t[2], 2); }},
        {"ZAVRO_NaoFiscal_Cancelar_Item", {1024}, [](char* const* t) { return ZAVRO_NaoFiscal_Cancelar_Item(t[0]); }},
        {"ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX", {1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(t[0], false); }},
        {"ZAVRO_NaoFiscal_Abrir_CCD", {15, 1024, 1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Abrir_CCD(t[0], t[1], 2, t[2]); }},
        {"ZAVRO_NaoFiscal_Cancelar_CCD", {15, 1024, 1024, 1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Cancelar_CCD(t[0], t[1], 2, t[2], t[3]); }},
        {"ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial", {1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(t[0]); }},
        {"ZAVRO_NaoFiscal_Imprimir_Linha", {150},
         [](char* const* t) { return ZAVRO_NaoFiscal_Imprimir_Linha(t[0]); }},
        {"ZAVRO_NaoFiscal_Imprimir_LinhaEX", {64 * 1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Imprimir_LinhaEX(t[0]); }},
        {"ZAVRO_NaoFiscal_Imprimir_15Linhas", std::vector<size_t>(15, 56),
         [](char* const* t) {
             // Fifteen lines, each guarded at 56 in turn, so this row alone makes fifteen calls.
             return ZAVRO_NaoFiscal_Imprimir_15Linhas(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9],
                                                      t[10], t[11], t[12], t[13], t[14]);
         }},
        {"ZAVRO_NaoFiscal_Imprimir_Codigo_Barras", {1024},
         [](char* const* t) { return ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(1, 2, 3, 4, 5, t[0]); }},
        {"ZAVRO_NaoFiscal_Sangria", {1024}, [](char* const* t) { return ZAVRO_NaoFiscal_Sangria(t[0], 2); }},
        {"ZAVRO_NaoFiscal_Fundo_Troco", {1024}, [](char* const* t) { return ZAVRO_NaoFiscal_Fundo_Troco(t[0], 2); }},
        {"ZAVRO_Sys_Aguardar_Arquivo", {4096},
         [](char* const* t) { return ZAVRO_Sys_Aguardar_Arquivo(t[0], 1, false, false); }},
    };
}

class UnterminatedTexts : public FiscalTest {
protected:
    // Each text argument of each export in turn is the guarded run; the
    // others are short texts.
    void callEveryRow(int level) {
        // Sets the log level in the work folder before any row runs. ZAVRO_Sys_Log is the first
        // row, so it then resets the log with a guarded folder name and the same level, and every
        // later row runs under that setting.
        ASSERT_EQ(ZAVRO_Sys_Log(const_cast<char*>(workDir().c_str()), level), 0);
        for (const TextRow& row : rows(level)) {
            // One call per text argument. Only the argument at index guarded is the unterminated
            // run.
            for (size_t guarded = 0; guarded < row.widths.size(); ++guarded) {
                // A fresh mapping per call, unmapped when the iteration ends, so one call's run
                // never reaches the next call.
                GuardedRun run(row.widths[guarded]);
                ASSERT_NE(run.text(), nullptr);
                // The other arguments are one-character terminated texts. They live in others for
                // the duration of the call because texts points into them.
                std::vector<std::string> others(row.widths.size(), "1");
                std::vector<char*> texts;
                // &other[0] gives a writable char* for exports that take non-const pointers.
                for (std::string& other : others) texts.push_back(&other[0]);
                texts[guarded] = run.text();
                // A crash ends the test program: this names the call it came from.
                std::fprintf(stderr, "%s, argument %zu\n", row.name, guarded + 1);
                // Reaching the guard page ends the process with a fault rather than a failed
                // expectation.
                const int result = row.call(texts.data());
                // Any result other than 0 or 1 fails, whatever else the call did.
                EXPECT_TRUE(result == 0 || result == 1) << row.name << " argument " << guarded + 1 << ": " << result;
            }
        }
    }
};

// Level 0 keeps the log off for every row.
TEST_F(UnterminatedTexts, EveryExportReadsItsTextsOnlyUpToTheirWidthsWithTheLogOff) { callEveryRow(0); }

// The folder a run of 1023 characters names is relative: the log goes on in
// the current folder.
TEST_F(UnterminatedTexts, EveryExportReadsItsTextsOnlyUpToTheirWidthsWithTheLogOn) {
    callEveryRow(1);
    // Checked after every row has run, so no later export moved the log away from the current
    // folder.
    EXPECT_STREQ(clsLog.szFolder(), "./");
}

// The customer's name reaches the day journal as the printer got it: cut to
// its 30 characters.
TEST_F(UnterminatedTexts, TheDayJournalGetsTheCustomerNameAsThePrinterDoes) {
    // The customer-data command is answered with no document, so the ticket can open without a
    // printed document.
    printer.script(TICKET_CUSTOMER_DATA.pszCode, "*", reply({}, 0, NO_DOCUMENT));
    // Successive counter requests get these two replies in order.
    printer.scriptSequence(COUNTERS.pszCode, "*", {countersReply(122, 44), countersReply(123, 45)});
    // 35 characters, so the cut to 30 gives "Maria Aparecida dos Santos Oli", ending three letters
    // into the last name.
    std::string name = "Maria Aparecida dos Santos Oliveira";
    ASSERT_EQ(ZAVRO_Fiscal_Abrir_Cupom(const_cast<char*>("123"), &name[0], const_cast<char*>(""),
                                       const_cast<char*>(""), 2),
              0);
    // The second text of the last customer-data step is the one sent to the printer.
    EXPECT_EQ(lastStepOf(TICKET_CUSTOMER_DATA.pszCode).texts.at(1), "Maria Aparecida dos Santos Oli");
    // The day journal's current ticket must hold the same cut name, not the caller's full text.
    EXPECT_EQ(textOf(currentTicket().customer.name), "Maria Aparecida dos Santos Oli");
}

}  // namespace
