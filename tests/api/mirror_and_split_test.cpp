// The exports that work on files alone: the fiscal-memory reading mirror
// from an MF file (its output name, the Z-counter ceiling, its refusals and
// its EAD line) and the Ato COTEPE split, whose exports set their file-name
// option at every call, of the library's own files (the Z-reduction source
// among them). Neither touches the printer.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "binary_files.h"
#include "library_test.h"
#include "journal_dump.h"
#include "mf_files.h"
#include "mfd_image.h"
#include "test_files.h"

using namespace apitest;

namespace {

using binaryfiles::SERIAL;

// A fiscal memory with a user and one Z reduction a day for each CRZ given:
// of generations 1 and 2, or of the third behind its reading header.
std::string mfWithReductions(const std::vector<uint32_t>& crzs, bool third = false) {
    mftest::MFStream stream(false);
    stream.record(mftest::SERIALIZATION, 4400, 100, binaryfiles::serialization(SERIAL, "QR-P31 GXII"))
        .record(mftest::FISCALIZATION, 4401, 100,
                mftest::fiscalizationPayload("12.345.678/0001-95", "110.042.490.114", "", "ABCDEFGHIJ", 0x32, 0))
        .record(mftest::GT, 4401, 200, mftest::gtPayload(0));
    uint32_t day = 4402;
    for (uint32_t crz : crzs) {
        mftest::ZReduction z;
        z.crz = crz;
        z.coo = crz * 10;
        z.gross = 1000 * crz;
        stream.record(mftest::Z_REDUCTION, day++, 79200, mftest::zPayload(z));
    }
    return (third ? binaryfiles::readingHeader('1') : "") + stream.bytes();
}

// The mirror's lines that begin with the CRZ as its daily list writes it.
bool hasDayLine(const std::string& mirror, uint32_t crz) {
    char start[8];
    std::snprintf(start, sizeof start, "%04u ", crz);
    return mirror.find(std::string("\n") + start) != std::string::npos;
}

class MirrorExport : public ApiTest {
protected:
    int mirror(const char* base, const char* rangeKind, const char* start, const char* end) {
        return ZAVRO_Obter_Espelho_LMF(t("mf.bin"), t(base), t("0"), t(rangeKind), t(start), t(end));
    }
    Texts t;
};

TEST_F(MirrorExport, ZRangeHeldWithinTheCeiling) {
    const struct {
        int objectCeiling;  // 0: not known, the file's generation decides
        bool third;
        uint32_t last, first;
    } rows[] = {{0, false, 3000, 3001}, {0, true, 3500, 3501}, {3500, false, 3500, 3501}, {3000, true, 3000, 3001}};
    clsZavroInterface.bEAD = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.objectCeiling) + (row.third ? " third" : ""));
        clsZavroInterface.iCRZCeiling = row.objectCeiling;
        zavrotest::writeFile("mf.bin", mfWithReductions({row.last - 1, row.last, row.first}, row.third));
        ASSERT_EQ(mirror("lmf", "1", "1", "5000"), 0);
        const std::string text = zavrotest::readFile("lmfDOC_ESP.txt");
        EXPECT_TRUE(hasDayLine(text, row.last - 1));
        EXPECT_TRUE(hasDayLine(text, row.last));
        EXPECT_FALSE(hasDayLine(text, row.first));
        // Signing is on from loading: the EAD line ends the mirror.
        ASSERT_GT(text.size(), 259u);
        EXPECT_EQ(text.substr(text.size() - 259, 3), "EAD");
        EXPECT_TRUE(zavrotest::fileExists(SERIAL + "/Temp")) << "the work files' folder";
        std::remove("lmfDOC_ESP.txt");
    }
    EXPECT_TRUE(printer.frames().empty()) << "no printer command";
}

TEST_F(MirrorExport, DatesAndTheUnsignedMirror) {
    clsZavroInterface.bEAD = false;
    zavrotest::writeFile("mf.bin", mfWithReductions({1, 2, 3}));
    // Day 4402 is 20/01/2012: the first two days.
    ASSERT_EQ(mirror("dates", "0", "01012000", "21012012"), 0);
    const std::string text = zavrotest::readFile("datesDOC_ESP.txt");
    EXPECT_TRUE(hasDayLine(text, 1));
    EXPECT_TRUE(hasDayLine(text, 2));
    EXPECT_FALSE(hasDayLine(text, 3));
    EXPECT_EQ(text.find("EAD"), std::string::npos);
}

