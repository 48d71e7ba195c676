/*
 * Scripts the emulated printer's replies for the non-fiscal tests and reads back what the exports
 * sent and wrote. SetUp opens the interface by path, then scripts a firmware build, counters,
 * clock, last document and decimals; a test changes one by calling the same helper again before
 * the export under test. documentFrames turns every received 0E frame into text, and
 * documentFramesOf filters that text by code prefix. Each journal reader rereads the journal file
 * and decodes one record at a fixed offset, so it sees the file as it is at that call.
 */
#include "nonfiscal_fixture.h"

#include <cstring>

#include "interface/ZavroInterface.h"

namespace nonfiscaltest {

using zavrotest::ReplySpec;

namespace {

constexpr int TABLE_ENTRIES = 20;
constexpr int COUNTER_FIELDS = 14;

// A totalizer table of 6/14: entries answered by name, the rest refused.
std::vector<ReplySpec> tableReplies(const std::vector<std::string>& names, size_t fields) {
    std::vector<ReplySpec> replies;
    // Exactly twenty entries are scripted: names beyond twenty are dropped, and entries past the
    // names are refused with 0x0200. With {"SANGRIA", "SUPRIMENTO"} and 3 fields, the table is
    // {"SANGRIA","0","0"}, {"SUPRIMENTO","0","0"}, then eighteen refusals.
    for (int entry = 0; entry < TABLE_ENTRIES; ++entry) {
        if (static_cast<size_t>(entry) < names.size()) {
            std::vector<std::string> data(fields, "0");
            data[0] = names[entry];
            replies.push_back(apitest::reply(data));
        } else {
            replies.push_back(apitest::reply({}, 0x0200));
        }
    }
    return replies;
}

}  // namespace

void NonFiscalTest::SetUp() {
    ApiTest::SetUp();
    // An ASSERT in SetUp ends the setup here, so nothing is scripted on an interface that did not
    // open.
    ASSERT_EQ(openByPath(), 0);
    useBuild("300");
    counters(101, 21, 3, 4);
    clock("15032024", "101500");
    lastDocument("24");
    printer.script(DECIMALS, "0000", apitest::reply({"3", "2"}));
}

void NonFiscalTest::useBuild(const std::string& build) {
    // Marks the interface's build text and number unread, so the build scripted below is the one
    // the next step reads.
    clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
    clsZavroInterface.iFirmwareBuild = -1;
    std::vector<std::string> data(17, "0");
    // The build is the eighteenth field, after seventeen zeros.
    data.push_back(build);
    printer.script(INTERNAL_DATA, "0000", apitest::reply(data));
    printer.script("0522", "0000", apitest::reply({"K", "key"}));
}

void NonFiscalTest::counters(int coo, int gnf, int cdc, int grg) {
    // Unset counters stay "0". SetUp's counters(101, 21, 3, 4) gives "101" at index 0, "21" at 3,
    // "3" at 4 and "4" at 6.
    std::vector<std::string> data(COUNTER_FIELDS, "0");
    data[0] = std::to_string(coo);
    data[3] = std::to_string(gnf);
    data[4] = std::to_string(cdc);
    data[6] = std::to_string(grg);
    printer.script(COUNTERS, "0000", apitest::reply(data));
}

void NonFiscalTest::lastDocument(const std::string& type, const std::string& date, const std::string& time) {
    printer.script(LAST_DOCUMENT, "0000", apitest::reply({type, date, time, "0"}));
}

void NonFiscalTest::clock(const std::string& date, const std::string& time) {
    printer.script(CLOCK, "0000", apitest::reply({date, time}));
}

void NonFiscalTest::nonFiscalTable(const std::vector<std::string>& names) {
    // Both tables answer the same query code; the non-fiscal one is scripted under extension
    // "0001" with three fields, the payment one under "0000" with four.
    printer.scriptSequence(TOTALIZERS, "0001", tableReplies(names, 3));
}

void NonFiscalTest::paymentTable(const std::vector<std::string>& names) {
    printer.scriptSequence(TOTALIZERS, "0000", tableReplies(names, 4));
}

void NonFiscalTest::documentOpen(uint16_t fiscalStatus) {
    ReplySpec status;
    // Only the fiscal status word is set; every other reply field keeps ReplySpec's defaults.
    status.fiscalStatus = fiscalStatus;
    printer.script(STATUS, "0000", status);
}

std::vector<std::string> NonFiscalTest::documentFrames() const {
    std::vector<std::string> frames;
    for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
        // rfind at position 0 is a prefix test, so queries and the 0A20 customer data are skipped.
        if (frame.commandCode().rfind("0E", 0) != 0) continue;
        std::string text = frame.commandCode() + " " + frame.extension();
        // Fields from index 2 are the text fields: the first follows a space and the rest follow
        // "|". For example, fields "01" and "1250" give "0E15 0000 01|1250".
        for (size_t field = 2; field < frame.fields.size(); ++field)
            text += (field == 2 ? " " : "|") + frame.fields[field];
        frames.push_back(text);
    }
    return frames;
}

std::vector<std::string> NonFiscalTest::documentFramesOf(const std::string& code) const {
    std::vector<std::string> frames;
    for (const std::string& frame : documentFrames())
        if (frame.rfind(code, 0) == 0) frames.push_back(frame);
    return frames;
}

std::vector<LogEntry> NonFiscalTest::journalLog() const {
    const std::string bytes = zavrotest::readFile(JOURNAL);
    // A file shorter than its header yields an empty list instead of a partial parse.
    if (bytes.size() < journal::HEADER_SIZE) return {};
    return journaltest::parseLog(bytes);
}

std::string NonFiscalTest::journalTags() const { return journaltest::tagsOf(journalLog()); }

journal::ItemRecord NonFiscalTest::itemSlot(int n) const {
    // Slots are numbered from 1: slot 1 sits at ITEM_BASE and slot 3 at ITEM_BASE + 2 * ITEM_SIZE.
    // decoded pads a short file with zeros, so an unwritten slot reads as an all-zero record.
    return decoded<journal::ItemRecord>(zavrotest::readFile(JOURNAL),
                                        journal::ITEM_BASE + (n - 1) * journal::ITEM_SIZE);
}

journal::PaymentRecord NonFiscalTest::paymentSlot(int n) const {
    return decoded<journal::PaymentRecord>(zavrotest::readFile(JOURNAL),
                                           journal::PAYMENT_BASE + (n - 1) * journal::PAYMENT_SIZE);
}

journal::TicketRecord NonFiscalTest::currentTicket() const {
    return decoded<journal::TicketRecord>(zavrotest::readFile(JOURNAL), journal::TICKET_POS);
}

bool NonFiscalTest::journalInconsistent() const {
    const std::string bytes = zavrotest::readFile(JOURNAL);
    // The size check comes before the index, so a file too short to hold the flag counts as
    // consistent.
    return bytes.size() > journal::header::INCONSISTENT && bytes[journal::header::INCONSISTENT] != 0;
}

int NonFiscalTest::returnCode() const { return clsZavroInterface.iReturnCode; }

}  // namespace nonfiscaltest
