// The one fixture of the document tests and its two printers.
#include "document_fixture.h"

#include <algorithm>

#include "interface/ZavroInterface.h"

namespace documenttest {

using namespace zavrocmd;

namespace {

// Each table sequence holds exactly this many replies.
constexpr int TABLE_ENTRIES = 20;
// The counters: fourteen of them, numbered from 1.
constexpr int COUNTER_FIELDS = 14;
// Counter numbers are 1-based: counterFields stores the COO at index 0 and the CCF at index 7.
enum : int { COUNTER_COO = 1, COUNTER_GNF = 4, COUNTER_CDC = 5, COUNTER_GRG = 7, COUNTER_CCF = 8 };

// A totalizer table of 6/14: entries answered by name, the rest refused.
std::vector<ReplySpec> tableReplies(const std::vector<std::string>& names, size_t fields) {
    std::vector<ReplySpec> replies;
    for (int entry = 0; entry < TABLE_ENTRIES; ++entry) {
        if (static_cast<size_t>(entry) < names.size()) {
            // Example: names {"Dinheiro"} with four fields give {"Dinheiro","0","0","0"}, then 19
            // refused replies.
            std::vector<std::string> data(fields, "0");
            data[0] = names[entry];
            replies.push_back(apitest::reply(data));
        } else {
            replies.push_back(apitest::reply({}, 0x0200));
        }
    }
    return replies;
}

// The fourteen counter fields, "0" but for the counters given.
std::vector<std::string> counterFields(std::initializer_list<std::pair<int, int>> given, const char* others) {
    std::vector<std::string> data(COUNTER_FIELDS, others);
    // If a counter is given twice, the later value wins. Example: {{1,123},{8,45}} with "000000"
    // sets data[0]="123" and data[7]="45".
    for (const auto& counter : given) data[counter.first - 1] = std::to_string(counter.second);
    return data;
}

}  // namespace

Step stepOf(const zavrotest::ReceivedFrame& frame) {
    Step step{frame.commandCode(), frame.extension(), {}};
    // The fields before first are skipped: one for the code alone, two when an extension follows
    // it.
    const size_t first = step.extension.empty() ? 1 : 2;
    for (size_t i = first; i < frame.fields.size(); ++i) step.texts.push_back(frame.fields[i]);
    return step;
}

// ---- Answers ----

ReplySpec DocumentTest::reply(std::vector<std::string> data, uint16_t returnCode) const {
    // The status comes from documentStatus_ at call time, so a subclass must set it before it
    // builds its replies.
    return reply(std::move(data), returnCode, documentStatus_);
}

ReplySpec DocumentTest::reply(std::vector<std::string> data, uint16_t returnCode, uint16_t fiscalStatus) {
    ReplySpec scripted = apitest::reply(std::move(data), returnCode);
    scripted.fiscalStatus = fiscalStatus;
    return scripted;
}

void DocumentTest::useBuild(const std::string& build) {
    // Both cached values are reset so that the interface queries the build again instead of
    // reusing one read earlier.
    clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
    clsZavroInterface.iFirmwareBuild = -1;
    // The build is field 23 of the internal data.
    std::vector<std::string> data(17, "0");
    // Data starts at field 6, so after 17 zeros the build lands at index 17, which is field 23.
    data.push_back(build);
    printer.script(INTERNAL_DATA.pszCode, "*", reply(data));
    printer.script(DS_KEY.pszCode, "*", reply({"K", "key"}));
}

ReplySpec DocumentTest::countersReply(int coo, int ccf) const {
    // Uncounted fields read "000000" here, while counters() below uses "0".
    return reply(counterFields({{COUNTER_COO, coo}, {COUNTER_CCF, ccf}}, "000000"));
}

void DocumentTest::counters(int coo, int gnf, int cdc, int grg) {
    printer.script(COUNTERS.pszCode, "0000",
                   reply(counterFields({{COUNTER_COO, coo}, {COUNTER_GNF, gnf}, {COUNTER_CDC, cdc}, {COUNTER_GRG, grg}},
                                       "0")));
}

void DocumentTest::lastDocument(const std::string& type, const std::string& date, const std::string& time) {
    printer.script(LAST_DOCUMENT.pszCode, "0000", reply({type, date, time, "0"}));
}

void DocumentTest::clock(const std::string& date, const std::string& time) {
    printer.script(REAL_TIME_CLOCK.pszCode, "0000", reply({date, time}));
}

void DocumentTest::nonFiscalTable(const std::vector<std::string>& names) {
    // Non-fiscal entries carry three fields; payment means below carry four.
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "0001", tableReplies(names, 3));
}

void DocumentTest::paymentTable(const std::vector<std::string>& names) {
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "0000", tableReplies(names, 4));
}

void DocumentTest::documentOpen(uint16_t fiscalStatus) {
    // Everything but the fiscal status word keeps ReplySpec's defaults.
    ReplySpec status;
    status.fiscalStatus = fiscalStatus;
    printer.script(PRINTER_STATUS.pszCode, "0000", status);
}

// ---- Frames ----