// A signing key that cannot sign (ZAVRO_EAD_KEY set to no key) fails the
// mirror: none is placed, and an earlier mirror of the name stays.
TEST_F(MirrorExport, AKeyThatCannotSignLeavesNoUnsignedMirror) {
    clsZavroInterface.bEAD = true;
    zavrotest::writeFile("mf.bin", mfWithReductions({1, 2}));
    zavrotest::writeFile("keptDOC_ESP.txt", "an earlier mirror\r\n");
    ASSERT_EQ(setenv("ZAVRO_EAD_KEY", "not a key", 1), 0);
    EXPECT_EQ(mirror("lmf", "1", "1", "2"), 1);
    EXPECT_EQ(mirror("kept", "1", "1", "2"), 1);
    unsetenv("ZAVRO_EAD_KEY");
    EXPECT_FALSE(zavrotest::fileExists("lmfDOC_ESP.txt"));
    EXPECT_EQ(zavrotest::readFile("keptDOC_ESP.txt"), "an earlier mirror\r\n");
    for (const std::string& name : zavrotest::listDir(workDir()))
        EXPECT_EQ(name.find('~'), std::string::npos) << "a temporary file left: " << name;
}

TEST_F(MirrorExport, Refusals) {
    zavrotest::writeFile("mf.bin", mfWithReductions({1}));
    const struct {
        const char* name;
        const char* kind;
        const char* start;
        const char* end;
        const char* status;
    } rows[] = {
        {"start CRZ 0", "1", "0", "5", "00070000000000000000"},
        {"start after the end", "1", "6", "5", "00070000000000000000"},
        {"range kind 2", "2", "1", "5", "00070000000000000000"},
        {"range kind of no number", "x", "1", "5", "00070000000000000000"},
        {"end date after 2038", "0", "01012012", "02012038", "00070000000000000000"},
        {"end date before the start", "0", "02012012", "01012012", "00070000000000000000"},
        {"date of no calendar", "0", "30022012", "01032012", "00070000000000000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mirror("bad", row.kind, row.start, row.end), 1);
        EXPECT_EQ(statusRecord(), row.status);
    }
    const std::pair<const char*, std::string> files[] = {
        {"missing file", ""},
        {"file cut short in its last record", mfWithReductions({1, 2}).substr(0, mfWithReductions({1, 2}).size() - 3)},
        {"MFD image", "MFD002" + std::string(200, '\0')},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        std::remove("mf.bin");
        if (!file.second.empty()) zavrotest::writeFile("mf.bin", file.second);
        EXPECT_EQ(mirror("bad", "1", "1", "5"), 1);
        EXPECT_EQ(statusRecord(), "08000000000000000000");
    }
    EXPECT_FALSE(zavrotest::fileExists("badDOC_ESP.txt"));
    zavrotest::writeFile("mf.bin", mfWithReductions({1}));
    EXPECT_EQ(mirror("no_such_folder/lmf", "1", "1", "5"), 1);
    EXPECT_EQ(statusRecord(), "08020000000000000000");
}

// A base whose mirror name the fan-out cannot take refuses the mirror with
// validation word 0x0802 before its work files are made, the status export
// telling why; an accepted one writes the mirror, and writes it again over
// the earlier one. The mirror "<base>DOC_ESP.txt" has the stem base + 7, and
// the longest name made beside it adds "~<pid>-<tag>.<pid>-<n>.tmp" (1 + 10
// + 1 + 3 + 1 + 10 + 1 + 10 + 4 = 41 characters with a process id and a
// count of ten digits): base + 48 <= 255, a base of 207 at the most.
TEST_F(MirrorExport, ABaseTooLongForTheNamesBesideTheMirrorIsRefusedEveryTime) {
    clsZavroInterface.bEAD = true;
    zavrotest::writeFile("mf.bin", mfWithReductions({1, 2}));
    const BaseNameJob job = {[&](const std::string& base) { return mirror(base.c_str(), "1", "1", "2"); },
                             {"DOC_ESP.txt"}, {"DOC_ESP.txt"}, "0802", true};
    ASSERT_EQ(job.run("out"), 0) << statusRecord();
    constexpr size_t LONGEST = 207;
    for (const size_t length : baseLengthsAround(LONGEST, true)) {
        SCOPED_TRACE("a base of " + std::to_string(length));
        expectTwoRuns(job, std::string(length, 'n'), length <= LONGEST);
    }
    EXPECT_TRUE(printer.frames().empty()) << "no printer command";
}

class SplitExports : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The splitter's own whole input, beside its tests.
        const std::string input = std::string(ZAVRO_TEST_SOURCE_DIR) + "/../writers/golden/split_whole_CTP.txt";
        zavrotest::writeFile("in_CTP.txt", zavrotest::readFile(input));
    }
    // The day files beside the input, the input left out.
    std::vector<std::string> dayFiles() {
        std::vector<std::string> names = zavrotest::listDir(".");
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const std::string& n) { return n == "in_CTP.txt" || n.find("zalog") == 0; }),
                    names.end());
        for (const std::string& name : names) std::remove(name.c_str());
        return names;
    }
    void writeZReductionSource(char kind, const std::string& code, std::string& source);
    Texts t;
};

