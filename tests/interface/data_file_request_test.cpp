// The checks of a data-file request: the outputs decide which memories are
// read, the range is read by its type against its limits, output names must
// be files that can be created, and in file mode the caller's files must be
// identified and go together. Every refusal leaves its validation word and
// the other four words 0.
#include <string>

#include "binary_files.h"
#include "interface/DataFileRequest.h"
#include "interface_fixture.h"
#include "test_files.h"

namespace {

using namespace interfacetest;
using namespace binaryfiles;

struct Request {
    std::string start, end;
    int rangeType = 0;
    int documents = 0, cotepe = 0, sintegra = 0;
    std::string base = "out";
    const char* mf = nullptr;
    const char* mfd = nullptr;
    bool fileMode = false;
};

class DataFileRequest : public InterfaceTest {
protected:
    // Before each test the printer is scripted to report build "310", which
    // PrinterModeTakesTheBuildAndTheKey later reads back from szBuild.
    void SetUp() override {
        InterfaceTest::SetUp();
        scriptBuild("310");
    }

    // Each call makes a new request and replaces the previous one, so the checks that follow
    // always read what this validation wrote. The tests expect 0 when it passes and 1 when it is
    // refused.
    int validate(const Request& r) {
        request = pNewMFMFDRequest();
        vSetRequestRange(*request, r.start.c_str(), r.end.c_str(), r.rangeType);
        vSetRequestOutputs(*request, r.documents, r.cotepe, r.sintegra, r.base.c_str());
        vSetRequestFiles(*request, r.mf, r.mfd);
        request->bFileMode = r.fileMode;
        return zavro.dwValidateMFMFDParameters(request.get());
    }
    // The validation word of a refused request, the other words 0.
    std::string refusedWith(int word) {
        char text[32];
        // The word is written as four hex digits followed by sixteen zeros. For example, 2307 is
        // 0x0903, which gives "09030000000000000000". The buffer holds those 20 characters and the
        // terminator.
        std::snprintf(text, sizeof text, "%04x0000000000000000", word);
        return text;
    }

    // The fixture keeps the request after validate returns, so each test can inspect the fields
    // that validation filled in.
    std::unique_ptr<ST_MF_MFD_INFO> request;
};

// Range type stays 0, a date range. The documents output is set to 1 so the request has an output
// besides its range.
Request dates(const std::string& start, const std::string& end) {
    Request r;
    r.start = start;
    r.end = end;
    r.documents = 1;
    return r;
}
// For range types 1 (CRZ) and 2 (COO) the start and end strings are counters, not dates.
Request counters(int rangeType, const std::string& start, const std::string& end) {
    Request r = dates(start, end);
    r.rangeType = rangeType;
    return r;
}
Request outputs(int rangeType, int documents, int cotepe, int sintegra) {
    Request r = counters(rangeType, "1", "2");
    // For a date range, the counter pair "1"–"2" would be refused as dates of another form. Type 0
    // therefore gets a valid date pair instead.
    if (rangeType == 0) r = dates("01012012", "02012012");
    r.rangeType = rangeType;
    r.documents = documents;
    r.cotepe = cotepe;
    r.sintegra = sintegra;
    return r;
}

TEST_F(DataFileRequest, RefusalsFromThePrinter) {
    const struct {
        const char* name;
        Request request;
        int word;
    } rows[] = {
        {"COTEPE file for a COO range", outputs(2, 0, 1, 0), 2307},
        {"Sintegra file for a CRZ range", outputs(1, 0, 0, 1), 2307},
        {"Sintegra file for a COO range", outputs(2, 0, 0, 1), 2307},
        {"COTEPE kind 5", outputs(0, 0, 5, 0), 2053},
        {"COTEPE kind 7", outputs(0, 0, 7, 0), 2053},
        {"PAF-ECF kind naming no COTEPE kind", outputs(0, 0, 13, 0), 2053},
        {"negative COTEPE kind", outputs(0, 0, -1, 0), 2053},
        {"range type 4", counters(4, "1", "2"), 2051},
        {"negative range type", counters(-1, "1", "2"), 2051},
        {"empty start", dates("", "02012012"), 1537},
        {"empty end", dates("01012012", ""), 1538},
        {"start date of no calendar", dates("32012012", "02012012"), 513},
        {"start date before 2000", dates("31121999", "02012012"), 513},
        {"start date of nine characters", dates("010120120", "02012012"), 513},
        {"start date with a letter", dates("0101201a", "02012012"), 513},
        {"end date after 01/01/2038", dates("01012012", "02012038"), 514},
        {"end date of another form", dates("01012012", "020112"), 514},
        {"end date before the start", dates("02012012", "01012012"), 1792},
        {"negative start CRZ", counters(1, "-1", "5"), 3073},
        {"start CRZ of nine characters", counters(1, "000000001", "5"), 3073},
        {"start CRZ that is no number", counters(1, "1a", "5"), 3073},
        {"end CRZ above 9999", counters(1, "1", "10000"), 3074},
        {"end CRZ before the start", counters(1, "10", "5"), 1792},
        {"end COO above 999999", counters(2, "1", "1000000"), 3074},
        {"end COO 0", counters(2, "0", "0"), 3074},
        {"end COO before the start", counters(2, "10", "5"), 1792},
    };
    // SCOPED_TRACE adds the row's name to any failure, since every row runs through the same two
    // checks.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(validate(row.request), 1);
        EXPECT_EQ(statusText(), refusedWith(row.word));
    }
}

