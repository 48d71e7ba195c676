// Fiscal-memory files that cannot be read whole, and folders and files that
// cannot be used: the generator answers 1 and leaves no work file in the
// folder (neither a new one nor one of an earlier set), no temporary file,
// and the input as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "mf_fixture.h"
#include "mfreaders/GenMFtempsFromBin.h"
#include "mfreaders/GenMFtempsFromBin_III.h"

using namespace mftest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

namespace {

// Day and time for every record and image entry in this file.
constexpr uint32_t D = 9300;
constexpr uint32_t T = 1000;

// A Z reduction payload: three counters and an amount, then a one-byte count of rate totalizers.
// Each totalizer is the bytes 07 00 followed by an amount, and the payload ends in two zero bytes.
// The tests accept 20 totalizers and fail 21, and 127 still fits in the count byte.
std::string zWithRates(int rates) {
    std::string p = counter(1) + counter(2) + counter(3) + amount(0) + std::string(1, static_cast<char>(rates));
    for (int k = 0; k < rates; ++k) p += hex("0700") + amount(1);
    return p + hex("0000");
}

// An image entry at the fixed day and time. storedLength is passed on as given, and the cases pair
// it with empty data (8, 4095) to declare more bytes than they hold.
RawEntry entryOf(uint8_t type, uint32_t address, const std::string& data, int storedLength = -1) {
    return rawEntry(type, address, data, T, D, storedLength);
}

class WorkFileFailureTest : public MFWorkFileTest {
protected:
    // A complete set of work files from an earlier generation.
    void leaveEarlierSet(Generation generation) {
        // Clearing first leaves only the input and this set in the folder. Any work file left
        // after a failure therefore shows that an earlier file was kept.
        clearFolder();
        for (const std::string& name : workFileNames(isThird(generation))) writeFile(workDir() + name, "earlier set");
    }
    // Removes everything from the test's directory but the input.
    void clearFolder() {
        // Keeps input.bin, which the cases either keep or rewrite.
        for (const std::string& name : files())
            if (name != "input.bin") std::remove((workDir() + name).c_str());
    }
    // The required state after any failure: the folder holds only input.bin, with the same bytes
    // as before the run.
    void expectOnlyInput(const std::string& bytes) {
        EXPECT_EQ(files(), std::vector<std::string>{"input.bin"});
        EXPECT_EQ(readFile(inputPath()), bytes);
    }
};

// Each case starts from a full earlier set, so passing proves that failure also deleted the old
// work files. Lengths 0xFFFF and 0x8000 are the signed values -1 and -32768. 1025 is one over the
// 1024-byte payload that BoundsThatStillRead accepts, and 21 rate totalizers are one over the 20
// it accepts.
TEST_F(WorkFileFailureTest, StreamThatDoesNotReadWhole) {
    const std::string gt = MFStream(false).record(GT, D, T, gtPayload(1)).bytes();
    const struct {
        const char* what;
        Generation generation;
        std::string bytes;
    } cases[] = {
        {"record cut in its payload", Generation::I_II, gt + MFStream(false).record(GT, D, T, 8, "abc").bytes()},
        {"record cut in its head", Generation::I_II, gt + u32le(GT) + u32le(D) + hex("0100")},
        {"bytes short of a record type", Generation::I_II, gt + hex("1e00")},
        {"cut record after the reading header", Generation::III, MFStream(true).append(gt + u32le(GT)).bytes()},
        {"shorter than the reading header", Generation::III, std::string(107, 'L')},
        {"payload length -1", Generation::I_II, gt + MFStream(false).record(GT, D, T, 0xFFFF, "").bytes()},
        {"payload length -32768", Generation::I_II, gt + MFStream(false).record(GT, D, T, 0x8000, "").bytes()},
        {"payload length 1025", Generation::III,
         MFStream(true).record(GT, D, T, std::string(1025, '\0')).bytes()},
        {"Z reduction of 21 rate totalizers", Generation::III,
         MFStream(true).record(Z_REDUCTION, D, T, zWithRates(21)).bytes()},
        {"Z reduction of 127 rate totalizers", Generation::I_II,
         MFStream(false).record(Z_REDUCTION, D, T, zWithRates(127)).bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leaveEarlierSet(c.generation);
        EXPECT_EQ(generate(c.generation, c.bytes), 1);
        expectOnlyInput(c.bytes);
    }
}

// The last values on the good side of those limits. Each run must answer 0 and write a full set of
// work files beside the input.
TEST_F(WorkFileFailureTest, BoundsThatStillRead) {
    const struct {
        const char* what;
        Generation generation;
        std::string bytes;
    } cases[] = {
        {"payload length 1024", Generation::I_II, MFStream(false).record(GT, D, T, std::string(1024, '\x01')).bytes()},
        {"Z reduction of 20 rate totalizers", Generation::III,
         MFStream(true).record(Z_REDUCTION, D, T, zWithRates(20)).bytes()},
        {"Z reduction of 20 rate totalizers in an image", Generation::I_II,
         MFImage().add(entryOf(Z_REDUCTION, 0, zWithRates(20))).end().bytes()},
        {"data ending at the image's end", Generation::III, MFImage().end().add(entryOf(GT, 4096, gtPayload(1))).bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        EXPECT_EQ(generate(c.generation, c.bytes), 0);
        // One more than the work-file set, for the input itself.
        EXPECT_EQ(files().size(), workFileNames(isThird(c.generation)).size() + 1);
    }
}

// Entries whose declared data reaches past the image, or whose data is longer than the type takes:
// 277-byte Z data, and 205-byte serialization or GT data. One bad entry after a good one still
// fails the whole image.
TEST_F(WorkFileFailureTest, ImageEntryThatDoesNotReadWhole) {
    const std::string z = zWithRates(0);
    const struct {
        const char* what;
        Generation generation;
        MFImage image;
    } cases[] = {
        {"data past the image's end", Generation::III, MFImage().add(entryOf(GT, 0x7FFF0, "", 8)).end()},
        {"data running past the image's end", Generation::I_II,
         MFImage(0xFFFFFFFF, 4096 + 16 + 4).add(entryOf(GT, 4096, "", 8)).end()},
        {"Z reduction data of 277 bytes", Generation::III,
         MFImage().add(entryOf(Z_REDUCTION, 4096, z + std::string(277 - z.size(), '\0'))).end()},
        {"serialization data of 205 bytes", Generation::I_II,
         MFImage().add(entryOf(SERIALIZATION, 4096, std::string(205, 'S'))).end()},
        {"GT data of 205 bytes", Generation::III, MFImage().add(entryOf(GT, 4096, std::string(205, 'G'))).end()},
        {"threshold data of the largest stored length", Generation::III,
         MFImage(0xFFFFFFFF, 8192).add(entryOf(COO_OVERFLOW, 0, "", 4095)).end()},
        {"Z reduction of 21 rate totalizers", Generation::I_II,
         MFImage().add(entryOf(Z_REDUCTION, 4096, zWithRates(21))).end()},
        {"bad entry after good ones", Generation::III,
         MFImage().add(entryOf(GT, 4096, gtPayload(1))).add(entryOf(GT, 0x7FFF0, "", 8)).end()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leaveEarlierSet(c.generation);
        // Built once, so both runs and their checks see the same bytes.
        const std::string bytes = c.image.bytes();
        EXPECT_EQ(generate(c.generation, bytes), 1);
        expectOnlyInput(bytes);
        // The set is laid down again, so the direct iParseData call must clear it on its own as
        // well.
        leaveEarlierSet(c.generation);
        // The image parser of the case's generation is called directly on the same file. It must
        // answer 1, just as the generator did.
        const int parsed = isThird(c.generation)
                               ? CGenMFtempsFromBin_III().iParseData(inputPath().c_str(), workDir().c_str())
                               : CGenMFtempsFromBin().iParseData(inputPath().c_str(), workDir().c_str());
        EXPECT_EQ(parsed, 1);
        expectOnlyInput(bytes);
    }
}

// With a bad MF file, the earlier set in the usable folder is removed. With a null, slashless,
// missing or over-long folder, the set in the test directory stays, as earlierSetRemoved records.
TEST_F(WorkFileFailureTest, FileOrFolderThatCannotBeUsed) {
    const std::string stream = MFStream(false).record(GT, D, T, gtPayload(1)).bytes();
    const std::string folderWithoutSlash = workDir().substr(0, workDir().size() - 1);
    // workDir, the fill and the closing slash come to exactly 1016 characters, one over the 1015
    // that FolderOfTheLongestTextTaken shows is accepted.
    const std::string longFolder = workDir() + std::string(1016 - workDir().size() - 1, 'f') + "/";
    ASSERT_EQ(longFolder.size(), 1016u);
    const struct {
        const char* what;
        std::string mfFile;  // empty: null
        std::string folder;  // empty: null
        bool earlierSetRemoved;
    } cases[] = {
        {"missing MF file", workDir() + "missing.bin", workDir(), true},
        {"MF file that is a folder", workDir(), workDir(), true},
        {"null MF file", "", workDir(), true},
        {"null folder", inputPath(), "", false},
        {"folder without '/'", inputPath(), folderWithoutSlash, false},
        {"folder that does not exist", inputPath(), workDir() + "nosuch/", false},
        {"folder of 1016 characters", inputPath(), longFolder, false},
    };
    for (const auto& c : cases) {
        for (Generation generation : {Generation::III, Generation::I_II}) {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(generation));
            writeFile(inputPath(), stream);
            leaveEarlierSet(generation);
            EXPECT_EQ(runGenerator(generation, c.mfFile.empty() ? nullptr : c.mfFile.c_str(),
                                   c.folder.empty() ? nullptr : c.folder.c_str()),
                      1);
            EXPECT_EQ(files().size(), c.earlierSetRemoved ? 1u : 1 + workFileNames(isThird(generation)).size());
            // A folder given without its trailing slash must not produce a file named by the
            // folder text joined straight to mf01.tmp.
            EXPECT_FALSE(fileExists(folderWithoutSlash + "mf01.tmp"));
            EXPECT_EQ(readFile(inputPath()), stream);
        }
    }
}

TEST_F(WorkFileFailureTest, FolderOfTheLongestTextTaken) {
    // Nested folders whose path is 1015 characters, the longest taken.
    std::string folder = workDir();
    while (folder.size() < 1015) {
        // Each step adds at most 200 characters plus a slash. The last step is cut so that the
        // path, slash included, ends at exactly 1015. Every level is created, because the folder
        // must exist.
        const size_t step = std::min<size_t>(200, 1015 - folder.size() - 1);
        folder += std::string(step, 'd') + "/";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    }
    ASSERT_EQ(folder.size(), 1015u);
    writeFile(inputPath(), MFStream(true).record(GT, D, T, gtPayload(1)).bytes());
    ASSERT_EQ(runGenerator(Generation::III, inputPath().c_str(), folder.c_str()), 0);
    // The third generation writes its complete set of work files into the deepest folder.
    EXPECT_EQ(zavrotest::listDir(folder), workFileNames(true));
}

// The input's own name is that of a work file, mf05.tmp. Generation answers 1 rather than
// overwrite it, and no other file appears.
TEST_F(WorkFileFailureTest, InputNamedAsAWorkFileIsNeverReplaced) {
    const std::string stream = MFStream(false).record(GT, D, T, gtPayload(1)).bytes();
    const std::string input = workDir() + "mf05.tmp";
    writeFile(input, stream);
    EXPECT_EQ(runGenerator(Generation::I_II, input.c_str(), workDir().c_str()), 1);
    EXPECT_EQ(files(), std::vector<std::string>{"mf05.tmp"});
    EXPECT_EQ(readFile(input), stream);
    // A second name of the same file is the same file.
    ASSERT_EQ(link(input.c_str(), (workDir() + "mf01.tmp").c_str()), 0);
    // After the rename, input.bin and mf01.tmp are two hard links to one file. The third
    // generation must refuse as well, leaving both names and the bytes as they were.
    ASSERT_EQ(rename(input.c_str(), inputPath().c_str()), 0);
    EXPECT_EQ(runGenerator(Generation::III, inputPath().c_str(), workDir().c_str()), 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"input.bin", "mf01.tmp"}));
    EXPECT_EQ(readFile(inputPath()), stream);
}

TEST_F(WorkFileFailureTest, LinkInThePlaceOfAWorkFileIsReplacedNotFollowed) {
    const std::string stream = MFStream(false).record(GT, D, T, gtPayload(1)).bytes();
    writeFile(inputPath(), stream);
    // mf07.tmp starts out as a symbolic link to the input.
    ASSERT_EQ(symlink(inputPath().c_str(), (workDir() + "mf07.tmp").c_str()), 0);
    ASSERT_EQ(runGenerator(Generation::I_II, inputPath().c_str(), workDir().c_str()), 0);
    struct stat st;
    // lstat examines the link itself rather than its target. After the run, mf07.tmp must be a
    // regular file holding the one 16-byte GT record, and the input the link pointed to must be
    // untouched.
    ASSERT_EQ(lstat((workDir() + "mf07.tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(work("mf07.tmp").size(), 16u);
    EXPECT_EQ(readFile(inputPath()), stream);
}

TEST_F(WorkFileFailureTest, WorkFilesThatCannotBeWritten) {
    // Two Z reductions (584 bytes) do not fit under a file size limit of 300.
    const std::string z = zWithRates(0);
    const std::string bytes =
        MFStream(true).record(Z_REDUCTION, D, T, z).record(Z_REDUCTION, D, T, z).bytes();
    writeFile(inputPath(), bytes);
    leaveEarlierSet(Generation::III);
    {
        // The limit holds only inside this block, so the checks after it run without it.
        FileSizeLimit limit(300);
        EXPECT_EQ(runGenerator(Generation::III, inputPath().c_str(), workDir().c_str()), 1);
    }
    expectOnlyInput(bytes);
}

// Over an earlier set, success leaves mf07.tmp with one 16-byte GT record, mf11.tmp with its
// four-byte count and every other work file empty. The 14 files are the input plus the third
// generation's work files, so no leftover file remains.
TEST_F(WorkFileFailureTest, SuccessReplacesAnEarlierSet) {
    leaveEarlierSet(Generation::III);
    ASSERT_EQ(generate(Generation::III, MFStream(true).record(GT, D, T, gtPayload(1)).bytes()), 0);
    for (const std::string& name : workFileNames(true))
        EXPECT_EQ(work(name).size(), name == "mf07.tmp" ? 16u : name == "mf11.tmp" ? 4u : 0u) << name;
    EXPECT_EQ(files().size(), 14u);
}

}  // namespace
