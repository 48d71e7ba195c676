// Helpers of the fiscal-coupon tests: the emulated printer answering as a
// coupon printer with known tables and counters, the port opened through the
// exports, the coupon commands it received, and the day journal read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interface/ZavroInterface.h"
#include "library_test.h"
#include "link/serial_l.h"
#include "transport_fixture.h"
#include "writers/JournalLayout.h"
#include "zavrofiscal.h"

namespace fiscaltest {

// The printer's serial number: characters 3 and 4 ("01") make a board of type 1.
constexpr char SERIAL[] = "ZA0109BR000000001234";
const std::string JOURNAL = std::string("./") + SERIAL + "/Temp/temp_ctp.dat";

// Command codes on the wire.
constexpr char OPEN_COUPON[] = "0A01";
constexpr char SELL[] = "0A02";
constexpr char SELL_AD[] = "0A12";
constexpr char SUBTOTAL_ADJUST[] = "0A04";
constexpr char PAY[] = "0A05";
constexpr char CLOSE[] = "0A06";
constexpr char ITEM_ADJUST[] = "0A07";
constexpr char COUPON_INFORMATION[] = "0A0A";
constexpr char PARTIAL_VOID[] = "0A15";
constexpr char VOID[] = "0A18";
constexpr char CUSTOMER[] = "0A20";
constexpr char SALE_MESSAGE[] = "0A22";
constexpr char APPLICATION_MESSAGE[] = "0A23";
constexpr char DRAWER[] = "0707";
constexpr char SLIP[] = "0E30";
constexpr char CLOSE_DOCUMENT[] = "0E06";
constexpr char STATUS[] = "0001";
constexpr char SERIALIZATION[] = "0402";
constexpr char DECIMALS[] = "0585";
constexpr char VAT_TABLE[] = "0542";
constexpr char ACCUMULATORS[] = "0906";
constexpr char TOTALIZERS[] = "0902";
constexpr char COUNTERS[] = "0907";
constexpr char CLOCK[] = "0502";
constexpr char ROUNDING[] = "0586";
constexpr char INTERNAL_DATA[] = "090B";
constexpr char DS_KEY[] = "0522";
constexpr char GROSS_AMOUNTS[] = "090C";
constexpr char LAST_DOCUMENT[] = "0908";
constexpr char TRANSACTION_TAX[] = "0906";

// Fiscal status words: the low four bits say which document is open.
constexpr uint16_t NO_DOCUMENT = 0x0000;
constexpr uint16_t COUPON_OPEN = 0x0001;

inline zavrotest::ReplySpec reply(std::vector<std::string> data = {}, uint16_t returnCode = 0,
                                  uint16_t fiscalStatus = COUPON_OPEN) {
    zavrotest::ReplySpec scripted;
    scripted.data = std::move(data);
    scripted.returnCode = returnCode;
    scripted.fiscalStatus = fiscalStatus;
    return scripted;
}

// The fourteen counters with the COO (first) and the CCF (eighth).
inline zavrotest::ReplySpec countersReply(int coo, int ccf) {
    std::vector<std::string> counters(14, "000000");
    counters[0] = std::to_string(coo);
    counters[7] = std::to_string(ccf);
    return reply(counters);
}

// One frame's command, extension and text fields.
struct Step {
    std::string code;
    std::string extension;
    std::vector<std::string> texts;
};

inline bool operator==(const Step& a, const Step& b) {
    return a.code == b.code && a.extension == b.extension && a.texts == b.texts;
}

inline std::ostream& operator<<(std::ostream& out, const Step& step) {
    out << step.code << "/" << step.extension << " {";
    for (const std::string& text : step.texts) out << " \"" << text << "\"";
    return out << " }";
}

inline Step stepOf(const zavrotest::ReceivedFrame& frame) {
    Step step{frame.commandCode(), frame.extension(), {}};
    const size_t first = step.extension.empty() ? 1 : 2;
    for (size_t i = first; i < frame.fields.size(); ++i) step.texts.push_back(frame.fields[i]);
    return step;
}

// The coupon printer of these tests: 3 quantity and 2 price decimals, the
// tax rates Ta 18%, Tb 7%, Tc 0.18% and Sa 5%, the payment means "Dinheiro"
// and "Cartao Credito", COO 123 and CCF 45, build 250, a coupon open.
class FiscalTest : public zavrotest::TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        scriptPrinter();
        ASSERT_EQ(ZAVRO_Serial_Abrir_Porta_Full_Add(115200, const_cast<char*>(printer.devicePath().c_str())), 0);
    }

    void scriptPrinter() {
        printer.setDefaultReply(reply());
        printer.script(SERIALIZATION, "*",
                       reply({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"}));
        printer.script(DECIMALS, "*", reply({"3", "2"}));
        printer.script(VAT_TABLE, "*",
                       reply({"Ta", "1800", "0", "Tb", "0700", "0", "Tc", "0018", "0", "Sa", "0500", "0"}));
        printer.script(ACCUMULATORS, "*", reply(std::vector<std::string>(21, "0")));
        printer.scriptSequence(TOTALIZERS, "*",
                               {reply({"Dinheiro", "0", "0", "0"}), reply({"Cartao Credito", "0", "0", "1"}),
                                reply({}, 0x0101)});
        printer.script(COUNTERS, "*", countersReply(123, 45));
        printer.script(CLOCK, "*", reply({"12122026", "101500"}));
        printer.script(ROUNDING, "*", reply({"S", "N"}));
        scriptBuild("250");
        printer.script(GROSS_AMOUNTS, "*", reply({"100000", "90000", "855"}));
    }

    // The firmware build: field 23 of the internal data.
    void scriptBuild(const std::string& build) {
        std::vector<std::string> data(17, "0");
        data.push_back(build);
        printer.script(INTERNAL_DATA, "*", reply(data));
        printer.script(DS_KEY, "*", reply({"K", "key"}));
    }

    // The frames of the coupon and drawer commands, in order.
    std::vector<Step> couponSteps() const {
        std::vector<Step> steps;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
            const std::string code = frame.commandCode();
            if (code.rfind("0A", 0) == 0 || code.rfind("07", 0) == 0 || code.rfind("0E", 0) == 0)
                steps.push_back(stepOf(frame));
        }
        return steps;
    }
    std::vector<Step> stepsOf(const std::string& code) const {
        std::vector<Step> steps;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            if (frame.commandCode() == code) steps.push_back(stepOf(frame));
        return steps;
    }
    Step lastStepOf(const std::string& code) const {
        const std::vector<Step> steps = stepsOf(code);
        return steps.empty() ? Step{} : steps.back();
    }
    size_t sent(const std::string& code) const { return stepsOf(code).size(); }

    std::string statusRecord() const {
        char text[STATUS_TEXT_SIZE];
        clsZavroInterface.vFormatStatusRecord(text, sizeof text);
        return text;
    }

    // The day journal's current coupon, item slot n and payment slot n.
    std::string journalBytes() const { return zavrotest::readFile(JOURNAL); }
    journal::TicketRecord ticket() const {
        journal::TicketRecord record;
        journal::vDecode(at(journal::TICKET_POS, journal::TICKET_SIZE), record);
        return record;
    }
    journal::ItemRecord item(int n) const {
        journal::ItemRecord record;
        journal::vDecode(at(journal::ITEM_BASE + (n - 1) * journal::ITEM_SIZE, journal::ITEM_SIZE), record);
        return record;
    }
    journal::PaymentRecord payment(int n) const {
        journal::PaymentRecord record;
        journal::vDecode(at(journal::PAYMENT_BASE + (n - 1) * journal::PAYMENT_SIZE, journal::PAYMENT_SIZE), record);
        return record;
    }
    bool journalInconsistent() const {
        const std::string bytes = journalBytes();
        return bytes.size() > journal::header::INCONSISTENT && bytes[journal::header::INCONSISTENT] != 0;
    }

private:
    const uint8_t* at(uint32_t offset, uint32_t size) const {
        journalCopy = journalBytes();
        journalCopy.resize(std::max<size_t>(journalCopy.size(), offset + size), '\0');
        return reinterpret_cast<const uint8_t*>(journalCopy.data()) + offset;
    }
    mutable std::string journalCopy;
};

// A field of a fixed-width journal record as text.
template <size_t N>
std::string text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace fiscaltest
