// The journal's bounded texts and font masks: set-up limits, insertion and
// deletion, the printed width, barcode texts, decimal and hexadecimal
// conversions, comparison and the packed text field of both generations.
#include <gtest/gtest.h>

#include <cstring>

#include "journal/fstring.h"
#include "journal_text_helpers.h"

using namespace ejfw;
using ejtest::Chars;
using ejtest::Text_;

namespace {

tString Barcode(const std::string& chars) {
    tString text = Text_(chars);
    text.barcode = 1;
    // The attribute bytes are set to 0x55 so tests can see whether they were copied, cleared or
    // kept.
    std::memset(text.attributes, 0x55, sizeof text.attributes);
    return text;
}

TEST(JournalText, SetUpClampsTheCapacity) {
    tString text;
    // The capacity is clamped to 1..60, and set-up leaves an empty text in font 1.
    EXPECT_EQ(STR_Init(&text, 0)->capacity, 1);
    EXPECT_EQ(STR_Init(&text, 100)->capacity, 60);
    EXPECT_EQ(text.length, 0);
    EXPECT_EQ(text.font, 1);
    const std::string seventy(70, 'x');
    STR_FromCString(STR_InitFullWidth(&text), seventy.c_str());
    EXPECT_EQ(text.length, 60);
    // Copying stops at the embedded NUL, even though 7 bytes are given.
    STR_FromCStringN(STR_InitFullWidth(&text), "abc\0def", 7);
    EXPECT_EQ(Chars(text), "abc");
}

TEST(JournalText, InsertionCutsAtTheCapacity) {
    struct Case {
        const char* text;
        uint16_t capacity;
        const char* inserted;
        uint16_t at;
        const char* expected;
    } cases[] = {
        {"abcdef", 6, "XY", 3, "abXYcd"},   {"abc", 60, "XY", 9, "abc     XY"}, {"abc", 60, "XY", 0, "XYabc"},
        {"abc", 60, "XY", 4, "abcXY"},      {"abc", 4, "XYZ", 2, "aXYZ"},        {"abc", 60, "", 2, "abc"},
    };
    for (const Case& c : cases) {
        tString text = Text_(c.text, c.capacity), inserted = Text_(c.inserted);
        STR_Insert(&text, &inserted, c.at);
        EXPECT_EQ(Chars(text), c.expected) << c.text << " at " << c.at;
    }
    tString text = Text_("ab");
    STR_InsertCharN(&text, '*', 0, 2);
    EXPECT_EQ(Chars(text), "a*b");
    STR_InsertBuffer(&(text = Text_("ab")), reinterpret_cast<const uint8_t*>("zz"), 0, 2);
    EXPECT_EQ(Chars(text), "ab");
    STR_InsertCString(&(text = Text_("ab")), "12", 2);
    EXPECT_EQ(Chars(text), "a12b");
}

TEST(JournalText, DeletionAndTrimming) {
    tString text = Text_("abcdef");
    // A count running past the end deletes to the end. A start past the length (7 in a 6-letter
    // text) changes nothing, and a start of 0 acts as 1.
    EXPECT_EQ(Chars(*STR_DeleteChars(&text, 3, 10)), "ab");
    EXPECT_EQ(Chars(*STR_DeleteChars(&(text = Text_("abcdef")), 7, 1)), "abcdef");
    EXPECT_EQ(Chars(*STR_DeleteChars(&(text = Text_("abcdef")), 0, 2)), "cdef");
    // Only spaces are trimmed: the trailing tab stays while the spaces around it go.
    EXPECT_EQ(Chars(*STR_Trim(&(text = Text_("  a b \t ")))), "a b \t");
    EXPECT_EQ(Chars(*STR_LeftErase(&(text = Text_("abcdef")), 2)), "cdef");
    EXPECT_EQ(Chars(*STR_RightErase(&(text = Text_("abcdef")), 9)), "");
    EXPECT_EQ(Chars(*STR_DeleteCharOccurences(&(text = Text_("a.b.c")), '.')), "abc");
    tString t = Text_("ab");
    EXPECT_EQ(Chars(*STR_DeleteSubstringOccurs(&(text = Text_("abxaby")), &t)), "xy");
    EXPECT_EQ(Chars(*STR_NCopyFromIndex(&text, &(t = Text_("abcdef")), 2, 3)), "cd");
    EXPECT_EQ(Chars(*STR_NCopyFromIndex(&text, &(t = Text_("abcdef")), 9, 0)), "");
}

TEST(JournalText, SingleCharactersAndTheirPositions) {
    tString text = Text_("abc");
    // A position past the end writes the last character, and 0 writes the first. On an empty text
    // the call does nothing.
    STR_SetChar(&text, 'Z', 9);
    EXPECT_EQ(Chars(text), "abZ");
    STR_SetChar(&text, 'Y', 0);
    EXPECT_EQ(Chars(text), "YbZ");
    tString empty = Text_("");
    STR_SetChar(&empty, 'Q', 1);
    EXPECT_EQ(empty.length, 0);
    tString small = Text_("abc", 3);
    EXPECT_EQ(STR_GetChar(&small, 3), 'c');
    // Reads count from 1, and both 0 and a position past the length give 0.
    EXPECT_EQ(STR_GetChar(&small, 4), 0);
    EXPECT_EQ(STR_GetChar(&small, 0), 0);
    // For 'z' in "YbZ", the false flag finds the 'Z' at position 3, while true returns 0.
    EXPECT_EQ(STR_FindFirstCharOccur(&text, 'z', false), 3);
    EXPECT_EQ(STR_FindFirstCharOccur(&text, 'z', true), 0);
    EXPECT_EQ(STR_FindLastCharOccurence(&(text = Text_("abab")), 'b', true), 4);
}

TEST(JournalText, PrintedWidthKeepsAPrintingTextWithinItsCapacity) {
    tString text;
    STR_InitForPrinting(&text, 10);
    STR_FromCString(&text, "abcdefgh");
    STR_SetCharAttribs(&text, 1, 0x10);
    STR_SetCharAttribs(&text, 2, 0x10);
    // Attribute 0x10 makes a character take two places, so 8 characters with 2 widened print 10
    // wide.
    EXPECT_EQ(STR_EffectiveLength(&text), 10);
    EXPECT_EQ(text.length, 8);
    STR_SetCharAttribs(&text, 3, 0x10);  // width 11: one character goes
    // A third widened character would make the width 11. The printing text drops its last
    // character instead, giving 7 characters at a width of 7 + 3 = 10.
    EXPECT_EQ(text.length, 7);
    EXPECT_EQ(STR_EffectiveLength(&text), 10);
    // A plain text is never shortened.
    tString plain = Text_("abcdefgh", 10);
    STR_SetAttributes(&plain, 0x10);
    EXPECT_EQ(plain.length, 8);
    // Every character is widened, so the width is 8 * 2 = 16.
    EXPECT_EQ(STR_EffectiveLength(&plain), 16);
    EXPECT_EQ(STR_GetAttributes(&plain), 0x10);
    // Position 9 is past the 8 characters, so it reports no attributes.
    EXPECT_EQ(STR_GetAttribsFromIndex(&plain, 9), 0);
}

TEST(JournalText, FontMasks) {
    // These values fix how a font number maps to a mask bit. 0 is the default mask.
    EXPECT_TRUE(FNT_MaskIsSet(0, 7));
    EXPECT_TRUE(FNT_MaskIsSet(0x10, 4));
    EXPECT_FALSE(FNT_MaskIsSet(0x20, 4));
    EXPECT_TRUE(FNT_MaskIsSet(0x20, 3));
    EXPECT_EQ(FNT_MaskAdd(0, 6), 0x80);
    EXPECT_EQ(FNT_MaskRemove(0xFF, 0), 0xFE);
    EXPECT_EQ(FNT_MaskDefault(), 0);
}

TEST(JournalText, BarcodeTextsAreLeftAlone) {
    const tString barcode = Barcode("12345");
    const tString other = Text_("zz");
    tString text = barcode;
    // None of these edits changes a barcode text. A barcode is also never widened, so its width
    // stays its 5 characters despite the 0x55 attributes.
    STR_Copy(&text, &other);
    STR_Concatenate(&text, &other);
    STR_Fill(&text, '*');
    STR_Trim(&text);
    STR_Insert(&text, &other, 1);
    STR_DeleteChars(&text, 1, 2);
    STR_ToUppercase(&text);
    STR_Extend(&text, 20);
    EXPECT_EQ(Chars(text), "12345");
    EXPECT_EQ(STR_ToDword(&text), 0u);
    EXPECT_EQ(STR_Compare(&text, &other, true), 1);
    EXPECT_EQ(STR_FindSubstring(&text, &other), 0);
    EXPECT_EQ(STR_EffectiveLength(&text), 5);
    tString target = Text_("ab");
    // Copying a barcode into a plain text leaves the target as it was.
    STR_Copy(&target, &barcode);
    EXPECT_EQ(Chars(target), "ab");
    // FromBuffer still replaces the characters but not the attribute bytes.
    STR_FromBuffer(&text, reinterpret_cast<const uint8_t*>("987"), 3);
    EXPECT_EQ(Chars(text), "987");
    EXPECT_EQ(text.attributes[0], 0x55);
}

TEST(JournalText, DuplicateOfABarcodeDependsOnTheGeneration) {
    tString barcode = Barcode("123456789"), copy = Text_("");
    std::memset(copy.attributes, 0, sizeof copy.attributes);
    STR_Duplicate(&copy, &barcode);
    EXPECT_EQ(Chars(copy), "123456789");
    EXPECT_EQ(copy.barcode, 1);
    // The current generation copies the characters and the barcode flag, but not the attribute
    // bytes.
    EXPECT_EQ(copy.attributes[0], 0);

    tString_OLD oldBarcode, oldCopy;
    static_cast<tStringRecord&>(oldBarcode) = barcode;
    static_cast<tStringRecord&>(oldCopy) = Text_("");
    std::memset(oldCopy.attributes, 0, sizeof oldCopy.attributes);
    STR_Duplicate(&oldCopy, &oldBarcode);
    // The old generation does copy attribute bytes: index 5 receives 0x55 while index 6 stays 0.
    EXPECT_EQ(oldCopy.attributes[5], 0x55);
    EXPECT_EQ(oldCopy.attributes[6], 0);
}

TEST(JournalText, DecimalConversions) {
    tString text;
    EXPECT_EQ(Chars(*STR_FromWord(STR_InitFullWidth(&text), 0)), "0");
    EXPECT_EQ(Chars(*STR_FromDword(STR_InitFullWidth(&text), 4294967295u)), "4294967295");
    // At capacity 3 the leading digits are kept: 12345 becomes "123".
    EXPECT_EQ(Chars(*STR_FromDword(STR_Init(&text, 3), 12345)), "123");
    struct Case {
        const char* text;
        uint32_t dword;
    } cases[] = {{"", 0}, {"70000", 70000}, {"12a4", 12}, {"-5", 0}, {" 7", 0}, {"4294967296", 0}};
    for (const Case& c : cases) EXPECT_EQ(STR_ToDword(&(text = Text_(c.text))), c.dword) << c.text;
    // The word keeps only the low 16 bits: 70000 - 65536 = 4464. Likewise the byte keeps 300 - 256
    // = 44.
    EXPECT_EQ(STR_ToWord(&(text = Text_("70000"))), 4464);
    EXPECT_EQ(STR_ToByte(&(text = Text_("300"))), 44);
    char digits[40];
    EXPECT_STREQ(itoa(-255, digits, 10), "-255");
    // Base 16 shows -1 as its unsigned 32-bit pattern, and a base above 36 yields an empty string.
    EXPECT_STREQ(itoa(-1, digits, 16), "ffffffff");
    EXPECT_STREQ(itoa(255, digits, 2), "11111111");
    EXPECT_STREQ(itoa(35, digits, 36), "z");
    EXPECT_STREQ(itoa(5, digits, 37), "");
    EXPECT_EQ(STR_CharToValue('7'), 7);
    EXPECT_EQ(STR_CharToValue('x'), 0);
}

TEST(JournalText, Hexadecimal) {
    tString text = Text_("ABC");
    uint8_t bytes[4] = {};
    // An odd count of digits gets a '0' put in front within the text itself, which becomes "0ABC"
    // and fills 2 bytes.
    EXPECT_EQ(STR_HexaToBuffer(&text, bytes, 4), 2);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xBC);
    EXPECT_EQ(Chars(text), "0ABC");
    // Reading stops at the first pair holding a non-hex character, so only 0x12 is stored.
    EXPECT_EQ(STR_HexaToBuffer(&(text = Text_("12G4")), bytes, 4), 1);
    EXPECT_EQ(bytes[0], 0x12);
    // The buffer size of 2 limits the output to 2 of the 3 pairs.
    EXPECT_EQ(STR_HexaToBuffer(&(text = Text_("a1b2c3")), bytes, 2), 2);
    // The dword always takes 8 digits and the word 4, with the flag choosing upper or lower case.
    EXPECT_EQ(Chars(*STR_HexaFromDword(&text, 0x12AB, true)), "000012AB");
    EXPECT_EQ(Chars(*STR_HexaFromDword(&text, 0x12AB, false)), "000012ab");
    EXPECT_EQ(Chars(*STR_HexaFromWord(&text, 0, true)), "0000");
    EXPECT_EQ(Chars(*STR_HexaFromWord(&text, 0x12AB, true)), "12AB");
    const uint8_t data[] = {0x01, 0xFE, 0x7F};
    EXPECT_EQ(Chars(*STR_HexaFromBuffer(&text, data, 3, true, true)), "01 FE 7F");
    // At capacity 5, "01fe7f" is cut to its first 5 characters.
    EXPECT_EQ(Chars(*STR_HexaFromBuffer(STR_Init(&text, 5), data, 3, false, false)), "01fe7");
    uint32_t value = 0;
    EXPECT_TRUE(STR_HexaToDword(&(text = Text_("1a2b3c4d")), &value));
    EXPECT_EQ(value, 0x1A2B3C4Du);
    // Nine digits do not fit a dword, so the conversion fails.
    EXPECT_FALSE(STR_HexaToDword(&(text = Text_("123456789")), &value));
}

