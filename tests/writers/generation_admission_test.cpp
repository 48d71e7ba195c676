// What a generation job lets through to its writers, read back from the
// files: the request words of the mirror and the XML, the range rules of
// the five families for every range type, the COTEPE mode gates with the
// E01 source rule and the end's placeholders, the print-only-after-open-day
// flag, the printer model, the fiscal-memory reading's opening block and the
// Sintegra identity.
#include <cstring>

#include "generation_fixture.h"
#include "mirror_fixture.h"
#include "register_file_fixture.h"

using namespace gentest;
using mirrortest::latin1;
using regtest::field;
using regtest::recordsOf;

namespace {

// Day numbers count from day 0 as 20000101, as the calendar rows below show: 2000 to 2024 is 24 ×
// 365 + 6 leap days = 8766, plus January's 31 and February's 29 gives 8826, the first of March;
// 8827 is the second.
constexpr int DAY_2024_03_01 = 8826;
constexpr int DAY_2024_03_02 = 8827;
// The marker each family's record must carry to be found. It reads back zero-padded: "000777" in a
// six-position field and "000000000777" in the Sintegra 60A's twelve positions.
constexpr int MARK_COO = 777;

// Whether a record of the register carries the text at the positions.
bool anyRecord(const std::string& file, const std::string& code, int from, int to, const std::string& text) {
    // The whole field is compared exactly, so the padding is part of the expected text. A register
    // with no record of the code gives false.
    for (const std::string& r : recordsOf(file, code))
        if (field(r, from, to) == text) return true;
    return false;
}

// A fiscal coupon's header as the analyser hands it, under the given COO.
void xmlCoupon(DOCGEN& g, int date, int counter, int docBit, int coo) {
    // Only the COO of the fixture counters is replaced, so the XML can be searched for this coupon
    // alone. The zeroed customer data stands for a coupon without a customer.
    const STHEADERDATA h = mirrortest::header();
    STCOUNTERS c = mirrortest::counters();
    c.iCOO = coo;
    const STCUSTOMERDATA none{};
    g.vXMLPrintHeader(date, counter, docBit, DOCESP::FISCAL_COUPON, &h, &none, &c, date, 36000, false, "");
}

// Gives the XML text searched for a coupon; for 101 it is coo="101".
std::string cooAttribute(int coo) { return "coo=\"" + std::to_string(coo) + "\""; }

// ---- Request words ----

struct WordRow {
    // One word feeds both documentWord and xmlWord, so each row records how a single value splits
    // between the mirror and the XML file.
    int word;
    bool mirrorFile;
    bool mirrorCoupon;
    bool mirrorReceipt;
    bool xmlFile;
    bool xmlCoupon;
    bool xmlCancellation;
};

class GenerationAdmissionTest : public GenerationTest {};

TEST_F(GenerationAdmissionTest, RequestWordChoosesTheMirrorAndTheXmlTypes) {
    // 0x8000 alone expects the XML with both coupon and cancellation. 0x0101 differs from 0x0100
    // by the low bit, which brings the mirror file with its coupon but not its receipt. 0xFFFF
    // contains both of those bits, yet expects no XML file at all.
    const WordRow rows[] = {
        {0xFFFF, true, true, true, false, false, false},
        {0x8000, false, false, false, true, true, true},
        {0x0101, true, true, false, true, true, false},
        {0x0100, false, false, false, true, true, false},
    };
    for (const WordRow& row : rows) {
        JobSettings settings;
        settings.documentWord = row.word;
        settings.xmlWord = row.word;
        // Each expected flag is decided by one marker: "CUPOM 101" and "RECIBO 102" in the mirror,
        // COO 101 as a coupon and COO 102 as a cancellation in the XML.
        const JobFiles files = runJob(settings, [](DOCGEN& g) {
            g.vESPPrintText(DAY_2024_03_01, 0, DOCGEN::DOC_FISCAL_COUPON, "CUPOM 101", false);
            g.vESPPrintText(DAY_2024_03_01, 0, DOCGEN::DOC_NON_FISCAL_RECEIPT, "RECIBO 102", false);
            xmlCoupon(g, DAY_2024_03_01, 0, DOCGEN::DOC_FISCAL_COUPON, 101);
            xmlCoupon(g, DAY_2024_03_01, 0, DOCGEN::DOC_CANCELLATION, 102);
        });
        // The trace shows the word in hex, so a failing expectation names its row.
        SCOPED_TRACE(testing::Message() << std::hex << "word 0x" << row.word);
        EXPECT_FALSE(files.failed);
        EXPECT_EQ(files.present[GenerationFiles::MIRROR], row.mirrorFile);
        EXPECT_EQ(files.mirror().find("CUPOM 101") != std::string::npos, row.mirrorCoupon);
        EXPECT_EQ(files.mirror().find("RECIBO 102") != std::string::npos, row.mirrorReceipt);
        EXPECT_EQ(files.present[GenerationFiles::XML], row.xmlFile);
        EXPECT_EQ(files.xml().find(cooAttribute(101)) != std::string::npos, row.xmlCoupon);
        EXPECT_EQ(files.xml().find(cooAttribute(102)) != std::string::npos, row.xmlCancellation);
    }
}

// ---- Range rules ----

// One call of each family's range-tested member at the date and counter,
// each carrying COO 777 (the Sintegra 60A its amount 777), and the Z
// reduction without which the PAF-ECF file would be the no-reduction notice.
void feedMarks(DOCGEN& g, int date, int counter) {
    g.vCTPSaveRegisterE16(date, counter, nullptr, 0, nullptr, MARK_COO, 12, 0, 0, 16, "CN", "20240302", "120000");
    g.vPAFSaveRegisterR06(date, counter, nullptr, 0, nullptr, MARK_COO, 12, 0, 0, "CN", "20240302", "120000");
    // This Z reduction carries COO 800, so its R06 never matches the "000777" that marksOf looks
    // for.
    g.vPAFSaveRegisterR06(date, counter, nullptr, 0, nullptr, 800, 0, 0, 0, "RZ", "20240302", "220000");
    g.vESPPrintText(date, counter, DOCGEN::DOC_MANAGERIAL_REPORT, "MARCA 777", false);
    xmlCoupon(g, date, counter, DOCGEN::DOC_FISCAL_COUPON, MARK_COO);
    g.vSINSave60A(date, counter, "1800", MARK_COO);
}

struct Marks {
    bool cotepe;
    bool paf;
    bool mirror;
    bool xml;
    bool sintegra;
};

Marks marksOf(const JobFiles& f) {
    // The fields read are positions 47 to 52 of E16 and R06, and 36 to 47 of the 60A record. The
    // mirror and the XML are searched anywhere in the text.
    return {anyRecord(f.cotepe(), "E16", 47, 52, "000777"), anyRecord(f.paf(), "R06", 47, 52, "000777"),
            f.mirror().find("MARCA 777") != std::string::npos, f.xml().find(cooAttribute(MARK_COO)) != std::string::npos,
            anyRecord(f.sintegra(), "60A", 36, 47, "000000000777")};
}

struct RangeRow {
    const char* what;
    int type;
    int first;
    int last;
    int date;
    int counter;
    Marks expected;
};

TEST_F(GenerationAdmissionTest, EveryRangeRuleForEveryRangeType) {
    // Type 0 tests the date. In its rows the counters (999999, −5, even a day number) would fail
    // any counter test, so the date alone decides. Under types 1 and 2 the counter decides, not
    // the carried COO 777; the "COO inside" row passes the XML although 777 lies outside 100 to
    // 200. Under COO ranges the PAF-ECF and Sintegra records stay out even inside. COTEPE E16
    // passes every CRZ and COO row, and types 3 and −1 let nothing through.
    const RangeRow rows[] = {
        {"date inside", 0, DAY_2024_03_01, DAY_2024_03_02, DAY_2024_03_01, 999999, {true, true, true, true, true}},
        {"date on the last day", 0, DAY_2024_03_01, DAY_2024_03_02, DAY_2024_03_02, -5,
         {true, true, true, true, true}},
        {"date after", 0, DAY_2024_03_01, DAY_2024_03_02, DAY_2024_03_02 + 1, 16, {false, false, false, false, false}},
        {"date before", 0, DAY_2024_03_01, DAY_2024_03_02, DAY_2024_03_01 - 1, DAY_2024_03_01,
         {false, false, false, false, false}},
        {"CRZ inside", 1, 15, 16, 0, 15, {true, true, true, true, true}},
        {"CRZ after", 1, 15, 16, DAY_2024_03_01, 17, {true, false, false, false, false}},
        {"COO inside", 2, 100, 200, 0, 200, {true, false, true, true, false}},
        {"COO before", 2, 100, 200, 150, 99, {true, false, false, false, false}},
        {"type 3", 3, 0, 999999, DAY_2024_03_01, 150, {false, false, false, false, false}},
        {"type -1", -1, 0, 999999, DAY_2024_03_01, 150, {false, false, false, false, false}},
    };
    for (const RangeRow& row : rows) {
        JobSettings settings;
        settings.type = row.type;
        settings.first = row.first;
        settings.last = row.last;
        // Each row runs a fresh job, so nothing written under one range type can reach another
        // row's files.
        const Marks got = marksOf(runJob(settings, [&](DOCGEN& g) { feedMarks(g, row.date, row.counter); }));
        SCOPED_TRACE(row.what);
        EXPECT_EQ(got.cotepe, row.expected.cotepe);
        EXPECT_EQ(got.paf, row.expected.paf);
        EXPECT_EQ(got.mirror, row.expected.mirror);
        EXPECT_EQ(got.xml, row.expected.xml);
        EXPECT_EQ(got.sintegra, row.expected.sintegra);
    }
}

TEST_F(GenerationAdmissionTest, RangeIsKeptAsGivenAndDatesBecomeCalendarDays) {
    struct Row {
        int day;
        const char* date;
    };
    // The rows cover the leap day of 2000 (day 59), the last day of that 366-day year (365), the
    // first day after it (366), the leap day of 2004 (1520) and day 13880, the first of 2038.
    const Row rows[] = {{0, "20000101"},    {59, "20000229"},   {365, "20001231"},
                        {366, "20010101"}, {1520, "20040229"}, {13880, "20380101"}};
    for (const Row& row : rows) {
        char text[9] = {};
        DOCGEN::vDwordToCotepeDate(row.day, text);
        EXPECT_STREQ(text, row.date) << row.day;
    }
    DOCGEN g(2);
    // The arguments go first, last, type. The range is read back unchanged, with no clamping of
    // day 13880.
    g.iSetRange(0, 13880, 0);
    int first = -1, last = -1, type = -1;
    g.iGetRange(&first, &last, &type);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 13880);
    EXPECT_EQ(type, 0);
}

