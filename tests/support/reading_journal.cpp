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
template 2 1149 7:0:5
)";

struct Length {
    uint16_t number;
    uint16_t bytes;
};
constexpr Length LENGTHS[] = {{13, 8},   {1876, 19}, {1, 8},    {2, 8},     {3, 12},    {4, 8},
                              {5, 10},   {6, 8},     {7, 8},    {8, 10},    {9, 8},     {10, 10},
                              {11, 10},  {1862, 20}, {1700, 20}, {1149, 5}};

std::string Le16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }

std::string Opening(const ReadingDocument& d) {
    std::string fields = std::string(1, '\0') + Le16(d.date) + Le16(d.time);
    if (d.type == 3) return fields + Le16(d.firstLink) + Le16(d.secondLink);
    if (d.type == 5 || d.type == 8 || d.type == 10 || d.type == 11) return fields + Le16(d.firstLink);
    return fields;
}

}  // namespace

uint16_t ReadingRecordLength(uint16_t templateNumber) {
    for (const Length& l : LENGTHS)
        if (l.number == templateNumber) return l.bytes;
    return 0;
}

JournalRecipe ReadingRecipe(uint8_t generation, uint8_t user, const std::vector<ReadingDocument>& documents) {
    JournalRecipe recipe;
    std::string error;
    if (!parseRecipe("generation " + std::to_string(generation) + TEMPLATES, &recipe, &error)) std::abort();
    std::string userRecord(19, '\x11');
    userRecord[18] = static_cast<char>(user);
    recipe.documents.push_back({{{0, 13, {documentKey(1, 0), std::string(5, '\0')}}, {3, READING_USER, {userRecord}}}});
    for (const ReadingDocument& d : documents) {
        RecipeDocument document;
        document.records.push_back({0, d.type, {documentKey(1, d.coo), Opening(d)}});
        for (uint8_t i = 0; i < d.bodyRecords; ++i) {
            std::string body(20, '\0');
            for (size_t b = 0; b < body.size(); ++b) body[b] = static_cast<char>(d.coo * 7 + i * 31 + b);
            document.records.push_back({3, READING_BODY, {body}});
        }
        for (const std::string& item : d.items) document.records.push_back({1, READING_ITEM, {item}});
        document.records.push_back(
            {2, READING_FOOTER, {std::string(1, static_cast<char>(d.footerFlags)) + Le16(d.date) + Le16(d.footerTime)}});
        recipe.documents.push_back(document);
    }
    return recipe;
}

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
