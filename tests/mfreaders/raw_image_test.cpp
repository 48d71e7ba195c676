// The raw MF image: directory entries of the escaped form, escaped data,
// data addresses past the image's four gaps, the end of the directory, and
// what the image reader does differently from a record stream.
#include <gtest/gtest.h>

#include "mf_fixture.h"
#include "mfreaders/MFRawImage.h"

using namespace mftest;

namespace {

// The default date of every entryOf entry, which also fills gtRecordOf.
constexpr uint32_t D = 9200;
constexpr uint32_t T = 60000;
// A full image: the largest address and its data past the last gap.
constexpr uint64_t FULL_IMAGE = 524352;

// Only the time can be varied; the date is always D, and storedLength keeps rawEntry's -1.
RawEntry entryOf(uint8_t type, uint32_t address, const std::string& data, uint32_t time = T) {
    return rawEntry(type, address, data, time, D);
}

// The expected 16-byte mf07 record for a GT entry: head(time, date) at offset 0 and the data from
// offset 6.
std::string gtRecordOf(const std::string& data, uint32_t time = T, uint32_t date = D) {
    return layout(16, {{0, head(time, date)}, {6, data}});
}

class RawImageTest : public MFWorkFileTest {};

// location packs the data address in its low 19 bits and the length from bit 20. For 0x001000FF
// that is address 0xFF and length 1, and for 0xFFFFFFFF it is address 0x7FFFF and length 4095.
TEST_F(RawImageTest, EscapedEntryFlagsRestoreTheFFBytes) {
    const struct {
        const char* what;
        std::string entry;
        uint32_t time;
        uint16_t date;
        uint32_t location;  // address | length << 20
    } cases[] = {
        {"byte 6 = 0xC0: both low time bytes", hex("1e020000 0000c000 0000 0000 00000000 00000000"), 0xFFFF, 0, 0},
        {"byte 6 = 0x10: the date's high byte", hex("1e020000 00001000 2000 0000 00000000 00000000"), 0, 0xFF20, 0},
        {"byte 7 = 0x80: the location's lowest byte", hex("1e020000 00000080 0000 0000 00001000 00000000"), 0, 0,
         0x001000FF},
        {"every flag", hex("1e020000 0000f1f0 0000 0000 00000000 00000000"), 0x0001FFFF, 0xFFFF, 0xFFFFFFFF},
        {"another form keeps its bytes", hex("1e010000 0000c080 0000 0000 00000000 00000000"), 0x80C00000, 0, 0},
    };
    // A case of the wrong size stops the whole test, not just that case, because of the ASSERT on
    // the copy.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        STFAT_STRUCTURE_III entry;
        ASSERT_EQ(c.entry.size(), sizeof entry.bytes);
        std::copy(c.entry.begin(), c.entry.end(), entry.bytes);
        vDecodeEntry(entry);
        EXPECT_EQ(entry.uTime(), c.time);
        EXPECT_EQ(entry.uDate(), c.date);
        EXPECT_EQ(entry.uDataAddress(), c.location & 0x7FFFF);
        EXPECT_EQ(entry.uDataLength(), c.location >> 20);
    }
}