// ---- COTEPE modes ----

struct SourceRow {
    int mode;
    const char* source;
    bool stored;
};

TEST_F(GenerationAdmissionTest, RegisterE01FollowsTheSourceOfTheMode) {
    const SourceRow rows[] = {
        {1, "MF", true},    {1, "MFD", false}, {2, "MF", false},   {2, "MFD", true},   {3, "MF", true},
        {3, "XYZ", true},   {4, "RZ ", true},  {4, "RZ", false},   {4, "MFD", false},  {5, "MF", false},
    };
    for (const SourceRow& row : rows) {
        JobSettings settings;
        settings.cotepeMode = row.mode;
        const JobFiles files = runJob(settings, [&](DOCGEN& g) {
            g.vCTPSetRegisterE01(SERIAL, 0, "ECF-IF", "OUTRAMARCA", MODEL, "", "", "", "", "", row.source);
        });
        const auto e01 = recordsOf(files.cotepe(), "E01");
        // An E01 record is written in every row; the source only decides whether the caller's
        // brand "OUTRAMARCA" reaches it.
        ASSERT_EQ(e01.size(), 1u) << row.mode << " " << row.source;
        EXPECT_EQ(e01[0].find("OUTRAMARCA") != std::string::npos, row.stored) << row.mode << " " << row.source;
    }
}