TEST(JournalText, Comparison) {
    tString abc = Text_("abc"), abd = Text_("ABD"), ab = Text_("ab");
    EXPECT_EQ(STR_Compare(&abc, &abd, false), -1);
    // Without case folding the result is the character difference: 'a' - 'A' = 32. A text that
    // extends the other after a common prefix compares as 1, or -1 the other way round.
    EXPECT_EQ(STR_Compare(&abc, &abd, true), 32);
    EXPECT_EQ(STR_Compare(&abc, &ab, true), 1);
    EXPECT_EQ(STR_Compare(&ab, &abc, true), -1);
    EXPECT_TRUE(STR_AreEqual(&abc, &(abd = Text_("ABC")), false));
    // Positions count from 1, and an empty pattern gives 0.
    EXPECT_EQ(STR_FindSubstring(&(abc = Text_("xxabcab")), &ab), 3);
    EXPECT_EQ(STR_FindSubstring(&abc, &(ab = Text_(""))), 0);
}

TEST(JournalText, CStringOutput) {
    tString text = Text_("abc");
    char out[8] = "zzzzzzz";
    // A size of 1 has room for the terminator only and leaves out[1] untouched. A size of 3 holds
    // 2 characters and the NUL.
    EXPECT_EQ(STR_ToCString(&text, out, 1), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'z');
    EXPECT_EQ(STR_ToCString(&text, out, 0), 0);
    EXPECT_EQ(STR_ToCString(&text, out, 3), 2);
    EXPECT_STREQ(out, "ab");
    uint8_t raw[2];
    EXPECT_EQ(STR_ToBuffer(&text, raw, 2), 2);
}

