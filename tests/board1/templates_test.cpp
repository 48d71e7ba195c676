// Record templates of the first-generation journal: validation, comparison,
// the record prefix, registration and selection over the cache and the
// template files, and the record writer's layout of records and shared parts.
#include <gtest/gtest.h>

#include "journal_fixture.h"

namespace board1test {
namespace {

using board1::check_registered_num;
using board1::compare_template;
using board1::template_checking;

class TemplatesTest : public JournalTest {
protected:
    // The bytes of the newest receipt as stored (its trailer left out), read
    // from the newest sector of the transaction area.
    Bytes newestReceiptBytes(size_t length) {
        const uint32_t front = board->transaction_front();
        const Sector newest = sectorAt(front);
        const size_t end = (newest[0] & 0x80) != 0 ? (((newest[0] & 1) << 8) | newest[1]) : 510;
        EXPECT_GE(end, length + 2);
        return Bytes(newest.begin() + 2 + static_cast<long>(end - 2 - length), newest.begin() + 2 + static_cast<long>(end - 2));
    }
    // The trailer of the newest receipt.
    uint16_t newestTrailer() {
        const Sector newest = sectorAt(board->transaction_front());
        const size_t end = (newest[0] & 0x80) != 0 ? (((newest[0] & 1) << 8) | newest[1]) : 510;
        return static_cast<uint16_t>(newest[2 + end - 2] | (newest[2 + end - 1] << 8));
    }
};

TEST_F(TemplatesTest, Validation) {
    struct Case {
        const char* what;
        uint8_t type;
        std::vector<Field> fields;
        uint8_t expected;
    };
    const std::vector<Field> many(84, Field{5, 0, 1});
    const std::vector<Field> most(83, Field{5, 0, 1});
    const Case cases[] = {
        {"item: field types 1 and 4", ITEM, {{1, 0, 4}, {4, 0, 8}}, 0},
        {"item: two of field type 2", ITEM, {{2, 0, 4}, {2, 0, 8}}, 1},
        {"item: only field type 5", ITEM, {{5, 0, 4}, {5, 0, 8}}, 1},
        {"item: types 0, 3 and others", ITEM, {{0, 0, 4}, {3, 0, 8}, {5, 0, 2}, {9, 0, 1}}, 0},
        {"item: types 3 and 4", ITEM, {{3, 0, 4}, {4, 0, 8}}, 1},
        {"opening with field type 4", OPENING, {{6, 0, 3}, {4, 0, 8}}, 1},
        {"opening of types 5..9", OPENING, {{5, 0, 3}, {6, 0, 8}, {7, 0, 1}, {9, 0, 2}}, 0},
        {"no fields", OPENING, {}, 1},
        {"no fields, item", ITEM, {}, 1},
        {"84 fields", INSIDE, many, 1},
        {"83 fields", INSIDE, most, 0},
        {"width 0", CLOSING, {{5, 0, 3}, {7, 0, 0}}, 1},
        {"width 0, item", ITEM, {{1, 0, 0}}, 1},
        {"8 fields of 255: 2,043 bytes", INSIDE, std::vector<Field>(8, Field{7, 0, 255}), 0},
        {"9 fields of 255: over 2,048", INSIDE, std::vector<Field>(9, Field{7, 0, 255}), 1},
        {"shared part over 254", ITEM, {{0, 0, 200}, {4, 0, 60}}, 1},
        {"shared part of 254", ITEM, {{0, 0, 200}, {4, 0, 54}}, 0},
    };
    for (const Case& c : cases) {
        const Bytes bytes = cfimage::templateBytes(7, c.fields);
        uint8_t tmpl[256] = {};
        std::copy(bytes.begin(), bytes.end(), tmpl);
        EXPECT_EQ(template_checking(tmpl, c.type), c.expected) << c.what;
    }
}

TEST_F(TemplatesTest, ComparisonAndCapacity) {
    uint8_t a[256] = {};
    uint8_t b[256] = {};
    const Bytes base = cfimage::templateBytes(1993, {{5, 0, 3}, {7, 1, 8}});
    std::copy(base.begin(), base.end(), a);
    std::copy(base.begin(), base.end(), b);
    EXPECT_EQ(compare_template(a, b), 0);
    b[8] = 9;   // the second field's width
    EXPECT_EQ(compare_template(a, b), 2);
    EXPECT_EQ(board->compare_template_without_ID(a, b), 1);
    std::copy(base.begin(), base.end(), b);
    b[0] ^= 1;   // another id
    EXPECT_EQ(compare_template(a, b), 1);
    EXPECT_EQ(board->compare_template_without_ID(a, b), 0);
    EXPECT_EQ(CZavroBiosHI::get_struct_len(a), 11);
    EXPECT_EQ(CZavroBiosHI::StrComp(a + 2, b + 2, 7), 1);
    EXPECT_EQ(CZavroBiosHI::StrComp(a, b, 2), 0);
    EXPECT_EQ(board->compare_previous(a, 0, 5, 3), 1);

    struct Num {
        uint8_t type;
        uint16_t ordinal;
        uint8_t expected;
    };
    for (const Num n : {Num{0, 573, 1}, Num{0, 574, 0}, Num{2, 1, 1}, Num{3, 270, 1}, Num{3, 271, 0}, Num{5, 271, 0}})
        EXPECT_EQ(check_registered_num(n.type, n.ordinal), n.expected) << int(n.type) << "/" << n.ordinal;
}

// Prefix decoding, case by case, and every ordinal of every type as the
// independent builder writes its prefix.
TEST_F(TemplatesTest, RecordPrefix) {
    struct Case {
        Bytes prefix;
        uint8_t type;
        uint16_t ordinal;
    };
    const Case cases[] = {
        {{0}, 1, 1},       {{61}, 1, 62},     {{62, 0}, 1, 63},    {{63, 255}, 1, 574}, {{64}, 0, 1},
        {{125}, 0, 62},    {{126, 0}, 0, 63}, {{127, 0}, 0, 319},  {{190, 0}, 2, 63},   {{206}, 3, 15},
        {{207, 255}, 3, 271}, {{223, 0}, 4, 16}, {{238}, 5, 15},   {{239, 255}, 5, 271}, {{240, 1}, 0xFF, 0},
        {{255, 1}, 0xFF, 0},
    };
    for (const Case& c : cases) {
        uint16_t ordinal = 99;
        uint8_t type = 99;
        CZavroBiosHI::get_template_num_type(ordinal, type, c.prefix.data());
        EXPECT_EQ(type, c.type) << int(c.prefix[0]);
        EXPECT_EQ(ordinal, c.ordinal) << int(c.prefix[0]);
    }
    const uint16_t capacity[6] = {574, 574, 574, 271, 271, 271};
    for (uint8_t t = 0; t < 6; ++t) {
        for (uint16_t o = 1; o <= capacity[t]; ++o) {
            Bytes prefix = cfimage::recordPrefix(t, o);
            prefix.push_back(0);
            uint16_t ordinal = 0;
            uint8_t type = 0;
            CZavroBiosHI::get_template_num_type(ordinal, type, prefix.data());
            ASSERT_EQ(type, t) << o;
            ASSERT_EQ(ordinal, o) << int(t);
        }
    }
}

// Registration: a template equal to a cached one answers 0 without reading
// the card, the same id with other fields 4, a new one is appended (1) and
// found in its file after a restart; the layout form gives the id of an
// equal layout.
TEST_F(TemplatesTest, Registration) {
    templates.addTo(journal);
    journal.addTemplate(4, 4001, {{7, 0, 2}});
    startJournal();
    const Bytes opening = cfimage::templateBytes(StandardTemplates::OPENING_ID, StandardTemplates::openingFields());
    const uint32_t reads = board->driver_sector_reads();
    EXPECT_EQ(board->register_template_H1(opening.data(), OPENING), 0);
    EXPECT_EQ(board->driver_sector_reads(), reads);
    Bytes changed = opening;
    changed[5] = 4;   // the first field's width
    EXPECT_EQ(board->register_template_H1(changed.data(), OPENING), 4);
    EXPECT_EQ(board->register_template_H1(cfimage::templateBytes(4001, {{7, 0, 2}}).data(), 4), 0);
    EXPECT_EQ(board->register_template_H1(cfimage::templateBytes(4001, {{7, 0, 3}}).data(), 4), 4);
    EXPECT_EQ(board->register_template_H1(opening.data(), 6), 4);
    EXPECT_EQ(board->register_template_H1(cfimage::templateBytes(1, {{4, 0, 2}}).data(), OPENING), 4);

    const Bytes added = cfimage::templateBytes(1100, {{6, 0, 5}, {5, 0, 9}});
    EXPECT_EQ(board->register_template_H1(added.data(), OPENING), 1);
    EXPECT_EQ(board->registered_count(OPENING), 2);
    EXPECT_EQ(board->register_template_H1(added.data(), OPENING), 0);

    uint16_t id = 0;
    Bytes sameLayout = added;
    sameLayout[0] = 0x55;
    EXPECT_EQ(board->register_template_alt_H1(sameLayout.data(), OPENING, id), 0);
    EXPECT_EQ(id, 1100);
    id = 7;
    EXPECT_EQ(board->register_template_alt_H1(cfimage::templateBytes(1200, {{6, 0, 1}}).data(), OPENING, id), 1);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(board->get_record_type_H1(sameLayout.data(), OPENING, id), 0);
    EXPECT_EQ(id, 1100);
    EXPECT_EQ(board->get_record_type_H1(cfimage::templateBytes(1, {{6, 0, 77}}).data(), OPENING, id), 1);

    ASSERT_EQ(board->journal_erase_H1(), 0);
    uint16_t count = 0;
    EXPECT_EQ(board->num_registered_templates_H1(OPENING, count), 0);
    EXPECT_EQ(count, 3);
    uint8_t buffer[256] = {};
    EXPECT_EQ(board->get_registered_template_H1(buffer, OPENING, 1200), 0);
    EXPECT_EQ(Bytes(buffer, buffer + 6), cfimage::templateBytes(1200, {{6, 0, 1}}));
}

// A type-3 file that holds its 271 templates takes no new one (3); an equal
// copy of its last template is found (0).
TEST_F(TemplatesTest, FullTemplateFile) {
    for (uint16_t n = 1; n <= 271; ++n) journal.addTemplate(INSIDE, static_cast<uint16_t>(5000 + n), {{7, 0, 1}});
    startJournal();
    EXPECT_EQ(board->registered_count(INSIDE), 271);
    EXPECT_EQ(board->register_template_H1(cfimage::templateBytes(6000, {{7, 0, 1}}).data(), INSIDE), 3);
    EXPECT_EQ(board->register_template_H1(cfimage::templateBytes(5271, {{7, 0, 1}}).data(), INSIDE), 0);
    EXPECT_EQ(board->register_template_H1(cfimage::templateBytes(5100, {{7, 0, 1}}).data(), INSIDE), 0);
}

// Selecting templates that are not cached fills the slot at the rotating
// number; nine selections wrap it back to the first slot used.
TEST_F(TemplatesTest, SelectionRotatesTheCacheSlots) {
    for (uint16_t n = 1; n <= 17; ++n) journal.addTemplate(OPENING, static_cast<uint16_t>(100 + n), {{6, 0, static_cast<uint8_t>(n)}});
    startJournal();
    const board1::tTemplateCache& cache = board->template_cache(OPENING);
    EXPECT_EQ(cache.aOrdinal[0], 17);
    EXPECT_EQ(board->select_template_H1(117, OPENING), 0);
    EXPECT_EQ(cache.uchRotating, 0);
    for (uint16_t n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(board->select_template_H1(static_cast<uint16_t>(100 + n), OPENING), 0);
        const uint8_t slot = static_cast<uint8_t>((n - 1) % 8);
        EXPECT_EQ(cache.aOrdinal[slot], n);
        EXPECT_EQ(cache.uchRotating, (slot + 1) % 8);
        EXPECT_EQ(board->current_template().pchBytes, cache.aSlot[slot]);
        EXPECT_EQ(board->current_template().uiOrdinal, n);
    }
    EXPECT_EQ(board->select_template_H1(999, OPENING), 1);
    EXPECT_EQ(board->current_template().uchKind, 0);
    EXPECT_EQ(board->select_template_H1(101, 6), 1);
    EXPECT_EQ(board->compress_data_structure_H1(Bytes(8, 0).data(), 1), 1);
}

// The record writer: a text field of the record keeps its text and NUL (the
// rest of the value is not stored), a text of the shared part its NUL only
// when shorter than its width; an opening record that is also the last
// closes its receipt with its own length.
TEST_F(TemplatesTest, WriterLayout) {
    templates.addTo(journal);
    const uint16_t inside = journal.addTemplate(INSIDE, 3001, {{5, 0, 12}, {7, 0, 2}});
    const uint16_t item = journal.addTemplate(ITEM, 2001, {{0, 0, 5}, {7, 0, 1}});
    startJournal();

    ASSERT_EQ(board->select_template_H1(3001, INSIDE), 0);
    const Bytes insideValues = concat({text("abcd"), {0}, Bytes(7, 'z'), {1, 2}});
    ASSERT_EQ(board->compress_data_structure_H1(insideValues.data(), 1), 0);
    const Bytes insideRecord = concat({cfimage::recordPrefix(INSIDE, inside), {0}, text("abcd"), {0, 1, 2}});
    EXPECT_EQ(newestReceiptBytes(insideRecord.size()), insideRecord);
    EXPECT_EQ(newestTrailer(), insideRecord.size());

    ASSERT_EQ(board->select_template_H1(2001, ITEM), 0);
    for (const std::string& word : {std::string("abcd"), std::string("abcde")}) {
        SCOPED_TRACE(word);
        const Bytes values = concat({padded(word, 5, 'q'), {7}});
        ASSERT_EQ(board->compress_data_structure_H1(values.data(), 1), 0);
        const Bytes shared = stored(word, 5);
        const Bytes record = newestReceiptBytes(5);
        EXPECT_EQ(record[0], cfimage::recordPrefix(ITEM, item)[0]);
        EXPECT_EQ(record[4], 7);
        const uint16_t offset = static_cast<uint16_t>(record[1] | ((record[3] >> 7) << 8));
        const uint32_t sector = record[2] | ((record[3] & 0x7F) << 8);
        EXPECT_EQ(sector, 10u + cfimage::bucketOf(shared));
        const Sector bucket = sectorAt(sector);
        EXPECT_EQ(Bytes(bucket.begin() + offset, bucket.begin() + offset + 1 + static_cast<long>(shared.size())),
                  concat({{static_cast<uint8_t>(shared.size())}, shared}));
    }

    ASSERT_EQ(board->select_template_H1(StandardTemplates::OPENING_ID, OPENING), 0);
    const Bytes openingValues = concat({keyOf(5), padded("x", 20), {1, 2, 3, 4}});
    ASSERT_EQ(board->compress_data_structure_H1(openingValues.data(), 1), 0);
    const size_t openingLength = 1 + 1 + 3 + 2 + 4;
    EXPECT_EQ(newestTrailer(), openingLength);
    EXPECT_EQ(newestReceiptBytes(openingLength),
              concat({cfimage::recordPrefix(OPENING, templates.opening), {0}, keyOf(5), text("x"), {0, 1, 2, 3, 4}}));
}

// The writer's limits: a record over 2,048 bytes, or a shared part over 254,
// is refused (4) and nothing is written (texts shorter than their widths
// fit); more than 200 opening records without a closing one answer 5.
TEST_F(TemplatesTest, WriterLimits) {
    templates.addTo(journal);
    journal.addTemplate(INSIDE, 3001, std::vector<Field>(9, Field{7, 0, 255}));
    journal.addTemplate(INSIDE, 3002, std::vector<Field>(9, Field{5, 0, 255}));
    journal.addTemplate(ITEM, 2002, {{0, 0, 200}, {4, 0, 100}});
    startJournal();
    const uint32_t front = board->transaction_front();
    ASSERT_EQ(board->select_template_H1(3001, INSIDE), 0);
    EXPECT_EQ(board->compress_data_structure_H1(Bytes(9 * 255, 1).data(), 0), 4);
    EXPECT_EQ(board->transaction_front(), front);
    ASSERT_EQ(board->select_template_H1(2002, ITEM), 0);
    EXPECT_EQ(board->compress_data_structure_H1(Bytes(300, 1).data(), 0), 4);
    EXPECT_EQ(board->transaction_front(), front);
    ASSERT_EQ(board->select_template_H1(3002, INSIDE), 0);
    EXPECT_EQ(board->compress_data_structure_H1(Bytes(9 * 255, 0).data(), 1), 0);

    ASSERT_EQ(board->select_template_H1(StandardTemplates::OPENING_ID, OPENING), 0);
    const Bytes values = concat({keyOf(1), padded("o", 20), {1, 2, 3, 4}});
    for (int n = 1; n <= 200; ++n) ASSERT_EQ(board->compress_data_structure_H1(values.data(), 0), 0) << n;
    const uint32_t before = board->transaction_front();
    EXPECT_EQ(board->compress_data_structure_H1(values.data(), 0), 5);
    EXPECT_EQ(board->transaction_front(), before);
    ASSERT_EQ(board->select_template_H1(StandardTemplates::CLOSING_ID, CLOSING), 0);
    EXPECT_EQ(board->compress_data_structure_H1(concat({padded("c", 10), {1, 2, 3, 4}}).data(), 1), 0);
}

// Writing an opening record clears bit 0 of the first field's flags in the
// cached template (not on the card): the unchanged template then registers
// as the same id with other fields.
TEST_F(TemplatesTest, WriterClearsTheFirstFlagOfTheCachedOpeningTemplate) {
    journal.addTemplate(OPENING, 1500, {{6, 1, 3}, {5, 0, 4}});
    startJournal();
    const Bytes tmpl = cfimage::templateBytes(1500, {{6, 1, 3}, {5, 0, 4}});
    EXPECT_EQ(board->register_template_H1(tmpl.data(), OPENING), 0);
    ASSERT_EQ(board->select_template_H1(1500, OPENING), 0);
    ASSERT_EQ(board->compress_data_structure_H1(concat({keyOf(1), padded("a", 4)}).data(), 1), 0);
    EXPECT_EQ(board->current_template().pchBytes[4], 0);
    EXPECT_EQ(board->register_template_H1(tmpl.data(), OPENING), 4);
}

}  // namespace
}  // namespace board1test