// The form is set through entry.bytes[1]. In form 2, FE FE becomes FF and FE FD becomes FE, while
// a lone FE stays. Forms 0 and 1 keep the bytes as stored.
TEST_F(RawImageTest, EscapedDataPairs) {
    const struct {
        const char* what;
        uint8_t form;
        std::string stored;
        std::string decoded;
    } cases[] = {
        {"both pairs, a lone FE stays", 2, hex("41 fefe 42 fefd fe 43"), hex("41 ff 42 fe fe 43")},
        {"form 1 as it stands", 1, hex("41 fefe 42 fefd fe 43"), hex("41 fefe 42 fefd fe 43")},
        {"form 0 as it stands", 0, hex("fefe"), hex("fefe")},
        {"three FE bytes", 2, hex("fefefe"), hex("fffe")},
        {"pairs one after the other", 2, hex("fefe fefd"), hex("fffe")},
        {"a lone FE at the end", 2, hex("41 fe"), hex("41 fe")},
        {"FE FD FD", 2, hex("fefdfd"), hex("fefd")},
        {"nothing", 2, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        STFAT_STRUCTURE_III entry{};
        entry.bytes[1] = c.form;
        std::string data = c.stored;
        int length = static_cast<int>(data.size());
        // vCheckFFOnData decodes in place and updates length, so only the first length bytes are
        // compared. In the "nothing" case the length is 0.
        vCheckFFOnData(&data[0], &length, entry);
        EXPECT_EQ(toHex(data.substr(0, static_cast<size_t>(length))), toHex(c.decoded));
    }
}

// Entry a tests escaping in both the entry and its data. Its time 0xFFFF and date 0xFF00 must come
// back unchanged in mf07, the same for both generations.
TEST_F(RawImageTest, EscapedEntriesAndDataThroughTheReader) {
    RawEntry a = entryOf(GT, 0x012FF, hex("ff fe 01 ff ff fe 00 02"), 0xFFFF);
    a.escaped = true;
    a.date = 0xFF00;
    RawEntry b = entryOf(GT, 0x01400, hex("fe fe fe fd 00 00 00 00"));  // form 1: taken as it stands
    // Each generation's run rewrites "input.bin" and regenerates the work files in the same
    // directory.
    for (Generation generation : {Generation::III, Generation::I_II}) {
        SCOPED_TRACE(nameOf(generation));
        ASSERT_EQ(generate(generation, MFImage().add(a).add(b).end().bytes()), 0);
        EXPECT_EQ(toHex(work("mf07.tmp")), toHex(gtRecordOf(hex("fffe01fffffe0002"), 0xFFFF, 0xFF00) +
                                                 gtRecordOf(hex("fefefefd00000000"))));
    }
}

// The table shows offset = address + 16, plus 16 more from each of addresses 174736, 349488 and
// 524224. For example, 174735 maps to 174751 and 174736 maps to 174768, and the largest address,
// 0x7FFFF, maps to 524351, one below FULL_IMAGE.
TEST_F(RawImageTest, DataOffsetsSkipTheGaps) {
    const struct {
        uint32_t address;
        uint64_t offset;
    } cases[] = {
        {0, 16}, {174735, 174751}, {174736, 174768}, {349487, 349519}, {349488, 349536}, {524223, 524271},
        {524224, 524288}, {0x7FFFF, 524351},
    };
    for (const auto& c : cases) EXPECT_EQ(ullDataOffset(c.address), c.offset) << c.address;
}

// Each address is either 8 bytes before a boundary or right on it, so 8 bytes of data end just
// before a gap or start just after it. For example, 174728 maps to 174744, ending at 174752. The
// payloads are distinct multiples of 0x1111111111, so a misplaced one shows up.
TEST_F(RawImageTest, DataOnBothSidesOfEachGap) {
    const uint32_t addresses[] = {0, 174728, 174736, 349480, 349488, 524216, 524224, 0x7FFF8};
    const uint64_t offsets[] = {16, 174744, 174768, 349512, 349536, 524264, 524288, 524344};
    MFImage image(0x08040201, FULL_IMAGE);
    std::string expected;
    for (size_t i = 0; i < 8; ++i) {
        const std::string data = gtPayload(0x1111111111ULL * (i + 1));
        image.add(entryOf(GT, addresses[i], data));
        expected += gtRecordOf(data);
    }
    const std::string bytes = image.end().bytes();
    ASSERT_EQ(bytes.size(), FULL_IMAGE);
    // First check the raw placement in the image, then what each generation's reader finds there.
    for (size_t i = 0; i < 8; ++i)
        ASSERT_EQ(toHex(bytes.substr(offsets[i], 8)), toHex(gtPayload(0x1111111111ULL * (i + 1)))) << offsets[i];
    for (Generation generation : {Generation::III, Generation::I_II}) {
        SCOPED_TRACE(nameOf(generation));
        ASSERT_EQ(generate(generation, bytes), 0);
        EXPECT_EQ(toHex(work("mf07.tmp")), toHex(expected));
    }
}

// Generation 3 only. mf06 keeps the Z reduction's time without its top byte (0x5A00A8C0 becomes
// 0x0000A8C0), while mf07 keeps the GT entry's full time.
TEST_F(RawImageTest, ZReductionTimeLosesItsTopByte) {
    const std::string z = counter(1) + counter(2) + counter(3) + amount(0) + hex("00 0000");
    const uint32_t time = 0x5A00A8C0;
    ASSERT_EQ(generate(Generation::III, MFImage().add(entryOf(Z_REDUCTION, 0, z, time))
                                             .add(entryOf(GT, 64, gtPayload(1), time))
                                             .end()
                                             .bytes()),
              0);
    EXPECT_EQ(u32at(work("mf06.tmp"), 0), 0x0000A8C0u);
    EXPECT_EQ(u32at(work("mf07.tmp"), 0), time);
}

TEST_F(RawImageTest, COOOverflowEntryIsTakenAsStored) {
    // Stored FE FD 00 under the escaped form: 65,022 as stored (254 if it were unescaped).
    RawEntry threshold = entryOf(COO_OVERFLOW, 0, hex("fefd00"));
    threshold.form = 2;
    const std::string prefixedCoo = counter(300) + counter(5) + counter(1) + amount(0) + hex("00 0000");
    const std::string plainCoo = counter(65022) + hex("000007") + counter(1) + amount(0) + hex("00 0000");
    for (Generation generation : {Generation::III, Generation::I_II}) {
        SCOPED_TRACE(nameOf(generation));
        ASSERT_EQ(generate(generation, MFImage()
                                           .add(threshold)
                                           .add(entryOf(Z_REDUCTION, 16, prefixedCoo))
                                           .add(entryOf(Z_REDUCTION, 64, plainCoo))
                                           .end()
                                           .bytes()),
                  0);
        // mf06 records are 292 bytes, and the u32 at offset 12 of each is expected to be 5 for the
        // first reduction and 7 for the second.
        EXPECT_EQ(fieldOfEach(work("mf06.tmp"), 292, 12), (std::vector<uint32_t>{5, 7}));
    }
}

TEST_F(RawImageTest, EndOfTheDirectory) {
    const RawEntry gt1 = entryOf(GT, 0, gtPayload(1));
    const RawEntry gt2 = entryOf(GT, 16, gtPayload(2));
    // No end() call, so the image stops right after the second entry.
    const std::string twoEntries = MFImage().add(gt1).add(gt2).bytes();  // ends right after the second entry
    const struct {
        const char* what;
        std::string image;
        int records;
    } cases[] = {
        {"first entry ends the directory", MFImage().end().add(gt1).bytes(), 0},
        {"entries after the end are not read", MFImage().add(gt1).end().add(gt2).bytes(), 1},
        {"no end entry: up to the image's end", twoEntries, 2},
        {"an entry cut by the image's end", twoEntries + hex("1e01000000000000000000"), 2},
        {"image shorter than its header", MFImage().bytes().substr(0, 100), 0},
        {"only the recognition word", hex("ffffffff"), 0},
    };
    // Besides the GT count in mf07 (16 bytes each), every other work file must be empty, except
    // mf11 in generation 3, which holds a single u32 of 0.
    for (const auto& c : cases) {
        for (Generation generation : {Generation::III, Generation::I_II}) {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(generation));
            ASSERT_EQ(generate(generation, c.image), 0);
            EXPECT_EQ(work("mf07.tmp").size(), 16u * static_cast<size_t>(c.records));
            for (const std::string& name : workFileNames(isThird(generation))) {
                if (name == "mf07.tmp") continue;
                EXPECT_EQ(toHex(work(name)), name == "mf11.tmp" && isThird(generation) ? toHex(u32le(0)) : "") << name;
            }
        }
    }
}

