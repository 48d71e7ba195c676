// Fields of the records, the same from a record stream and from a raw image
// of either generation: the COO form that the Z-reduction counter and the
// COO-overflow threshold choose, prefixed counters and amounts at their
// bounds, the COO kept below 1,000,000, the counts that records carry, and
// texts longer than their fields.
#include <gtest/gtest.h>

#include "mf_fixture.h"

using namespace mftest;

namespace {

// Every record shares this date and time. The tests only compare fields, so any fixed pair serves.
constexpr uint32_t D = 9100;
constexpr uint32_t T = 50000;
// Size of one record in mf06.tmp. Offsets checked below: CRZ at 8, COO at 12, CRO at 16, gross at
// 20 (6 bytes), rate count at 26, rate codes from 27 (2 bytes each), rate amounts from 67 (6
// each), special mask at 188, sixteen 6-byte special totals from 190, and a 4-byte count at 288.
constexpr size_t Z_SIZE = 292;

// Presence mask of no special totalizer.
const std::string NO_SPECIALS = hex("0000");

// Builds a Z-reduction record of date D. The payload must already hold CRZ, COO, CRO, gross, rate
// count and special mask, in that order.
Record zRecord(const std::string& payload, uint32_t time = T) { return {Z_REDUCTION, D, time, payload}; }

class RecordFieldsTest : public MFEachSourceTest {};

// The cases show the default threshold acting at CRZ 9999. At or above the threshold the COO's
// bytes are read whole and kept modulo 1,000,000. Below it, the COO is a prefixed counter.
TEST_P(RecordFieldsTest, ThresholdDecidesWhetherTheCOOHasAPrefix) {
    const struct {
        const char* what;
        std::string threshold;  // payload of a COO-overflow record before the reduction; none when empty
        uint32_t crz;
        std::string coo;
        uint32_t expectedCoo;
    } cases[] = {
        {"default threshold, CRZ 9998", "", 9998, counter(300000), 300000},
        {"default threshold, CRZ 9999", "", 9999, hex("c00001"), 582913},  // 12,582,913 kept modulo
        {"threshold 10000, CRZ 9999", hex("1027"), 9999, counter(300000), 300000},
        {"threshold 10000, CRZ 10000", hex("1027"), 10000, hex("c00001"), 582913},
        {"threshold in four bytes", hex("10270000"), 10000, hex("c00001"), 582913},
        {"threshold 10001 in four bytes, CRZ 10000", hex("11270000"), 10000, counter(300000), 300000},
    };
    // Each case generates anew, so a COO-overflow record from one case does not carry into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Record> records;
        if (!c.threshold.empty()) records.push_back({COO_OVERFLOW, D, T, c.threshold});
        // The gross 99 and the rate count 0 are fixed, so only the COO form varies between cases.
        records.push_back(zRecord(counter(c.crz) + c.coo + counter(7) + amount(99) + hex("00") + NO_SPECIALS));
        ASSERT_EQ(generate(records), 0);
        // The default threshold case reads c00001 as 12,582,913, stored as 582,913. The overflow
        // payload "1027" is little-endian 10000, so CRZ 9999 stays prefixed there. "11270000" is
        // 10001, so CRZ 10000 stays prefixed as well.
        const std::string file = work("mf06.tmp");
        ASSERT_EQ(file.size(), Z_SIZE);
        EXPECT_EQ(u32at(file, 8), c.crz);
        EXPECT_EQ(u32at(file, 12), c.expectedCoo);
        EXPECT_EQ(u32at(file, 16), 7u);
        EXPECT_EQ(toHex(file.substr(20, 6)), toHex(slot6(99)));
    }
}

