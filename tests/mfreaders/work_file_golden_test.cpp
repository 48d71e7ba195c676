// Every work-file record type byte for byte, from a record stream and from a
// raw image of each generation: one record of each type in an order that
// also exercises the counts the records carry (restarts before a user
// registration, the user index of a reduction, the CFD count).
#include <gtest/gtest.h>

#include <map>

#include "mf_fixture.h"

using namespace mftest;

namespace {

// Every record's header repeats this pair: head(T, D) puts T as four little-endian bytes and then
// D as two, so T + 1 = 36001 shows as "a18c0000" and D = 8800 as "6022" in the hand-written rows
// below.
constexpr uint32_t D = 8800;  // 0x2260
constexpr uint32_t T = 36000;  // 0x8CA0

// One record of the stream, the work file it lands in, and its expected bytes for each generation.
// An empty string means that generation writes nothing for it, and the file's expectation is left
// without it.
struct GoldenRow {
    Record record;
    const char* file;
    std::string third;     // the record in generation 3 ("" when none is written)
    std::string firstTwo;  // the record in generations 1 and 2
};

// Makes n bytes starting at start and moving by step, each cut to its low eight bits. For example,
// block(31, 0xF0, -1) runs from F0 down to D2.
std::string block(size_t n, int start, int step) {
    std::string bytes;
    for (size_t i = 0; i < n; ++i) bytes += static_cast<char>((start + step * static_cast<int>(i)) & 0xFF);
    return bytes;
}

// The Z reduction shared by both tests. The gross value needs six bytes because 200000000000
// exceeds 2^32 but stays below 2^48, and the five specials set the mask bits checked at offset
// 188.
ZReduction goldenZ() {
    ZReduction z;
    z.crz = 12;
    z.coo = 4567;
    z.cro = 3;
    z.gross = 200000000000ULL;  // six bytes
    z.summer = true;
    z.rates = {{0x0700, 100000}, {0x8200, 2500}};
    z.specials = {{0, 1000}, {6, 50}, {9, 30}, {12, 5000000}, {15, 1000000000}};
    return z;
}

// The expected 292-byte work-file record for goldenZ(). The rates' count 02 sits at byte 26, their
// codes from 27, and their amounts in six-byte slots from 67, each special amount in its own slot
// from 190.
std::string zRecord(bool third) {
    std::string record = layout(292, {{0, head(T + 7, D)},
                                      {8, u32le(12)},
                                      {12, u32le(4567)},
                                      {16, u32le(3)},
                                      {20, slot6(200000000000ULL)},
                                      {26, hex("02")},
                                      {27, hex("0700 8200")},
                                      {67, slot6(100000)},
                                      {73, slot6(2500)},
                                      {188, hex("41 92")},        // bits 0, 6, 9, 12 and 15
                                      {190, slot6(1000)},         // F1
                                      {226, slot6(50)},           // ICMS cancellations
                                      {244, slot6(5000000)},      // ICMS increases (bit 12)
                                      {262, slot6(30)},           // ICMS discounts (bit 9)
                                      {280, slot6(1000000000)},   // non-fiscal operations
                                      {288, u32le(1)}});
    // Only the generation-3 form is changed here: its bytes 6 and 7 become FF FF, and otherwise
    // the two forms are identical.
    if (third) record.replace(6, 2, hex("ffff"));
    return record;
}

// The rows' order matters: two interventions come before the fiscalization, and one MFD reading
// comes on each side of it. This is what gives the single reading counted in mf11.tmp.
const std::vector<GoldenRow>& goldenRows() {
    const std::string serial = "ZA0102030405060708AB";
    const std::string block1 = block(88, 3, 7);
    const std::string block2 = block(31, 0xF0, -1);
    const std::string serialization =
        layout(212, {{0, head(T, D)}, {6, block1}, {95, block2}, {127, field(serial, 21)}, {148, "A"},
                     {149, field("ZAVRO FS-700", 21)}, {170, field("ECF-IF", 21)}, {191, field("ZAVRO", 21)}});
    // The four bytes "02010000" are 258 in little-endian, the third argument of
    // interventionPayload(1, 1, 258). Generation 3 appends four zero bytes to each intervention.
    const std::string restart1 = hex("a28c0000 6022 01 01 02010000");
    const std::string restart2 = hex("a38c0000 6022 00 00 02000000");
    const std::string firstReading =
        layout(48, {{0, head(T + 4, D)}, {8, u32le(4)}, {16, u32le(100)}, {20, u32le(200)},
                    {24, field("12345678000195", 24)}});
    const std::string secondReading =
        layout(48, {{0, head(T + 6, D)}, {8, u32le(5)}, {12, hex("01")}, {16, u32le(1234)}, {20, u32le(5678)},
                    {24, field("12.345.678/0001-95", 24)}});
    const std::string fiscalization =
        layout(88, {{0, head(T + 5, D)}, {6, field("12345678000195", 21)}, {27, field("110042490114", 21)},
                    {48, field("ISS12345", 21)}, {69, "ABCDEFGHIJ"}, {79, hex("32")}, {80, hex("01")},
                    {84, u32le(3)}});  // two restarts before it
    // Built on the first call only and reused by both tests. Type 33 is written only by the first
    // two generations, and types 39 and 40 only by the third.
    static const std::vector<GoldenRow> rows = {
        {{23, D, T, serializationPayload(block1, block2, serial, 'A', "ZAVRO FS-700", "ECF-IF", "ZAVRO")},
         "mf01.tmp", serialization, serialization},
        {{24, D, T + 1, firmwarePayload(1, 1, 2, 3)}, "mf02.tmp", hex("a18c0000 6022 01 010203 0000"),
         hex("a18c0000 6022 01 010203 0000")},
        {{27, D, T + 2, interventionPayload(1, 1, 258)}, "mf04.tmp", restart1 + std::string(4, '\0'), restart1},
        {{27, D, T + 3, interventionPayload(0, 0, 2)}, "mf04.tmp", restart2 + std::string(4, '\0'), restart2},
        {{26, D, T + 4, mfdReadingPayload(4, 0, 100, 200, "12345678000195")}, "mf03.tmp", firstReading,
         firstReading},
        {{28, D, T + 5, fiscalizationPayload("12345678000195", "110042490114", "ISS12345", "ABCDEFGHIJ", 0x32, 5)},
         "mf05.tmp", fiscalization, fiscalization},
        {{26, D, T + 6, mfdReadingPayload(5, 1, 1234, 5678, "12.345.678/0001-95")}, "mf03.tmp", secondReading,
         secondReading},
        {{29, D, T + 7, zPayload(goldenZ())}, "mf06.tmp", zRecord(true), zRecord(false)},
        {{30, D, T + 8, gtPayload(123456789012ULL)}, "mf07.tmp", hex("a88c0000 6022 141a99be1c000000 0000"),
         hex("a88c0000 6022 141a99be1c000000 0000")},
        {{31, D, T + 9, currencyPayload("R$")}, "mf08.tmp", layout(12, {{0, head(T + 9, D)}, {6, "R$"}}),
         layout(12, {{0, head(T + 9, D)}, {6, "R$"}})},
        {{32, D, T + 10, mfdSerialPayload("ZA0102030405060708MF", 0x80)}, "mf09.tmp",
         layout(28, {{0, head(T + 10, D)}, {6, field("ZA0102030405060708MF", 21)}, {27, hex("80")}}),
         layout(28, {{0, head(T + 10, D)}, {6, field("ZA0102030405060708MF", 21)}, {27, hex("80")}})},
        {{33, D, T + 11, counter(5, 1) + counter(300, 2)}, "mf10.tmp", "",
         layout(16, {{0, head(T + 11, D)}, {8, hex("45")}, {12, hex("812c")}})},
        {{39, D, T + 12, hex("83")}, "mf12.tmp", layout(12, {{0, head(T + 12, D)}, {8, hex("83ffffff")}}), ""},
        {{40, D, T + 13, text0("ISS-987654")}, "mf13.tmp", layout(22, {{0, field("ISS-987654", 22)}}), ""},
    };
    return rows;
}

// Instantiated once per source by MF_FOR_EACH_SOURCE, which provides source() and third().
class WorkFileGoldenTest : public MFEachSourceTest {};

TEST_P(WorkFileGoldenTest, EveryRecordTypeByteForByte) {
    std::vector<Record> records;
    std::map<std::string, std::string> expected;
    // Every work file of the generation starts with an empty expectation, so a file that no row
    // fills must come out empty.
    for (const std::string& name : workFileNames(third())) expected[name] = "";
    for (const GoldenRow& row : goldenRows()) {
        records.push_back(row.record);
        const std::string& bytes = third() ? row.third : row.firstTwo;
        // Bytes are appended in row order, so both mf03.tmp readings and both mf04.tmp
        // interventions must appear in the order the stream gives them.
        if (!bytes.empty()) expected[row.file] += bytes;
    }
    // One MFD reading after the user registration; the raw reader of the
    // first generations keeps no count.
    if (source() == Source::Stream || third()) expected["mf11.tmp"] = u32le(1);

    // The assertion stops the test on a nonzero result, since comparing files after a failed
    // generation would only repeat that failure.
    ASSERT_EQ(generate(records), 0);
    for (const auto& file : expected)
        EXPECT_EQ(toHex(work(file.first)), toHex(file.second)) << file.first;
    std::vector<std::string> names = workFileNames(third());
    names.insert(names.begin(), "input.bin");
    // The folder must hold exactly input.bin followed by the work files, with no extra or missing
    // file.
    EXPECT_EQ(files(), names);
}

// ICMS discounts (bit 9) and ICMS increases (bit 12), each alone: the
// stream carries the amounts of bits 12-14 before those of 9-11, and each
// amount lands in its own slot of the reduction's record.
TEST_P(WorkFileGoldenTest, ICMSDiscountsAndIncreasesEachTakeTheirOwnSlot) {
    // For each bit: the two mask bytes at offset 188 and the offset of the slot its amount must
    // fill. Bit 9 is 0x02 of the second byte, and bit 12 is 0x10 of it.
    const struct {
        int bit;
        const char* mask;
        size_t slot;
    } cases[] = {{9, "0002", 262}, {12, "0010", 244}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit);
        std::vector<Record> records;
        for (const GoldenRow& row : goldenRows()) records.push_back(row.record);
        ZReduction z = goldenZ();
        // A single special with amount 30 and no other, so any misplaced amount shows as a nonzero
        // byte in another slot.
        z.specials = {{c.bit, 30}};
        for (Record& record : records)
            if (record.type == 29) record.payload = zPayload(z);
        ASSERT_EQ(generate(records), 0);
        std::string expected = zRecord(third());
        expected.replace(188, 2, hex(c.mask));
        // Clears the sixteen six-byte slots from 190 to 285, leaving the count at 288 as the
        // golden record has it.
        expected.replace(190, 96, std::string(96, '\0'));
        expected.replace(c.slot, 6, slot6(30));
        EXPECT_EQ(toHex(work("mf06.tmp")), toHex(expected));
    }
}

MF_FOR_EACH_SOURCE(WorkFileGoldenTest);

}  // namespace