TEST_F(SplitExports, EveryExportSetsItsOption) {
    const std::vector<std::string> byCRZ = {"in_CTP_0027.txt", "in_CTP_0028.txt"};
    ASSERT_EQ(ZAVRO_Obter_AtoCOTEPE_SeparadoEX(t("in_CTP.txt"), 1), 0);
    const std::vector<std::string> perDay = dayFiles();
    ASSERT_EQ(perDay.size(), 2u);
    EXPECT_NE(perDay, byCRZ);
    // The option of the call before does not carry over.
    ASSERT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado(t("in_CTP.txt")), 0);
    EXPECT_EQ(dayFiles(), byCRZ);
    ASSERT_EQ(CZAVRO_Obter_AtoCOTEPE_Separado_EX(t("in_CTP.txt"), 1), 0);
    EXPECT_EQ(dayFiles(), perDay);
    ASSERT_EQ(ZAVRO_Separar_AtoCOTEPE(t("in_CTP.txt")), 0);
    EXPECT_EQ(dayFiles(), byCRZ);
    ASSERT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("in_CTP.txt"), 0), 0);
    EXPECT_EQ(dayFiles(), byCRZ);
    EXPECT_EQ(ZAVRO_Separar_AtoCOTEPE(t("missing_CTP.txt")), 1);
    EXPECT_TRUE(printer.frames().empty()) << "no printer command";
}

// A split removes the temporary files that killed splits left beside its
// day files: a gone process's of each form, and the earlier day file one
// kept aside; nothing of a living process, and none of the caller's files
// that only look like them.
TEST_F(SplitExports, ASplitRemovesWhatKilledSplitsLeft) {
    const std::string gone = std::to_string(zavrotest::endedProcess());
    const std::string living = std::to_string(static_cast<long>(getppid()));
    const std::vector<std::string> left = {"in_CTP_0027.txt." + gone + "-0.tmp", "in_CTP_0028~" + gone + "-502",
                                           "in_CTP_0028.txt." + gone + "-3.kept"};
    const std::vector<std::string> kept = {"in_CTP_0027.txt." + living + "-0.tmp",
                                           "in_CTP_0028~" + living + "-502",
                                           "in_CTP_0028.txt." + living + "-3.kept",
                                           "in_CTP_0028~" + gone + "-k2q",
                                           "in_CTP_0027~2024-backup.txt",
                                           "in_CTP_0027~" + gone + "-backup.txt",
                                           "in_CTP_0028~" + gone + "-502.bak",
                                           "in_CTP_0028.txt." + gone + "-3.kept.old",
                                           "in_CTP_0027.txt.bak",
                                           "in_CTP.txt." + gone + "-0.tmp.old"};
    for (const std::string& name : left) zavrotest::writeFile(name, "E01 part of a day file");
    for (const std::string& name : kept) zavrotest::writeFile(name, "kept");
    ASSERT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("in_CTP.txt"), 0), 0);
    for (const std::string& name : left) EXPECT_FALSE(zavrotest::fileExists(name)) << name;
    for (const std::string& name : kept) EXPECT_EQ(zavrotest::readFile(name), "kept") << name;
    EXPECT_EQ(zavrotest::readFile("in_CTP_0027.txt").compare(0, 3, "E01"), 0);
    EXPECT_EQ(zavrotest::readFile("in_CTP_0028.txt").compare(0, 3, "E01"), 0);
}