TEST_F(DataFileRequest, RangesThatPass) {
    // Days are counted from 01/01/2000 as day 0. From 2000 to 2037 there are 38 years and 10 leap
    // days, so 38×365 + 10 = 13880. 05/03/2012 is 4383 days up to 2012, plus 64, giving 4447.
    ASSERT_EQ(validate(dates("01012000", "01012038")), 0);
    EXPECT_EQ(request->iStart, 0);
    EXPECT_EQ(request->iEnd, 13880);
    ASSERT_EQ(validate(dates("05032012", "06032012")), 0);
    EXPECT_EQ(request->iStart, 4447);
    EXPECT_EQ(request->iEnd, 4448);
    // The limits themselves pass: CRZ 0 to 9999 and COO up to 999999. One beyond either limit is
    // refused with 3074.
    ASSERT_EQ(validate(counters(1, "0", "9999")), 0);
    EXPECT_EQ(request->iStart, 0);
    EXPECT_EQ(request->iEnd, 9999);
    ASSERT_EQ(validate(counters(2, "1", "999999")), 0);
    EXPECT_EQ(request->iEnd, 999999);
}

TEST_F(DataFileRequest, EverythingBecomesTheWholeDateRangeWithADump) {
    // Range type 3 with empty dates would be refused as a date range (1537). Here validation
    // instead rewrites it as a full dump over the whole date range.
    Request r = outputs(3, 0xFFFF, 3, 1);
    r.start = r.end = "";
    ASSERT_EQ(validate(r), 0);
    EXPECT_EQ(request->iRangeType, 0);
    EXPECT_TRUE(request->bFullDump);
    EXPECT_STREQ(request->szStart, "01012000");
    EXPECT_STREQ(request->szEnd, "01012038");
    EXPECT_EQ(request->iStart, 0);
    EXPECT_EQ(request->iEnd, 13880);
}

