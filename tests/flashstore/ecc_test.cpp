// The sector code: known codes, agreement with a bit-by-bit computation from
// the code's definition, and what single and double errors do.
#include <random>

#include "flash_fixture.h"
#include "flashstore/ecc.h"
#include "flashstore/ej_ecc.h"

using namespace flashtest;
using namespace flashstore;

namespace {

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(gen());
    return bytes;
}

std::vector<uint8_t> codeOf(const std::vector<uint8_t>& data) {
    uint8_t code[3];
    CalcSection(data.data(), static_cast<uint32_t>(data.size()), code);
    return {code[0], code[1], code[2]};
}

// A spare with a tag and descriptor and its header code.
std::vector<uint8_t> spareWith(uint32_t tag, uint32_t descriptor) {
    Sector sector;
    sector.tag = tag;
    sector.descriptor = descriptor;
    const std::string s = slot(sector);
    return std::vector<uint8_t>(s.begin() + 512, s.end());
}

// Slot byte of each of the seven bytes the header code covers, as spare index.
const uint32_t kCovered[7] = {1, 2, 3, 4, 6, 7, 8};

}  // namespace

TEST(SectorCode, KnownCodes) {
    const struct {
        std::vector<uint8_t> data;
        std::vector<uint8_t> code;
    } cases[] = {
        {std::vector<uint8_t>(256, 0xFF), {0xFF, 0xFF, 0xFF}},
        {std::vector<uint8_t>(256, 0x00), {0xFF, 0xFF, 0xFF}},
        {[] {
             std::vector<uint8_t> d(256, 0xFF);
             d[0] = 0x01;
             return d;
         }(),
         {0xAA, 0xAA, 0xAB}},
    };
    for (const auto& c : cases) EXPECT_EQ(codeOf(c.data), c.code);
    // A fragment's code over its n bytes equals the code of 256 bytes ending in 0xFF.
    std::vector<uint8_t> fragment = randomBytes(50, 7);
    std::vector<uint8_t> padded = fragment;
    padded.resize(256, 0xFF);
    EXPECT_EQ(codeOf(fragment), codeOf(padded));
}

TEST(SectorCode, AgreesWithTheDefinitionBitByBit) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<uint8_t> data = randomBytes(256, seed);
        EXPECT_EQ(codeOf(data), sectionCode(data.data())) << "seed " << seed;
        uint8_t journal[3];
        ejecc_section2(data.data(), journal);
        EXPECT_EQ(std::vector<uint8_t>(journal, journal + 3), sectionCode(data.data()));
    }
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<uint8_t> r = randomBytes(8, seed);
        std::vector<uint8_t> spare(16, 0xFF);
        for (uint32_t j = 0; j < 7; ++j) spare[kCovered[j]] = r[j];
        spare[8] = static_cast<uint8_t>(r[6] | 0xF0);
        const uint16_t expected = headerWord(spare.data());
        CalcHeader(spare.data());
        EXPECT_EQ(spare[8] | spare[9] << 8, expected) << "seed " << seed;
    }
}

