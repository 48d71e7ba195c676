// Both readers reach real journal images: one journal (a user-number
// document and three documents) written as a scripted store, as a
// second-generation image by the store's journal builder, as a
// first-generation card image by the board's builder and as a
// third-generation image; the readers' searches, walks, user number and
// last COO over each image answer as over the scripted store. Manager
// reports on a first-generation card are rebuilt into the units the older
// rebuilder writes for their opening, text lines, change records and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board1_image.h"
#include "journal_builder.h"
#include "journal_fixture.h"
#include "test_files.h"

using namespace ejfw;
using ejtest::Join;
using ejtest::Octets;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;

namespace {

// The journal's templates: number, template type and record length (all
// binary fields but the opening's 3-byte key).
struct JournalTemplate {
    uint16_t number;
    uint8_t type;
    uint8_t length;
};
constexpr JournalTemplate TEMPLATES[] = {{13, 0, 8}, {1, 0, 8}, {1876, 3, 19}, {1862, 3, 20}, {1149, 2, 5}};

uint8_t LengthOf(uint16_t number) {
    for (const JournalTemplate& t : TEMPLATES)
        if (t.number == number) return t.length;
    return 0;
}

Octets Filled(uint8_t length, uint8_t seed) {
    Octets out(length);
    for (uint8_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(seed + 7 * i + 1);
    return out;
}

// Documents of (template, bytes) records: COO 0 of user 1 with the user
// number 3 at byte 18 of its 1876 record; COOs 1, 2 and 4.
std::vector<std::vector<ScriptedRecord>> Documents() {
    Octets user = Filled(19, 50);
    user[18] = 3;
    auto opening = [](uint16_t number, uint32_t coo) {
        return ScriptedRecord{number, 0, Join({ScriptedStore::key(1, coo), Filled(5, static_cast<uint8_t>(coo))})};
    };
    return {
        {opening(13, 0), {1876, 3, user}},
        {opening(1, 1), {1862, 3, Filled(20, 9)}, {1149, 2, Filled(5, 10)}},
        {opening(1, 2), {1149, 2, Filled(5, 11)}},
        {opening(1, 4), {1862, 3, Filled(20, 12)}, {1862, 3, Filled(20, 13)}, {1149, 2, Filled(5, 14)}},
    };
}

ScriptedStore Scripted() {
    ScriptedStore store;
    for (const auto& document : Documents())
        for (const ScriptedRecord& record : document) store.records.push_back(record);
    return store;
}

std::string Hex(const Octets& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) out += std::string{digits[b >> 4], digits[b & 15]};
    return out;
}

// The journal as a recipe of the store's journal builder.
journaltest::JournalRecipe Recipe(uint8_t generation) {
    std::string text = "generation " + std::to_string(generation) + "\n";
    for (const JournalTemplate& t : TEMPLATES) {
        text += "template " + std::to_string(t.type) + " " + std::to_string(t.number);
        text += t.type == 0 ? " 6:0:3 7:0:5\n" : " 7:0:" + std::to_string(t.length) + "\n";
    }
    for (const auto& document : Documents()) {
        for (const ScriptedRecord& r : document) {
            text += "record " + std::to_string(r.type) + " " + std::to_string(r.templateNumber);
            if (r.type == 0)
                text += " 0x" + Hex(Octets(r.bytes.begin(), r.bytes.begin() + 3)) + " 0x" +
                        Hex(Octets(r.bytes.begin() + 3, r.bytes.end())) + "\n";
            else
                text += " 0x" + Hex(r.bytes) + "\n";
        }
    }
    journaltest::JournalRecipe recipe;
    std::string error;
    EXPECT_TRUE(journaltest::parseRecipe(text, &recipe, &error)) << error;
    return recipe;
}

// A journal as a first-generation card image, one receipt a document (the
// journal above unless others are given).
void WriteCardImage(const std::string& path,
                    const std::vector<JournalTemplate>& templates = {std::begin(TEMPLATES), std::end(TEMPLATES)},
                    const std::vector<std::vector<ScriptedRecord>>& documents = Documents()) {
    constexpr uint32_t SECTORS = 3000, AREA_START = 2990;
    cfimage::ImageBuilder image(SECTORS);
    image.setFormat();
    image.setConfiguration(SECTORS, AREA_START);
    image.startTransactionArea(AREA_START);
    cfimage::JournalBuilder journal(image);
    std::vector<uint16_t> ordinals(templates.size());
    for (size_t i = 0; i < templates.size(); ++i) {
        const JournalTemplate& t = templates[i];
        std::vector<cfimage::Field> fields;
        if (t.type == 0)
            fields = {{6, 0, 3}, {7, 0, static_cast<uint8_t>(t.length - 3)}};
        else
            fields = {{7, 0, t.length}};
        ordinals[i] = journal.addTemplate(t.type, t.number, fields);
    }
    auto ordinalOf = [&](uint16_t number) {
        for (size_t i = 0; i < templates.size(); ++i)
            if (templates[i].number == number) return ordinals[i];
        return uint16_t{0};
    };
    for (const auto& document : documents) {
        std::vector<std::vector<uint8_t>> receipt;
        for (const ScriptedRecord& r : document)
            receipt.push_back(cfimage::JournalBuilder::record(r.type, ordinalOf(r.templateNumber), {0}, r.bytes));
        journal.addReceipt(receipt);
    }
    image.linkToContent();
    ASSERT_TRUE(image.save(path));
}

// What a reader's record access answers for the journal: the user number,
// then for each search its found flag and the records walked up to the next
// document (template, type, bytes), then the last COO.
template <class Journal, class GetCoo>
std::vector<std::string> Answers(Journal& journal, GetCoo lastCoo) {
    std::vector<std::string> out;
    out.push_back("user " + std::to_string(journal.fEJ_GetUserNumber()));
    const std::pair<uint8_t, uint32_t> searches[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {0, 1}, {7, 4}};
    for (const auto& [user, coo] : searches) {
        uint16_t number = 0;
        tEJTemplateType type = 0;
        bool end = false;
        const bool found = journal.fEJ_GetRecordAndType(user, coo, &number, &type, &end);
        std::string line = "search " + std::to_string(user) + "/" + std::to_string(coo) + (found ? " found" : " absent");
        for (int i = 0; found && !end && i < 10 && (i == 0 || type != EJ_TYPE_OPENING); ++i) {
            Octets bytes(LengthOf(number), 0);
            bool done = journal.fEJ_RetrieveNextRecord(bytes.data(), static_cast<uint16_t>(bytes.size()), &end);
            line += " | " + std::to_string(number) + ":" + std::to_string(type) + ":" + (done ? Hex(bytes) : "failed");
            if (!journal.fEJ_GetNextRecordType(&number, &type, &end)) line += " | peek failed";
        }
        out.push_back(line + (end ? " | end" : ""));
    }
    out.push_back("last " + std::to_string(lastCoo()));
    return out;
}

class BoardDispatch : public zavrotest::LibraryTest {
protected:
    std::unique_ptr<CZavroEJInterface> reader = std::make_unique<CZavroEJInterface>();
    std::unique_ptr<CZavroEJInterface_III> reader3 = std::make_unique<CZavroEJInterface_III>();