// The COO is always stored below 1,000,000. The longest-counters case has a three-byte CRZ over
// the threshold, so ffffff reads whole: 16,777,215, stored as 777,215. Likewise 1,234,567 becomes
// 234,567, and 1,000,000 becomes 0.
TEST_P(RecordFieldsTest, CountersAndAmountsAtTheirBounds) {
    const struct {
        const char* what;
        std::string payload;
        uint32_t crz, coo, cro;
        uint64_t gross;
        std::string rateCode;  // the first rate totalizer's code and value, when N is 1
        uint64_t rateTotal;
    } cases[] = {
        {"counter of length 0 takes no byte", counter(5) + counter(10) + counter(0, 0) + amount(7, 1) + hex("00") +
             NO_SPECIALS, 5, 10, 0, 7, "", 0},
        {"one zero byte stands for CRZ, COO and CRO and starts the amount",
         hex("00") + hex("01") + hex("0700") + amount(9, 1) + NO_SPECIALS, 0, 0, 0, 0, hex("0700"), 9},
        {"amount starting 0x21 has three bytes",
         counter(1) + counter(2) + counter(3) + hex("21bbcc") + hex("00") + NO_SPECIALS, 1, 2, 3, 0x01BBCC, "", 0},
        {"six-byte amount with every value bit set",
         counter(1) + counter(2) + counter(3) + hex("ffffffffffff") + hex("00") + NO_SPECIALS, 1, 2, 3,
         0x7FFFFFFFFFFFULL, "", 0},
        // A CRZ of three bytes is over the threshold: the COO's bytes read whole.
        {"longest counters", counter(4194303, 3) + hex("ffffff") + counter(4194303, 3) + amount(0) + hex("00") +
             NO_SPECIALS, 4194303, 777215, 4194303, 0, "", 0},
        {"COO of 1,234,567", counter(1) + counter(1234567) + counter(3) + amount(0) + hex("00") + NO_SPECIALS, 1,
         234567, 3, 0, "", 0},
        {"COO of 1,000,000", counter(1) + counter(1000000) + counter(3) + amount(0) + hex("00") + NO_SPECIALS, 1, 0, 3,
         0, "", 0},
        {"COO of 999,999", counter(1) + counter(999999) + counter(3) + amount(0) + hex("00") + NO_SPECIALS, 1, 999999,
         3, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(generate({zRecord(c.payload)}), 0);
        const std::string file = work("mf06.tmp");
        ASSERT_EQ(file.size(), Z_SIZE);
        EXPECT_EQ(u32at(file, 8), c.crz);
        EXPECT_EQ(u32at(file, 12), c.coo);
        EXPECT_EQ(u32at(file, 16), c.cro);
        EXPECT_EQ(toHex(file.substr(20, 6)), toHex(slot6(c.gross)));
        // Byte 26 holds the number of rate totalizers read. Only the case with a rate code has
        // one.
        EXPECT_EQ(static_cast<uint8_t>(file[26]), c.rateCode.empty() ? 0 : 1);
        EXPECT_EQ(toHex(file.substr(27, 2)), toHex(c.rateCode.empty() ? hex("0000") : c.rateCode));
        // A reduction without rates leaves the first rate amount at zero.
        EXPECT_EQ(toHex(file.substr(67, 6)), toHex(slot6(c.rateTotal)));
    }
}

// Fills every field at its largest: twenty rates, all sixteen special totals, and six-byte
// amounts. The resulting payload is the longest a reduction can have.
TEST_P(RecordFieldsTest, TwentyRateTotalizersAndEverySpecialTotalizer) {
    ZReduction z;
    z.crz = 20000;  // three bytes, over the threshold
    z.coo = 123456;
    z.cooPlain = true;
    z.cro = 20000;
    z.gross = 0x7FFFFFFFFFFFULL;
    const uint64_t big = 0x010000000000ULL;  // six-byte amounts
    for (uint16_t k = 0; k < 20; ++k) {
        // Odd k set the 0x8000 bit, which marks an ISS rate, so the file shows both kinds
        // alternately.
        const uint16_t code = static_cast<uint16_t>((k % 2 ? 0x8000 : 0) | (100 + k));  // ICMS and ISS by turns
        z.rates.push_back({code, big + k});
    }
    for (int bit = 0; bit < 16; ++bit) z.specials[bit] = big * (bit + 1);
    const std::string payload = zPayload(z);
    ASSERT_EQ(payload.size(), 274u);  // the largest reduction
    ASSERT_EQ(generate({zRecord(payload)}), 0);
    const std::string file = work("mf06.tmp");
    ASSERT_EQ(file.size(), Z_SIZE);
    EXPECT_EQ(u32at(file, 8), 20000u);
    EXPECT_EQ(u32at(file, 12), 123456u);
    EXPECT_EQ(u32at(file, 16), 20000u);
    EXPECT_EQ(toHex(file.substr(20, 6)), toHex(slot6(0x7FFFFFFFFFFFULL)));
    EXPECT_EQ(static_cast<uint8_t>(file[26]), 20);
    for (size_t k = 0; k < 20; ++k) {
        // Codes are written with the 0x8000 bit in the first byte. For k=1 the bytes are 80 65.
        EXPECT_EQ(toHex(file.substr(27 + 2 * k, 2)), toHex(hex(k % 2 ? "80" : "00") + std::string(1, char(100 + k))));
        EXPECT_EQ(toHex(file.substr(67 + 6 * k, 6)), toHex(slot6(big + k)));
    }
    // The presence mask is written as read. All sixteen bits are set here.
    EXPECT_EQ(toHex(file.substr(188, 2)), "ff ff ");
    // Slot order: bits 0-8, then 12-14, then 9-11, then 15.
    const int bitOfSlot[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 9, 10, 11, 15};
    // Slot s holds the special of bit bitOfSlot[s]. For example, slot 9 holds bit 12, whose value
    // is big*13.
    for (size_t s = 0; s < 16; ++s)
        EXPECT_EQ(toHex(file.substr(190 + 6 * s, 6)), toHex(slot6(big * (bitOfSlot[s] + 1)))) << s;
}

// The records are interleaved so that each work file's per-record counts can be checked against
// what came before each record.
TEST_P(RecordFieldsTest, CountsCarriedByTheRecords) {
    auto z = [](uint32_t crz) { return zRecord(counter(crz) + counter(crz) + counter(1) + amount(0) + hex("00") +
                                               NO_SPECIALS); };
    const Record reading{MFD_READING, D, T, mfdReadingPayload(1, 0, 1, 2, "1")};
    const Record restart{INTERVENTION_EXIT, D, T, interventionPayload(0, 0, 1)};
    const Record user{FISCALIZATION, D, T, fiscalizationPayload("1", "2", "3", "ABCDEFGHIJ", 0x22, 0)};
    ASSERT_EQ(generate({z(1), reading, reading, restart, user, z(2), restart, restart, user, z(3), z(4), user,
                        reading, z(5)}),
              0);
    // The field at 288 of each reduction counts the user records before it. Z1 has none. Z2 has
    // one, Z3 and Z4 have two, and Z5 has three.
    EXPECT_EQ(fieldOfEach(work("mf06.tmp"), Z_SIZE, 288), (std::vector<uint32_t>{0, 1, 2, 2, 3}));
    // The three user records carry 2, 4 and 4 at offset 84.
    EXPECT_EQ(fieldOfEach(work("mf05.tmp"), 88, 84), (std::vector<uint32_t>{2, 4, 4}));
    // The three intervention exits give three records. They are 16 bytes in the third generation
    // and 12 in the others.
    EXPECT_EQ(work("mf04.tmp").size(), 3 * (third() ? 16u : 12u));
    EXPECT_EQ(work("mf03.tmp").size(), 3 * 48u);
    // Two readings, a user registration and one more reading.
    EXPECT_EQ(toHex(work("mf11.tmp")), source() == Source::Image && !third() ? "" : toHex(u32le(1)));
}

// A text longer than its field is cut to the field's size less one, leaving room for the
// terminator. For example, the 25-character serial keeps 20 characters in a 21-byte field.
TEST_P(RecordFieldsTest, TextsLongerThanTheirFieldsAreCut) {
    const std::string thirty = "123456789012345678901234567890";
    const std::string serial = "ZA0102030405060708MFXYZWV";  // 25 characters
    std::vector<Record> records = {
        {SERIALIZATION, D, T, serializationPayload(std::string(88, 'a'), std::string(31, 'b'), serial, 'B', thirty,
                                                   "ECF", "")},
        {FISCALIZATION, D, T, fiscalizationPayload(thirty, "IE1", "", "ABCDEFGHIJ", 0x23, 0)},
        {CURRENCY_SYMBOL, D, T, currencyPayload("ABCDEFGH")},
        {MFD_SERIAL, D, T, mfdSerialPayload(serial, 0x40)},
        {MFD_READING, D, T, mfdReadingPayload(1, 0, 2, 3, thirty)},
        {MFD_SERIAL, D, T, "ABC"},  // no terminator: the text runs to the payload's end
    };
    if (third()) records.push_back({MUNICIPAL, D, T, text0(thirty)});
    ASSERT_EQ(generate(records), 0);
    EXPECT_EQ(toHex(work("mf01.tmp")),
              toHex(layout(212, {{0, head(T, D)}, {6, std::string(88, 'a')}, {95, std::string(31, 'b')},
                                 {127, field(serial.substr(0, 20), 21)}, {148, "B"},
                                 {149, field(thirty.substr(0, 20), 21)}, {170, field("ECF", 21)}})));
    EXPECT_EQ(toHex(work("mf05.tmp")),
              toHex(layout(88, {{0, head(T, D)}, {6, field(thirty.substr(0, 20), 21)}, {27, field("IE1", 21)},
                                {69, "ABCDEFGHIJ"}, {79, hex("23")}, {84, u32le(1)}})));
    // The currency symbol keeps five characters in its 6-byte field.
    EXPECT_EQ(toHex(work("mf08.tmp")), toHex(layout(12, {{0, head(T, D)}, {6, field("ABCDE", 6)}})));
    // The state byte: after the text's terminator in a stream, data byte 21 in an image.
    const std::string state = source() == Source::Stream ? hex("40") : serial.substr(21, 1);
    // Each MFD serial makes a 28-byte record. The second record has no state given.
    EXPECT_EQ(toHex(work("mf09.tmp")),
              toHex(layout(28, {{0, head(T, D)}, {6, field(serial.substr(0, 20), 21)}, {27, state}}) +
                    layout(28, {{0, head(T, D)}, {6, field("ABC", 21)}})));
    // The reading's text starts at 24 in its 48-byte record and keeps 23 characters.
    EXPECT_EQ(toHex(work("mf03.tmp").substr(24)), toHex(field(thirty.substr(0, 23), 24)));
    if (third()) {
        EXPECT_EQ(toHex(work("mf13.tmp")), toHex(field(thirty.substr(0, 21), 22)));
    }
}

// The payload is "ABC" and its terminator (4 bytes), 0x40 at index 4, zeros up to 20, then 0xc0 at
// index 21. A stream takes the state byte after the terminator (0x40); an image takes byte 21
// (0xc0).
TEST_P(RecordFieldsTest, MFDStateByteOfAShortSerial) {
    std::string payload = text0("ABC") + hex("40") + std::string(16, '\0') + hex("c0");
    ASSERT_EQ(payload.size(), 22u);
    ASSERT_EQ(generate({{MFD_SERIAL, D, T, payload}}), 0);
    EXPECT_EQ(toHex(work("mf09.tmp").substr(27)), source() == Source::Stream ? "40 " : "c0 ");
}

// Runs each test above once per source set up by the macro, and, through third(), checks
// generation-dependent sizes.
MF_FOR_EACH_SOURCE(RecordFieldsTest);

class ConfigurationRecordTest : public MFWorkFileTest {};

// The decimal flag byte is read as signed. 0x01 gives 1, 0xfe gives -2 (stored as 0xFFFFFFFE), and
// an empty payload gives 0.
TEST_F(ConfigurationRecordTest, DecimalFlagsAreSignExtended) {
    const std::vector<Record> records = {
        {CONFIGURATION, D, T, hex("01")}, {CONFIGURATION, D, T, hex("fe")}, {CONFIGURATION, D, T, ""}};
    for (Source source : {Source::Stream, Source::Image}) {
        SCOPED_TRACE(nameOf(source));
        ASSERT_EQ(generate(source, Generation::III, records), 0);
        EXPECT_EQ(fieldOfEach(work("mf12.tmp"), 12, 8), (std::vector<uint32_t>{1, 0xFFFFFFFE, 0}));
    }
}

}  // namespace