TEST(JournalText, Alignment) {
    tString text = Text_(" ab ", 10);
    // The surrounding spaces go before the text is padded on the left to the width of 5.
    EXPECT_EQ(Chars(*STR_AlignRight(&text, 5)), "   ab");
    // The odd spare space goes to the right.
    EXPECT_EQ(Chars(*STR_AlignCenter(&(text = Text_("ab", 10)), 5)), " ab  ");
    // A width of 0 pads to the capacity of 10.
    EXPECT_EQ(Chars(*STR_AlignLeft(&(text = Text_(" ab", 10)), 0)), "ab        ");
    tString right = Text_("xy");
    // The right-hand text is placed at the end of the capacity, with spaces filling the gap.
    EXPECT_EQ(Chars(*STR_RightConcatenate(&(text = Text_("ab", 6)), &right)), "ab  xy");
}

TEST(JournalText, ReplacementSearchesOnAfterTheInsertedText) {
    tString text = Text_("aXa"), from = Text_("a"), to = Text_("aa");
    // The search resumes after each inserted "aa", so the replacement cannot match its own output
    // and loop.
    EXPECT_EQ(Chars(*STR_ReplaceString(&text, &from, &to)), "aaXaa");
    EXPECT_EQ(Chars(*STR_ReplaceCString(&(text = Text_("a-b-c")), "-", "")), "abc");
    // The result is cut at the capacity of 6.
    EXPECT_EQ(Chars(*STR_ReplaceCString(&(text = Text_("aaaa", 6)), "a", "bb")), "bbbbbb");
    EXPECT_EQ(Chars(*STR_ReplaceChar(&(text = Text_("a.b")), '.', ',')), "a,b");
}

