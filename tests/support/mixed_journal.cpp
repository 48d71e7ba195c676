// Journals of a shop's working days for the readings' benchmarks.
#include "mixed_journal.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace journaltest {

namespace {

constexpr uint16_t FIRST_DAY = 9000;  // 22/08/2024
constexpr uint32_t DAY_DOCUMENTS = 250;
constexpr uint32_t LAST_DAY_DOCUMENTS = 6;  // the short last day: its opening, four tickets, its Z report
constexpr uint32_t PRODUCTS = 300;

// Records shared by both generations; the openings (numbered by document
// type; in generation 2 plus 20, except the day opening's undated 8) and the
// free-line record come per generation.
const char SHARED_TEMPLATES[] = R"(
template 0 12 6:0:3 7:0:5
template 3 1880 7:0:28
template 2 1161 7:0:5
template 0 13 6:0:3 7:0:5
template 3 1876 7:0:19
template 1 577 0:0:254 7:0:3
template 1 665 0:0:254 7:0:6
template 3 1725 7:0:1
template 3 1731 7:0:3
template 3 1737 7:0:2
template 3 1743 7:0:2
template 3 1862 7:0:26
template 3 1868 7:0:3
template 3 1883 7:0:21
template 3 1897 7:0:1
template 3 1900 7:0:1
template 3 1919 7:0:108
template 4 2146 7:0:1
template 2 1149 7:0:5
template 2 1150 7:0:5
template 2 1154 7:0:5
template 2 1155 7:0:5
)";

const char GENERATION3_TEMPLATES[] = R"(
template 3 1873 7:0:1
template 3 1875 7:0:93
template 0 1 6:0:3 7:0:5
template 0 2 6:0:3 7:0:5
template 0 3 6:0:3 7:0:9
template 0 5 6:0:3 7:0:7
template 0 6 6:0:3 7:0:10
template 0 7 6:0:3 7:0:6
template 0 8 6:0:3 7:0:7
template 0 9 6:0:3 7:0:5
template 3 1858 7:0:1
template 3 1927 7:0:5
template 4 1994 7:0:62
template 2 1151 7:0:17
template 2 1153 7:0:17
template 2 1156 7:0:17
)";

const char GENERATION2_TEMPLATES[] = R"(
template 3 1865 7:0:93
template 3 1879 7:0:2
template 3 1895 7:0:1
template 0 21 6:0:3 7:0:5
template 0 22 6:0:3 7:0:5
template 0 23 6:0:3 7:0:7
template 0 25 6:0:3 7:0:5
template 0 26 6:0:3 7:0:10
template 0 27 6:0:3 7:0:6
template 0 8 6:0:3 7:0:5
template 0 29 6:0:3 7:0:5
template 3 1886 7:0:4
template 4 1993 7:0:62
template 2 1171 7:0:17
template 2 1173 7:0:17
template 2 1176 7:0:17
)";

enum Document : uint16_t { TICKET = 1, RECEIPT = 2, REPORT_Z = 3, REPORT_X = 5, SLIP = 6, MANAGER = 7, OPEN_DAY = 8,
                           VOID = 9 };