struct ModeRow {
    int mode;
    bool file;
    bool fiscalMemoryRegister;
    bool detailRegister;
    bool userRegister;
    bool zReduction;
};

// E08 is on the fiscal-memory side, E16 on the detail side with the range,
// E02 wants any mode; at the end E12 is written, or its placeholder, in the
// modes whose placeholders cover it (the fiscal-memory part and the whole
// file), never in the detail-memory mode.
TEST_F(GenerationAdmissionTest, ModeGatesAndTheEndOfEachMode) {
    // Mode 0 writes no COTEPE file. Mode 1 takes the fiscal-memory side, mode 2 the detail side,
    // and modes 3 to 5 both. Only modes 1 and 3 end with an E12.
    const ModeRow rows[] = {
        {0, false, false, false, false, false}, {1, true, true, false, true, true},
        {2, true, false, true, true, false},    {3, true, true, true, true, true},
        {4, true, true, true, true, false},     {5, true, true, true, true, false},
    };
    for (const ModeRow& row : rows) {
        JobSettings settings;
        settings.cotepeMode = row.mode;
        const JobFiles files = runJob(settings, [](DOCGEN& g) {
            g.vCTPSaveRegisterE08(SERIAL, 0, MODEL, CNPJ, "ZM0100000000000777");
            g.vCTPSaveRegisterE16(DAY_2024_03_01, 0, nullptr, 0, nullptr, MARK_COO, 12, 0, 0, 16, "CN", "20240301",
                                  "120000");
            g.vCTPSetRegisterE02(SERIAL, 0, MODEL, CNPJ, IE, "PADARIA MODO", "RUA DAS FLORES", "20230120", "090000",
                                 "000001", "000000000000150000", "01");
        });
        SCOPED_TRACE(row.mode);
        EXPECT_FALSE(files.failed);
        EXPECT_EQ(files.present[GenerationFiles::COTEPE], row.file);
        // E08's positions 59 to 76 hold the whole eighteen-character text handed in.
        EXPECT_EQ(anyRecord(files.cotepe(), "E08", 59, 76, "ZM0100000000000777"), row.fiscalMemoryRegister);
        EXPECT_EQ(anyRecord(files.cotepe(), "E16", 47, 52, "000777"), row.detailRegister);
        EXPECT_EQ(files.cotepe().find("PADARIA MODO") != std::string::npos, row.userRegister);
        // The feed writes no E12, so any E12 counted here can only come from the end of the job.
        EXPECT_EQ(!recordsOf(files.cotepe(), "E12").empty(), row.zReduction);
    }
}

