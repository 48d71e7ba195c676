// Journals of documents by COO, type, date and marker links for the
// readings' tests and benchmarks.
#include "reading_journal.h"

#include <cstdlib>

namespace journaltest {

namespace {

// Opening records: the key, a flag byte, the date and time, the marker links.
const char TEMPLATES[] = R"(
template 0 13 6:0:3 7:0:5
template 3 1876 7:0:19
template 0 1 6:0:3 7:0:5
template 0 2 6:0:3 7:0:5
template 0 3 6:0:3 7:0:9
template 0 4 6:0:3 7:0:5
template 0 5 6:0:3 7:0:7
template 0 6 6:0:3 7:0:5
template 0 7 6:0:3 7:0:5
template 0 8 6:0:3 7:0:7
template 0 9 6:0:3 7:0:5
template 0 10 6:0:3 7:0:7
template 0 11 6:0:3 7:0:7
template 3 1862 7:0:20
template 1 1700 0:0:20
)";

// One row for each opening, user, body and item template: its number and the bytes of its record.
// ReadingRecordLength searches these rows before it tries the closing lists.
struct Length {
    uint16_t number;
    uint16_t bytes;
};
constexpr Length LENGTHS[] = {{13, 8},   {1876, 19}, {1, 8},    {2, 8},     {3, 12},    {4, 8},
                              {5, 10},   {6, 8},     {7, 8},    {8, 10},    {9, 8},     {10, 10},
                              {11, 10},  {1862, 20}, {1700, 20}};

// The closing templates by their record's layout.
constexpr uint16_t SHORT_CLOSINGS[] = {1149, 1150, 1152, 1154, 1155, 1157, 1161, 1162,
                                       1169, 1170, 1172, 1174, 1175, 1177};
constexpr uint16_t LONG_CLOSINGS[] = {1151, 1153, 1156, 1158, 1159, 1171, 1173, 1176, 1178, 1179};
constexpr uint16_t REPRINT_CLOSINGS[] = {1160, 1180};
// These are the sizes of the three closing layouts: short 1+2+2 = 5, long 1+2+2+4+4+2+2 = 17,
// reprint 1+2+2+2+2 = 9. ClosingRecord's switch uses them as case labels, so they must stay
// distinct, and 0 is left for a number that is in no list.
constexpr uint16_t SHORT_BYTES = 5, LONG_BYTES = 17, REPRINT_BYTES = 9;

template <size_t N>
bool bAmong(const uint16_t (&numbers)[N], uint16_t number) {
    for (uint16_t n : numbers)
        if (n == number) return true;
    return false;
}

// For example, 1149 gives 5, 1151 gives 17, 1160 gives 9 and 1 gives 0.
uint16_t wClosingBytes(uint16_t number) {
    if (bAmong(SHORT_CLOSINGS, number)) return SHORT_BYTES;
    if (bAmong(LONG_CLOSINGS, number)) return LONG_BYTES;
    return bAmong(REPRINT_CLOSINGS, number) ? REPRINT_BYTES : 0;
}

// Writes the low byte first, so Le16(0x1234) gives 0x34 then 0x12. Le32 writes the low half first,
// so 0x11223344 becomes 44 33 22 11.
std::string Le16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(v >> 16)); }

// Builds the opening's fields after the key: a zero byte, the date and the time (5 bytes). A Z
// report (type 3) adds both links (9 bytes), and types 5, 8, 10 and 11 add the first link (7
// bytes). Every other type ends at the time.
std::string Opening(const ReadingDocument& d) {
    std::string fields = std::string(1, '\0') + Le16(d.date) + Le16(d.time);
    if (d.type == 3) return fields + Le16(d.firstLink) + Le16(d.secondLink);
    if (d.type == 5 || d.type == 8 || d.type == 10 || d.type == 11) return fields + Le16(d.firstLink);
    return fields;
}

}  // namespace

// A number that is not in LENGTHS falls through to wClosingBytes, so an unknown template gives 0.
uint16_t ReadingRecordLength(uint16_t templateNumber) {
    for (const Length& l : LENGTHS)
        if (l.number == templateNumber) return l.bytes;
    return wClosingBytes(templateNumber);
}

