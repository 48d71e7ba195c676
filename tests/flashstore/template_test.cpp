// Record templates: the validation limits of each kind (and of generation
// 2), registering once and again, a number taken by other fields, a full
// sub-file and the alternate of a full primary, lookups by number and by
// fields, counts, and templates in stream 0 that are not sound.
#include "record_fixture.h"

using namespace flashtest;
using namespace flashstore;
using namespace recordtest;

namespace {

// Returns n copies of one field.
std::vector<RecipeField> repeated(size_t n, RecipeField f) { return std::vector<RecipeField>(n, f); }

// Expected validate_template results for generations 3 and 2: 0 accepted, 4 refused.
struct ValidationCase {
    const char* what;
    uint8_t kind;
    std::vector<RecipeField> fields;
    uint8_t expectedIII;
    uint8_t expectedII;
};

// The limits these cases pin down are: at most 83 fields; shared field types only in kind 1 and at
// most 254 bytes between them; at most 507 bytes in all for kind 1 on generation 3 but 510 on
// generation 2; no type 8, no length 0, no flags bit 0 and no kind 6.
const ValidationCase kValidation[] = {
    {"83 fields", 0, repeated(83, text(6, 1)), 0, 0},
    {"84 fields", 0, repeated(84, text(6, 1)), 4, 4},
    {"no field", 0, {}, 4, 4},
    {"a type-0 and a type-3 field", 1, {text(0, 10), text(3, 10), text(5, 5)}, 0, 0},
    {"a type-0 and a type-1 field", 1, {text(0, 10), text(1, 4)}, 4, 4},
    {"two fields of types 3 and 4", 1, {text(3, 10), text(4, 4)}, 4, 4},
    {"kind 1 without a shared field", 1, {text(5, 10), text(6, 4)}, 4, 4},
    {"shared fields of 254 bytes", 1, {text(0, 200), text(4, 54)}, 0, 0},
    {"shared fields of 255 bytes", 1, {text(0, 200), text(4, 55)}, 4, 4},
    {"kind 1, 507 bytes in all", 1, {text(1, 254), text(6, 253)}, 0, 0},
    {"kind 1, 508 bytes in all", 1, {text(1, 254), text(6, 254)}, 4, 0},
    {"kind 1, 510 bytes in all", 1, {text(1, 254), text(6, 255), text(7, 1)}, 4, 0},
    {"kind 1, 511 bytes in all", 1, {text(1, 254), text(6, 255), text(7, 2)}, 4, 4},
    {"kind 0, 510 bytes in all", 0, {text(6, 255), text(5, 255)}, 0, 0},
    {"kind 2, 511 bytes in all", 2, {text(6, 255), text(5, 255), text(7, 1)}, 4, 4},
    {"kind 5, 510 bytes in all", 5, {text(7, 255), text(7, 255)}, 0, 0},
    {"a shared type in kind 0", 0, {text(0, 10)}, 4, 4},
    {"a shared type in kind 3", 3, {text(4, 10)}, 4, 4},
    {"type 8", 0, {text(8, 10)}, 4, 4},
    {"flags bit 0", 0, {RecipeField{6, 0x01, 3}}, 4, 4},
    {"the other flag bits", 0, {RecipeField{6, 0xFE, 3}}, 0, 0},
    {"length 0", 0, {text(6, 3), text(5, 0)}, 4, 4},
    {"kind 6", 6, {text(6, 3)}, 4, 4},
};

class TemplateTest : public RecordTest {
protected:
    // Builds the template bytes for `number` and registers them. The tests show the results: 1
    // newly stored, 0 already stored, 3 sub-file full, 4 invalid or a number taken by other
    // fields.
    uint8_t registerTemplate(uint8_t kind, uint16_t number, const std::vector<RecipeField>& fields) {
        const std::string t = templateOf(number, fields);
        return store->register_template(u8(t), kind);
    }
    // A template found by its number: its bytes, or "" when not found.
    std::string lookUp(uint8_t kind, uint16_t number, uint8_t* status) {
        // The buffer is pre-filled with 0x55 and sized to the largest template.
        std::string buffer(252, '\x55');
        *status = store->get_registered_template(u8(buffer), kind, number);
        if (*status != 0) return "";
        // Trims the buffer to the 3 header bytes plus 3 bytes per field, where the field count is
        // byte 2. Two fields give 9 bytes.
        buffer.resize(3 + 3 * static_cast<uint8_t>(buffer[2]));
        return buffer;
    }
    // Numbers of a kind-0 template whose primary sub-file is the given one.
    std::vector<uint16_t> numbersWithPrimary(uint32_t subfile, size_t n, uint16_t from = 1000) {
        // Counts upward from `from`, keeping each number whose kind-0 primary sub-file is
        // `subfile`, until n are found.
        std::vector<uint16_t> numbers;
        for (uint32_t number = from; numbers.size() < n; ++number)
            if (hashes.primary(0, static_cast<uint16_t>(number)) == subfile)
                numbers.push_back(static_cast<uint16_t>(number));
        return numbers;
    }
};

}  // namespace

