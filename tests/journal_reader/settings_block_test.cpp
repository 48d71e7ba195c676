// The settings block as the units it writes: its records in order, the
// payment table of a state without payment types, the CCD flags, the VAT
// table of three rates, the municipal registration only when flagged, the
// fixed single bytes, the user data cut at 256 bytes and a full chunk that
// ends the block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "journal/ZavroEJInterface_III.h"
#include "journal/ejsettings.h"
#include "journal_text_helpers.h"

using namespace ejfw;
using ejtest::Raw;

namespace {

using Bytes = std::vector<uint8_t>;
using ejtest::E4;

// A reader whose unit writer keeps every unit apart; `room` units fit.
class RecordingReader : public CZavroEJInterface_III {
public:
    bool _ej_write_on_buffer(const uint8_t* data, uint16_t length, uint8_t flags) {
        if ((flags & 1) == 0 || length == 0) return false;
        if (units.size() >= room) return true;
        units.emplace_back(data, data + length);
        return false;
    }
    std::vector<Bytes> units;
    size_t room = 100000;
};

class SettingsBlock : public ::testing::Test {
protected:
    void SetUp() override {
        reader->vBeginReading();
        reader->recovery_set_mode(true);
        reader->recovery_switch_memory(true);
        reader->global_memory_mirror(false);
    }

    bool write() {
        CEJSettingsBlock<RecordingReader> block(*reader);
        return block.fEJ_WriteSettings(false, {{1, 0, 1}, 0, 0});
    }