// The second day of the input renumbered from CRZ 28 to 5028 (its E12, E13
// and E18 at 47-52, its two E16 at 69-74, E01's last CRZ at 122-127): a CRZ
// above the splitter's day table. The split refuses the file rather than
// drop that day, with either option, and leaves no day file.
TEST_F(SplitExports, ADayAboveTheDayTableIsRefused) {
    std::string input = zavrotest::readFile("in_CTP.txt");
    size_t renumbered = 0;
    for (size_t at = 0; at < input.size();) {
        const size_t end = input.find("\r\n", at);
        const std::string code = input.substr(at, 3);
        const size_t crzAt = code == "E16" ? 68 : code == "E01" ? 121 : 46;
        if ((code == "E01" || code == "E12" || code == "E13" || code == "E16" || code == "E17" || code == "E18") &&
            input.compare(at + crzAt, 6, "000028") == 0) {
            input.replace(at + crzAt, 6, "005028");
            ++renumbered;
        }
        if (end == std::string::npos) break;
        at = end + 2;
    }
    ASSERT_EQ(renumbered, 6u);
    zavrotest::writeFile("in_CTP.txt", input);
    EXPECT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("in_CTP.txt"), 0), 1);
    EXPECT_EQ(dayFiles(), std::vector<std::string>{});
    EXPECT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("in_CTP.txt"), 1), 1);
    EXPECT_EQ(dayFiles(), std::vector<std::string>{});
    EXPECT_EQ(zavrotest::readFile("in_CTP.txt"), input) << "the input is only read";
}

// A third-generation reading of the kind given (3: the printer's Z-reduction
// data, whose Z reduction is its opening alone; 2: a journal reading, whose Z
// reduction has its body): the settings with COO 10 and CRZ 4, a coupon of
// one item paid in cash (COO 11) and the Z reduction that closes CRZ 5
// (COO 12).
std::string readingWithACouponAndAZReduction(char kind) {
    mfdimage::Sale rice;
    rice.text = {"Ta", 2, "UN", "ARZ-01", mfdimage::CodeEncoding::CHARACTERS, "ARROZ TIPO 1", false};
    rice.unitPrice = 1000;
    journal_dump::ReadingHeader header;
    header.serial = mfdimage::Serialization().serial;
    header.kindDigit = kind;
    mfdimage::ImageBuilder image;
    image.raw(journal_dump::readingHeader(header))
        .serialization(mfdimage::Serialization())
        .fiscalization(mfdimage::Fiscalization())
        .settingsBlock(mfdimage::sampleBodyThird({10, 4, 1, 0, 0, 0, 0, 0, 0, 0}))
        .couponStart(8421, 36000)
        .sale(rice)
        .payment(1, 1000)
        .couponEnd(8421, 36060);
    if (kind == '3')
        image.kind3ZReduction(mfdimage::ReportFrame());
    else
        image.zReduction(mfdimage::ReportFrame(), mfdimage::sampleBodyThird({12, 5, 1, 0, 1, 0, 0, 0, 0, 0}));
    image.endTables({}, {}, kind == '3');
    return image.str();
}

// The files a split of the input could have made beside it: by CRZ
// ("<base>_NNNN.txt") or per day ("ZA0NNNNN.DMY", the printer's folder
// being no file).
std::vector<std::string> dayFilesBeside(const std::string& input) {
    const std::string base = input.substr(0, input.rfind('.')) + "_";
    std::vector<std::string> found;
    for (const std::string& name : zavrotest::listDir(".")) {
        struct stat st;
        const bool file = ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (file && (name.compare(0, base.size(), base) == 0 || name.compare(0, 3, "ZA0") == 0))
            found.push_back(name);
    }
    return found;
}