// ---- The print-only-after-open-day flag ----

struct Probe {
    const char* what;
    bool stoppedByFlag;
    Feed feed;
    std::function<bool(const JobFiles&)> seen;
};

// Each probe pairs a feed with a check of the files. stoppedByFlag marks the members tested by the
// range, the only ones the flag is expected to hold back.
std::vector<Probe> flagProbes() {
    const int d = DAY_2024_03_01;
    // The first four probes are range-tested members of the COTEPE, PAF-ECF, mirror and XML
    // families. The rest come from writers the flag must not touch: identity and mode registers,
    // the reading's opening, the journal header and the Sintegra records.
    return {
        {"COTEPE register tested by the range", true,
         [=](DOCGEN& g) {
             // The day matches the job's one-day range, so only the flag can keep this record out.
             g.vCTPSaveRegisterE16(d, 0, nullptr, 0, nullptr, MARK_COO, 12, 0, 0, 16, "CN", "20240301", "120000");
         },
         [](const JobFiles& f) { return anyRecord(f.cotepe(), "E16", 47, 52, "000777"); }},
        {"PAF-ECF register tested by the range", true,
         [=](DOCGEN& g) {
             g.vPAFSaveRegisterR06(d, 0, nullptr, 0, nullptr, MARK_COO, 12, 0, 0, "CN", "20240301", "120000");
         },
         [](const JobFiles& f) { return anyRecord(f.paf(), "R06", 47, 52, "000777"); }},
        {"mirror line", true,
         [=](DOCGEN& g) { g.vESPPrintText(d, 0, DOCGEN::DOC_MANAGERIAL_REPORT, "MARCA 777", false); },
         [](const JobFiles& f) { return f.mirror().find("MARCA 777") != std::string::npos; }},
        {"XML coupon", true, [=](DOCGEN& g) { xmlCoupon(g, d, 0, DOCGEN::DOC_FISCAL_COUPON, MARK_COO); },
         [](const JobFiles& f) { return f.xml().find(cooAttribute(MARK_COO)) != std::string::npos; }},
        {"COTEPE E01 by its source", false,
         [](DOCGEN& g) {
             g.vCTPSetRegisterE01(SERIAL, 0, "ECF-IF", "OUTRAMARCA", MODEL, "", "", "", "", "", "MF");
         },
         [](const JobFiles& f) { return f.cotepe().find("OUTRAMARCA") != std::string::npos; }},
        {"COTEPE fiscal-memory register by the mode", false,
         [](DOCGEN& g) { g.vCTPSaveRegisterE08(SERIAL, 0, MODEL, CNPJ, "ZM0100000000000777"); },
         [](const JobFiles& f) { return anyRecord(f.cotepe(), "E08", 59, 76, "ZM0100000000000777"); }},
        {"COTEPE E12 in the whole-file mode", false,
         [=](DOCGEN& g) {
             g.vCTPSetRegisterE12(d, 0, SERIAL, 0, MODEL, "01", "000777", "000900", "000002", "20240301",
                                  "20240301", "220000", "00000000004650", 'N');
         },
         [](const JobFiles& f) { return anyRecord(f.cotepe(), "E12", 47, 52, "000777"); }},
        {"PAF-ECF R01 by the switch", false,
         [](DOCGEN& g) {
             g.vPAFSetRegisterR01(SERIAL, 0, "ECF-IF", "OUTRAMARCA", MODEL, "", "", "", "", "", "", "", "", "", "",
                                  "", "", "", "", "", "");
         },
         [](const JobFiles& f) { return f.paf().find("OUTRAMARCA") != std::string::npos; }},
        {"mirror reading opening by docType 4", false,
         [](DOCGEN& g) { g.vESPPrintLMFinit(DOCGEN::DOC_MEMORY_READING, 0, 0, 0, 16, 2, 5, 0); },
         [](const JobFiles& f) { return f.mirror().find(latin1("LEITURA MEMÓRIA FISCAL")) != std::string::npos; }},
        {"mirror journal header, always", false, [](DOCGEN& g) { g.vESPPrintLMFjournalHeader(7, true); },
         [](const JobFiles& f) { return f.mirror().find(latin1("Usuário:007")) != std::string::npos; }},
        {"Sintegra item", false,
         [=](DOCGEN& g) {
             g.iSINAddItem(d, MARK_COO, 0, 1, "7891000100101", 1000, "CAFE", "UN", 1500, 1500, "1800", 270);
         },
         [](const JobFiles& f) { return anyRecord(f.sintegra(), "60I", 34, 39, "000777"); }},
        {"Sintegra 60A", false, [=](DOCGEN& g) { g.vSINSave60A(d, 0, "1800", MARK_COO); },
         [](const JobFiles& f) { return anyRecord(f.sintegra(), "60A", 36, 47, "000000000777"); }},
    };
}