TEST_F(TemplateTest, ValidationLimitsOfEachKindAndGeneration) {
    // Both validations run on default-constructed stores, without fresh().
    CZavroBiosHIII iii;
    CZavroBiosHII ii;
    for (const ValidationCase& c : kValidation) {
        const std::string t = templateOf(7, c.fields);
        EXPECT_EQ(iii.validate_template(u8(t), c.kind), c.expectedIII) << c.what;
        EXPECT_EQ(ii.validate_template(u8(t), c.kind), c.expectedII) << c.what << " (generation 2)";
    }
    // With no template bytes, only the kind is checked, so kind 5 passes and kind 6 is refused.
    EXPECT_EQ(iii.validate_template(nullptr, 5), 0) << "no template: the kind alone";
    EXPECT_EQ(iii.validate_template(nullptr, 6), 4);
}

TEST_F(TemplateTest, SubFilesOfKindsAndTheirAlternates) {
    fresh();
    // Pins the fixture's hash functions to fixed values, so the sub-file expectations below rest
    // on them.
    EXPECT_EQ(Hashes().hash8("A"), 202) << "the hashes of this test as their definition gives them";
    EXPECT_EQ(Hashes().hash16("A"), 0x44CA);
    const struct {
        uint8_t kind;
        uint32_t first, second;  // the pair of sub-files of the kind
    } pairs[] = {{0, 8, 9}, {1, 10, 11}, {2, 4, 6}};
    for (const auto& p : pairs) {
        for (uint16_t number : {1, 2, 3, 300, 0xFFFF}) {
            uint32_t alternate = 0;
            bool full = true;
            const uint32_t primary = store->template_to_file(p.kind, number, &alternate, &full);
            EXPECT_EQ(primary, hashes.primary(p.kind, number)) << int(p.kind) << "/" << number;
            EXPECT_EQ(alternate, primary == p.first ? p.second : p.first) << "the other one of the pair";
            EXPECT_FALSE(full);
        }
    }
    const struct {
        uint8_t kind;
        uint32_t subfile;
    } singles[] = {{3, 12}, {4, 13}, {5, 14}};
    for (const auto& s : singles) {
        uint32_t alternate = 0;
        EXPECT_EQ(store->template_to_file(s.kind, 77, &alternate, nullptr), s.subfile);
        EXPECT_EQ(alternate, 255u) << "no alternate";
    }
    EXPECT_EQ(store->template_to_file(6, 77, nullptr, nullptr), 255u);
    // The inverse mapping: sub-files 4 and 6 belong to kind 2, 8 and 9 to kind 0, 10 and 11 to
    // kind 1, 12 to 14 to kinds 3 to 5, and every other file gives 255.
    const uint8_t kinds[] = {255, 255, 255, 255, 2, 255, 2, 255, 0, 0, 1, 1, 3, 4, 5, 255};
    for (uint32_t f = 0; f < 16; ++f) EXPECT_EQ(CZavroBiosHIII::file_to_template(f), kinds[f]) << f;
}

TEST_F(TemplateTest, RegisteringTwiceAndANumberTakenByOtherFields) {
    fresh();
    const std::vector<RecipeField> fields = {text(6, 3), text(5, 20)};
    EXPECT_EQ(registerTemplate(0, 40, fields), 1) << "stored now";
    EXPECT_EQ(registerTemplate(0, 40, fields), 0) << "stored already";
    EXPECT_EQ(registerTemplate(0, 40, {text(6, 3), text(5, 21)}), 4) << "the number with other fields";
    EXPECT_EQ(registerTemplate(0, 41, {text(6, 3)}), 1);
    EXPECT_EQ(registerTemplate(0, 42, {text(8, 3)}), 4) << "invalid";
    // Starts at 9 so the check shows that the call wrote the count. Only 40 and 41 were stored,
    // because 42 was refused.
    uint16_t count = 9;
    EXPECT_EQ(store->num_registered_templates(0, &count), 0);
    EXPECT_EQ(count, 2);
    // Stream 0 holds each template once, in the sub-file of its number.
    const std::vector<Item> stored = records(FILE_TEMPLATES);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].type, hashes.primary(0, 40));
    EXPECT_EQ(stored[0].data, templateOf(40, fields));
    // After a restart the journal still knows them.
    restart();
    EXPECT_EQ(registerTemplate(0, 40, fields), 0);
    EXPECT_EQ(registerTemplate(0, 40, {text(6, 4), text(5, 20)}), 4);
    uint8_t status = 9;
    EXPECT_EQ(lookUp(0, 40, &status), templateOf(40, fields));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(store->num_registered_templates(0, &count), 0);
    EXPECT_EQ(count, 2);
    // An unknown kind gives status 4.
    EXPECT_EQ(store->num_registered_templates(6, &count), 4);
}