// The lines of one register of a COTEPE file.
std::vector<std::string> registerLines(const std::string& file, const std::string& code) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < file.size();) {
        size_t end = file.find("\r\n", at);
        if (end == std::string::npos) end = file.size();
        if (file.compare(at, 3, code) == 0) lines.push_back(file.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The Z-reduction source ("RZ ", COTEPE kind 4) of the base "rz" that the
// library writes from that reading of the kind given, into source: the E01
// generation code given (113-115), no E12 line, one E16 "RZ" of CRZ 5.
void SplitExports::writeZReductionSource(char kind, const std::string& code, std::string& source) {
    zavrotest::writeFile("reading.bin", readingWithACouponAndAZReduction(kind));
    ASSERT_EQ(ZAVRO_Obter_Dados_Arquivos_MF_MFD(t("01012023"), t("31012023"), 0, 0, 4, 0, t("rz"), t(""),
                                                t("reading.bin")),
              0)
        << statusRecord();
    source = zavrotest::readFile("rz_CTP.txt");
    ASSERT_EQ(source.substr(112, 3), code);
    ASSERT_TRUE(registerLines(source, "E12").empty());
    const std::vector<std::string> reductions = registerLines(source, "E16");
    ASSERT_EQ(reductions.size(), 1u);
    ASSERT_EQ(reductions[0].substr(68, 8), "000005RZ");
}

// The Z-reduction source that the library writes from the printer's
// Z-reduction data holds no E12 line: its day is found by its E16 of kind
// "RZ", as a detail-memory part's. The day file of CRZ 5 holds the source's
// E02 and every line of E14 to E21 (the coupon, its item, the Z line, its
// payment, the placeholders of the Z's details), its E01 narrowed to CRZ 5
// and dated by the coupon. With per-day names it is refused, as a
// detail-memory part is, with no day file left.
TEST_F(SplitExports, TheZReductionSourceOfTheLibrarySplitsIntoItsDay) {
    std::string source;
    ASSERT_NO_FATAL_FAILURE(writeZReductionSource('3', "RZ ", source));
    const std::vector<std::string> coupons = registerLines(source, "E14");
    ASSERT_EQ(coupons.size(), 1u);

    EXPECT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("rz_CTP.txt"), 1), 1);
    EXPECT_EQ(dayFilesBeside("rz_CTP.txt"), std::vector<std::string>{});
    ASSERT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("rz_CTP.txt"), 0), 0);
    const std::string day = zavrotest::readFile("rz_CTP_0005.txt");
    const std::string e01 = registerLines(source, "E01").at(0);
    const std::string date = coupons[0].substr(58, 8);
    EXPECT_EQ(registerLines(day, "E01"),
              std::vector<std::string>{e01.substr(0, 115) + "000005000005" + date + date + e01.substr(143)});
    for (const char* code : {"E02", "E14", "E15", "E16", "E17", "E18", "E21"}) {
        EXPECT_FALSE(registerLines(day, code).empty()) << code;
        EXPECT_EQ(registerLines(day, code), registerLines(source, code)) << code;
    }
    EXPECT_EQ(zavrotest::readFile("rz_CTP.txt"), source) << "the input is only read";
}

// From a journal reading the Z-reduction source's E01 names no generation
// code (its identification is the detail memory's, which a Z-reduction
// source leaves out): the file has the E16 "RZ", E17 and E18 lines of CRZ 5
// but no E12, so no day could be split from it. The split is refused, with
// either option, rather than succeed with the day in no file.
TEST_F(SplitExports, AZReductionSourceWithoutItsCodeIsRefused) {
    std::string source;
    ASSERT_NO_FATAL_FAILURE(writeZReductionSource('2', "   ", source));
    for (const int option : {0, 1}) {
        EXPECT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t("rz_CTP.txt"), option), 1) << option;
        EXPECT_EQ(dayFilesBeside("rz_CTP.txt"), std::vector<std::string>{}) << option;
    }
}

// A day file's name, and the longest name made beside it (its temporary
// name written in one step: the name without ".txt" and 41 characters more),
// must fit the folder's limit of 255 characters. An input of base 209
// ("<base>_0027.txt": 209 + 5 + 41 = 255) splits, and splits again over its
// earlier day files; one of base 210 is refused before any file is made.
TEST_F(SplitExports, DayNamesNearTheFileNameLimit) {
    const std::string input = zavrotest::readFile("in_CTP.txt");
    for (const size_t base : {209u, 210u}) {
        SCOPED_TRACE(base);
        const std::string name = std::string(base, 'c') + ".txt";
        zavrotest::writeFile(name, input);
        const bool fits = base == 209;
        const std::vector<std::string> days = {std::string(base, 'c') + "_0027.txt",
                                               std::string(base, 'c') + "_0028.txt"};
        for (int run = 1; run <= 2; ++run) {
            EXPECT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(t(name), 0), fits ? 0 : 1) << "run " << run;
            EXPECT_EQ(dayFilesBeside(name), fits ? days : std::vector<std::string>{}) << "run " << run;
        }
        EXPECT_EQ(zavrotest::readFile(name), input);
    }
}

TEST_F(SplitExports, ResultLines) {
    logAt(1);
    ZAVRO_Separar_AtoCOTEPE(t("in_CTP.txt"));
    ZAVRO_Separar_AtoCOTEPE(t("missing_CTP.txt"));
    const std::vector<std::string> lines = dayLogLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[lines.size() - 4], "HLO {\"0\"}");
    EXPECT_EQ(lines[lines.size() - 1], "HLO {\"1\"}");
}

}  // namespace