std::string Le16(uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Le24(uint32_t v) { return Le16(v) + std::string(1, static_cast<char>(v >> 16)); }

// Item names: flag byte (a unit, a text code, one VAT byte), VAT byte, unit,
// the code ended by ESC, the description with the mark in bit 7 of its first
// byte.
std::string ItemNames(uint32_t product) {
    static const char VAT[] = "!#@$";
    std::string description = "PRODUTO " + std::to_string(product);
    description[0] = static_cast<char>(description[0] | 0x80);
    return std::string("\x91") + VAT[product % 4] + (product % 7 == 0 ? " KG" : " UN") + "P" +
           std::to_string(10000 + product) + "\x1B" + description;
}

// Writes the documents of one recipe: templates, records and the day's markers.
class JournalWriter {
public:
    explicit JournalWriter(uint8_t generation) : g(generation) {
        std::string error;
        const std::string text = "generation " + std::to_string(g) + SHARED_TEMPLATES +
                                 (g == 2 ? GENERATION2_TEMPLATES : GENERATION3_TEMPLATES);
        if (!parseRecipe(text, &recipe, &error)) std::abort();
    }

    JournalRecipe recipe;

    // The user-0 documents (journal module, serialization, journal module
    // again) and the user's document 0. Generation 2: the module record
    // with its word and three bytes, the completing byte 1895, the
    // serialization record 1865 and the undated openings and closings.
    void vInitialDocuments(uint8_t user) {
        std::string serialization(93, '\0');
        serialization.replace(4, 20, MIXED_JOURNAL_SERIAL);
        const std::string module = "MFD0000000000000001";
        const RecipeRecord closing = {2, 1161, {std::string(1, '\0') + (g == 2 ? Le16(100) + Le16(0) : When())}};
        const std::string user0 = std::string(18, '\x11') + static_cast<char>(user);
        if (g == 2) {
            const RecipeRecord olderModule = {3, 1880, {module + std::string(4, '\0') + Le16(8000)}};
            vAdd({Opening0(12, 0, 0), olderModule, {3, 1895, {"Z"}}, closing});
            vAdd({Opening0(12, 0, 1), {3, 1865, {serialization}}, closing});
            vAdd({Opening0(12, 0, 2), olderModule, {3, 1895, {"Z"}}, closing});
            // The fiscalization: data block 1 (the CNPJ, the IE and the IM),
            // ten characters, the decimals byte (price 2, quantity 3), five
            // zeros, the user number.
            recipe.blocks = {std::string("11222333000144\0IE123\0IM9", 24)};
            const std::string fiscalization =
                Le16(1) + "ABCDEFGHIJ" + "\x32" + std::string(5, '\0') + std::string(1, static_cast<char>(user));
            vAdd({{0, 13, {documentKey(1, 0), std::string(1, '\0') + When()}}, {3, 1876, {fiscalization}},
                  {3, 1879, {Le16(5)}}, closing});
            return;
        }
        vAdd({Opening0(12, 0, 0), {3, 1880, {module}}, {3, 1873, {"\x07"}}, closing});
        vAdd({Opening0(12, 0, 1), {3, 1875, {serialization}}, closing});
        vAdd({Opening0(12, 0, 2), {3, 1880, {module}}, {3, 1873, {"\x08"}}, closing});
        vAdd({Opening0(13, 1, 0), {3, 1876, {user0}}});
    }

    void vTicket(uint32_t coo, uint32_t items, uint32_t shape) {
        std::vector<RecipeRecord> r{Opening(TICKET, coo, 0x00, "")};
        if (shape % 3 == 0) r.push_back({3, 1883, {"OPERADOR " + std::to_string(shape % 5)}});
        for (uint32_t i = 0; i < items; ++i) {
            r.push_back(Item(coo * 7 + i * 13, (shape + i) % 4 == 0));
            if (shape % 5 == 1 && i == 0) r.push_back({3, 1731, {std::string(1, '\0') + Le16(50)}});  // discount
            if (shape % 5 == 2 && i == 0) r.push_back({3, 1731, {std::string(1, '\x40') + Le16(25)}});  // increase
        }
        if (shape % 6 == 4 && items > 1)
            for (const RecipeRecord& v : ItemVoid(1)) r.push_back(v);
        r.push_back({3, 1737, {Le16(1000 + coo % 900)}});
        if (shape % 4 == 1) r.push_back({3, 1743, {Le16(500)}});
        r.push_back(Line("OBRIGADO PELA PREFERENCIA"));
        r.push_back(Line("VOLTE SEMPRE"));
        r.push_back(Closing(1149, 0x01));
        vAdd(std::move(r));
    }

    void vReceipt(uint32_t coo) {
        vAdd({Opening(RECEIPT, coo, 0x00, ""), {3, 1883, {"CAIXA 1"}}, {3, 1868, {"\x01" + Le16(2000)}},
              Line("SUPRIMENTO DE CAIXA"), {3, 1737, {Le16(2000)}}, Closing(1150)});
    }

    void vSlip(uint32_t coo) {
        vAdd({Opening(SLIP, coo, 0x00, Le16(1) + std::string(1, '\0') + Le16(1)), Line("COMPROVANTE CREDITO"),
              Line("VIA DO CLIENTE"), Line("VALOR 10,00"), Closing(1154)});
    }

    void vVoid(uint32_t coo) { vAdd({Opening(VOID, coo, 0x00, ""), {3, 1883, {"GERENTE"}}, Closing(1150)}); }

    // Generation 3: a kind byte after the opening's time and a key record;
    // generation 2: the report's index between the time and the date, and
    // the undated closing 1155.
    void vManagerReport(uint32_t coo) {
        RecipeRecord opening = Opening(MANAGER, coo, 0x00, "\x02");
        if (g == 2) opening.values[1] = std::string(1, '\0') + Le16(wTime) + "\x04" + Le16(wDay);
        std::vector<RecipeRecord> r{opening};
        if (g == 3) r.push_back({4, 2146, {"\x02"}});
        for (int n = 0; n < 12; ++n) r.push_back(Line("RELATORIO GERENCIAL LINHA " + std::to_string(n)));
        r.push_back(Closing(1155));
        vAdd(std::move(r));
    }

    // Generation 3: the link back to the last marker; the long closing of a
    // day opening (1156, generation 2 1176).
    void vOpenDay(uint32_t coo) {
        const std::string link = g == 2 ? "" : Le16(coo - dwMarker);
        vAdd({Opening(OPEN_DAY, coo, 0x00, link), {3, 1900, {"\x01"}}, LongClosing(1156)});
        dwDayOpening = dwMarker = coo;
    }

    // Generation 3: the link back to the last marker; generation 2: none.
    // The long closing of an X report (1153, generation 2 1173).
    void vReportX(uint32_t coo) {
        const std::string link = g == 2 ? "" : Le16(coo - dwMarker);
        const uint16_t second = g == 2 ? 1900 : 1897;
        vAdd({Opening(REPORT_X, coo, 0x00, link), {3, 1725, {"\x01"}}, {3, second, {"\x02"}}, LongClosing(1153)});
        dwMarker = coo;
    }

    // Generation 3: links back to the day opening and the last marker, the
    // Z counters and totalizers; generation 2: time, the distance that names
    // the day's start, date, the operator and software records, the closing 1171.
    void vReportZ(uint32_t coo) {
        RecipeRecord opening = Opening(REPORT_Z, coo, 0x00, Le16(coo - dwDayOpening) + Le16(coo - dwMarker));
        if (g == 2) {
            opening.values[1] = std::string(1, '\0') + Le16(wTime) + Le16(coo - dwDayOpening + 1) + Le16(wDay);
            vAdd({opening, {3, 1883, {"GERENTE"}}, {3, 1900, {"\x01"}}, LongClosing(1151)});
        } else {
            vAdd({opening, {3, 1862, {ZCounters(coo)}}, {3, 1919, {std::string(108, '\0')}}, LongClosing(1151)});
        }
        dwMarker = coo;
        ++dwReductions;
    }

    void vNextDay() {
        ++wDay;
        wTime = 8 * 1800;
    }
    uint16_t wToday() const { return wDay; }

private:
    uint8_t g;
    uint16_t wDay = FIRST_DAY;
    uint16_t wTime = 8 * 1800;  // half-minutes would do; seconds / 2 keeps the field in 16 bits
    uint32_t dwDayOpening = 0, dwMarker = 0;
    uint32_t dwReductions = 0;  // Z reports written

    // The Z report's counters, little-endian: its COO and its CRZ in 3
    // bytes, then CRO (2), GNF, CCF, GRG and CFD (3 each), CDC, NFC and CFC
    // (2 each), which the shop's days leave at 0.
    std::string ZCounters(uint32_t coo) const { return Le24(coo) + Le24(dwReductions + 1) + std::string(20, '\0'); }

    void vAdd(std::vector<RecipeRecord> records) {
        recipe.documents.push_back(RecipeDocument{std::move(records)});
        wTime = static_cast<uint16_t>(std::min<uint32_t>(wTime + 60u, 43000u));
    }
    std::string When() const { return Le16(wDay) + Le16(wTime); }
    // A user-0 opening: flag byte, date and time (generation 2: undated, time and a spare word).
    RecipeRecord Opening0(uint16_t type, uint8_t userBit, uint32_t coo) const {
        return {0, type, {documentKey(userBit, coo), std::string(1, '\0') + (g == 2 ? Le16(100) + Le16(0) : When())}};
    }
    // Generation 3: flag byte, date, time; generation 2: flag byte, time, date
    // (its undated day opening: flag byte, date, time).
    RecipeRecord Opening(uint16_t type, uint32_t coo, uint8_t flags, const std::string& rest) const {
        const bool timeFirst = g == 2 && type != OPEN_DAY;
        const std::string when = timeFirst ? Le16(wTime) + Le16(wDay) : Le16(wDay) + Le16(wTime);
        return {0, static_cast<uint16_t>(g == 2 && type != OPEN_DAY ? type + 20 : type),
                {documentKey(1, coo), std::string(1, static_cast<char>(flags)) + when + rest}};
    }
    RecipeRecord Closing(uint16_t number, uint8_t flags = 0) const {
        const std::string when = g == 2 ? Le16(wTime + 30) + Le16(0) : Le16(wDay) + Le16(wTime + 30);
        return {2, number, {std::string(1, static_cast<char>(flags)) + when}};
    }
    // The long closing of a report of the generation 3 number (generation 2:
    // that number plus 20): flag byte, date, time and four counts;
    // generation 2: flag byte, time, two values, two packed counts, date.
    RecipeRecord LongClosing(uint16_t number) const {
        const std::string counts(12, '\x03');
        if (g == 2)
            return {2, static_cast<uint16_t>(number + 20),
                    {std::string(1, '\0') + Le16(wTime + 30) + counts + Le16(wDay)}};
        return {2, number, {std::string(1, '\0') + Le16(wDay) + Le16(wTime + 30) + counts}};
    }
    RecipeRecord Line(const std::string& text) const {
        return {4, static_cast<uint16_t>(g == 2 ? 1993 : 1994), {std::string(1, '\0') + text + "\r"}};
    }
    // An item of a product, priced by template 577 (unit quantity) or 665 (quantity stored).
    static RecipeRecord Item(uint32_t product, bool weighed) {
        const uint32_t price = 199 + product % PRODUCTS * 37;
        if (weighed) return {1, 665, {ItemNames(product % PRODUCTS), Le24(price) + Le24(1500)}};
        return {1, 577, {ItemNames(product % PRODUCTS), Le24(price)}};
    }
    // A void of an earlier item: generation 3 an item operation of kind 4
    // and the item's designation (item number, VAT byte, a 3-byte amount);
    // generation 2 the item byte and a 3-byte quantity.
    std::vector<RecipeRecord> ItemVoid(uint8_t item) const {
        if (g == 2) return {{3, 1886, {std::string(1, static_cast<char>(item)) + Le24(1000)}}};
        return {{3, 1858, {"\x04"}}, {3, 1927, {std::string(1, static_cast<char>(item)) + "!" + Le24(100)}}};
    }
};

// What stands at a position of a full day (its opening at 0, its Z last).
void vDayDocument(JournalWriter& w, uint32_t coo, uint32_t position) {
    if (position == DAY_DOCUMENTS / 2) return w.vReportX(coo);
    switch (position % 20) {
        case 2: case 12: return w.vReceipt(coo);
        case 6: return w.vSlip(coo);
        case 9: return w.vVoid(coo);
        case 17: return w.vManagerReport(coo);
        default: return w.vTicket(coo, 1 + position % 9, position);
    }
}

}  // namespace

