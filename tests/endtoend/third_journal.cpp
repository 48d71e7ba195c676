// The third-generation journal of the end-to-end tests, as a recipe of the
// store's journal builder, with or without the long documents of the
// chunk-size property.
#include "endtoend_journals.h"

#include <string>

#include "endtoend_fixture.h"

namespace {

using e2etest::Le16;
using e2etest::Le32;
using e2etest::Record;
using journaltest::RecipeRecord;

constexpr uint16_t DAY = 9000;  // 22/08/2024
constexpr uint8_t USER = 3;

const char TEMPLATES[] = R"(generation 3
template 0 12 6:0:3 7:0:5
template 3 1880 7:0:28
template 3 1873 7:0:1
template 3 1875 7:0:93
template 2 1161 7:0:5
template 0 13 6:0:3 7:0:5
template 3 1876 7:0:19
template 0 1 6:0:3 7:0:5
template 0 2 6:0:3 7:0:5
template 0 3 6:0:3 7:0:9
template 0 5 6:0:3 7:0:7
template 0 6 6:0:3 7:0:10
template 0 7 6:0:3 7:0:6
template 0 8 6:0:3 7:0:7
template 0 9 6:0:3 7:0:5
template 1 664 4:0:254 7:0:2 7:0:3
template 3 1947 7:0:1
template 3 1722 7:0:2
template 3 1731 7:0:8
template 3 1737 7:0:2
template 3 1738 7:0:3
template 3 1858 7:0:1
template 3 1927 7:0:5
template 3 1862 7:0:26
template 3 1870 7:0:5
template 3 1883 7:0:21
template 3 1897 7:0:1
template 3 1900 7:0:1
template 3 1919 7:0:108
template 4 1994 7:0:62
template 4 2146 7:0:1
template 2 1149 7:0:5
template 2 1150 7:0:5
template 2 1151 7:0:17
template 2 1153 7:0:17
template 2 1154 7:0:5
template 2 1155 7:0:5
template 2 1156 7:0:17
template 2 1157 7:0:5
)";

// An opening: the key, the flag byte, the date and the time, then the document's own fields.
RecipeRecord Opening(uint16_t type, uint8_t userBit, uint32_t coo, uint16_t time, const std::string& rest = "",
                     uint8_t flags = 0) {
    return {0, type, {journaltest::documentKey(userBit, coo), std::string(1, static_cast<char>(flags)) + Le16(DAY) +
                                                                  Le16(time) + rest}};
}
RecipeRecord Closing(uint16_t number, uint16_t time) {
    return Record(2, number, std::string(1, '\0') + Le16(DAY) + Le16(time));
}
// The long closing of the reports: date, time, then two counters and two numbers.
RecipeRecord ReportClosing(uint16_t number, uint16_t time) {
    return Record(2, number, std::string(1, '\0') + Le16(DAY) + Le16(time) + Le32(11) + Le32(22) + Le16(33) + Le16(44));
}
RecipeRecord Line(const std::string& text) { return e2etest::FreeLine(1994, text); }
// An item of template 664: its names in the shared field, then a price of 2
// bytes and a quantity of 3 (packed, as stored).
RecipeRecord Item(char vat, const std::string& code, const std::string& description, const std::string& price,
                  const std::string& quantity) {
    return {1, 664, {e2etest::ItemNames(vat, code, description), price, quantity}};
}
// The item configuration that follows an item of the day's tickets: bit 0,
// its quantity has 3 decimals; the unit price has 2, no rounding.
RecipeRecord QuantityOf3Decimals() { return Record(3, 1947, "\x01"); }

// The payment methods' table as the printer keeps it in a data block: three
// bytes of slip flags (bit 7 of the first byte for method 2, the card) with
// the count of methods in the low five bits of the third, then the names of
// methods 1 to 20, each ended by a NUL (an undefined method a lone NUL).
constexpr uint16_t PAYMENT_TABLE_BLOCK = 1;
std::string PaymentTable() {
    return std::string("\x80\0\x02", 3) + std::string("Dinheiro\0Cartao\0", 16) + std::string(18, '\0');
}

// The Z report's counters, little-endian: its COO 9 and CRZ 1 in 3
// bytes, CRO 0 in 2, GNF 3, CCF 2, GRG 1 and CFD 0 in 3, CDC 1, NFC 0 and
// CFC 1 in 2.
std::string Counters() {
    return std::string("\x09\0\0" "\x01\0\0" "\0\0" "\x03\0\0" "\x02\0\0" "\x01\0\0" "\0\0\0" "\x01\0" "\0\0" "\x01\0", 26);
}