TEST(JournalText, CharacterClassesAndWholeTextTests) {
    // Control code 1 passes these tests, while '\n' and 255 do not.
    EXPECT_TRUE(STR_CharIsPrint(1));
    EXPECT_FALSE(STR_CharIsPrint('\n'));
    EXPECT_FALSE(STR_CharIsPrint(255));
    EXPECT_TRUE(STR_CharIsPrintable(' '));
    // 0xC7 and 0xE7 fall outside the letters the text handles, so no case change applies to them.
    EXPECT_FALSE(STR_CharIsAlphabetic(0xC7));
    EXPECT_TRUE(STR_CharIsPunctuation('%'));
    EXPECT_EQ(STR_CharToUppercase(0xE7), 0xE7);
    tString text = Text_("");
    // An empty text counts as numeric, yet it has no printable characters.
    EXPECT_TRUE(STR_IsNumeric(&text));
    EXPECT_FALSE(STR_CheckPrintableChars(&text));
    EXPECT_FALSE(STR_IsNumeric(&(text = Text_("12a"))));
    EXPECT_TRUE(STR_IsHexa(&(text = Text_("12aF"))));
    EXPECT_TRUE(STR_CheckPrintableChars(&(text = Text_(" \x01 "))));
    EXPECT_FALSE(STR_IsPrintable(&(text = Barcode("1"))));
}

