// Expansion of compressed journal dumps: erased units for the units a dump
// leaves out, the end of each form (last unit, end block, backward index,
// end of file), refused indexes and paths, nothing left under the image's
// name after a failure, and expansion as the inverse of compression for
// sparse images of both forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "journal/dumpexpand.h"
#include "journal_dump.h"
#include "library_test.h"

using namespace ejfw;
using journal_dump::Generation;
using journal_dump::Unit;
using journal_dump::unitOf;

namespace {

using Bytes = std::vector<uint8_t>;

class DumpExpansionTest : public zavrotest::LibraryTest {
public:
    // Writes the dump, expands it and gives the result; the image, when one
    // was left, is in `image`.
    DumpExpansion expand(const Bytes& dump) {
        zavrotest::writeFile(dumpPath(), std::string(dump.begin(), dump.end()));
        const DumpExpansion result = eExpandDumpFile(dumpPath().c_str(), imagePath().c_str());
        const std::string bytes = zavrotest::readFile(imagePath());
        image.assign(bytes.begin(), bytes.end());
        return result;
    }
    std::string dumpPath() const { return workDir() + "dump.bin"; }
    std::string imagePath() const { return workDir() + "temp_dmp.dat"; }

    Bytes image;
};

Bytes erased(size_t n) { return Bytes(n, 0xFF); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(DumpExpansionTest, AbsentUnitsAreErasedMemory) {
    const Unit page3 = unitOf(Generation::III, 3, 0x11, true);
    ASSERT_EQ(DumpExpansion::Done, expand(journal_dump::compressed(Generation::III, {page3})));
    EXPECT_EQ(concat({erased(12672), page3.bytes}), image);

    const Unit s0 = unitOf(Generation::II, 0, 0x22, true);
    const Unit s4 = unitOf(Generation::II, 4, 0x33, true);
    ASSERT_EQ(DumpExpansion::Done, expand(journal_dump::compressed(Generation::II, {s0, s4})));
    // sectors 0 and 1, then 2 and 3 erased, then 4 and 5
    EXPECT_EQ(concat({s0.bytes, erased(2 * 528), s4.bytes}), image);
}

// The image as runs of one byte value, for images too large to keep: a
// write of mixed bytes is kept as a run of value -1.
class RunSink : public DumpSink {
public:
    using Run = std::pair<int, uint64_t>;
    bool bWrite(const uint8_t* bytes, size_t n) override {
        // one value throughout: every byte equals the one after it
        const bool uniform = n == 0 || std::memcmp(bytes, bytes + 1, n - 1) == 0;
        const int value = uniform ? bytes[0] : -1;
        if (!runs.empty() && runs.back().first == value && value >= 0) {
            runs.back().second += n;
        } else {
            runs.emplace_back(value, n);
        }
        return true;
    }
    std::vector<Run> runs;
};

std::vector<RunSink::Run> expandToRuns(const Bytes& dump, DumpExpansion expected = DumpExpansion::Done) {
    FILE* f = fmemopen(const_cast<uint8_t*>(dump.data()), dump.size(), "rb");
    EXPECT_NE(nullptr, f);
    if (f == nullptr) return {};
    RunSink sink;
    EXPECT_EQ(expected, eExpandDump(f, dump.size(), sink));
    std::fclose(f);
    return sink.runs;
}

TEST(DumpExpansion, WhereTheGenerationIIIFormEnds) {
    constexpr uint64_t P = journal_dump::PAGE_BYTES;
    const auto page = [](uint32_t index, uint8_t fill) { return unitOf(Generation::III, index, fill); };
    const auto dumpOf = [](std::vector<Unit> units, size_t trailer) {
        return journal_dump::compressed(Generation::III, units, trailer);
    };
    struct Case {
        const char* what;
        Bytes dump;
        std::vector<RunSink::Run> expected;
    };
    const std::vector<Case> cases = {
        {"page 0xFFFF then the end block", dumpOf({page(0, 0x41), page(0xFFFF, 0x42)}, journal_dump::END_BLOCK_BYTES),
         {{0x41, P}, {0xFF, 0xFFFE * P}, {0x42, P}}},
        {"page 0xFFFF then more records", dumpOf({page(0, 0x41), page(0xFFFF, 0x42), page(0x10000, 0x43)}, 0),
         {{0x41, P}, {0xFF, 0xFFFE * P}, {0x42, P}, {0x43, P}}},
        {"page 0x7FFF then the end block", dumpOf({page(0x7FFF, 0x42)}, journal_dump::END_BLOCK_BYTES),
         {{0xFF, 0x7FFF * P}, {0x42, P}}},
        {"the last page of the memory", dumpOf({page(0, 0x41), page(0x1FFFF, 0x42), page(0x1FFFF, 0x43)}, 0),
         {{0x41, P}, {0xFF, 0x1FFFE * P}, {0x42, P}}},
        {"a backward index", dumpOf({page(0, 0x41), page(2, 0x42), page(1, 0x43), page(3, 0x44)}, 0),
         {{0x41, P}, {0xFF, P}, {0x42, P}}},
        {"a repeated index", dumpOf({page(0, 0x41), page(0, 0x43)}, 0), {{0x41, P}}},
        {"a lead record alone", dumpOf({}, 0), {}},
        {"the closing block after the last page held", dumpOf({page(2, 0x41)}, journal_dump::END_BLOCK_BYTES),
         {{0xFF, 2 * P}, {0x41, P}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, expandToRuns(c.dump));
    }
}

TEST(DumpExpansion, WhereTheGenerationIIFormEnds) {
    constexpr uint64_t S = journal_dump::SECTOR_BYTES;
    const auto pair = [](uint32_t index, uint8_t fill) { return unitOf(Generation::II, index, fill); };
    const Bytes lastPair = journal_dump::compressed(Generation::II, {pair(0, 0x41), pair(0x3FFFE, 0x42), pair(0x3FFFE, 0x43)});
    EXPECT_EQ((std::vector<RunSink::Run>{{0x41, 2 * S}, {0xFF, (0x3FFFE - 2) * S}, {0x42, 2 * S}}), expandToRuns(lastPair));
    // an odd index is a pair that starts one sector later
    const Bytes odd = journal_dump::compressed(Generation::II, {pair(1, 0x41), pair(4, 0x42), pair(5, 0x43)});
    EXPECT_EQ((std::vector<RunSink::Run>{{0xFF, S}, {0x41, 2 * S}, {0xFF, S}, {0x42, 2 * S}}), expandToRuns(odd));
    EXPECT_TRUE(expandToRuns({}).empty());
}

// A dump whose file ends inside a record (its index or its bytes) or inside
// the lead record is cut: refused, with no image left. One that ends
// between two records is whole as far as it goes.
TEST_F(DumpExpansionTest, ADumpCutInsideARecordIsRefused) {
    const Unit s0 = unitOf(Generation::II, 0, 0x22);
    const Unit s6 = unitOf(Generation::II, 6, 0x33);
    const Bytes second = journal_dump::compressed(Generation::II, {s0, s6});
    const Unit p0 = unitOf(Generation::III, 0, 0x44);
    const Unit p1 = unitOf(Generation::III, 1, 0x55);
    const Bytes third = journal_dump::compressed(Generation::III, {p0, p1});
    const auto without = [](const Bytes& dump, size_t tail) {
        return Bytes(dump.begin(), dump.end() - static_cast<std::ptrdiff_t>(tail));
    };
    struct Case {
        const char* what;
        Bytes dump;
    };
    const std::vector<Case> cut = {
        {"II: one byte of the last record missing", without(second, 1)},
        {"II: a sector of it missing", without(second, 528)},
        {"II: its index alone", without(second, 1056)},
        {"II: two bytes of its index", without(second, 1058)},
        {"III: one byte of the last page missing", without(third, 1)},
        {"III: a partial index at the end", concat({third, {1, 0}})},
        {"III: the lead record cut", Bytes(third.begin(), third.begin() + 4000)},
    };
    for (const Case& c : cut) {
        SCOPED_TRACE(c.what);
        zavrotest::writeFile(imagePath(), "stale");
        EXPECT_EQ(DumpExpansion::DumpCut, expand(c.dump));
        EXPECT_FALSE(zavrotest::fileExists(imagePath()));
    }
    ASSERT_EQ(DumpExpansion::Done, expand(without(second, 1060)));
    EXPECT_EQ(s0.bytes, image);
    ASSERT_EQ(DumpExpansion::Done, expand(without(third, 4228)));
    EXPECT_EQ(p0.bytes, image);
}

TEST_F(DumpExpansionTest, RefusalsLeaveNoImage) {
    struct Case {
        const char* what;
        Bytes dump;
        DumpExpansion expected;
    };
    const std::vector<Case> cases = {
        {"page past the memory", journal_dump::compressed(Generation::III, {unitOf(Generation::III, 0x20000, 1)}),
         DumpExpansion::IndexPastMemory},
        {"sector pair past the memory", journal_dump::compressed(Generation::II, {unitOf(Generation::II, 0x3FFFF, 1)}),
         DumpExpansion::IndexPastMemory},
        {"a late page past the memory",
         journal_dump::compressed(Generation::III, {unitOf(Generation::III, 0, 1), unitOf(Generation::III, 0xFFFFFFFF, 2)}),
         DumpExpansion::IndexPastMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zavrotest::writeFile(imagePath(), "stale");
        EXPECT_EQ(c.expected, expand(c.dump));
        EXPECT_FALSE(zavrotest::fileExists(imagePath()));
        EXPECT_EQ(1u, zavrotest::listDir(workDir()).size());  // the dump alone
    }

    zavrotest::writeFile(imagePath(), "stale");
    EXPECT_EQ(DumpExpansion::DumpUnreadable, eExpandDumpFile((workDir() + "absent.bin").c_str(), imagePath().c_str()));
    EXPECT_FALSE(zavrotest::fileExists(imagePath()));

    EXPECT_EQ(DumpExpansion::ImageUnwritable,
              eExpandDumpFile(dumpPath().c_str(), (workDir() + "no/such/folder/temp_dmp.dat").c_str()));
    const std::string longPath = workDir() + std::string(DUMP_PATH_LIMIT, 'x');
    EXPECT_EQ(DumpExpansion::PathTooLong, eExpandDumpFile(dumpPath().c_str(), longPath.c_str()));
}

TEST_F(DumpExpansionTest, TheDumpIsOnlyRead) {
    const Bytes dump = journal_dump::compressed(Generation::III, {unitOf(Generation::III, 2, 7, true)});
    ASSERT_EQ(DumpExpansion::Done, expand(dump));
    const std::string after = zavrotest::readFile(dumpPath());
    EXPECT_TRUE(Bytes(after.begin(), after.end()) == dump);
}

// A sparse image of `units` units, about one in `spread` written, the last
// one always written.
Bytes sparseImage(Generation g, std::mt19937& random, uint32_t units, uint32_t spread) {
    const size_t unitBytes = journal_dump::recordBytes(g);
    Bytes flat(units * unitBytes, 0xFF);
    for (uint32_t u = 0; u < units; ++u) {
        if (u + 1 != units && random() % spread != 0) continue;
        // a run of written bytes somewhere in the unit, so that units differ
        const size_t from = random() % unitBytes;
        const size_t to = from + 1 + random() % (unitBytes - from);
        for (size_t i = from; i < to; ++i) flat[u * unitBytes + i] = static_cast<uint8_t>(random() % 255);
    }
    return flat;
}

// Rounds over sparse images of both forms (least + 0..range - 1 units, about
// one in 1..spread written): the dump compressed from the units that
// `unitsOf` finds in each image expands to that image again.
template <class UnitsOf>
void ExpectRoundTrips(DumpExpansionTest& test, uint32_t seed, int rounds, uint32_t least, uint32_t range,
                      uint32_t spread, UnitsOf unitsOf) {
    std::mt19937 random(seed);
    for (Generation g : {Generation::II, Generation::III}) {
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            const Bytes flat = sparseImage(g, random, least + random() % range, 1 + random() % spread);
            std::vector<Unit> units;
            ASSERT_TRUE(unitsOf(g, flat, &units));
            ASSERT_EQ(DumpExpansion::Done, test.expand(journal_dump::compressed(g, units)));
            EXPECT_TRUE(flat == test.image) << "generation " << (g == Generation::III ? 3 : 2);
        }
    }
}

TEST_F(DumpExpansionTest, ExpansionUndoesCompression) {
    ExpectRoundTrips(*this, 39, 8, 1, 200, 12, [](Generation g, const Bytes& flat, std::vector<Unit>* units) {
        *units = journal_dump::unitsOf(g, flat);
        return true;
    });
}

// The units read from an image file a piece at a time (images of several
// hundred records, so that present records fall on both sides of the
// pieces' edges) compress to a dump that expands to the file again.
TEST_F(DumpExpansionTest, UnitsReadFromAnImageFileCompressAndExpandToThatFile) {
    const std::string flatPath = workDir() + "flat.img";
    ExpectRoundTrips(*this, 41, 3, 500, 400, 3, [&](Generation g, const Bytes& flat, std::vector<Unit>* units) {
        zavrotest::writeFile(flatPath, std::string(flat.begin(), flat.end()));
        return journal_dump::unitsOfFile(g, flatPath, units);
    });
    std::vector<Unit> units;
    EXPECT_FALSE(journal_dump::unitsOfFile(Generation::III, workDir() + "absent.img", &units));
}

}  // namespace
