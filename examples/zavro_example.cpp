// A point-of-sale program's main job with the library: one whole sale
// through the exported functions of libzavrofiscal.so, against the emulated
// printer on a pseudo-terminal. It opens the port, opens a coupon, sells two
// items, gives a discount, pays, closes the coupon and opens the cash drawer,
// and shows every frame each step put on the line.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "printer_emulator.h"
#include "zavrofiscal.h"

namespace {

using zavrotest::ReplySpec;

constexpr char SERIAL[] = "ZA0109BR000000001234";

ReplySpec answer(std::vector<std::string> data = {}, uint16_t fiscalStatus = 1) {
    ReplySpec scripted;
    scripted.data = std::move(data);
    scripted.fiscalStatus = fiscalStatus;
    return scripted;
}

// The emulated printer: its identification, decimal places (3 for
// quantities, 2 for prices), tax rates, payment means, counters and clock,
// and the answers to the coupon's commands.
void setUpPrinter(zavrotest::PrinterEmulator& printer) {
    printer.setDefaultReply(answer());
    printer.script("0402", "*", answer({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"}));
    printer.script("0585", "*", answer({"3", "2"}));
    printer.script("0542", "*", answer({"Ta", "1800", "0", "Tb", "0700", "0", "Sa", "0500", "0"}));
    printer.script("0906", "*", answer(std::vector<std::string>(21, "0")));
    printer.scriptSequence("0902", "*", {answer({"Dinheiro", "0", "0", "0"}), answer({"Cartao", "0", "0", "1"}),
                                         [] { ReplySpec none; none.returnCode = 0x0101; return none; }()});
    std::vector<std::string> counters(14, "0");
    counters[0] = "123";  // COO
    counters[7] = "45";   // CCF
    printer.script("0907", "*", answer(counters));
    printer.script("0502", "*", answer({"12122026", "101500"}));
    printer.script("0586", "*", answer({"S", "N"}));
    std::vector<std::string> internal(17, "0");
    internal.push_back("250");  // the firmware build
    printer.script("090B", "*", answer(internal));
    // The coupon's gross amount before and after the discount.
    printer.scriptSequence("090C", "*", {answer({"0", "0", "2075"}), answer({"0", "0", "1975"})});
    printer.scriptSequence("0A02", "*", {answer({"001"}), answer({"002"})});
    printer.script("0A06", "*", answer({"", "1975", ""}, 0));
}

// A field as text: printable characters as they are, others as \xHH.
std::string shown(const std::string& field) {
    std::string out;
    for (unsigned char c : field) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Runs one step and shows its result and the frames it sent.
class Sale {
public:
    explicit Sale(zavrotest::PrinterEmulator& printer) : printer_(printer) {}

    void step(const char* what, int result) {
        std::printf("%-58s -> %d\n", what, result);
        const std::vector<zavrotest::ReceivedFrame> frames = printer_.frames();
        for (size_t i = seen_; i < frames.size();) {
            // A run of the same command (a table read entry by entry) is shown once.
            size_t run = 1;
            while (i + run < frames.size() && sameCommand(frames[i], frames[i + run])) ++run;
            show(frames[i], run);
            i += run;
        }
        seen_ = frames.size();
        failed_ = failed_ || result != 0;
    }
    bool failed() const { return failed_; }

private:
    static bool sameCommand(const zavrotest::ReceivedFrame& a, const zavrotest::ReceivedFrame& b) {
        return a.commandCode() == b.commandCode() && a.extension() == b.extension();
    }
    static void show(const zavrotest::ReceivedFrame& frame, size_t times) {
        std::printf("      %s/%s", frame.commandCode().c_str(), frame.extension().c_str());
        const size_t first = frame.extension().empty() ? 1 : 2;
        for (size_t f = first; f < frame.fields.size(); ++f) std::printf(" \"%s\"", shown(frame.fields[f]).c_str());
        if (times > 1) std::printf("  (and %zu more like it)", times - 1);
        std::printf("\n");
    }

    zavrotest::PrinterEmulator& printer_;
    size_t seen_ = 0;
    bool failed_ = false;
};

char* text(const char* value) { return const_cast<char*>(value); }

}  // namespace

int main() {
    // The library keeps its working files below the current folder.
    char folder[] = "/tmp/zavro_example.XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        std::perror("working folder");
        return 1;
    }

    zavrotest::PrinterEmulator printer;
    setUpPrinter(printer);
    std::printf("emulated printer on %s, working folder %s\n", printer.devicePath().c_str(), folder);
    std::printf("frames: command/extension and text fields (status and table queries included)\n\n");

    Sale sale(printer);
    const std::string device = printer.devicePath();
    sale.step("open the port by its device path",
              ZAVRO_Serial_Abrir_Porta_Full_Add(115200, text(device.c_str())));
    sale.step("open the coupon with the customer's data",
              ZAVRO_Fiscal_Abrir_Cupom(text("123.456.789-09"), text("Maria"), text("Rua A, 1"), text("Centro"), 2));
    sale.step("sell 1.5 kg of coffee at 10.50 (18% ICMS)",
              ZAVRO_Fiscal_Vender_Item(text("7891234"), text("CAFE"), text("1500"), 3, text("KG"), text("1050"), 2,
                                       text("1800"), 1));
    sale.step("sell 2 loaves at 2.50 (tax substitution)",
              ZAVRO_Fiscal_Vender_Item(text("2"), text("PAO"), text("2"), 0, text(""), text("250"), 2, text("FF"), 1));
    sale.step("give 1.00 off the subtotal",
              ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(text("100"), 2, true, false));
    char subtotal[14] = "";
    sale.step("read the subtotal", ZAVRO_Fiscal_Obter_SubTotal(subtotal));
    std::printf("      subtotal %s\n", subtotal);
    sale.step("pay 19.75 in cash",
              ZAVRO_Fiscal_Pagamento(text("Dinheiro"), text("1975"), 2, text("Obrigado!"), text("")));
    sale.step("close the coupon", ZAVRO_Fiscal_Fechar_Cupom(true, false));
    sale.step("open the cash drawer", ZAVRO_Gaveta_Abrir('1'));

    char status[21] = "";
    ZAVRO_Obter_Estado_Impressora(status);
    std::printf("\nstatus record: %s\n", status);
    const std::string journal = std::string(folder) + "/" + SERIAL + "/Temp/temp_ctp.dat";
    struct stat info = {};
    if (stat(journal.c_str(), &info) == 0)
        std::printf("day journal: %s (%lld bytes)\n", journal.c_str(), static_cast<long long>(info.st_size));
    ZAVRO_Serial_Fechar_Porta();
    std::printf("%s\n", sale.failed() ? "the sale failed" : "the sale went through");
    return sale.failed() ? 1 : 0;
}