// The flag is set before the probes and cleared after them; then comes the
// day's Z reduction, which the PAF-ECF file needs to hold registers.
TEST_F(GenerationAdmissionTest, FlagStopsOnlyTheRangeTestedMembersOfFourFamilies) {
    // The probes are built once and run in both passes. The flag is the only setting that changes
    // between the two runs.
    const std::vector<Probe> probes = flagProbes();
    for (bool flag : {false, true}) {
        JobSettings settings;
        settings.first = DAY_2024_03_01;
        settings.last = DAY_2024_03_01;
        const JobFiles files = runJob(settings, [&](DOCGEN& g) {
            if (flag) g.vSetPrintOnlyAfterOpenDay();
            for (const Probe& p : probes) p.feed(g);
            // Clearing the flag before the Z reduction and the Sintegra 60D and 60I saves keeps
            // those closing records in both passes. The probes' records then stand in files that
            // are otherwise alike.
            g.vUnSetPrintOnlyAfterOpenDay();
            g.vPAFSaveRegisterR06(DAY_2024_03_01, 0, nullptr, 0, nullptr, 800, 0, 0, 0, "RZ", "20240301", "220000");
            g.vSINSave60D();
            g.vSINSave60I();
            g.vSINClear60DI();
        });
        EXPECT_FALSE(files.failed);
        for (const Probe& p : probes)
            EXPECT_EQ(p.seen(files), !(flag && p.stoppedByFlag)) << p.what << (flag ? ", flag set" : ", flag clear");
    }
}