// The layout is chosen by the closing size of footerTemplate. Only generation 3 puts the date
// right after the flags; any other generation value gets the second-generation order.
std::string ClosingRecord(uint8_t generation, const ReadingDocument& d) {
    const std::string flags(1, static_cast<char>(d.footerFlags));
    const bool third = generation == 3;
    switch (wClosingBytes(d.footerTemplate)) {
        case SHORT_BYTES:
            return third ? flags + Le16(d.date) + Le16(d.footerTime) : flags + Le16(d.footerTime) + Le16(d.date);
        case LONG_BYTES: {
            const std::string values = Le32(d.footerValues[0]) + Le32(d.footerValues[1]) + Le16(0) + Le16(0);
            return third ? flags + Le16(d.date) + Le16(d.footerTime) + values
                         : flags + Le16(d.footerTime) + values + Le16(d.date);
        }
        case REPRINT_BYTES:
            return third ? flags + Le16(d.date) + Le16(d.footerTime) + Le16(d.footerSecondDate) +
                               Le16(d.footerSecondTime)
                         : flags + Le16(d.footerTime) + Le16(d.footerSecondTime) + Le16(d.date) +
                               Le16(d.footerSecondDate);
        default: return "";
    }
}

JournalRecipe ReadingRecipe(uint8_t generation, uint8_t user, const std::vector<ReadingDocument>& documents) {
    JournalRecipe recipe;
    std::string error;
    // The closing templates the documents use, each defined once (the short
    // closing always).
    std::string closings = "template 2 1149 7:0:5\n";
    // A closing line is added only when the exact same line is not already in the text, so two
    // documents that both close with 1151 define that template once.
    for (const ReadingDocument& d : documents) {
        const std::string line = "template 2 " + std::to_string(d.footerTemplate) + " 7:0:" +
                                 std::to_string(wClosingBytes(d.footerTemplate)) + "\n";
        if (closings.find(line) == std::string::npos) closings += line;
    }
    // TEMPLATES starts with a newline, so its lines follow the generation line. If parseRecipe
    // rejects the text, the run ends instead of handing a test a partial journal.
    if (!parseRecipe("generation " + std::to_string(generation) + TEMPLATES + closings, &recipe, &error)) std::abort();
    // The 19 bytes match the length listed for READING_USER (1876). Every byte is 0x11 except the
    // last, which carries the user number.
    std::string userRecord(19, '\x11');
    userRecord[18] = static_cast<char>(user);
    // The first document is the opening template 13, with the key of COO 0 and five zero bytes,
    // followed by the user record.
    recipe.documents.push_back({{{0, 13, {documentKey(1, 0), std::string(5, '\0')}}, {3, READING_USER, {userRecord}}}});
    for (const ReadingDocument& d : documents) {
        RecipeDocument document;
        document.records.push_back({0, d.type, {documentKey(1, d.coo), Opening(d)}});
        for (uint8_t i = 0; i < d.bodyRecords; ++i) {
            std::string body(20, '\0');
            // Each byte depends on the COO, the record index and its position, cut to 8 bits. For
            // COO 2, record 1, byte 0 this gives 2*7 + 31 = 45, so neighbouring documents' bodies
            // differ.
            for (size_t b = 0; b < body.size(); ++b) body[b] = static_cast<char>(d.coo * 7 + i * 31 + b);
            document.records.push_back({3, READING_BODY, {body}});
        }
        for (const std::string& item : d.items) document.records.push_back({1, READING_ITEM, {item}});
        const std::string closing = ClosingRecord(generation, d);
        // A footerTemplate outside the three closing lists gives an empty closing. The run aborts
        // rather than write a document that has no footer.
        if (closing.empty()) std::abort();
        document.records.push_back({2, d.footerTemplate, {closing}});
        recipe.documents.push_back(document);
    }
    return recipe;
}

// Returns an empty vector when first is greater than last. COO 7 gets 2 body records and COO 10
// gets none.
std::vector<ReadingDocument> ReadingTickets(uint32_t first, uint32_t last, uint16_t date) {
    std::vector<ReadingDocument> out;
    for (uint32_t coo = first; coo <= last; ++coo) {
        ReadingDocument d;
        d.coo = coo;
        d.date = date;
        d.bodyRecords = static_cast<uint8_t>(coo % 5);
        out.push_back(d);
    }
    return out;
}

}  // namespace journaltest