std::vector<Step> DocumentTest::couponSteps() const {
    // The coupon's codes begin "0A", the drawer's "07", the non-fiscal ones "0E".
    std::vector<Step> steps;
    for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
        const std::string code = frame.commandCode();
        // The match is on a code prefix, so every code beginning "0A", "07" or "0E" counts.
        if (code.rfind("0A", 0) == 0 || code.rfind("07", 0) == 0 || code.rfind("0E", 0) == 0)
            steps.push_back(stepOf(frame));
    }
    return steps;
}

std::vector<Step> DocumentTest::stepsOf(const std::string& code) const {
    std::vector<Step> steps;
    for (const zavrotest::ReceivedFrame& frame : printer.frames())
        if (frame.commandCode() == code) steps.push_back(stepOf(frame));
    return steps;
}

Step DocumentTest::lastStepOf(const std::string& code) const {
    const std::vector<Step> steps = stepsOf(code);
    // An empty Step when no frame of this code was received.
    return steps.empty() ? Step{} : steps.back();
}

size_t DocumentTest::sent(const std::string& code) const { return stepsOf(code).size(); }

std::vector<std::string> DocumentTest::documentFrames() const {
    std::vector<std::string> frames;
    for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
        if (frame.commandCode().rfind("0E", 0) != 0) continue;
        std::string text = frame.commandCode() + " " + frame.extension();
        // The extension is followed by a space; each later field is joined with "|".
        for (size_t field = 2; field < frame.fields.size(); ++field)
            text += (field == 2 ? " " : "|") + frame.fields[field];
        frames.push_back(text);
    }
    return frames;
}

std::vector<std::string> DocumentTest::documentFramesOf(const std::string& code) const {
    std::vector<std::string> frames;
    for (const std::string& frame : documentFrames())
        if (frame.rfind(code, 0) == 0) frames.push_back(frame);
    return frames;
}

// ---- The day journal ----

std::string DocumentTest::journalBytes() const { return zavrotest::readFile(JOURNAL); }

std::vector<LogEntry> DocumentTest::journalLog() const {
    const std::string bytes = journalBytes();
    // A journal shorter than its header gives no records rather than being parsed.
    if (bytes.size() < journal::HEADER_SIZE) return {};
    return journaltest::parseLog(bytes);
}

std::string DocumentTest::journalTags() const { return journaltest::tagsOf(journalLog()); }

journal::ItemRecord DocumentTest::itemSlot(int n) const {
    // Slots are 1-based: slot 1 sits at ITEM_BASE and slot 2 one ITEM_SIZE further on.
    return decoded<journal::ItemRecord>(journalBytes(), journal::ITEM_BASE + (n - 1) * journal::ITEM_SIZE);
}

journal::PaymentRecord DocumentTest::paymentSlot(int n) const {
    return decoded<journal::PaymentRecord>(journalBytes(), journal::PAYMENT_BASE + (n - 1) * journal::PAYMENT_SIZE);
}

journal::TicketRecord DocumentTest::currentTicket() const {
    return decoded<journal::TicketRecord>(journalBytes(), journal::TICKET_POS);
}

bool DocumentTest::journalInconsistent() const {
    const std::string bytes = journalBytes();
    // The size is checked before indexing, so a journal that is too short counts as consistent.
    return bytes.size() > journal::header::INCONSISTENT && bytes[journal::header::INCONSISTENT] != 0;
}

int DocumentTest::returnCode() const { return clsZavroInterface.iReturnCode; }

// ---- The two printers ----

void FiscalTest::SetUp() {
    DocumentTest::SetUp();
    // This must precede setDefaultReply and every script below, since reply() copies
    // documentStatus_ when it is called.
    documentStatus_ = COUPON_OPEN;
    printer.setDefaultReply(reply());
    printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                   reply({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"}));
    printer.script(DECIMAL_PLACES.pszCode, "*", reply({"3", "2"}));
    printer.script(VAT_TABLE.pszCode, "*",
                   reply({"Ta", "1800", "0", "Tb", "0700", "0", "Tc", "0018", "0", "Sa", "0500", "0"}));
    printer.script(ACCUMULATORS.pszCode, "*", reply(std::vector<std::string>(21, "0")));
    // After the two named payment means, the next reading gets a non-zero return code that ends
    // the table.
    printer.scriptSequence(TOTALIZER_VALUES.pszCode, "*",
                           {reply({"Dinheiro", "0", "0", "0"}), reply({"Cartao Credito", "0", "0", "1"}),
                            reply({}, 0x0101)});
    printer.script(COUNTERS.pszCode, "*", countersReply(123, 45));
    printer.script(REAL_TIME_CLOCK.pszCode, "*", reply({"12122026", "101500"}));
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "*", reply({"S", "N"}));
    useBuild("250");
    printer.script(BRUT_AMOUNT.pszCode, "*", reply({"100000", "90000", "855"}));
    // The port is opened only after every answer is scripted.
    ASSERT_EQ(openByPath(), 0);
}

void NonFiscalTest::SetUp() {
    DocumentTest::SetUp();
    ASSERT_EQ(openByPath(), 0);
    // useBuild runs after the port is open and resets the cached build, so a later build-dependent
    // step reads 300.
    useBuild("300");
    counters(101, 21, 3, 4);
    clock("15032024", "101500");
    // The date and time take their defaults.
    lastDocument("24");
    printer.script(DECIMAL_PLACES.pszCode, "0000", reply({"3", "2"}));
}

}  // namespace documenttest
