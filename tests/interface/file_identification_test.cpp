// The identification of binary files by their content: one small file per
// magic, with and without an EAD line at the end (and with a line feed after
// it), files cut short, files that cannot be read, and serial numbers that
// must not become folder names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_files.h"
#include "interface/ZavroInterface.h"
#include "library_test.h"
#include "test_files.h"

namespace {

using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

using namespace binaryfiles;

// Each test writes its input to one fixed file and runs the global interface object's
// identification on it. The record is a member so that a test can read the fields the last call
// filled.
class FileIdentification : public zavrotest::LibraryTest {
protected:
    // Identifies the bytes as a file; the record is cleared first, as the
    // callers do.
    int identify(const std::string& bytes) {
        // The same name is used each time, so every call replaces the previous input.
        writeFile("file.bin", bytes);
        // Fields the identification does not set keep this zero. The expected zeros in the tables
        // depend on it: a record stream's generation, for example, stays 0.
        info = STBINFILEINFO();
        // The result is 0 for an identified file and 1 for a refused one, as the RefusedFiles rows
        // show.
        const int result = clsZavroInterface.dwVerifyBinFile("file.bin", &info);
        // Refused inputs also pass through here, so even a failed identification must leave the
        // file's bytes unchanged.
        EXPECT_EQ(readFile("file.bin"), bytes) << "the file is only read";
        return result;
    }

