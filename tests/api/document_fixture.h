// The one fixture of the document tests (the fiscal coupon and the
// non-fiscal documents through the exports): the emulated printer scripted
// as a printer of a known firmware build, counters, clock and tables; the
// document commands it received, as steps or as text; and the day journal
// the exports keep in the printer folder. FiscalTest and NonFiscalTest are
// its two printers: one holding a coupon open, one as a non-fiscal printer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../writers/journal_fixture.h"
#include "api_fixture.h"
#include "writers/JournalLayout.h"

namespace documenttest {

// The exports take texts as char*; they only read them.
inline char* s(const char* text) { return const_cast<char*>(text); }

using apitest::SERIAL;
using journaltest::LogEntry;
using zavrotest::ReplySpec;

// The day journal's place: the printer folder's "Temp/".
const std::string JOURNAL = apitest::PRINTER_FOLDER + "Temp/temp_ctp.dat";

// Fiscal status words: the low four bits say which document is open.
constexpr uint16_t NO_DOCUMENT = 0x0000;
constexpr uint16_t COUPON_OPEN = 0x0001;

// A caller's text in writable storage, for the exports' char* arguments.
class Arg {
public:
    Arg(const char* text) : s(text) {}  // NOLINT: converts like the literal it stands for
    Arg(std::string text) : s(std::move(text)) {}  // NOLINT
    operator char*() { return &s[0]; }  // NOLINT

private:
    std::string s;
};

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

Step stepOf(const zavrotest::ReceivedFrame& frame);

class DocumentTest : public apitest::ApiTest {
protected:
    // A reply with data fields 6 onward and a return code; its fiscal status
    // word is the document this printer holds open.
    ReplySpec reply(std::vector<std::string> data = {}, uint16_t returnCode = 0) const;
    static ReplySpec reply(std::vector<std::string> data, uint16_t returnCode, uint16_t fiscalStatus);

    // The firmware build the next build-dependent step reads.
    void useBuild(const std::string& build);
    // The fourteen counters with the COO (first) and the CCF (eighth); and
    // with the COO, GNF, CDC and GRG, scripted.
    ReplySpec countersReply(int coo, int ccf) const;
    void counters(int coo, int gnf = 0, int cdc = 0, int grg = 0);
    // The last document: type, date DDMMYYYY and time HHMMSS.
    void lastDocument(const std::string& type, const std::string& date = "15032024",
                      const std::string& time = "101530");
    void clock(const std::string& date, const std::string& time);
    // The non-fiscal totalizer table (6/14, option 2) and the payment-means
    // table (6/14, option 1): entries 1 to n by name, the others refused.
    void nonFiscalTable(const std::vector<std::string>& names);
    void paymentTable(const std::vector<std::string>& names);
    // The fiscal status word of every status query: 8 a non-fiscal document open.
    void documentOpen(uint16_t fiscalStatus);

    // The frames of the coupon, drawer and non-fiscal commands, in order;
    // those of one command code; its last one; how many.
    std::vector<Step> couponSteps() const;
    std::vector<Step> stepsOf(const std::string& code) const;
    Step lastStepOf(const std::string& code) const;
    size_t sent(const std::string& code) const;
    // The non-fiscal document commands received, each as "code ext" and its
    // text fields joined by "|": "0E15 0000 01|1250"; those of one code.
    std::vector<std::string> documentFrames() const;
    std::vector<std::string> documentFramesOf(const std::string& code) const;

    // The day journal: its bytes, its log records in order and their tags,
    // and the current ticket's items and payments still in their slots.
    std::string journalBytes() const;
    std::vector<LogEntry> journalLog() const;
    std::string journalTags() const;
    journal::ItemRecord itemSlot(int n) const;
    journal::PaymentRecord paymentSlot(int n) const;
    journal::TicketRecord currentTicket() const;
    bool journalInconsistent() const;

    // The status record's return-code word.
    int returnCode() const;

    // The document the printer holds open in its answers' fiscal status word.
    uint16_t documentStatus_ = NO_DOCUMENT;
};

// The coupon printer: 3 quantity and 2 price decimals, the tax rates Ta 18%,
// Tb 7%, Tc 0.18% and Sa 5%, the payment means "Dinheiro" and "Cartao
// Credito", COO 123 and CCF 45, build 250, a coupon open; the port opened
// through the exports.
class FiscalTest : public DocumentTest {
protected:
    void SetUp() override;
};

// The non-fiscal printer: build 300, COO 101, GNF 21, CDC 3, GRG 4, the
// clock at 15/03/2024 10:15:00, a last document of type 24, 3 quantity and 2
// price decimals; the port opened through the exports.
class NonFiscalTest : public DocumentTest {
protected:
    void SetUp() override;
};

// A record of the journal decoded from its bytes at the offset; bytes the
// text does not have read as zeros.
template <typename Record>
Record decoded(std::string bytes, size_t at = 0) {
    constexpr size_t LARGEST_RECORD = journal::TICKET_SIZE;
    if (bytes.size() < at + LARGEST_RECORD) bytes.resize(at + LARGEST_RECORD, '\0');
    Record record{};
    journal::vDecode(reinterpret_cast<const uint8_t*>(bytes.data()) + at, record);
    return record;
}
inline journal::OtherDocRecord otherDocOf(const LogEntry& entry) {
    return decoded<journal::OtherDocRecord>(entry.record);
}
inline journal::ItemRecord itemOf(const LogEntry& entry) { return decoded<journal::ItemRecord>(entry.record); }
inline journal::PaymentRecord paymentOf(const LogEntry& entry) { return decoded<journal::PaymentRecord>(entry.record); }
inline journal::TicketRecord ticketOf(const LogEntry& entry) { return decoded<journal::TicketRecord>(entry.record); }
// A fixed-width text field up to its first zero byte.
template <size_t N>
std::string textOf(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace documenttest
