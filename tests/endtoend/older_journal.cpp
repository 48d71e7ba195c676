// The journal of the older generations in the end-to-end tests, as a recipe
// of the store's journal builder (also written as a card image), with or
// without the long documents of the chunk-size property.
#include "endtoend_journals.h"

#include <string>

#include "endtoend_fixture.h"

namespace {

using e2etest::Le16;
using e2etest::Record;
using journaltest::RecipeRecord;

constexpr uint16_t DAY = 9000;  // 22/08/2024
constexpr uint8_t USER = 3;

// Dated openings (key, flag byte, time, date, then the slip's own fields)
// and dated closings (flag byte, time, date).
// The item template (its values at byte 254, on the card at byte 255) is
// given apart.
const char TEMPLATES[] = R"(generation 2
template 0 12 6:0:3 7:0:5
template 3 1880 7:0:28
template 3 1881 7:0:1
template 3 1875 7:0:93
template 2 1161 7:0:5
template 0 13 6:0:3 7:0:5
template 3 1876 7:0:19
template 3 1879 7:0:2
template 3 1900 7:0:1
template 3 1722 7:0:2
template 0 25 6:0:3 7:0:5
template 2 1173 7:0:17
template 0 3 6:0:3 7:0:5
template 0 8 6:0:3 7:0:5
template 0 21 6:0:3 7:0:5
template 0 22 6:0:3 7:0:5
template 0 26 6:0:3 7:0:10
template 0 27 6:0:3 7:0:6
template 0 29 6:0:3 7:0:5
%s
template 3 1731 7:0:3
template 3 1737 7:0:2
template 3 1867 7:0:2
template 3 1883 7:0:21
template 3 1886 7:0:7
template 4 1993 7:0:62
template 2 1169 7:0:5
template 2 1170 7:0:5
template 2 1174 7:0:5
template 2 1175 7:0:5
template 2 1177 7:0:5
template 2 1171 7:0:17
template 2 1176 7:0:17
)";

RecipeRecord Opening(uint16_t type, uint32_t coo, uint16_t time, const std::string& rest = "", uint8_t flags = 0,
                     uint16_t day = DAY) {
    return {0, type, {journaltest::documentKey(1, coo), std::string(1, static_cast<char>(flags)) + Le16(time) +
                                                            rest + Le16(day)}};
}
// The day opening: key, flag byte, date, time.
RecipeRecord DayOpening(uint32_t coo, uint16_t time) {
    return {0, 8, {journaltest::documentKey(1, coo), std::string(1, '\0') + Le16(DAY) + Le16(time)}};
}
// The undated Z report: key, flag byte, time, the distance that names its
// day opening (COO - distance + 1, so a day opened at COO 1 cannot be named).
RecipeRecord ZReport(uint32_t coo, uint16_t time, uint16_t distance) {
    return {0, 3, {journaltest::documentKey(1, coo), std::string(1, '\0') + Le16(time) + Le16(distance)}};
}
// A long dated closing: flag byte, time, two counters, two numbers, date.
RecipeRecord LongClosing(uint16_t number, uint16_t time) {
    return Record(2, number, std::string(1, '\0') + Le16(time) + e2etest::Le32(11) + e2etest::Le32(22) + Le16(33) +
                                 Le16(44) + Le16(DAY));
}
RecipeRecord Closing(uint16_t number, uint16_t time, uint16_t day = DAY) {
    return Record(2, number, std::string(1, '\0') + Le16(time) + Le16(day));
}
RecipeRecord Line(const std::string& text) { return e2etest::FreeLine(1993, text); }
// The payment methods' table as the printer keeps it in a data block: three
// bytes of slip flags (bit 7 of the first byte for method 2, the card), then
// the names of the methods defined, each ended by a NUL.
constexpr uint16_t PAYMENT_TABLE_BLOCK = 2;
std::string PaymentTable() { return std::string("\x80\0\0", 3) + std::string("Dinheiro\0Cartao\0", 16); }

// Item records of template 664: the names in the shared field, on the card a
// spare byte, then a price of 2 bytes and a quantity of 3 (packed, as stored).
const char ITEM_TEMPLATE[] = "template 1 664 4:0:254 7:0:2 7:0:3";
const char CARD_ITEM_TEMPLATE[] = "template 1 664 4:0:254 7:0:1 7:0:2 7:0:3";

