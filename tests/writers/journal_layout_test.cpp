// The day journal's file: a new journal byte by byte, the record layout at
// its offsets, the guard block, and what happens to journals of another
// format, to journals that cannot be opened and to journals given by callers.
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "crypto/sha1.h"
#include "journal_fixture.h"
#include "writers/JournalLayout.h"

using namespace journaltest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

namespace {

// Forty hex digits, one pair per byte of the twenty-byte SHA-1 digest; set as ZAVRO_JOURNAL_MASK
// before binding so the journal and this test unmask with the same bytes.
constexpr char KNOWN_MASK[] = "00112233445566778899aabbccddeeff01234567";

// Digests the whole journal as the guard should: SHA1_Update takes a uint16_t length, so the bytes
// go in chunks of at most 32768, and a new 193424-byte journal goes in as five full chunks and one
// of 29584 bytes.
std::string sha1Of(const std::string& bytes) {
    tSHA1Context ctx;
    SHA1_Init(&ctx);
    for (size_t at = 0; at < bytes.size(); at += 32768) {
        const size_t n = bytes.size() - at < 32768 ? bytes.size() - at : 32768;
        SHA1_Update(&ctx, reinterpret_cast<const uint8_t*>(bytes.data()) + at, static_cast<uint16_t>(n));
    }
    uint8_t digest[20];
    SHA1_End(&ctx, digest);
    return std::string(reinterpret_cast<char*>(digest), 20);
}

// The guard's bytes 150..169 unmasked with the mask given in hex.
std::string unmaskedDigest(const std::string& guard, const char* hexMask) {
    std::string out;
    for (int i = 0; i < 20; ++i) {
        // Each pair of hex digits becomes one mask byte ("00112233..." gives 0x00, 0x11, 0x22,
        // ...), which XORs guard byte 150 + i back to the digest; the mask must hold at least
        // forty characters.
        const unsigned maskByte = static_cast<unsigned>(std::strtoul(std::string(hexMask + 2 * i, 2).c_str(), nullptr, 16));
        out += static_cast<char>(static_cast<uint8_t>(guard.at(150 + i)) ^ maskByte);
    }
    return out;
}

// A file of a new journal's size with the journal's leading name, a serial at 8 and the given text
// in the version field at 452, so only its version differs from a journal this code writes.
std::string journalWithVersion(const char* version) {
    std::string bytes(193424, '\0');
    std::memcpy(&bytes[0], "MFD_IND", 7);
    std::memcpy(&bytes[8], "SERIAL-OF-OLD-FORMAT", 20);
    std::memcpy(&bytes[452], version, std::strlen(version));
    return bytes;
}

}  // namespace

TEST_F(DayJournalTest, NewJournalIsTheHeaderAndZeroFilledFrame) {
    bind();
    const std::string b = bytes();
    ASSERT_EQ(b.size(), 193424u);
    EXPECT_EQ(std::string(b.data(), 8), std::string("MFD_IND\0", 8));
    EXPECT_EQ(static_cast<uint8_t>(b[29]), 0x20) << "MF-additional byte is a blank";
    EXPECT_EQ(std::string(b.data() + 452, 9), std::string("03.01.00\0", 9));
    EXPECT_STREQ(journal.szFormatVersion(), "03.01.00");
    // Only the name at 0..7, the blank at 29 and the eight version characters at 452..459 may be
    // non-zero; byte 460, the version's terminator, is checked like the rest.
    for (size_t i = 0; i < b.size(); ++i) {
        if (i < 8 || i == 29 || (i >= 452 && i < 460)) continue;
        ASSERT_EQ(b[i], '\0') << "byte " << i;
    }
}

TEST_F(DayJournalTest, GuardHoldsTheMaskedDigestOfTheJournal) {
    // Set before binding because the guard read right after binding must already have been written
    // with this mask.
    ASSERT_EQ(setenv("ZAVRO_JOURNAL_MASK", KNOWN_MASK, 1), 0);
    bind();
    const std::string guard = readFile(GUARD);
    ASSERT_EQ(guard.size(), 256u);
    EXPECT_EQ(unmaskedDigest(guard, KNOWN_MASK), sha1Of(bytes()));
    EXPECT_TRUE(journal.bGuardMatched());
}