    // The record codes, from the units that hold two bytes and a known code
    // at a record's start (each record: code, then its body units).
    std::vector<uint16_t> codes() const {
        std::vector<uint16_t> out;
        for (size_t i = 0; i < reader->units.size(); ++i) {
            const Bytes& u = reader->units[i];
            if (u.size() == 2 && bIsCode(static_cast<uint16_t>(u[0] | u[1] << 8))) {
                out.push_back(static_cast<uint16_t>(u[0] | u[1] << 8));
                if (out.back() == SETTINGS_NEW_USER) i += 2;  // its two body units
                else if (out.back() != SETTINGS_START && out.back() != SETTINGS_END) i += 1;
            }
        }
        return out;
    }
    // The body of the first record of that code.
    Bytes body(uint16_t code, size_t unit = 1) const {
        const Bytes key{static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
        for (size_t i = 0; i + unit < reader->units.size(); ++i) {
            if (reader->units[i] == key) return reader->units[i + unit];
        }
        return {};
    }
    static bool bIsCode(uint16_t c) { return c >= 1700 && c <= 1960; }

    std::unique_ptr<RecordingReader> reader = std::make_unique<RecordingReader>();
};

TEST_F(SettingsBlock, RecordsInOrderWithoutPaymentTypes) {
    ASSERT_FALSE(write());
    ASSERT_FALSE(reader->units.empty());
    EXPECT_EQ((Bytes{0x83, 0x07}), reader->units.front());
    EXPECT_EQ((Bytes{0x84, 0x07}), reader->units.back());
    const std::vector<uint16_t> expected = {1923, 1722, 1920, 1726, 1921, 1728, 1922, 1861, 1862, 1919, 1863,
                                            1949, 1883, 1725, 1878, 1877, 1882, 1894, 1901, 1947, 1897, 1924};
    EXPECT_EQ(expected, codes());  // no 1948 without the municipal registration

    EXPECT_EQ(Bytes(23, 0), body(1722));
    EXPECT_EQ(Bytes(120, 0), body(1920));
    EXPECT_EQ(Bytes(5 + 20, 0), body(1726));  // refused registers: kind 0 and the empty name
    EXPECT_EQ(Bytes(40 + 120, 0), body(1921));
    EXPECT_EQ(Bytes(20, 0), body(1728));
    EXPECT_EQ(Bytes(40, 0), body(1922));
    EXPECT_EQ(10u, body(1861).size());
    EXPECT_EQ(26u, body(1862).size());
    EXPECT_EQ(108u, body(1919).size());
    EXPECT_EQ(180u, body(1863).size());
    EXPECT_EQ(6u, body(1949).size());
    EXPECT_EQ(4u, body(1878).size());
    EXPECT_EQ((Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0}), body(1877));
    EXPECT_EQ(Bytes{0}, body(1725));
    EXPECT_EQ(Bytes{0}, body(1901));
}

TEST_F(SettingsBlock, VatTableOfThreeRates) {
    tVatModule& vats = reader->Vats();
    vats.auchRateCounts[0] = 3;
    vats.aRates[0] = tVatRate{0x20, Raw(7 * E4, 2)};
    vats.aRates[1] = tVatRate{0x21, Raw(12 * E4, 2)};
    vats.aRates[2] = tVatRate{0x22, Raw(18 * E4, 2)};
    tVatEntry entry{};
    entry.uchSymbol = 0x20;
    entry.base = Raw(250 * E4, 11);
    vats.aDailyEntries[0] = entry;
    vats.dailyTable.wCount = 1;
    ASSERT_EQ(3, reader->vats_rate_total_number());
    ASSERT_FALSE(write());
    Bytes expected(180, 0);
    expected[0] = 'a';  // symbols of T rates keep their case
    expected[1] = 'b';
    expected[2] = 'c';
    const uint8_t rates[] = {0xBC, 0x02, 0xB0, 0x04, 0x08, 0x07};  // 700, 1200, 1800 hundredths
    std::copy(rates, rates + 6, expected.begin() + 20);
    expected[60] = 0xA8;  // base 250.00 of the first rate: 25,000 hundredths
    expected[61] = 0x61;
    EXPECT_EQ(expected, body(1863));
}

TEST_F(SettingsBlock, MunicipalRegistrationOnlyWhenFlagged) {
    reader->StatusFlag(FLAG_MUNICIPAL_REGISTRATION) = true;
    std::strcpy(reader->CurrentMemory().fiscalization.szIM, "12345");
    ASSERT_FALSE(write());
    const std::vector<uint16_t> got = codes();
    const auto at = std::find(got.begin(), got.end(), 1863);
    ASSERT_NE(got.end(), at);
    EXPECT_EQ(1948, *(at + 1));
    EXPECT_EQ(1949, *(at + 2));
    EXPECT_EQ((Bytes{'1', '2', '3', '4', '5', 0}), body(1948));
}

TEST_F(SettingsBlock, UserDataAndItsCodification) {
    tFiscalizationData& data = reader->CurrentMemory().fiscalization;
    const char* owner[] = {"L1", "L2", "L3", "L4", "L5"};
    for (int i = 0; i < EJ_OWNER_LINES; ++i) {
        STR_InitFullWidth(&data.astrOwnerLines[i]);
        STR_FromCString(&data.astrOwnerLines[i], owner[i]);
    }
    data.uchIMPresent = 1;
    std::strcpy(data.szSecondShortText, "AB");
    std::strcpy(data.szGTCodification, "GT");
    ASSERT_FALSE(write());
    // four owner lines, the flag byte, then the second short text and the
    // eleventh (empty) text
    const Bytes user{'L', '1', 0, 'L', '2', 0, 'L', '3', 0, 'L', '4', 0, 1, 'A', 'B', 0, 0};
    EXPECT_EQ(user, body(1882));
    EXPECT_EQ((Bytes{'G', 'T', 0}), body(1882, 2));
}

TEST_F(SettingsBlock, AFullChunkEndsTheBlock) {
    reader->room = 5;  // 1923, 1722 and its body, 1920 and its body
    EXPECT_TRUE(write());
    EXPECT_EQ(5u, reader->units.size());
    reader->units.clear();
    reader->room = 100000;
    CEJSettingsBlock<RecordingReader> block(*reader);
    EXPECT_FALSE(block.fEJ_WriteSettings(true, {{0, 0, 0}, 0, 0}));
    EXPECT_TRUE(reader->units.empty());  // a dry run writes nothing
}

}  // namespace