// ---- Printer model ----

// Model 3 prints the third-generation report and gives the register writers
// 3500 Z-reduction slots; any other model the base report and 3000 slots. A
// Z reduction beyond the slots is left out, and the job fails.
TEST_F(GenerationAdmissionTest, ModelChoosesTheRecordsAndTheSlots) {
    struct Row {
        int model;
        const char* crz;
        bool fits;
    };
    // Model 3 fits CRZ 3500 but not 3501, and model 2 fits 3000 but not 3001. Model 1 gets the
    // same 3000 slots as model 2.
    const Row rows[] = {{3, "003500", true}, {3, "003501", false}, {2, "003000", true},
                        {2, "003001", false}, {1, "003001", false}};
    for (const Row& row : rows) {
        JobSettings settings;
        settings.model = row.model;
        const JobFiles files = runJob(settings, [&](DOCGEN& g) {
            // The same CRZ is fed to the COTEPE E12 and the PAF-ECF R02, so both families are
            // checked against the one slot limit.
            g.vCTPSetRegisterE12(DAY_2024_03_01, 0, SERIAL, 0, MODEL, "01", row.crz, "000900", "000002", "20240301",
                                 "20240301", "220000", "00000000004650", 'N');
            g.vPAFSetRegisterR02(DAY_2024_03_01, 0, SERIAL, 0, MODEL, "01", row.crz, "000900", "000002", "20240301",
                                 "20240301", "220000", "00000000004650", 'N');
            g.vPAFSaveRegisterR06(DAY_2024_03_01, 0, nullptr, 0, nullptr, 900, 0, 0, 0, "RZ", "20240301", "220000");
        });
        SCOPED_TRACE(testing::Message() << "model " << row.model << ", CRZ " << row.crz);
        EXPECT_EQ(files.failed, !row.fits);
        EXPECT_EQ(anyRecord(files.cotepe(), "E12", 47, 52, row.crz), row.fits);
        EXPECT_EQ(anyRecord(files.paf(), "R02", 47, 52, row.crz), row.fits);
        // A failed job leaves no output names at all, not just the missing record. A job that fits
        // leaves five.
        EXPECT_EQ(files.outputNames().size(), row.fits ? 5u : 0u);
    }
}

TEST_F(GenerationAdmissionTest, ModelThreeHandsTheThirdGenerationRecords) {
    const std::string thirdLabel = latin1("Contador de Reduções Z:");
    const std::string baseLabel = latin1("Contador de Redução Z:");
    // A company name longer than the base record's 40 characters.
    const std::string longName = "PANIFICADORA E CONFEITARIA EXEMPLO DO BAIRRO LTDA";
    for (int model : {2, 3}) {
        // JobSettings{model} sets only the first member. The rest keep their defaults, as in the
        // other tests.
        const JobFiles files = runJob(JobSettings{model}, [&](DOCGEN& g) {
            const STREPORTXZ base = mirrortest::report();
            const STREPORTXZ_III third = mirrortest::reportIII();
            STHEADERDATA_III header3 = mirrortest::headerIII();
            std::strcpy(header3.szCompanyName, longName.c_str());
            STCOUNTERS_III counters3 = mirrortest::countersIII();
            const STHEADERDATA header = mirrortest::header();
            const STCOUNTERS counters = mirrortest::counters();
            const STCUSTOMERDATA none{};
            const bool isThird = model == 3;
            // The writer receives an untyped pointer, so the test hands the third-generation
            // struct for model 3 and the base struct otherwise. The label in the mirror then shows
            // which record the job read.
            g.vESPPrintRZ(DAY_2024_03_01, 0, DOCGEN::DOC_Z_REDUCTION, isThird ? static_cast<const void*>(&third) : &base);
            g.vXMLPrintHeader(DAY_2024_03_01, 0, DOCGEN::DOC_FISCAL_COUPON, DOCESP::FISCAL_COUPON,
                              isThird ? static_cast<const void*>(&header3) : &header, &none,
                              isThird ? static_cast<const void*>(&counters3) : &counters, DAY_2024_03_01, 0, false,
                              "");
        });
        SCOPED_TRACE(model);
        EXPECT_FALSE(files.failed);
        EXPECT_EQ(files.mirror().find(thirdLabel) != std::string::npos, model == 3);
        EXPECT_EQ(files.mirror().find(baseLabel) != std::string::npos, model != 3);
        // The long company name appears whole only when model 3 reads the third-generation header.
        // Under model 2 the base header struct is handed instead, and this full name is not
        // expected.
        EXPECT_EQ(files.xml().find("razaoSocial=\"" + longName + "\"") != std::string::npos, model == 3);
    }
}