journaltest::JournalRecipe Journal() {
    journaltest::JournalRecipe recipe = e2etest::Templates(TEMPLATES);
    recipe.blocks = {PaymentTable()};
    std::string serialization(93, '\0');
    serialization.replace(4, 6, "ZV0001");
    const std::string module = std::string("MODULE") + std::string(22, '\0');
    const std::string user = e2etest::UserRecord(USER);
    recipe.documents = {
        // The initial documents and the user number.
        {{Opening(12, 0, 0, 100), Record(3, 1880, module), Record(3, 1873, "7"), Closing(1161, 110)}},
        {{Opening(12, 0, 1, 120), Record(3, 1875, serialization), Closing(1161, 130)}},
        {{Opening(12, 0, 2, 125), Record(3, 1880, module), Record(3, 1873, "8"), Closing(1161, 128)}},
        {{Opening(13, 1, 0, 140), Record(3, 1876, user)}},
        // 1: the day opening.
        {{Opening(8, 1, 1, 28800, Le16(0)), Record(3, 1900, "\x01"), ReportClosing(1156, 28810)}},
        // 2: the X report that opens the day's sales, 1 COO after the day
        // opening, with the payment methods' table.
        {{Opening(5, 1, 2, 28900, Le16(1)), Record(3, 1897, "\x02"),
          Record(3, 1722, Le16(PAYMENT_TABLE_BLOCK)), ReportClosing(1153, 28910)}},
        // 3: a ticket of two items with an increase, a discount and two payments
        // in cash.
        {{Opening(1, 1, 3, 29000), Record(3, 1883, "ANA"),
          Item('!', "ARZ1", "ARROZ", Le16(299), std::string("\x88\x13\x00", 3)), QuantityOf3Decimals(),
          Record(3, 1731, std::string("\x60\x10\x27", 3)),
          Item('!', "FJ2", "FEIJAO", Le16(450), std::string("\xE8\x03\x00", 3)), QuantityOf3Decimals(),
          Record(3, 1731, std::string("\x00\x64\x00", 3)), Record(3, 1737, Le16(1000)),
          Record(3, 1738, std::string("\x10\x27\x00", 3)), Line("OBRIGADO"), Line("VOLTE SEMPRE"),
          Closing(1149, 29060)}},
        // 4: a ticket whose second item (7.98) is voided, paid in cash.
        {{Opening(1, 1, 4, 29100), Item('!', "CAF3", "CAFE", Le16(1250), std::string("\xE8\x03\x00", 3)),
          QuantityOf3Decimals(), Item('!', "LT4", "LEITE", Le16(399), std::string("\xD0\x07\x00", 3)),
          QuantityOf3Decimals(), Record(3, 1858, "\x04"),
          Record(3, 1927, std::string("\x02!\x1E\x03\x00", 5)),
          Record(3, 1737, Le16(2000)), Closing(1149, 29160)}},
        // 5: the void of ticket 4.
        {{Opening(9, 1, 5, 29200), Closing(1157, 29210)}},
        // 6: a non-fiscal receipt of one item, paid in cash.
        {{Opening(2, 1, 6, 29300), Record(3, 1870, std::string("\x01\x10\x27\x00\x00", 5)), Record(3, 1737, Le16(100)),
          Line("SUPRIMENTO"), Closing(1150, 29360)}},
        // 7: a credit/debit slip of the receipt just before it, whose payment
        // it prints (its first payment, 1 COO back).
        {{Opening(6, 1, 7, 29400, Le16(1) + std::string(1, '\x01') + Le16(1)), Line("COMPROVANTE CARTAO"),
          Line("VIA DO CLIENTE"), Closing(1154, 29460)}},
        // 8: a manager report with free lines.
        {{Opening(7, 1, 8, 29500, "\x02"), Record(4, 2146, "\x02"), Line("RELATORIO GERENCIAL"), Line("LINHA 1"),
          Line("LINHA 2"), Closing(1155, 29560)}},
        // 9: the Z report, 8 COOs after the day opening, 7 after the X report.
        {{Opening(3, 1, 9, 29700, Le16(8) + Le16(7)), Record(3, 1862, Counters()),
          Record(3, 1919, std::string(108, '\0')), ReportClosing(1151, 29710)}},
    };
    return recipe;
}

}  // namespace

namespace e2etest {

journaltest::JournalRecipe ThirdGenerationJournal(bool longDocuments) {
    journaltest::JournalRecipe recipe = Journal();
    if (!longDocuments) return recipe;
    // 10: a ticket of 2,000 items of 300 descriptions.
    journaltest::RecipeDocument ticket{{Opening(1, 1, 10, 30000)}};
    for (int i = 0; i < LONG_TICKET_ITEMS; ++i)
        ticket.records.push_back(Item('!', "I" + std::to_string(i), "ITEM" + std::to_string(i % 300), Le16(100),
                                      std::string("\xE8\x03\x00", 3)));
    ticket.records.push_back(Record(3, 1737, Le16(2000)));
    ticket.records.push_back(Closing(1149, 31000));
    // 11: a manager report of 400 lines.
    journaltest::RecipeDocument report{{Opening(7, 1, 11, 31100, "\x02"), Record(4, 2146, "\x02")}};
    for (int i = 0; i < LONG_REPORT_LINES; ++i)
        report.records.push_back(Line("LONGA " + std::to_string(i)));
    report.records.push_back(Closing(1155, 31200));
    recipe.documents.push_back(ticket);
    recipe.documents.push_back(report);
    return recipe;
}

}  // namespace e2etest