TEST(SectorCode, EverySingleDataBitFlipIsCorrected) {
    for (uint32_t count : {256u, 100u}) {
        const std::vector<uint8_t> data = randomBytes(count, count);
        const std::vector<uint8_t> code = codeOf(data);
        for (uint32_t bit = 0; bit < 8 * count; ++bit) {
            std::vector<uint8_t> damaged = data, stored = code;
            damaged[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
            ASSERT_EQ(CheckSection(damaged.data(), count, stored.data()), CORRECTED) << "bit " << bit;
            ASSERT_EQ(damaged, data) << "bit " << bit;
            ASSERT_EQ(stored, code);
        }
    }
}

TEST(SectorCode, CodeBitFlipRestoresTheStoredCode) {
    const std::vector<uint8_t> data = randomBytes(256, 3);
    const std::vector<uint8_t> code = codeOf(data);
    for (uint32_t bit = 0; bit < 24; ++bit) {
        std::vector<uint8_t> same = data, stored = code;
        stored[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        EXPECT_EQ(CheckSection(same.data(), 256, stored.data()), CORRECTED) << "bit " << bit;
        EXPECT_EQ(stored, code);
        EXPECT_EQ(same, data);
    }
}

TEST(SectorCode, TwoFlipsAreRefusedWithTheDataLeftAsRead) {
    const std::vector<uint8_t> data = randomBytes(256, 4);
    const std::vector<uint8_t> code = codeOf(data);
    // Pairs over bits spread across the section, same byte and different bytes.
    std::vector<uint32_t> bits;
    for (uint32_t b = 0; b < 2048; b += 37) bits.push_back(b);
    bits.push_back(1);
    for (size_t i = 0; i < bits.size(); ++i) {
        for (size_t j = i + 1; j < bits.size(); ++j) {
            std::vector<uint8_t> damaged = data, stored = code;
            damaged[bits[i] / 8] ^= static_cast<uint8_t>(1u << (bits[i] % 8));
            damaged[bits[j] / 8] ^= static_cast<uint8_t>(1u << (bits[j] % 8));
            const std::vector<uint8_t> asRead = damaged;
            ASSERT_EQ(CheckSection(damaged.data(), 256, stored.data()), UNCORRECTABLE) << bits[i] << " " << bits[j];
            ASSERT_EQ(damaged, asRead);
        }
    }
    // The journal side's verdicts for the same errors.
    std::vector<uint8_t> once = data, twice = data, stored = code;
    once[10] ^= 0x01;
    EXPECT_EQ(ejecc_sectioncheck(once.data(), stored.data()), EJ_CORRECTED);
    EXPECT_EQ(once, data);
    twice[10] ^= 0x01;
    twice[20] ^= 0x10;
    EXPECT_EQ(ejecc_sectioncheck(twice.data(), stored.data()), EJ_UNCORRECTABLE);
}

TEST(SectorCode, ADataBitSyndromeWithTheFixedCodeBitsChangedIsUncorrectable) {
    // Bits 0 and 1 of c2 are ones in every code; a stored code that differs
    // there as well as in the pattern of one wrong data bit holds more than
    // one error.
    const std::vector<uint8_t> data = randomBytes(256, 9);
    std::vector<uint8_t> damaged = data, stored = codeOf(data);
    damaged[77] ^= 0x20;
    stored[2] ^= 0x01;
    EXPECT_EQ(CheckSection(damaged.data(), 256, stored.data()), UNCORRECTABLE);
    damaged[77] ^= 0x20;
    EXPECT_EQ(CheckSection(damaged.data(), 256, stored.data()), CORRECTED) << "the code bit alone is restored";
    EXPECT_EQ(stored, codeOf(data));
}

TEST(HeaderCode, FlipsOfCoveredBytesAndOfTheCode) {
    const std::vector<uint8_t> good = spareWith(0x00012345, tempDescriptor(3, 2, 300));
    // Every bit of the seven covered bytes; for byte 520 (spare 8) only the
    // descriptor's low nibble belongs to them.
    for (uint32_t j = 0; j < 7; ++j) {
        for (uint32_t bit = 0; bit < (j == 6 ? 4u : 8u); ++bit) {
            std::vector<uint8_t> spare = good;
            spare[kCovered[j]] ^= static_cast<uint8_t>(1u << bit);
            EXPECT_EQ(CheckHeader(spare.data()), CORRECTED) << "byte " << j << " bit " << bit;
            EXPECT_EQ(spare, good) << "byte " << j << " bit " << bit;
        }
    }
    // Each of the 12 code bits (u16 bits 4..15).
    for (uint32_t bit = 4; bit < 16; ++bit) {
        std::vector<uint8_t> spare = good;
        spare[8 + bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        EXPECT_EQ(CheckHeader(spare.data()), CORRECTED) << "code bit " << bit;
        EXPECT_EQ(spare, good);
    }
    std::vector<uint8_t> twice = good;
    twice[1] ^= 0x01;
    twice[7] ^= 0x80;
    std::vector<uint8_t> twiceJournal = twice;
    EXPECT_EQ(CheckHeader(twice.data()), UNCORRECTABLE);
    EXPECT_EQ(ejecc_tagscheck(twiceJournal.data()), EJ_UNCORRECTABLE);
    std::vector<uint8_t> once = good;
    once[3] ^= 0x04;
    EXPECT_EQ(ejecc_tagscheck(once.data()), EJ_CORRECTED);
    EXPECT_EQ(once, good);
}

TEST(HeaderCode, ASyndromeThatNamesNoCoveredBitIsUncorrectable) {
    // Stored codes that differ in the pattern of one wrong bit, but of a bit
    // no single error among the covered bits gives: byte number 7, or a bit
    // of the code nibble of byte 6 (slot byte 520, taken as ones).
    const std::vector<uint8_t> good = spareWith(0x00012345, tempDescriptor(3, 2, 300));
    const struct {
        uint16_t d;
        const char* what;
    } syndromes[] = {
        {0xA950, "byte 7, bit 0"},  // bits 15, 13, 11 set; 9, 7, 5 clear
        {0xA6A0, "byte 6, bit 7"},  // bits 15, 13, 10 and 9, 7, 5 set
        {0xA650, "byte 6, bit 4"},  // bits 15, 13, 10 and 9, 6, 4 set
    };
    for (const auto& s : syndromes) {
        std::vector<uint8_t> spare = good;
        spare[8] ^= static_cast<uint8_t>(s.d & 0xFF);
        spare[9] ^= static_cast<uint8_t>(s.d >> 8);
        std::vector<uint8_t> journal = spare;
        EXPECT_EQ(CheckHeader(spare.data()), UNCORRECTABLE) << s.what;
        EXPECT_EQ(std::vector<uint8_t>(spare.begin(), spare.begin() + 8), std::vector<uint8_t>(good.begin(), good.begin() + 8))
            << "no covered byte changed: " << s.what;
        EXPECT_EQ(ejecc_tagscheck(journal.data()), EJ_UNCORRECTABLE) << s.what;
    }
}

TEST(HeaderCode, ErasedSpareCarriesAConsistentCode) {
    std::vector<uint8_t> erased(16, 0xFF);
    EXPECT_EQ(headerWord(erased.data()), 0xFFFF);
    EXPECT_EQ(CheckHeader(erased.data()), MODULE_OK);
}