journaltest::JournalRecipe Journal(bool card) {
    std::string templates = TEMPLATES;
    templates.replace(templates.find("%s"), 2, card ? CARD_ITEM_TEMPLATE : ITEM_TEMPLATE);
    journaltest::JournalRecipe recipe = e2etest::Templates(templates.c_str());
    const std::string spare = card ? std::string(1, '\0') : std::string();
    auto Item = [&](const std::string& code, const std::string& description, uint16_t price,
                    const std::string& quantity) {
        RecipeRecord r{1, 664, {e2etest::ItemNames('!', code, description), Le16(price), quantity}};
        if (card) r.values.insert(r.values.begin() + 1, spare);
        return r;
    };
    const std::string quantity1 = std::string("\xE8\x03\x00", 3);
    // Data block 1: the CNPJ, the IE and the IM of the fiscalization; data
    // block 2: the payment methods' table.
    recipe.blocks = {std::string("11222333000144\0IE123\0IM9", 24), PaymentTable()};
    const std::string module = std::string("MFD0123456789") + std::string(15, '\0');
    std::string serial(93, '\0');
    serial.replace(4, 7, "SERIE01");
    serial.replace(25, 6, "MODELO");
    serial.replace(46, 4, "TIPO");
    serial.replace(67, 5, "MARCA");
    // The fiscalization: data block 1, ten characters, the decimals byte (2
    // and 3), five zeros, the user number.
    const std::string fiscalization =
        Le16(1) + "ABCDEFGHIJ" + "\x32" + std::string(5, '\0') + std::string(1, static_cast<char>(USER));
    auto Initial = [](uint32_t document, uint16_t time) {
        return RecipeRecord{0, 12, {journaltest::documentKey(0, document), std::string(1, '\0') + Le16(time) + Le16(0)}};
    };
    auto Closing1161 = [](uint16_t time) { return Record(2, 1161, std::string(1, '\0') + Le16(time) + Le16(0)); };
    recipe.documents = {
        // Journal documents 0 to 2 of user 0 (undated openings: flag byte, time).
        {{Initial(0, 100), Record(3, 1880, module), Record(3, 1881, "Z"), Closing1161(110)}},
        {{Initial(1, 120), Record(3, 1875, serial), Closing1161(130)}},
        {{Initial(2, 140), Record(3, 1880, module), Record(3, 1881, "Z"), Closing1161(150)}},
        // The user's fiscalization (flag byte, date, time) and its restart count.
        {{RecipeRecord{0, 13, {journaltest::documentKey(1, 0), std::string(1, '\0') + Le16(DAY - 1) + Le16(160)}},
          Record(3, 1876, fiscalization), Record(3, 1879, Le16(5)), Closing1161(170)}},
        // 1: a non-fiscal receipt of one item of the day before, paid in cash.
        {{Opening(22, 1, 29300, "", 0, DAY - 1), Record(3, 1867, "\x01\x63"), Record(3, 1737, Le16(99)),
          Line("SUPRIMENTO"), Closing(1170, 29360, DAY - 1)}},
        // 2: the day opening.
        {{DayOpening(2, 28800), Record(3, 1900, "\x01"), LongClosing(1176, 28810)}},
        // 3: the X report that opens the day's sales, with the payment
        // methods' table.
        {{Opening(25, 3, 28900), Record(3, 1900, "\x01"),
          Record(3, 1722, Le16(PAYMENT_TABLE_BLOCK)), LongClosing(1173, 28910)}},
        // 4: a ticket of two items with an increase and a payment in cash.
        {{Opening(21, 4, 29000), Record(3, 1883, "ANA"), Item("ARZ1", "ARROZ", 299, quantity1),
          Record(3, 1731, std::string("\xC0\x10\x27", 3)), Item("FJ2", "FEIJAO", 450, quantity1),
          Record(3, 1737, Le16(1000)), Line("OBRIGADO"), Closing(1169, 29060)}},
        // 5: a ticket whose first item is voided after the second, paid in cash.
        {{Opening(21, 5, 29100), Item("CAF3", "CAFE", 1250, quantity1), Item("LT4", "LEITE", 399, quantity1),
          Record(3, 1886, std::string("\x01\xE8\x03\x00\x00\x00\x00", 7)), Record(3, 1737, Le16(500)),
          Closing(1169, 29160)}},
        // 6: the void of ticket 5.
        {{Opening(29, 6, 29200), Closing(1177, 29210)}},
        // 7: a credit/debit slip of ticket 4 (payment method 2, 3 COOs back).
        {{Opening(26, 7, 29400, Le16(2) + std::string(1, '\x01') + Le16(3)), Line("COMPROVANTE CARTAO"),
          Closing(1174, 29460)}},
        // 8: a manager report (report 2) with free lines.
        {{Opening(27, 8, 29500, "\x02"), Line("RELATORIO GERENCIAL"), Line("LINHA 1"), Line("LINHA 2"),
          Closing(1175, 29560)}},
        // 9: the Z report of the day opened at COO 2 (9 - 8 + 1).
        {{ZReport(9, 29700, 8), Record(3, 1883, "ANA"), Record(3, 1900, "\x01"), LongClosing(1171, 29710)}},
    };
    return recipe;
}