    std::vector<std::string> ScriptedAnswers() {
        ScriptedStore store = Scripted();
        CEJJournal<CZavroEJInterface, ScriptedStore> journal(*reader, store);
        return Answers(journal, [&] {
            uint32_t counter = 0, last = 0;
            reader->get_COO(journal, &counter, &last);
            return last;
        });
    }
    std::vector<std::string> OlderReaderAnswers() {
        return Answers(reader->journal(), [&] {
            uint32_t counter = 0, last = 0;
            reader->get_COO(reader->journal(), &counter, &last);
            return last;
        });
    }
};

TEST_F(BoardDispatch, TheScriptedJournalAnswers) {
    // Each document found is walked record by record up to the next one.
    std::vector<std::string> walks;
    const auto documents = Documents();
    for (size_t d = 0; d < documents.size(); ++d) {
        std::string walk;
        for (const ScriptedRecord& r : documents[d])
            walk += " | " + std::to_string(r.templateNumber) + ":" + std::to_string(r.type) + ":" + Hex(r.bytes);
        walks.push_back(walk + (d + 1 == documents.size() ? " | end" : ""));
    }
    const std::vector<std::string> expected = {
        "user 3",
        "search 1/0 found" + walks[0],
        "search 1/1 found" + walks[1],
        "search 1/2 found" + walks[2],
        "search 1/3 absent",
        "search 1/4 found" + walks[3],
        "search 1/5 absent",
        "search 0/1 absent",  // user 0 keys without the user bit
        "search 7/4 found" + walks[3],  // user 7 keys as user 1
        "last 4",
    };
    EXPECT_EQ(ScriptedAnswers(), expected);
}

TEST_F(BoardDispatch, SecondGenerationStoreImage) {
    ASSERT_EQ(journaltest::writeJournalImage("journal2.img", Recipe(2)), "");
    const std::string before = zavrotest::readFile("journal2.img");
    ASSERT_EQ(reader->NAND_SetMFDFile("journal2.img"), 0);
    ASSERT_EQ(reader->vSetBoardType(2), 0);
    EXPECT_EQ(OlderReaderAnswers(), ScriptedAnswers());
    EXPECT_EQ(reader->counters_get_value(COUNTER_OLD_RETRIES), 0u);
    EXPECT_EQ(reader->NAND_CloseMFDFile(), 0);
    EXPECT_EQ(zavrotest::readFile("journal2.img"), before);
}

TEST_F(BoardDispatch, FirstGenerationCardImage) {
    WriteCardImage("card.img");
    const std::string before = zavrotest::readFile("card.img");
    reader->NAND_SetMFDFile_H1("card.img");
    ASSERT_EQ(reader->vSetBoardType(1), 0);
    EXPECT_EQ(OlderReaderAnswers(), ScriptedAnswers());
    EXPECT_EQ(reader->NAND_CloseMFDFile(), 0);
    EXPECT_EQ(zavrotest::readFile("card.img"), before);
    // After the close the next reading reads its own image.
    ASSERT_EQ(journaltest::writeJournalImage("journal2.img", Recipe(2)), "");
    ASSERT_EQ(reader->NAND_SetMFDFile("journal2.img"), 0);
    ASSERT_EQ(reader->vSetBoardType(2), 0);
    EXPECT_EQ(OlderReaderAnswers(), ScriptedAnswers());
}

TEST_F(BoardDispatch, ThirdGenerationStoreImage) {
    ASSERT_EQ(journaltest::writeJournalImage("journal3.img", Recipe(3)), "");
    ASSERT_EQ(reader3->NAND_SetMFDFile("journal3.img"), 0);
    ASSERT_EQ(reader3->CEJInit_III(), 0);
    const std::vector<std::string> answers = Answers(reader3->journal(), [&] {
        uint32_t counter = 0, last = 0;
        reader3->get_COO(reader3->journal(), &counter, &last);
        return last;
    });
    EXPECT_EQ(answers, ScriptedAnswers());
    EXPECT_TRUE(reader3->journal().fEJ_IsTemplatesReady());
    EXPECT_EQ(reader3->counters_get_value(COUNTER_RETRIES), 0u);
}

TEST_F(BoardDispatch, ManagerReportsRebuiltOverAFirstGenerationCard) {
    using ejtest::Dword;
    using ejtest::Text;
    using ejtest::Word;
    // A dated manager-report opening (key, flag byte, time, report index,
    // date), text lines (column 0, 61 text bytes), a payment change (byte 0,
    // the name, byte 17), an undated closing (flag byte, time, two spare bytes).
    const std::vector<JournalTemplate> templates = {{27, 0, 9}, {1993, 4, 62}, {1723, 3, 18}, {1902, 3, 16},
                                                    {1155, 2, 5}};
    auto opening = [](uint32_t coo) {
        return ScriptedRecord{27, 0, Join({ScriptedStore::key(1, coo), {0x00}, Word(600), {4}, Word(9000)})};
    };
    auto line = [](const std::string& text) { return ScriptedRecord{1993, 4, Join({{0}, ejtest::Field(text, 61)})}; };
    const ScriptedRecord closing = {1155, 2, Join({{0x01}, Word(700), Word(0)})};
    const std::vector<std::vector<ScriptedRecord>> documents = {
        {opening(1), line("ABRE\r"), {1902, 3, Join({Word(9001), Dword(4000), {1}, Octets(9, 0)})}, line("FECHA\r\r"),
         closing},
        {opening(2), {1723, 3, Join({{5}, ejtest::Field("DINHEIRO", 16), {1}})}, closing},
    };
    const Octets openingUnits = Join({{0x00}, Word(9000), Word(600), {4}});
    const Octets closingUnits = Join({Word(1155), {0x01}, Word(700)});
    const Octets expected[] = {
        Join({openingUnits, Word(1993), {1}, Text("ABRE"), Word(1902), Word(9001), Dword(4000), {1}, Word(1993), {2},
              Text("FECHA"), closingUnits}),
        Join({openingUnits, Word(1723), {1}, {5}, Text("DINHEIRO"), closingUnits}),
    };
    WriteCardImage("card.img", templates, documents);
    reader->NAND_SetMFDFile_H1("card.img");
    ASSERT_EQ(reader->vSetBoardType(1), 0);
    reader->StatusFlag(OLD_FLAG_OUTPUT) = true;
    for (uint32_t coo = 1; coo <= 2; ++coo) {
        tEJReadingState_OLD& state = reader->ReadingState();
        state.wChunkLength = 0;
        state.dwCurrentCoo = coo;
        uint16_t number = 0;
        tEJTemplateType_OLD type = 0;
        bool end = false;
        ASSERT_TRUE(reader->journal().fEJ_GetRecordAndType(1, coo, &number, &type, &end)) << coo;
        EXPECT_EQ(reader->recover_manager_report(1, coo), 0) << coo;
        EXPECT_EQ(Octets(state.abChunk, state.abChunk + state.wChunkLength), expected[coo - 1]) << coo;
        EXPECT_EQ(state.dwCurrentCoo, coo + 1) << coo;
    }
    EXPECT_EQ(reader->NAND_CloseMFDFile(), 0);
}

}  // namespace