TEST_F(TemplateTest, TheTwoHundredFiftySixthTemplateOfAKindThreeSubFileIsRefused) {
    fresh();
    // Kind 3 has a single sub-file, 12, and 255 registrations fill it.
    for (uint16_t n = 0; n < 255; ++n)
        ASSERT_EQ(registerTemplate(3, static_cast<uint16_t>(500 + n), {text(7, 2)}), 1) << n;
    // The 256th registration is refused with 3 and is not stored, so the lookup below finds
    // nothing.
    EXPECT_EQ(registerTemplate(3, 999, {text(7, 2)}), 3);
    EXPECT_EQ(j().ejfile_gettotrec(12), 255);
    // 510 is 500 + 10, one of the stored numbers.
    EXPECT_EQ(registerTemplate(3, 510, {text(7, 2)}), 0) << "a stored one is still found";
    uint8_t status = 9;
    EXPECT_EQ(lookUp(3, 999, &status), "");
    EXPECT_EQ(status, 1);
}

TEST_F(TemplateTest, AFullPrimaryPassesNewTemplatesToItsAlternate) {
    fresh();
    // Two numbers beyond the 255 that fill sub-file 8 are taken: 255 is registered into the
    // alternate, and 256 is never registered.
    const std::vector<uint16_t> numbers = numbersWithPrimary(8, 257);
    for (size_t i = 0; i < 255; ++i) ASSERT_EQ(registerTemplate(0, numbers[i], {text(6, 3), text(7, 1)}), 1) << i;
    ASSERT_EQ(j().ejfile_gettotrec(8), 255);
    bool full = false;
    store->template_to_file(0, numbers[255], nullptr, &full);
    EXPECT_TRUE(full);
    // When the primary is full, the new template goes to sub-file 9.
    EXPECT_EQ(registerTemplate(0, numbers[255], {text(6, 3), text(7, 2)}), 1);
    EXPECT_EQ(j().ejfile_gettotrec(9), 1) << "in the alternate";
    restart();  // found through the stream, not the entries of this run
    const struct {
        uint16_t number;
        std::string bytes;
    } lookups[] = {{numbers[0], templateOf(numbers[0], {text(6, 3), text(7, 1)})},
                   {numbers[254], templateOf(numbers[254], {text(6, 3), text(7, 1)})},
                   {numbers[255], templateOf(numbers[255], {text(6, 3), text(7, 2)})}};
    for (const auto& l : lookups) {
        uint8_t status = 9;
        EXPECT_EQ(lookUp(0, l.number, &status), l.bytes) << l.number;
        EXPECT_EQ(store->select_template(l.number, 0), 0) << l.number;
    }
    uint8_t status = 9;
    EXPECT_EQ(lookUp(0, numbers[256], &status), "");
    EXPECT_EQ(status, 1);
    uint16_t count = 0;
    EXPECT_EQ(store->num_registered_templates(0, &count), 0);
    // The count is 255 in sub-file 8 plus 1 in sub-file 9.
    EXPECT_EQ(count, 256);
}

TEST_F(TemplateTest, SelectionLeavesTheTemplateCurrentOrNoneAtAll) {
    fresh();
    ASSERT_EQ(registerTemplate(2, 70, {text(6, 4)}), 1);
    ASSERT_EQ(registerTemplate(2, 71, {text(7, 2)}), 1);
    EXPECT_EQ(store->select_template(70, 2), 0);
    // A successful selection makes template 70 the cache's current one.
    EXPECT_EQ(CRecordCache::wTemplateNumber(*store->cache().ejcache_getcurrent()), 70);
    EXPECT_EQ(store->select_template(72, 2), 1);
    EXPECT_EQ(store->cache().ejcache_getcurrent(), nullptr) << "a failed selection leaves none";
    EXPECT_EQ(store->select_template(70, 6), 1) << "no such kind";
    const std::string record(4, 'x');
    // Compressing a record needs a current template, which the failed selection at 687 cleared.
    EXPECT_EQ(store->compress_data_structure(u8(record), 0), 1) << "no current template";
    uint8_t status = 9;
    EXPECT_EQ(lookUp(2, 71, &status), templateOf(71, {text(7, 2)}));
}