// For each set of outputs, the table gives the memories to read and the COTEPE kind after
// validation. For example, kind 9 needs the MF, the MFD and the PAF and becomes kind 1, while kind
// 8 becomes 0.
TEST_F(DataFileRequest, OutputsDecideTheMemories) {
    const struct {
        int documents, cotepe, sintegra;
        bool mf, mfd, paf;
        int kindAfter;
    } rows[] = {
        {0, 1, 0, true, false, false, 1},  {0, 2, 0, false, true, false, 2}, {0, 3, 0, true, true, false, 3},
        {0, 9, 0, true, true, true, 1},    {0, 8, 0, true, true, true, 0},   {0x100, 0, 0, false, true, false, 0},
        {0, 0, 64, false, true, false, 0},
    };
    for (const auto& row : rows) {
        // Rows are traced by their COTEPE kind, so the last two rows, both of kind 0, share a
        // trace value.
        SCOPED_TRACE(row.cotepe);
        ASSERT_EQ(validate(outputs(0, row.documents, row.cotepe, row.sintegra)), 0);
        EXPECT_EQ(request->bMFNeeded, row.mf);
        EXPECT_EQ(request->bMFDNeeded, row.mfd);
        EXPECT_EQ(request->bPAFNeeded, row.paf);
        EXPECT_EQ(request->iCotepeKind, row.kindAfter);
        EXPECT_FALSE(request->bFileMode);
    }
}

TEST_F(DataFileRequest, PrinterModeTakesTheBuildAndTheKey) {
    // In printer mode, validation fills the build, the signature-key flag, 84 zero counters, an
    // 18-digit zero grand total and a 14-character date and time.
    ASSERT_EQ(validate(outputs(0, 1, 0, 0)), 0);
    EXPECT_STREQ(request->szBuild, "310");
    EXPECT_TRUE(request->bSignatureKey);
    EXPECT_STREQ(request->szCounters, std::string(84, '0').c_str());
    EXPECT_STREQ(request->szGrandTotal, std::string(18, '0').c_str());
    EXPECT_EQ(std::string(request->szDateTime).size(), 14u);
}

TEST_F(DataFileRequest, OutputNames) {
    Request r = outputs(0, 1, 9, 1);
    ASSERT_EQ(validate(r), 0);
    EXPECT_TRUE(zavrotest::listDir(".").empty()) << "the names are checked, no file is left";
    // A base inside a folder that does not exist cannot be created, so it is refused with 2055,
    // the same word as the too-long names below.
    r.base = "no_such_folder/out";
    EXPECT_EQ(validate(r), 1);
    EXPECT_EQ(statusText(), refusedWith(2055));
    // A base name longer than its field is refused, never cut to another name.
    r.base = std::string(1025, 'b');
    EXPECT_EQ(validate(r), 1);
    EXPECT_EQ(statusText(), refusedWith(2055));
    r.base = std::string(1024, 'b');
    EXPECT_EQ(validate(r), 1) << "too long for the file system, not for the field";
    EXPECT_EQ(statusText(), refusedWith(2055));
}

class DataFileRequestFromFiles : public DataFileRequest {
protected:
    // Writes the caller-side files for each test. spread_cut.bin is the first 60 bytes of
    // spread.bin, and the "segmented file without its trailer" row expects that cut to be refused.
    void SetUp() override {
        DataFileRequest::SetUp();
        zavrotest::writeFile("mf.bin", mfStream());
        zavrotest::writeFile("mf_other.bin", mfStream("ZA010000000000099999"));
        zavrotest::writeFile("mf_third.bin", mfImage("QR-P38 GXIII"));
        zavrotest::writeFile("mfd.bin", mfdImage());
        zavrotest::writeFile("dump.bin", "2.13ZAVR" + std::string(600, '\x22'));
        zavrotest::writeFile("third.bin", readingHeader('3') + "data");
        zavrotest::writeFile("spread.bin", spreadFile());
        zavrotest::writeFile("spread_cut.bin", spreadFile().substr(0, 60));
    }
    // Builds a request that starts from the date range 01/01–02/01/2012 of outputs(0, …). A
    // nullptr leaves that file unset.
    static Request fromFiles(int cotepe, int documents, const char* mf, const char* mfd) {
        Request r = outputs(0, documents, cotepe, 0);
        r.mf = mf;
        r.mfd = mfd;
        r.fileMode = true;
        return r;
    }
};