// The same journal with its documents cut: the first journal data document
// ends with the dated closing 1181, the second with none; the receipt, the
// first ticket and the manager report run into the next document's opening
// without their closing; the X and the Z report meet a closing of another
// form instead of their own. The reader makes up each missing closing.
journaltest::JournalRecipe CutJournal(bool card) {
    journaltest::JournalRecipe recipe = Journal(card);
    std::vector<journaltest::RecipeDocument>& d = recipe.documents;
    d[0].records.back() = Record(2, 1181, std::string(1, '\x80') + Le16(200) + Le16(DAY - 2));
    d[1].records.pop_back();
    d[4].records.pop_back();  // the receipt (COO 1)
    d[7].records.pop_back();  // the first ticket (COO 4)
    d[11].records.pop_back();  // the manager report (COO 8)
    d[6].records.back() = Closing(1169, 28910);  // the X report (COO 3)
    d[12].records.back() = Closing(1175, 29710);  // the Z report (COO 9)
    // 10: a ticket with its closing, read in step after the made-up ones.
    d.push_back({{Opening(21, 10, 29800), Record(3, 1737, Le16(100)), Closing(1169, 29860)}});
    const journaltest::JournalRecipe dated = e2etest::Templates("generation 2\ntemplate 2 1181 7:0:5\n");
    recipe.templates.insert(recipe.templates.end(), dated.templates.begin(), dated.templates.end());
    return recipe;
}

}  // namespace

namespace e2etest {

journaltest::JournalRecipe OlderCutJournal(bool card) { return CutJournal(card); }

journaltest::JournalRecipe OlderJournal(bool card, bool longDocuments) {
    journaltest::JournalRecipe recipe = Journal(card);
    if (!longDocuments) return recipe;
    // 10: a ticket of 2,000 items (on the card 1,000) of 300 descriptions.
    journaltest::RecipeDocument ticket{{Opening(21, 10, 30000)}};
    for (int i = 0; i < (card ? CARD_LONG_TICKET_ITEMS : LONG_TICKET_ITEMS); ++i) {
        journaltest::RecipeRecord item{1, 664, {ItemNames('!', "I" + std::to_string(i), "ITEM" + std::to_string(i % 300)),
                                                Le16(100), std::string("\xE8\x03\x00", 3)}};
        if (card) item.values.insert(item.values.begin() + 1, std::string(1, '\0'));
        ticket.records.push_back(item);
    }
    ticket.records.push_back(Record(3, 1737, Le16(2000)));
    ticket.records.push_back(Closing(1169, 31000));
    // 11: a manager report of 400 lines (on the card 200) (report 2).
    journaltest::RecipeDocument report{{Opening(27, 11, 31100, "\x02")}};
    for (int i = 0; i < (card ? CARD_LONG_REPORT_LINES : LONG_REPORT_LINES); ++i)
        report.records.push_back(Line("LONGA " + std::to_string(i)));
    report.records.push_back(Closing(1175, 31200));
    recipe.documents.push_back(ticket);
    recipe.documents.push_back(report);
    return recipe;
}

}  // namespace e2etest