TEST_F(TemplateTest, AStoredLayoutIsFoundUnderItsOwnNumber) {
    fresh();
    const std::vector<RecipeField> layout = {text(6, 3), text(5, 12)};
    ASSERT_EQ(registerTemplate(0, 300, layout), 1);
    uint16_t number = 0;
    const std::string other = templateOf(301, layout);
    // The lookup matches the fields and not the number: the fields of 301 are found as the stored
    // template 300.
    EXPECT_EQ(store->get_record_type(u8(other), 0, &number), 0);
    EXPECT_EQ(number, 300);
    const std::string unknown = templateOf(302, {text(6, 3), text(5, 13)});
    EXPECT_EQ(store->get_record_type(u8(unknown), 0, &number), 1);
    // When the same fields are already stored, register_template_alt stores nothing and returns
    // the existing number with 0.
    EXPECT_EQ(store->register_template_alt(u8(other), 0, &number), 0);
    EXPECT_EQ(number, 300);
    // Without the cache's entries: the scans of both sub-files.
    restart();
    number = 0;
    EXPECT_EQ(store->get_record_type(u8(other), 0, &number), 0);
    EXPECT_EQ(number, 300);
    number = 0;
    EXPECT_EQ(store->register_template_alt(u8(other), 0, &number), 0);
    EXPECT_EQ(number, 300);
    // Fields not stored yet are registered under the number in the bytes, 302, and the call
    // returns 1.
    EXPECT_EQ(store->register_template_alt(u8(unknown), 0, &number), 1) << "stored now under its own number";
    EXPECT_EQ(store->get_record_type(u8(unknown), 0, &number), 0);
    EXPECT_EQ(number, 302);
    uint16_t count = 0;
    store->num_registered_templates(0, &count);
    EXPECT_EQ(count, 2) << "301 was never stored";
}

TEST_F(TemplateTest, AStoredTemplateThatIsNotSoundCountsAsNotRegistered) {
    std::string cut = templateOf(12, {text(6, 3), text(5, 9)});
    // Dropping the last 2 bytes leaves the final field descriptor incomplete.
    cut.resize(cut.size() - 2);
    const struct {
        const char* what;
        uint16_t number;
        std::string bytes;
    } cases[] = {
        {"84 fields", 11, templateOf(11, repeated(84, text(6, 1))).substr(0, 252)},
        {"cut short of its descriptors", 12, cut},
        {"flags bit 0", 13, templateOf(13, {RecipeField{6, 1, 3}})},
        {"a shared field in kind 0", 14, templateOf(14, {text(1, 3)})},
    };
    for (const auto& c : cases) {
        fresh();
        const uint32_t subfile = hashes.primary(0, c.number);
        // The bytes are put in with raw writes rather than register_template, so no validation
        // runs before they are stored. A record of the template's sub-file follows in
        // FILE_RECORDS.
        raw(subfile, subfile, c.bytes);
        raw(FILE_RECORDS, subfile, bytesOf({0, 1, 2, 3}), true);
        for (int pass = 0; pass < 2; ++pass) {  // through the fast table, then the entry of the first pass
            restart();
            uint8_t status = 9;
            EXPECT_EQ(lookUp(0, c.number, &status), "") << c.what;
            EXPECT_EQ(status, 1) << c.what;
            // Moving through the records still works, but the unsound template gives no record
            // type (3) and no next record (2).
            EXPECT_EQ(store->reset_to_first_record(), 0);
            uint16_t number = 0;
            uint8_t kind = 0;
            EXPECT_EQ(store->get_next_record_type(&number, &kind), 3) << c.what;
            EXPECT_EQ(store->goto_next_record(), 2) << c.what;
            const uint8_t key[3] = {1, 2, 3};
            // A key search cannot get a key length from a template that is not sound.
            EXPECT_EQ(store->search_for_record(key), JOURNAL_INTERNAL_ERROR) << c.what << ": no key length";
            EXPECT_EQ(store->uchErrorDetail(), DETAIL_KEY_LENGTH) << c.what;
        }
    }
}
