// Fixture of the tests of the board's fiscal side: journals built with the
// independent builder (templates, documents of records, shared parts, data
// blocks), the board started over them as the journal reader starts it,
// and the record walk read out record by record.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "board1_fixture.h"

namespace board1test {

using cfimage::Field;
using cfimage::JournalBuilder;
using Bytes = std::vector<uint8_t>;

// Template types and field types, as the record layout names them.
constexpr uint8_t OPENING = 0;
constexpr uint8_t ITEM = 1;
constexpr uint8_t CLOSING = 2;
constexpr uint8_t INSIDE = 3;

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A value at its full width: the text, a NUL when it is shorter, then filler.
inline Bytes padded(const std::string& s, size_t width, uint8_t filler = 0) {
    Bytes out(s.begin(), s.end());
    if (out.size() < width) out.push_back(0);
    out.resize(width, filler);
    return out;
}

// A text as a record stores it: with its NUL when shorter than its width.
inline Bytes stored(const std::string& s, size_t width) {
    Bytes out(s.begin(), s.end());
    if (out.size() < width) out.push_back(0);
    return out;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A 3-byte document key of a COO.
inline Bytes keyOf(uint32_t coo) {
    return {static_cast<uint8_t>(coo >> 16), static_cast<uint8_t>(coo >> 8), static_cast<uint8_t>(coo)};
}

// One record as the walk hands it out: the template id and type, then the
// field values at their full widths (or the result of a failed step).
struct WalkedRecord {
    uint16_t id = 0;
    uint8_t type = 0;
    Bytes values;
    bool operator==(const WalkedRecord& o) const { return id == o.id && type == o.type && values == o.values; }
};

inline std::ostream& operator<<(std::ostream& os, const WalkedRecord& r) {
    os << "{id " << r.id << " type " << int(r.type) << " values";
    for (uint8_t b : r.values) os << ' ' << int(b);
    return os << '}';
}

// The journal used by most tests: an opening template (key of 3 bytes, a
// text of 20, a number of 4), an item template (a shared text of 20 and a
// shared amount of 8, a record number of 2) and a closing template (a text
// of 10, a number of 4).
struct StandardTemplates {
    static constexpr uint16_t OPENING_ID = 1001;
    static constexpr uint16_t ITEM_ID = 1002;
    static constexpr uint16_t CLOSING_ID = 1003;
    uint16_t opening = 0;
    uint16_t item = 0;
    uint16_t closing = 0;

    static std::vector<Field> openingFields() { return {{6, 0, 3}, {5, 1, 20}, {7, 1, 4}}; }
    static std::vector<Field> itemFields() { return {{0, 0, 20}, {4, 0, 8}, {6, 0, 2}}; }
    static std::vector<Field> closingFields() { return {{5, 1, 10}, {7, 0, 4}}; }

    void addTo(JournalBuilder& journal) {
        opening = journal.addTemplate(OPENING, OPENING_ID, openingFields());
        item = journal.addTemplate(ITEM, ITEM_ID, itemFields());
        closing = journal.addTemplate(CLOSING, CLOSING_ID, closingFields());
    }
};

// A document of the standard templates: its records (as stored) and what
// the walk must give for them.
struct Document {
    std::vector<Bytes> records;
    std::vector<WalkedRecord> walked;
};

class JournalTest : public BoardTest {
protected:
    static constexpr uint32_t SECTORS = 3000;
    static constexpr uint32_t AREA_START = 2990;

    cfimage::ImageBuilder image = configuredImage(SECTORS, AREA_START);
    JournalBuilder journal{image};
    StandardTemplates templates;

    // A document: its opening record, items and closing record.
    Document document(uint32_t coo, const std::string& name, const std::vector<std::string>& items) {
        Document doc;
        doc.records.push_back(JournalBuilder::record(OPENING, templates.opening, {0},
                                                     concat({keyOf(coo), stored(name, 20), {1, 2, 3, 4}})));
        doc.walked.push_back({StandardTemplates::OPENING_ID, OPENING,
                              concat({keyOf(coo), padded(name, 20, 0xEE), {1, 2, 3, 4}})});
        uint8_t n = 0;
        for (const std::string& item : items) {
            const Bytes amount{0, 0, 0, 0, 0, 0, 1, ++n};
            const Bytes shared = concat({stored(item, 20), amount});
            doc.records.push_back(JournalBuilder::record(ITEM, templates.item, journal.storeShared(shared), {n, 0}));
            doc.walked.push_back({StandardTemplates::ITEM_ID, ITEM, concat({padded(item, 20, 0xEE), amount, {n, 0}})});
        }
        doc.records.push_back(JournalBuilder::record(CLOSING, templates.closing, {0}, concat({stored("total", 10), {9, 9, 9, 9}})));
        doc.walked.push_back({StandardTemplates::CLOSING_ID, CLOSING, concat({padded("total", 10, 0xEE), {9, 9, 9, 9}})});
        return doc;
    }

    // Saves the image and starts the board as the journal reader does.
    void startJournal() {
        image.linkToContent();
        ASSERT_TRUE(image.save(IMAGE));
        board->NAND_SetMFDFile_H1(IMAGE);
        ASSERT_EQ(board->journal_erase_H1(), 0);
    }

    // The answer of the next-record query (its id and type left aside).
    uint8_t nextRecordType() {
        uint16_t id = 0;
        uint8_t type = 0;
        return board->get_next_record_type_H1(id, type);
    }

    // The walk from where it stands to its end: each record's id, type and
    // values (the buffer filled with 0xEE first).
    std::vector<WalkedRecord> walkToEnd() {
        std::vector<WalkedRecord> out = walkRecords(100000);
        EXPECT_EQ(nextRecordType(), 1) << "the walk did not end";
        return out;
    }

    // At most count records from where the walk stands.
    std::vector<WalkedRecord> walkRecords(size_t count) {
        std::vector<WalkedRecord> out;
        for (size_t n = 0; n < count; ++n) {
            WalkedRecord record;
            const uint8_t query = board->get_next_record_type_H1(record.id, record.type);
            if (query == 1) return out;
            EXPECT_EQ(query, 0) << "record " << n;
            if (query != 0) return out;
            uint8_t buffer[2048];
            std::memset(buffer, 0xEE, sizeof buffer);
            EXPECT_EQ(board->retrieve_next_record_H1(buffer, sizeof buffer), 0) << "record " << n;
            record.values.assign(buffer, buffer + fullWidth());
            out.push_back(record);
        }
        return out;
    }

    // Data block number reads back whole as the content.
    void expectDataBlock(uint16_t number, const Bytes& content) {
        Bytes buffer(content.size() + 1, 0xEE);
        uint16_t length = 0;
        EXPECT_EQ(board->decompress_data_block_H1(number, buffer.data(), static_cast<uint16_t>(buffer.size()), length), 0);
        EXPECT_EQ(length, content.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(content.size())), content);
    }

    // The sum of the widths of the current template.
    size_t fullWidth() const {
        const uint8_t* tmpl = board->current_template().pchBytes;
        size_t sum = 0;
        for (int f = 0; f < tmpl[2]; ++f) sum += tmpl[3 + 3 * f + 2];
        return sum;
    }

    static std::vector<WalkedRecord> walkedOf(const std::vector<Document>& docs) {
        std::vector<WalkedRecord> out;
        for (const Document& doc : docs) out.insert(out.end(), doc.walked.begin(), doc.walked.end());
        return out;
    }
};

}  // namespace board1test