MixedJournal MixedJournalOf(uint8_t generation, uint8_t user, uint32_t documents, uint32_t longTicketItems) {
    JournalWriter w(generation);
    w.vInitialDocuments(user);
    MixedJournal out;
    documents = std::max<uint32_t>(documents, 20);
    out.lastCoo = documents;
    out.lastDayFirstCoo = documents - LAST_DAY_DOCUMENTS + 1;
    out.firstDay = w.wToday();
    for (uint32_t coo = 1; coo <= documents; ++coo) {
        const bool lastDay = coo >= out.lastDayFirstCoo;
        const uint32_t position = lastDay ? coo - out.lastDayFirstCoo : (coo - 1) % DAY_DOCUMENTS;
        if (position == 0) {
            if (coo > 1) w.vNextDay();
            w.vOpenDay(coo);
        } else if (lastDay && coo < documents) {
            w.vTicket(coo, 1 + position % 9, position);
        } else if (lastDay || position + 1 == DAY_DOCUMENTS || coo + 1 == out.lastDayFirstCoo) {
            w.vReportZ(coo);
        } else if (longTicketItems > 0 && out.longTicketCoo == 0 && coo >= documents / 2 && position % 20 == 0) {
            out.longTicketCoo = coo;
            w.vTicket(coo, longTicketItems, 0);
        } else {
            vDayDocument(w, coo, position);
        }
    }
    out.lastDay = w.wToday();
    out.recipe = std::move(w.recipe);
    return out;
}

JournalRecipe TicketJournalOf(uint8_t generation, uint8_t user, uint32_t items, uint32_t itemsPerTicket) {
    JournalWriter w(generation);
    w.vInitialDocuments(user);
    uint32_t coo = 1;
    for (uint32_t done = 0; done < items; ++coo) {
        const uint32_t n = std::min(itemsPerTicket, items - done);
        w.vTicket(coo, n, 0);
        done += n;
    }
    return std::move(w.recipe);
}

}  // namespace journaltest