// A name whose first 1024 characters would name the MF file: "./" 509
// times, "mf.bin", and one more character.
std::string longName() {
    std::string name;
    // 509 × 2 = 1018 characters, and "mf.bin" brings the name to 1024. A cut at 1024 would
    // therefore name mf.bin, while the full 1025-character name ends in "mf.binx".
    for (int i = 0; i < 509; ++i) name += "./";
    return name + "mf.bin" + "x";
}
// This is a namespace-scope object, so the pointer from LONG_NAME.c_str() stored in a row stays
// valid for the whole test.
const std::string LONG_NAME = longName();

TEST_F(DataFileRequestFromFiles, FilesThatDoNotGoTogether) {
    const struct {
        const char* name;
        Request request;
    } rows[] = {
        {"MF file missing", fromFiles(1, 0, "missing.bin", nullptr)},
        {"MF file of another kind", fromFiles(1, 0, "mfd.bin", nullptr)},
        {"MFD file missing", fromFiles(0, 1, nullptr, "missing.bin")},
        {"MF file as the MFD file", fromFiles(0, 1, nullptr, "mf.bin")},
        {"MFD image of another printer", fromFiles(3, 0, "mf_other.bin", "mfd.bin")},
        {"MFD image of another generation", fromFiles(3, 0, "mf_third.bin", "mfd.bin")},
        {"day journal without the MF", fromFiles(0, 1, nullptr, "journal.bin")},
        {"kind-3 reading with the MF", fromFiles(3, 0, "mf.bin", "third.bin")},
        {"segmented file without its trailer", fromFiles(0, 1, nullptr, "spread_cut.bin")},
        // A name longer than its field is never cut to the name of another file.
        {"MF file name too long", fromFiles(1, 0, LONG_NAME.c_str(), nullptr)},
    };
    // The rows store only the name, so the journal only has to exist before the first validate
    // call.
    zavrotest::writeFile("journal.bin", dayJournal(SERIAL));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(validate(row.request), 1);
        // Every mismatch in the table is reported with the same validation word, 2824.
        EXPECT_EQ(statusText(), refusedWith(2824));
    }
    // The day journal that was refused alone passes when it comes with the MF.
    EXPECT_EQ(validate(fromFiles(3, 0, "mf.bin", "journal.bin")), 0) << "the day journal with the MF";
    EXPECT_EQ(sent(INTERNAL_DATA.pszCode), 0u) << "file mode asks the printer nothing";
}

TEST_F(DataFileRequestFromFiles, FilesThatPass) {
    ASSERT_EQ(validate(fromFiles(3, 0, "mf.bin", "mfd.bin")), 0);
    // Each file is identified by its kind: 1 for the MF file and 0 for the MFD image.
    EXPECT_EQ(request->stMFInfo.iKind, 1);
    EXPECT_EQ(request->stMFDInfo.iKind, 0);
    ASSERT_EQ(validate(fromFiles(0, 1, nullptr, "dump.bin")), 0);
    EXPECT_TRUE(request->bFullDump);
    ASSERT_EQ(validate(fromFiles(0, 1, nullptr, "third.bin")), 0);
    // From a segmented file, the grand total, the counters and the date and time are read from the
    // file rather than from the printer.
    ASSERT_EQ(validate(fromFiles(0, 1, nullptr, "spread.bin")), 0);
    EXPECT_STREQ(request->szGrandTotal, "000000000000123456");
    EXPECT_STREQ(request->szCounters, ("000042" + std::string(78, '0')).c_str());
    EXPECT_STREQ(request->szDateTime, "05032024235900");
    // The Z-reduction source is a file whatever the caller set.
    Request z = fromFiles(4, 0, nullptr, "mfd.bin");
    // Kind 4 is validated as a file source even though file mode is cleared, and the printer is
    // sent nothing.
    z.fileMode = false;
    ASSERT_EQ(validate(z), 0);
    EXPECT_TRUE(request->bFileMode);
    EXPECT_EQ(sent(INTERNAL_DATA.pszCode), 0u);
}

}  // namespace