TEST_F(DayJournalTest, GuardOfAnotherMaskDoesNotMatch) {
    ASSERT_EQ(setenv("ZAVRO_JOURNAL_MASK", KNOWN_MASK, 1), 0);
    bind();
    journal.iSetJournalDate("20240131");

    // The journal is unchanged and only the mask differs, so the failed match shows that the mask
    // takes part in the guard.
    ASSERT_EQ(setenv("ZAVRO_JOURNAL_MASK", "ffffffffffffffffffffffffffffffffffffffff", 1), 0);
    C_COTEPE_MFD_IND other;
    bind(other);
    EXPECT_FALSE(other.bGuardMatched());
}

TEST_F(DayJournalTest, MaskValueThatIsNotFortyHexDigitsMeansTheBuiltInMask) {
    // Nineteen digits, one short of forty: the built-in mask is used, which the second object also
    // uses with the variable unset, so its guard matches.
    ASSERT_EQ(setenv("ZAVRO_JOURNAL_MASK", "0011223344556677889", 1), 0);
    bind();
    journal.iSetJournalDate("20240131");
    ASSERT_EQ(unsetenv("ZAVRO_JOURNAL_MASK"), 0);
    C_COTEPE_MFD_IND other;
    bind(other);
    EXPECT_TRUE(other.bGuardMatched());
}