    STBINFILEINFO info = {};
};

// One row of expectations: the label shown on failure, the file's bytes, and the kind, generation,
// compressed flag and signed flag the record must end up with.
struct Kind {
    const char* name;
    std::string bytes;
    int kind, generation, compressed, signedFlag;
};

TEST_F(FileIdentification, KindsByTheirMagic) {
    // Filler between the magic and any tail, so each dump is longer than the EAD line appended to
    // it.
    const std::string dumpBody(300, '\x11');
    const Kind rows[] = {
        {"reading header, kind digit 4, at the start", readingHeader('4') + dumpBody, 2, 3, 0, 1},
        {"reading header, kind digit 4, after a length", LENGTH + readingHeader('4') + dumpBody, 2, 3, 1, 1},
        {"reading header, kind digit 1", readingHeader('1'), 1, 3, 0, 1},
        {"reading header, kind digit 2", readingHeader('2'), 0, 3, 1, 1},
        {"reading header, kind digit 3", readingHeader('3'), 5, 3, 1, 1},
        {"reading header, unknown kind digit", readingHeader('9'), 0, 3, 0, 1},
        {"first-generation dump, EAD line ignored", "C_1.00ZA" + dumpBody + EAD_LINE, 2, 1, 0, 0},
        {"second-generation dump", "2.13ZAVR" + dumpBody, 2, 2, 0, 0},
        {"second-generation dump, signed", "2.13ZAVR" + dumpBody + EAD_LINE, 2, 2, 0, 1},
        {"second-generation dump, a line feed after the EAD line", "2.13ZAVR" + dumpBody + EAD_LINE + "\n", 2, 2, 0,
         0},
        {"compressed second-generation dump", std::string("\0\0\0\0", 4) + "2.13" + dumpBody, 2, 2, 1, 0},
        {"segmented journal file, EAD line ignored", "SFD001COO" + dumpBody + EAD_LINE, 4, 2, 0, 0},
        // A file shorter than an EAD line carries none, whatever it holds.
        {"short dump that begins like an EAD line", "2.13ZAVREAD" + std::string(200, 'A'), 2, 2, 0, 0},
    };
    // The rows show the rules being pinned. A reading header is signed whatever follows it.
    // Compression comes from the kind digit or a leading length. A second-generation dump is
    // signed only when the EAD line is its very last bytes; one extra line feed clears the flag.
    // First-generation dumps and segmented journals ignore the line.
    for (const Kind& row : rows) {
        SCOPED_TRACE(row.name);
        // ASSERT stops at the first refused row, because its other fields would say nothing.
        ASSERT_EQ(identify(row.bytes), 0);
        EXPECT_EQ(info.iKind, row.kind);
        EXPECT_EQ(info.iGeneration, row.generation);
        EXPECT_EQ(info.iCompressed, row.compressed);
        EXPECT_EQ(info.chSigned, row.signedFlag);
    }
}

TEST_F(FileIdentification, ReadingHeaderFieldsAreCopied) {
    // Bytes after the header must not disturb the fields copied out of it.
    ASSERT_EQ(identify(readingHeader('2') + "more"), 0);
    EXPECT_STREQ(info.szMagic, "HIIIB");
    EXPECT_STREQ(info.szDate, "05032012");
    EXPECT_STREQ(info.szTime, "101112");
    EXPECT_STREQ(info.szSerial, SERIAL.c_str());
    EXPECT_STREQ(info.szJournalSerial, "MFD1234567890123456");
    EXPECT_STREQ(info.szVersion, "01.02.03");
    EXPECT_STREQ(info.szBuild, "310");
    EXPECT_STREQ(info.szFirstCOO, "0000012");
    EXPECT_STREQ(info.szLastCOO, "0000345");
    EXPECT_STREQ(info.szFirstCRZ, "0007");
    EXPECT_STREQ(info.szLastCRZ, "0009");
    EXPECT_STREQ(info.szFirstDate, "01032012");
    EXPECT_STREQ(info.szLastDate, "05032012");
    // The kind digit passed to readingHeader comes back as text.
    EXPECT_STREQ(info.szKindDigit, "2");
}

TEST_F(FileIdentification, MFDImageBySerialisation) {
    const std::string image = mfdImage();
    // Each pair is a tail and the signed flag it must give. Only an EAD line that ends the file
    // signs the image, as with the second-generation dumps.
    for (const auto& tail : std::vector<std::pair<std::string, int>>{{"", 0}, {EAD_LINE, 1}, {EAD_LINE + "\n", 0}}) {
        ASSERT_EQ(identify(image + tail.first), 0);
        EXPECT_EQ(info.iKind, 0);
        EXPECT_EQ(info.iGeneration, 2);
        EXPECT_STREQ(info.szSerial, SERIAL.c_str());
        EXPECT_EQ(info.chSigned, tail.second);
    }
}

TEST_F(FileIdentification, MFFilesAndTheirGeneration) {
    struct Row {
        const char* name;
        std::string bytes;
        int generation;
        // char, to match the type of chSigned it is compared with.
        char signedFlag;
    };
    // "QR-P38 GXIV" begins with "GX" and "GXI" yet gives generation 0, so the model is not matched
    // by those prefixes alone.
    const Row rows[] = {
        // A record stream names no model: the cleared record's generation stays.
        {"record stream", mfStream(SERIAL), 0, 0},
        {"record stream, signed", mfStream(SERIAL) + EAD_LINE, 0, 1},
        {"image of a first-generation model", mfImage("QR-P31 GX"), 1, 0},
        {"image of a second-generation model", mfImage("QR-V5100 GXII"), 2, 0},
        {"image of a third-generation model", mfImage("QR-P38 GXIII"), 3, 0},
        {"image of another model", mfImage("QR-P38 GXIV"), 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(identify(row.bytes), 0);
        // Every row here, stream or image, is kind 1, and each must yield the same serial.
        EXPECT_EQ(info.iKind, 1);
        EXPECT_EQ(info.iGeneration, row.generation);
        EXPECT_EQ(info.chSigned, row.signedFlag);
        EXPECT_STREQ(info.szSerial, SERIAL.c_str());
    }
}

TEST_F(FileIdentification, RefusedFiles) {
    // Two headers are cut short, one of them after its length prefix. Three MF files have a serial
    // that is short, a serial with a prefix other than ZA, or no serialization record. The last
    // row is an empty file.
    const std::pair<const char*, std::string> rows[] = {
        {"reading header cut short", readingHeader('1').substr(0, 80)},
        {"reading header after a length, cut short", LENGTH + readingHeader('4').substr(0, 106)},
        {"MF file whose serial is short", mfStream("ZA123")},
        {"MF file whose serial does not begin with ZA", mfStream("XY010000000000012345")},
        {"MF file without a serialization", mftest::MFStream(false).record(mftest::GT, 1, 1, "12345").bytes()},
        {"empty file", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        EXPECT_EQ(identify(row.second), 1);
    }
    // Path-level refusals that never reach a file's content: an empty path, a missing file and a
    // directory.
    for (const char* path : {"", "missing.bin", "./"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(clsZavroInterface.dwVerifyBinFile(path, &info), 1);
    }
    // A null path must also give 1 rather than being dereferenced.
    EXPECT_EQ(clsZavroInterface.dwVerifyBinFile(nullptr, &info), 1);
}

TEST_F(FileIdentification, DayJournalGivesItsSerialAndRepointsTheJournal) {
    const struct {
        std::string serial;
        int result;
    } rows[] = {{SERIAL, 0}, {"XX010000000000012345", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.serial);
        // The flag is cleared before each call, so seeing it true afterwards shows the
        // identification set it, on failure as well as success.
        clsZavroInterface.bPathsPending = false;
        ASSERT_EQ(identify(dayJournal(row.serial)), row.result);
        EXPECT_EQ(info.iKind, 3);
        EXPECT_EQ(info.iGeneration, 2);
        EXPECT_EQ(info.chSigned, 0);
        // Compared as strings so that a mismatch prints both serials.
        EXPECT_EQ(std::string(info.szSerial), row.serial);
        EXPECT_TRUE(clsZavroInterface.bPathsPending);
    }
}

TEST_F(FileIdentification, PathsFromTheFilesSerial) {
    writeFile("mf.bin", mfStream(SERIAL));
    STZAVROPATHS paths = {};
    // The serial read from the file gives the printer folder "./SERIAL/" and its Temp subfolder.
    ASSERT_EQ(clsZavroInterface.dwGetZavroPathsStructureFromFile("mf.bin", &paths), 0);
    EXPECT_STREQ(paths.szPrinter, ("./" + SERIAL + "/").c_str());
    EXPECT_STREQ(paths.szPrinterTemp, ("./" + SERIAL + "/Temp/").c_str());
    // The Temp folder is also created on disk, not only named.
    EXPECT_TRUE(fileExists(SERIAL + "/Temp"));

    // A serial that passes the identification but would lead out of the
    // working directory names no folder.
    const std::string unsafe = "ZA/../../../tmp/evil";
    // The serial is kept at twenty characters so that only its content, not its length, can cause
    // a refusal. RefusedFiles shows that a short serial is refused.
    ASSERT_EQ(unsafe.size(), 20u);
    writeFile("unsafe.bin", mfStream(unsafe));
    EXPECT_EQ(clsZavroInterface.dwGetZavroPathsStructureFromFile("unsafe.bin", &paths), 1);
    // "ZA" would be the first folder of that path, so its absence shows nothing was created.
    EXPECT_FALSE(fileExists("ZA"));
    // An unreadable file is refused here just as by the identification.
    EXPECT_EQ(clsZavroInterface.dwGetZavroPathsStructureFromFile("missing.bin", &paths), 1);
}

}  // namespace