// ---- Fiscal-memory reading ----

// The opening block takes the job's range, not the caller's second and
// third arguments, and only a docType of 4 lets it through.
TEST_F(GenerationAdmissionTest, ReadingOpeningTakesTheJobsRangeForDocTypeFourOnly) {
    struct Row {
        int docType;
        int type;
        int first;
        int last;
        const char* rangeLine;
    };
    // With range type 0 the opening shows the job's days as dd/mm/yyyy. With type 1 it shows
    // reductions padded to four digits: 15 and 16 become 0015 and 0016. docTypes 8 and 1 print no
    // opening.
    const Row rows[] = {{4, 0, DAY_2024_03_01, DAY_2024_03_02, "DATA: 01/03/2024 a 02/03/2024"},
                        {4, 1, 15, 16, "REDUÇÃO: 0015 a 0016"},
                        {8, 0, DAY_2024_03_01, DAY_2024_03_02, nullptr},
                        {1, 0, DAY_2024_03_01, DAY_2024_03_02, nullptr}};
    for (const Row& row : rows) {
        JobSettings settings;
        settings.type = row.type;
        settings.first = row.first;
        settings.last = row.last;
        const JobFiles files =
            runJob(settings, [&](DOCGEN& g) { g.vESPPrintLMFinit(row.docType, 1, 2, 0, 16, 2, 5, 0); });
        SCOPED_TRACE(testing::Message() << "docType " << row.docType << ", range type " << row.type);
        const bool opened = files.mirror().find(latin1("LEITURA MEMÓRIA FISCAL")) != std::string::npos;
        // The range line is only checked when the opening is expected, since the other rows have
        // no line to find.
        EXPECT_EQ(opened, row.rangeLine != nullptr);
        if (row.rangeLine != nullptr) {
            EXPECT_NE(files.mirror().find(latin1(row.rangeLine)), std::string::npos);
        }
    }
}

// ---- Sintegra identity ----

TEST_F(GenerationAdmissionTest, SintegraIdentityKeepsFourteenLettersAndDigits) {
    struct Row {
        const char* cnpj;
        const char* ie;
        const char* record10Cnpj;
        const char* record10Ie;
    };
    // Punctuation is dropped and at most fourteen letters and digits are kept. "AB-CD.EF/GH
    // 123456789" leaves ABCDEFGH123456789, which is cut to ABCDEFGH123456. A shorter IE such as
    // "ISENTO" is padded with blanks to fourteen.
    const Row rows[] = {
        {"12.345.678/0001-90", "110.042.490.114", "12345678000190", "110042490114  "},
        {"12345678000195", "ISENTO", "12345678000195", "ISENTO        "},
        {"1234567890123456789", "AB-CD.EF/GH 123456789", "12345678901234", "ABCDEFGH123456"},
    };
    for (const Row& row : rows) {
        const JobFiles files = runJob(JobSettings{}, [&](DOCGEN& g) {
            g.iSINSetECFid(SERIAL, "1", row.cnpj, row.ie);
            g.vSINSave10();
            g.vSINSave11();
        });
        // Record 10 is expected as the first record. The 11 is saved too, but only the identity
        // fields of the 10 are checked.
        const auto lines = regtest::records(files.sintegra());
        ASSERT_FALSE(lines.empty()) << row.cnpj;
        ASSERT_EQ(field(lines[0], 1, 2), "10") << row.cnpj;
        // The CNPJ occupies positions 3 to 16 and the IE positions 17 to 30, fourteen positions
        // each.
        EXPECT_EQ(field(lines[0], 3, 16), row.record10Cnpj) << row.cnpj;
        EXPECT_EQ(field(lines[0], 17, 30), row.record10Ie) << row.ie;
    }
}

}  // namespace