// The data of each unreadable entry is at address 0x7FFF0 with a stored length of 4095. Each image
// adds the types its generation skips, NEW_FISCAL_MEMORY for generation 3 and CONFIGURATION and
// MUNICIPAL for the others, before a readable GT.
TEST_F(RawImageTest, TypesAGenerationDoesNotReadAreNotRead) {
    // Entries whose data could not be read (past the image, longer than any
    // record) fail nothing when their type is skipped.
    auto unreadable = [](uint8_t type) {
        RawEntry e = entryOf(type, 0x7FFF0, "");
        e.storedLength = 4095;
        return e;
    };
    MFImage common;
    for (uint8_t type : {0, 1, 22, 25, 34, 35, 37, 38, 41, 100, 254}) common.add(unreadable(type));
    MFImage third = common;
    MFImage firstTwo = common;
    third.add(unreadable(NEW_FISCAL_MEMORY)).add(entryOf(GT, 0, gtPayload(7))).end();
    firstTwo.add(unreadable(CONFIGURATION)).add(unreadable(MUNICIPAL)).add(entryOf(GT, 0, gtPayload(7))).end();
    ASSERT_EQ(generate(Generation::III, third.bytes()), 0);
    EXPECT_EQ(toHex(work("mf07.tmp")), toHex(gtRecordOf(gtPayload(7))));
    ASSERT_EQ(generate(Generation::I_II, firstTwo.bytes()), 0);
    EXPECT_EQ(toHex(work("mf07.tmp")), toHex(gtRecordOf(gtPayload(7))));
}

TEST_F(RawImageTest, EntryDataAsLongAsItsBuffer) {
    // A serialization entry of 204 bytes (the model after the serial number's
    // terminator and letter, at data byte 141) and a Z reduction of 276.
    const std::string serial = serializationPayload(std::string(88, 's'), std::string(31, 't'), "ZA0102030405060708AB",
                                                    'A', "ZAVRO FS-700", "ECF-IF", "ZAVRO");
    // The serialization is padded with 'x' to exactly 204 bytes, and the Z reduction with 0x55
    // bytes to 276.
    const std::string longSerial = serial + std::string(204 - serial.size(), 'x');
    const std::string z = counter(1) + counter(2) + counter(3) + amount(4) + hex("00 0000");
    const std::string longZ = z + std::string(276 - z.size(), '\x55');
    MFImage image;
    image.add(entryOf(SERIALIZATION, 0, longSerial)).add(entryOf(Z_REDUCTION, 4096, longZ)).end();
    ASSERT_EQ(generate(Generation::III, image.bytes()), 0);
    // The model must show up in mf01 at byte 149, padded to 13 bytes, and the reduction's mf06
    // record must read 1 at offset 8.
    EXPECT_EQ(work("mf01.tmp").substr(149, 13), field("ZAVRO FS-700", 13));
    EXPECT_EQ(u32at(work("mf06.tmp"), 8), 1u);
}

}  // namespace
