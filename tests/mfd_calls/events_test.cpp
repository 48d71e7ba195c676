// Serialization, fiscalization and error events in images of both
// generations: what they load, what they print, and the registers of the
// end of the run that show it.
#include <gtest/gtest.h>

#include "calls_fixture.h"

using mfdimage::Fiscalization;
using mfdimage::ImageBuilder;
using mfdimage::Serialization;

namespace mfdcalls {
namespace {

// The reading header is followed by a serialization and a fiscalization with default fields and no
// establishment record. The end registers must carry that identity.
TEST_F(CallsTest, TheIdentificationReachesTheEndRegisters) {
    ImageBuilder image;
    image.readingHeader('1').serialization(Serialization()).fiscalization(Fiscalization());
    EXPECT_EQ(runThird(image.str()), 0);
    // The expected address is 120 characters: each "NAO DEFINIDO" (12 characters) is padded with
    // 44 blanks, then 8 more blanks follow.
    const std::string address = std::string("NAO DEFINIDO") + std::string(44, ' ') + "NAO DEFINIDO" +
                                std::string(44 + 8, ' ');
    const std::vector<std::string> expected = {
        "vCTPSetRegisterE01(\"ZA010000000000012345\", '\\0', \"ECF-IF\", \"ZAVRO\", \"ZAVRO FS-700\", \"010703\", "
        "\"20220115\", \"123456\", \"001\", \"12345678000195\", \"MFD\")",
        "vCTPSetRegisterE02(\"ZA010000000000012345\", '\\0', \"ZAVRO FS-700\", \"12345678000195\", \"110042490114\", "
        "\"\", \"\", \"20230120\", \"083000\", \"000001\", \"\", \"\")",
        "vPAFSetRegisterR01(\"ZA010000000000012345\", '\\0', \"ECF-IF\", \"ZAVRO\", \"ZAVRO FS-700\", \"010703\", "
        "\"20220115\", \"123456\", \"001\", \"12345678000195\", \"110042490114\", \"\", \"\", \"\", \"\", \"\", \"\", "
        "\"\", \"\", \"\", \"\")",
    };
    // The name is matched as a prefix, so entry 0 is the E01 call and entry 1 the E02 call.
    EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE0")[0], expected[0]);
    EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE0")[1], expected[1]);
    EXPECT_EQ(docgendouble::callsNamed("vPAFSetRegisterR01")[0], expected[2]);
    // No establishment record: the journal names no user, and the printer's
    // texts for that name it only where nothing else did.
    EXPECT_EQ(docgendouble::callsNamed("vCTPFillRegisterE02User"),
              (std::vector<std::string>{"vCTPFillRegisterE02User(\"RAZ\xC3O SOCIAL N\xC3O DEFINIDA\", \"" + address +
                                        "\")"}));
}

// The analyser is built here rather than through runThird, so its stEcf fields can be read after
// the run.
TEST_F(CallsTest, SerializationAndFiscalizationFillTheirFields) {
    DOCGEN generator(3);
    MFDCORE_III analyser(&generator);
    Serialization s;
    s.model = std::string(40, 'M');  // a text longer than its field is cut and read whole
    ImageBuilder image;
    image.serialization(s).fiscalization(Fiscalization()).powerFail(8500, 1);
    EXPECT_EQ(run(image.str(), analyser), 0);
    EXPECT_STREQ(analyser.stEcf.szMfdSerial, "MFD0001234B");
    EXPECT_EQ(analyser.stEcf.iSerialDate, 8401);
    EXPECT_EQ(analyser.stEcf.iSerialTime, 36000);
    // The 40-character model comes back as 31 characters, cut to the field.
    EXPECT_EQ(std::string(analyser.stEcf.szModel), std::string(31, 'M'));
    EXPECT_EQ(analyser.stEcf.aiFirmwareVersion[1], 7);
    EXPECT_STREQ(analyser.stEcf.szGTCodeWord, "ZAVROFISCL");
    EXPECT_STREQ(analyser.stEcf.szCnpj, "12.345.678/0001-95");
    EXPECT_EQ(analyser.stEcf.iPriceDecimals, 2);
    EXPECT_EQ(analyser.stEcf.iQuantityDecimals, 3);
    EXPECT_EQ(analyser.stEcf.iUserCRO, 1);
    // The fiscalization's date is the first argument of what follows.
    EXPECT_EQ(analyser.iJournalDate, 8420);
    // Each template gives the Sintegra writer the identity known so far.
    EXPECT_EQ(documentCalls(),
              (std::vector<std::string>{
                  "iSINSetECFid(\"ZA010000000000012345\", \"\", \"\", \"\")",
                  "iSINSetECFid(\"ZA010000000000012345\", \"\", \"12.345.678/0001-95\", \"110042490114\")",
                  "vESPPrintPowerFail(8420, 0, 0, 8500, 1)", "vXMLPrintPowerFail(8420, 0, 0, 8500, 1)"}));
}

// These error events come outside any document, so the third argument of each print is 0.
TEST_F(CallsTest, ErrorEventsPrintWithTheDocumentsKey) {
    ImageBuilder image;
    image.readingHeader('1').powerFail(8421, 43200).hardwareBlock(11, 0x80000001u, "ABCD", 77).memoryRecover(0).memoryRecover(1);
    rangeByCOO = false;
    EXPECT_EQ(runThird(image.str()), 0);
    EXPECT_EQ(documentCalls(), (std::vector<std::string>{
                                   "vESPPrintPowerFail(0, 1, 0, 8421, 43200)",
                                   "vXMLPrintPowerFail(0, 1, 0, 8421, 43200)",
                                   "vESPPrintHardwareBlock_III(0, 1, 0, 11, -2147483647, \"ABCD\", 77)",
                                   "vXMLPrintHardwareBlock(0, 1, 0, 11, -2147483647, \"ABCD\", 77)",
                                   "vESPPrintMemoryRecover(0, 1, 0, true)",
                                   "vXMLPrintMemoryRecover(0, 1, 0, true)",
                                   "vESPPrintMemoryRecover(0, 1, 0, false)",
                                   "vXMLPrintMemoryRecover(0, 1, 0, false)",
                               }));
    // Inside a document the event takes the document's bit; the older
    // generations print the older hardware notice.
    DOCGEN generator(2);
    MFDCORE older(&generator);
    // The older analyser is driven by hand over a window on a single hardware-block image, so
    // vPrintErrorMessage can be given 64 directly. That value shows up as the third argument of
    // the print.
    zavrotest::writeFile(IMAGE, ImageBuilder().hardwareBlock(1, 2, "WXYZ", 3).str());
    FILE* file = std::fopen(IMAGE, "rb");
    cMFDWindow window(file);
    // Recording starts after the run above, so calls() holds only what the two vPrintErrorMessage
    // calls produce.
    docgendouble::vStartRecording();
    EXPECT_EQ(older.iGetTemplateType(window), mfdimage::HARDWARE_BLOCK);
    older.vPrintErrorMessage(mfdimage::HARDWARE_BLOCK, window, 64);
    // An unknown code such as 1999 adds no call to the recording.
    older.vPrintErrorMessage(1999, window, 64);
    std::fclose(file);
    EXPECT_EQ(calls(), (std::vector<std::string>{"vESPPrintHardwareBlock(0, 0, 64, 1, 2, \"WXYZ\", 3)",
                                                 "vXMLPrintHardwareBlock(0, 0, 64, 1, 2, \"WXYZ\", 3)"}));
}

// An older fiscalization carries the CRO only from firmware 1.7.1 on. Its presence decides the
// counter field of E02 and which end template closes the records.
TEST_F(CallsTest, OlderSerializationAndFiscalization) {
    struct Case {
        const char* name;
        uint8_t firmware[3];
        uint16_t endCode;
        const char* counter;  // of E02
    };
    const Case cases[] = {
        {"firmware 1.7.1 carries the CRO", {1, 7, 1}, mfdimage::SHORT_END, "000003"},
        {"firmware 1.7.0 does not", {1, 7, 0}, mfdimage::LONG_END, "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serialization s;
        std::copy(c.firmware, c.firmware + 3, s.firmware);
        Fiscalization f;
        f.cro = 3;
        // The version is weighed as 100·major + 10·minor + patch. For example, 1.7.1 gives 171,
        // which meets the bound, while 1.7.0 gives 170, which falls short.
        const bool withCro = 100 * c.firmware[0] + 10 * c.firmware[1] + c.firmware[2] >= 171;
        DOCGEN generator(2);
        MFDCORE older(&generator);
        ImageBuilder image;
        image.textHeader("MF", 'D').olderSerialization(s, c.endCode).olderFiscalization(f, withCro, c.endCode);
        EXPECT_EQ(run(image.str(), older), 0);
        EXPECT_EQ(older.iJournalDate, 8420);
        EXPECT_EQ(older.stEcf.iSerialDate, 8401);
        EXPECT_STREQ(older.stEcf.szSerial, "ZA010000000000012345");
        EXPECT_STREQ(older.stEcf.szMfdSerial, "MFD0001234B");
        const std::string e02 = docgendouble::callsNamed("vCTPSetRegisterE02")[0];
        EXPECT_NE(e02.find(std::string("\"") + c.counter + "\", \"\", \"\")"), std::string::npos) << e02;
        // The older address block: two 40-character lines and 40 blanks (the
        // printer's texts of a user not defined).
        const std::string user = docgendouble::callsNamed("vCTPFillRegisterE02User").at(0);
        // Each older line is 40 characters: "NAO DEFINIDO" plus 28 blanks. The second line is
        // followed by 40 more blanks, hence 68 blanks after it.
        EXPECT_NE(user.find("\"NAO DEFINIDO" + std::string(28, ' ') + "NAO DEFINIDO" + std::string(68, ' ') + "\""),
                  std::string::npos)
            << user;
    }
}

TEST_F(CallsTest, AnOlderFiscalizationSlidesToTheNextDocumentCode) {
    // Two stray bytes: the serialization after them is found. Twelve: the
    // cursor ends ten bytes on, inside them, and the walk derails there.
    Serialization second;
    second.serial = "ZA020000000000054321";
    // With 0, 2 or 9 stray bytes, the later serialization is still found and its serial reaches
    // E01. With 12, the walk derails inside the stray bytes.
    for (int stray : {0, 2, 9, 12}) {
        SCOPED_TRACE(stray);
        std::remove(DERAIL_LOG);
        ImageBuilder image;
        image.textHeader("MF", 'D').olderFiscalization(Fiscalization(), false);
        // `start` is the offset of the first stray byte, right after the fiscalization.
        const size_t start = image.size();
        image.fill(static_cast<size_t>(stray), 0xEE).olderSerialization(second);
        const int result = runOlder(image.str());
        if (stray < 10) {
            EXPECT_EQ(result, 0);
            EXPECT_NE(docgendouble::callsNamed("vCTPSetRegisterE01")[0].find("ZA020000000000054321"),
                      std::string::npos);
        } else {
            EXPECT_EQ(result, 2);
            char address[64];
            // The derail must report start + 10 and a template read from two 0xEE bytes, i.e.
            // 0xEEEE.
            std::snprintf(address, sizeof address, "Address:0x%08zX\nTemplate:0xEEEE", start + 10);
            EXPECT_NE(derailLog().find(address), std::string::npos) << derailLog();
        }
    }
    // At the end of the image the slide stops there, and the walk ends.
    EXPECT_EQ(runOlder(ImageBuilder().textHeader("MF", 'D').olderFiscalization(Fiscalization(), false).byte(0xEE).str()), 0);
}

// In these cases, the read serial is replaced by the fiscal memory's serial only when it starts
// with "XX" and the rest matches the start of that serial. "ZX", "AX" and a mismatching tail are
// kept as read.
TEST_F(CallsTest, AnOlderSerialWithoutItsPrefixIsCompletedFromTheFiscalMemory) {
    struct Case {
        const char* read;
        const char* fiscalMemory;
        const char* kept;
    };
    const Case cases[] = {
        {"XXZA0100000000000123", "ZA010000000000012345", "ZA010000000000012345"},
        {"ZXZA0100000000000123", "ZA010000000000012345", "ZXZA0100000000000123"},
        {"AXZA0100000000000123", "ZA010000000000012345", "AXZA0100000000000123"},
        {"XXZA0100000000000999", "ZA010000000000012345", "XXZA0100000000000999"},
        {"XX", "", "XX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        DOCGEN generator(2);
        // The fiscal memory serial is copied into the generator before the analyser is built from
        // it; snprintf truncates it to the field.
        std::snprintf(generator.szMFSerialNumber, sizeof generator.szMFSerialNumber, "%s", c.fiscalMemory);
        MFDCORE older(&generator);
        Serialization s;
        s.serial = c.read;
        EXPECT_EQ(run(ImageBuilder().olderSerialization(s).str(), older), 0);
        EXPECT_STREQ(older.stEcf.szSerial, c.kept);
    }
}

// iGetECFSerialNumber reads the serial from an image file on disk.
TEST_F(CallsTest, TheSerialNumberOfAnOlderImage) {
    Serialization longSerial;
    longSerial.serial = "ZA0100000000000123456789";
    struct Case {
        const char* name;
        std::string image;
        int result;
        const char* serial;
        bool derail;
    };
    const Case cases[] = {
        {"after a header", ImageBuilder().textHeader("MF", 'C').olderSerialization(Serialization()).code(0x9999).str(), 0,
         "ZA010000000000012345", false},
        {"cut to 20 characters", ImageBuilder().olderSerialization(longSerial).str(), 0, "ZA010000000000012345", false},
        {"no serialization", ImageBuilder().textHeader("MF", 'D').str(), 0, "", false},
        {"another template first", ImageBuilder().olderFiscalization(Fiscalization(), false).olderSerialization(Serialization()).str(), 1, "", true},
        {"a serialization cut short", ImageBuilder().olderSerialization(Serialization()).str().substr(0, 30), 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(DERAIL_LOG);
        zavrotest::writeFile(IMAGE, c.image);
        DOCGEN generator(2);
        MFDCORE older(&generator);
        // The buffer is filled with '#' so that a call leaving it untouched cannot pass: every
        // case expects a terminated string, and a failure expects an empty one.
        char serial[MFDCORE::SERIAL_SIZE];
        std::memset(serial, '#', sizeof serial);
        // The call returns 0 when the serial is found or when the image has no serialization. It
        // returns 1, and writes the derail log, when another template comes first or the
        // serialization is cut short.
        EXPECT_EQ(older.iGetECFSerialNumber((workDir() + IMAGE).c_str(), serial), c.result);
        EXPECT_STREQ(serial, c.serial);
        EXPECT_EQ(zavrotest::fileExists(DERAIL_LOG), c.derail);
    }
    DOCGEN generator(2);
    MFDCORE older(&generator);
    char serial[MFDCORE::SERIAL_SIZE] = "#";
    // A missing file returns 1 and clears the serial.
    EXPECT_EQ(older.iGetECFSerialNumber((workDir() + "missing").c_str(), serial), 1);
    EXPECT_STREQ(serial, "");
}

}  // namespace
}  // namespace mfdcalls