TEST(JournalText, PackedFieldLayout) {
    const tString text = Text_("abc");
    uint8_t packed[18];
    ASSERT_TRUE(STR_Compress(packed, sizeof packed, &text, 4));
    // A 10-byte header holds two flag bytes, then the capacity, length and font as little-endian
    // words, then two zero bytes. The characters follow in a field of capacity bytes, then
    // capacity more bytes. That makes 10 + 2 * 4 = 18.
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + 18),
              ejtest::Bytes({0x00, 0x00, 0x04, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00, 0x00,
                             0x00, 0x00, 0x00}));
    // A buffer one byte short, a capacity of 0 and a capacity above 60 are refused.
    EXPECT_FALSE(STR_Compress(packed, 17, &text, 4));
    EXPECT_FALSE(STR_Compress(packed, sizeof packed, &text, 0));
    uint8_t big[200];
    EXPECT_FALSE(STR_Compress(big, sizeof big, &text, 61));

    tString back;
    ASSERT_TRUE(STR_Decompress(&back, packed, sizeof packed, 4));
    EXPECT_EQ(Chars(back), "abc");
    EXPECT_EQ(back.capacity, 4);
    EXPECT_EQ(back.font, 1);
}

// Byte 1 is the barcode flag.
TEST(JournalText, PackedFieldOfABarcodeDependsOnTheGeneration) {
    const tString barcode = Barcode("1234");
    uint8_t packed[18];
    ASSERT_TRUE(STR_Compress(packed, sizeof packed, &barcode, 4));
    // Flags, the barcode's own capacity and length, no font, the characters, no attribute bytes.
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + 18),
              ejtest::Bytes({0x00, 0x01, 60, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, '1', '2', '3', '4', 0x00, 0x00,
                             0x00, 0x00}));
    tString_OLD oldBarcode;
    static_cast<tStringRecord&>(oldBarcode) = barcode;
    ASSERT_TRUE(STR_Compress(packed, sizeof packed, &oldBarcode, 4));
    // The old generation packs the barcode as a plain empty text: no flag, capacity 4, length 0
    // and font 1.
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + 10),
              ejtest::Bytes({0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
}

TEST(JournalText, PackedFieldRefusals) {
    tString text = Text_("keep");
    uint8_t packed[18] = {0x00, 0x00, 0x04, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 'x', 'y', 'z'};
    struct Case {
        int capacity, length;
    } refused[] = {{61, 3}, {0, 0}, {4, 5}};
    for (const Case& c : refused) {
        packed[2] = static_cast<uint8_t>(c.capacity);
        packed[4] = static_cast<uint8_t>(c.length);
        EXPECT_FALSE(STR_Decompress(&text, packed, sizeof packed, 4)) << c.capacity << "/" << c.length;
        EXPECT_EQ(Chars(text), "keep");
    }
    packed[2] = 4;
    packed[4] = 3;
    // A short buffer and a field capacity of 0 are refused. The valid header then loads "xyz".
    EXPECT_FALSE(STR_Decompress(&text, packed, 17, 4));
    EXPECT_FALSE(STR_Decompress(&text, packed, sizeof packed, 0));
    EXPECT_TRUE(STR_Decompress(&text, packed, sizeof packed, 4));
    EXPECT_EQ(Chars(text), "xyz");
}

}  // namespace
