// Helpers of the non-fiscal document tests: the emulated printer scripted
// as a printer of a known firmware build, counters, clock and tables; the
// document commands it received, written as text; and the day journal the
// exports keep in the printer folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../writers/journal_fixture.h"
#include "api_fixture.h"
#include "writers/JournalLayout.h"

namespace nonfiscaltest {

// Command codes: the non-fiscal documents (type 2).
constexpr char OPEN[] = "0E01";
constexpr char LINE[] = "0E02";
constexpr char CLOSE[] = "0E06";
constexpr char SELL[] = "0E15";
constexpr char PAYMENT[] = "0E1A";
constexpr char ADJUSTMENT[] = "0E16";
constexpr char ITEM_ADJUSTMENT[] = "0E17";
constexpr char VOID[] = "0E18";
constexpr char REVERSAL[] = "0E10";
constexpr char SLIP[] = "0E30";
constexpr char SUBTOTAL[] = "0E03";
constexpr char FIFTEEN_LINES[] = "0E32";
constexpr char DOCUMENT_INFORMATION[] = "0E0B";
// The queries (type 6) and the fiscal commands the documents use.
constexpr char STATUS[] = "0001";
constexpr char COUNTERS[] = "0907";
constexpr char LAST_DOCUMENT[] = "0908";
constexpr char CLOCK[] = "0502";
constexpr char INTERNAL_DATA[] = "090B";
constexpr char DECIMALS[] = "0585";
constexpr char TOTALIZERS[] = "0902";
constexpr char ROUNDING[] = "0586";
constexpr char LAST_ITEM[] = "0903";
constexpr char ITEM_VALUES[] = "0904";
constexpr char CUSTOMER_DATA[] = "0A20";

// The journal's place: the printer folder's "Temp/".
const std::string JOURNAL = apitest::PRINTER_FOLDER + "Temp/temp_ctp.dat";

// A caller's text in writable storage, for the exports' char* arguments.
class Arg {
public:
    Arg(const char* text) : s(text) {}  // NOLINT: converts like the literal it stands for
    Arg(std::string text) : s(std::move(text)) {}  // NOLINT
    operator char*() { return &s[0]; }  // NOLINT

private:
    std::string s;
};

using journaltest::LogEntry;

class NonFiscalTest : public apitest::ApiTest {
protected:
    void SetUp() override;

    // The firmware build the next build-dependent step reads.
    void useBuild(const std::string& build);
    // The fourteen counters with the COO, GNF, CDC and GRG given.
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

    // The document commands received (codes 0E..), each as "code ext" and
    // its text fields joined by "|": "0E15 0000 01|1250".
    std::vector<std::string> documentFrames() const;
    // The same, only those of one command code.
    std::vector<std::string> documentFramesOf(const std::string& code) const;

    // The day journal's log records, in order, and the current ticket's
    // items and payments still in their slots.
    std::vector<LogEntry> journalLog() const;
    std::string journalTags() const;
    journal::ItemRecord itemSlot(int n) const;
    journal::PaymentRecord paymentSlot(int n) const;
    journal::TicketRecord currentTicket() const;
    bool journalInconsistent() const;

    // The status record's return-code word.
    int returnCode() const;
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

}  // namespace nonfiscaltest