TEST_F(DayJournalTest, TicketFieldsLieAtTheirOffsetsLittleEndian) {
    journal::TicketRecord t;
    std::memset(&t, 0, sizeof t);
    t.ccf = 0x01020304;
    t.coo = 77;
    std::memcpy(t.date, "20240131", 8);
    t.grossSubtotal = 0x1122334455667788LL;
    t.discountKind = 'P';
    t.liquidTotal = -2;
    t.adjustmentOrder = 'D';
    std::memcpy(t.customer.document, "12345678901234", 15);
    t.pending.coo = 0x0A0B0C0D;
    t.pending.type = 3;
    uint8_t out[200];
    journal::vEncode(t, out);
    const std::string b(reinterpret_cast<char*>(out), sizeof out);
    // Integers are stored least significant byte first: ccf 0x01020304 lands as 04 03 02 01 at
    // offset 0, the 64-bit subtotal likewise at 20, and -2 survives as a signed value at 52.
    EXPECT_EQ(b.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(u32At(b, 8), 77u);
    EXPECT_EQ(b.substr(12, 8), "20240131");
    EXPECT_EQ(b.substr(20, 8), std::string("\x88\x77\x66\x55\x44\x33\x22\x11", 8));
    EXPECT_EQ(b[36], 'P');
    EXPECT_EQ(i64At(b, 52), -2);
    EXPECT_EQ(b[72], 'D');
    EXPECT_EQ(b.substr(113, 15), std::string("12345678901234\0", 15));
    EXPECT_EQ(u32At(b, 192), 0x0A0B0C0Du);
    EXPECT_EQ(u32At(b, 196), 3u);

    journal::TicketRecord back;
    journal::vDecode(out, back);
    EXPECT_EQ(back.grossSubtotal, t.grossSubtotal);
    EXPECT_EQ(back.pending.coo, t.pending.coo);
    EXPECT_EQ(back.liquidTotal, -2);
}

TEST_F(DayJournalTest, JournalOfAnotherVersionIsSetAsideAndEarlierOnesAreKept) {
    // Binding moves a 02.00.00 journal aside as temp_ctp.ERR byte for byte and starts a full-size
    // journal of the current version, with no serial carried over.
    const std::string older = journalWithVersion("02.00.00");
    writeFile(JOURNAL, older);
    bind();
    EXPECT_EQ(readFile(std::string(WORK_FOLDER) + "temp_ctp.ERR"), older);
    EXPECT_EQ(bytes().size(), 193424u);
    EXPECT_EQ(std::string(bytes().data() + 452, 8), "03.01.00");
    EXPECT_EQ(bytes().substr(8, 20), std::string(20, '\0'));

    // A second foreign journal: the first set-aside one keeps a numbered name.
    const std::string foreign = "not a journal at all";
    // Text shorter than a header is also foreign; the earlier set-aside journal moves to .ERR.1
    // instead of being overwritten.
    writeFile(JOURNAL, foreign);
    C_COTEPE_MFD_IND again;
    bind(again);
    EXPECT_EQ(readFile(std::string(WORK_FOLDER) + "temp_ctp.ERR"), foreign);
    EXPECT_EQ(readFile(std::string(WORK_FOLDER) + "temp_ctp.ERR.1"), older);
    EXPECT_EQ(bytes().size(), 193424u);
}

TEST_F(DayJournalTest, JournalThatExistsButCannotBeOpenedIsNeverReplaced) {
    // A folder in the journal's place cannot be opened as a file.
    ASSERT_EQ(mkdir(JOURNAL, 0755), 0);
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    struct stat st;
    // The folder stays in place and nothing is set aside: a journal that exists but cannot be
    // opened is left to the caller.
    ASSERT_EQ(stat(JOURNAL, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_FALSE(fileExists(std::string(WORK_FOLDER) + "temp_ctp.ERR"));
    // The ticket could not be recorded: the next journal carries the mark.
    EXPECT_TRUE(journal.bInconsistencyPending());
    // Once the folder is gone, the next operation creates the journal and writes the pending mark
    // into it, clearing the pending flag.
    ASSERT_EQ(rmdir(JOURNAL), 0);
    journal.iSetJournalDate("20240131");
    EXPECT_TRUE(inconsistent());
    EXPECT_FALSE(journal.bInconsistencyPending());
}

TEST_F(DayJournalTest, SerialOfACallersJournalIsReadWithoutTouchingTheFile) {
    bind();
    journal.iSetInitialData("ZV0123456789ABCDEFGH", 0, "ECF-IF", "ZAVRO", "ZP-1000", "01.00.00", "        ",
                            "000000", "001", "12345678000195", "123456789", "LOJA", "RUA A", "20240131", "000000",
                            "000000", "01");
    // The caller's copy, in a folder of its own, with an open ticket in it.
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    const std::string copy = bytes();
    ASSERT_EQ(iCreatePath("caller/"), 0);
    writeFile("caller/day.mfd", copy);

    C_COTEPE_MFD_IND reader;
    bind(reader);
    // Starts as "x" so the check shows the twenty-character serial and its terminator were written
    // over it.
    char serial[21] = "x";
    reader.iGetECFSerialNumber("caller/day.mfd", serial);
    EXPECT_STREQ(serial, "ZV0123456789ABCDEFGH");
    // Recording while pointed at the caller's file writes nothing into it.
    reader.iSetTicketHeaderData(11, 6, 0, "20240131");
    reader.iSaveTicket();
    EXPECT_EQ(readFile("caller/day.mfd"), copy);
    EXPECT_EQ(zavrotest::listDir("caller/"), std::vector<std::string>{"day.mfd"});
}

// Unlike the work folder's own journal, a caller's file of another version gives an empty serial,
// stays as it was and is not set aside.
TEST_F(DayJournalTest, CallersFileOfAnotherFormatIsLeftAlone) {
    bind();
    ASSERT_EQ(iCreatePath("caller/"), 0);
    const std::string old = journalWithVersion("02.00.00");
    writeFile("caller/old.mfd", old);
    char serial[21] = "x";
    journal.iGetECFSerialNumber("caller/old.mfd", serial);
    EXPECT_STREQ(serial, "");
    EXPECT_EQ(readFile("caller/old.mfd"), old);
    EXPECT_EQ(zavrotest::listDir("caller/"), std::vector<std::string>{"old.mfd"});
    EXPECT_FALSE(fileExists(std::string(WORK_FOLDER) + "temp_ctp.ERR"));
}

TEST_F(DayJournalTest, AnotherSpellingOfTheWorkFoldersJournalIsTheJournal) {
    // A dot segment and a doubled slash still name the work folder's journal, so it is created at
    // full size and recorded into, not read as a caller's file.
    journal.iSetPathsAndFile("./", PRINTER_FOLDER, WORK_FOLDER, "./PRN0001//Temp/temp_ctp.dat");
    EXPECT_EQ(bytes().size(), 193424u) << "created as the work folder's journal";
    journal.iSetJournalDate("20240131");
    EXPECT_EQ(bytes().substr(326, 8), "20240131");
}
