// The journal's bounded texts: at most 60 characters, each with its own
// attribute byte, a printing flag (the printed width, where a double-width
// character counts twice, is kept within the capacity) and a barcode flag.
// Positions are 1-based and a position result of 0 means not found. Storing
// operations cut at the capacity and never fail; most operations leave a
// barcode text (or a pair of texts of which one is a barcode) unchanged.
//
// tString and tString_OLD are the same record for the two generations; they
// differ only in STR_Duplicate and STR_Compress of a barcode text, which take
// each generation's own type. Every other operation takes either.
#pragma once

#include <cstdint>

#include "journal/ejgeneration.h"
#include "journal/font.h"

namespace ejfw {

constexpr uint16_t STR_MAX_CAPACITY = 60;

struct tStringRecord {
    uint8_t for_printing;
    uint8_t barcode;
    uint16_t capacity;  // 1..60
    uint16_t length;    // 0..capacity
    tFont font;
    uint8_t chars[STR_MAX_CAPACITY];
    uint8_t attributes[STR_MAX_CAPACITY];
};
struct tString : tStringRecord {};
struct tString_OLD : tStringRecord {};

using tStr = tStringRecord;

// ----- character classes (the POSIX locale's, on the unsigned byte)
bool STR_CharIsAlphanumeric(uint8_t c);
bool STR_CharIsAlphabetic(uint8_t c);
bool STR_CharIsAscii(uint8_t c);
bool STR_CharIsControl(uint8_t c);
bool STR_CharIsDigit(uint8_t c);
bool STR_CharIsGraph(uint8_t c);
bool STR_CharIsUppercase(uint8_t c);
bool STR_CharIsLowercase(uint8_t c);
bool STR_CharIsPunctuation(uint8_t c);
bool STR_CharIsSpace(uint8_t c);
bool STR_CharIsHexaDigit(uint8_t c);
// c >= 32.
bool STR_CharIsPrintable(uint8_t c);
// Anything but white space, 127 and 255.
bool STR_CharIsPrint(uint8_t c);
uint8_t STR_CharToUppercase(uint8_t c);
uint8_t STR_CharToLowercase(uint8_t c);
// The value of a digit character, 0 for anything else.
uint16_t STR_CharToValue(char c);
// The digits of v in base 2..36, NUL-terminated; a minus sign only in base
// 10 (other bases read v as unsigned). Another base gives the empty text.
// dst takes at most 34 bytes.
char* itoa(int32_t v, char* dst, int32_t base);
char* STR_CharFromValue(uint16_t v, char* dst, uint16_t base);

// ----- set-up and whole-text access
tStr* _string_init(tStr* s, uint16_t capacity, bool forPrinting);
tStr* STR_Init(tStr* s, uint16_t capacity);
tStr* STR_InitFullWidth(tStr* s);
tStr* STR_InitForPrinting(tStr* s, uint16_t capacity);
tStr* STR_Reset(tStr* s);
// Copies t's characters, attribute bytes (per generation for a barcode),
// length, flags and capacity; s keeps its font.
tString* STR_Duplicate(tString* s, const tString* t);
tString_OLD* STR_Duplicate(tString_OLD* s, const tString_OLD* t);
tStr* STR_FromBuffer(tStr* s, const uint8_t* src, uint16_t n);
tStr* STR_FromCStringN(tStr* s, const char* cstr, uint16_t n);
tStr* STR_FromCString(tStr* s, const char* cstr);
uint16_t STR_ToBuffer(const tStr* s, uint8_t* dst, uint16_t n);
uint16_t STR_ToCString(const tStr* s, char* dst, uint16_t n);
// The character at p; 0 for a position outside 1..capacity.
uint8_t STR_GetChar(const tStr* s, uint16_t p);
void STR_SetChar(tStr* s, uint8_t c, uint16_t p);
bool STR_IsForPrinting(const tStr* s);
bool STR_IsBarcode(const tStr* s);
uint16_t STR_Length(const tStr* s);
uint16_t STR_MaxLength(const tStr* s);
// The printed width: a double-width character counts twice (a barcode: its length).
uint16_t STR_EffectiveLength(const tStr* s);
uint16_t _string_proper_length(const tStr* s);
void _string_correct_length(tStr* s);
tFont STR_GetFont(const tStr* s);
tStr* STR_SetFont(tStr* s, tFont f);

// ----- copying, concatenation, filling, trimming, padding
tStr* STR_NCopy(tStr* s, const tStr* t, uint16_t n);
tStr* STR_Copy(tStr* s, const tStr* t);
tStr* STR_NCopyFromIndex(tStr* s, const tStr* t, uint16_t n, uint16_t p);
tStr* STR_NConcatenate(tStr* s, const tStr* t, uint16_t n);
tStr* STR_Concatenate(tStr* s, const tStr* t);
tStr* STR_RightConcatenate(tStr* s, const tStr* t);
tStr* STR_NFill(tStr* s, uint8_t c, uint16_t n);
tStr* STR_Fill(tStr* s, uint8_t c);
tStr* STR_Extend(tStr* s, uint16_t n);
tStr* STR_LeftErase(tStr* s, uint16_t n);
tStr* STR_RightErase(tStr* s, uint16_t n);
tStr* STR_LeftTrim(tStr* s);
tStr* STR_RightTrim(tStr* s);
tStr* STR_Trim(tStr* s);
tStr* STR_LeftPad(tStr* s, uint8_t c, uint16_t n);
tStr* STR_RightPad(tStr* s, uint8_t c, uint16_t n);

// ----- alignment in a field of n characters (0: the capacity)
tStr* STR_AlignLeft(tStr* s, uint16_t n);
tStr* STR_AlignRight(tStr* s, uint16_t n);
tStr* STR_AlignCenter(tStr* s, uint16_t n);

// ----- whole-text tests (an empty text answers true)
bool STR_IsPrintable(const tStr* s);
bool STR_IsAlphanumeric(const tStr* s);
bool STR_IsAlphabetic(const tStr* s);
bool STR_IsNumeric(const tStr* s);
bool STR_IsHexa(const tStr* s);
bool STR_IsAscii(const tStr* s);
bool STR_IsBlank(const tStr* s);
bool STR_IsUppercase(const tStr* s);
bool STR_IsLowercase(const tStr* s);
// At least one character counts as print (an empty text answers false).
bool STR_CheckPrintableChars(const tStr* s);
tStr* STR_ToUppercase(tStr* s);
tStr* STR_ToLowercase(tStr* s);

// ----- comparison and search
int32_t STR_NCompare(const tStr* s, const tStr* t, uint16_t n, bool exact);
int32_t STR_Compare(const tStr* s, const tStr* t, bool exact);
bool STR_AreEqual(const tStr* s, const tStr* t, bool exact);
uint16_t STR_FindSubstring(const tStr* s, const tStr* t);
uint16_t STR_FindFirstCharOccur(const tStr* s, uint8_t c, bool exact);
uint16_t STR_FindLastCharOccurence(const tStr* s, uint8_t c, bool exact);

// ----- insertion, deletion, replacement
tStr* STR_Insert(tStr* s, const tStr* t, uint16_t p);
tStr* STR_InsertChar(tStr* s, uint8_t c, uint16_t p);
tStr* STR_InsertCharN(tStr* s, uint8_t c, uint16_t n, uint16_t p);
tStr* STR_InsertBuffer(tStr* s, const uint8_t* src, uint16_t n, uint16_t p);
tStr* STR_InsertCString(tStr* s, const char* cstr, uint16_t p);
tStr* STR_DeleteChars(tStr* s, uint16_t p, uint16_t n);
tStr* STR_DeleteSubstring(tStr* s, const tStr* t);
tStr* STR_DeleteCharOccurences(tStr* s, uint8_t c);
tStr* STR_DeleteSubstringOccurs(tStr* s, const tStr* t);
tStr* STR_DeleteTokens(tStr* s, const tStr* t);
tStr* STR_ReplaceChar(tStr* s, uint8_t a, uint8_t b);
// Replaces every occurrence of t by u, searching on after each inserted u.
tStr* STR_ReplaceString(tStr* s, const tStr* t, const tStr* u);
tStr* STR_ReplaceCString(tStr* s, const char* a, const char* b);
tStr* STR_ReplaceBuffer(tStr* s, const uint8_t* a, uint16_t na, const uint8_t* b, uint16_t nb);

// ----- decimal numbers
tStr* STR_FromDword(tStr* s, uint32_t v);
tStr* STR_FromWord(tStr* s, uint16_t v);
tStr* STR_FromByte(tStr* s, uint8_t v);
// The value of the leading decimal digits (reading stops at the first other
// character), modulo 2^32; 0 for a barcode or an empty text.
uint32_t STR_ToDword(const tStr* s);
uint16_t STR_ToWord(const tStr* s);
uint8_t STR_ToByte(const tStr* s);

// ----- hexadecimal
tStr* STR_HexaFromBuffer(tStr* s, const uint8_t* data, uint16_t n, bool upper, bool spaced);
tStr* STR_HexaFromDword(tStr* s, uint32_t v, bool upper);
tStr* STR_HexaFromWord(tStr* s, uint16_t v, bool upper);
// An odd length first gets a leading 0 in s itself.
uint16_t STR_HexaToBuffer(tStr* s, uint8_t* dst, uint16_t max);
bool STR_HexaToDword(tStr* s, uint32_t* v);
uint8_t _string_nibble_representation(uint8_t b);
uint8_t _string_get_hexa_digit_value(uint8_t c);
tStr* _string_hexa_representation(tStr* s, uint8_t b);

// ----- attribute bytes
uint8_t STR_GetCharAttribs(const tStr* s, uint16_t p);
tStr* STR_SetCharAttribs(tStr* s, uint16_t p, uint8_t a);
uint8_t STR_GetAttributes(const tStr* s);
tStr* STR_SetAttributes(tStr* s, uint8_t a);
uint8_t STR_GetSubstringAttribs(const tStr* s, const tStr* t);
tStr* STR_SetSubstringAttribs(tStr* s, const tStr* t, uint8_t a);
uint8_t STR_GetAttribsFromIndex(const tStr* s, uint16_t p);
tStr* STR_SetAttribsFromIndex(tStr* s, uint16_t p, uint8_t a);

// ----- packed text field of n characters (1..60): 2n + 10 bytes
constexpr uint16_t STR_PACKED_HEADER = 10;
bool STR_Compress(uint8_t* dst, uint16_t dstLen, const tString* s, uint16_t n);
bool STR_Compress(uint8_t* dst, uint16_t dstLen, const tString_OLD* s, uint16_t n);
// Refuses a header whose capacity is not 1..60 or whose length is above it.
bool STR_Decompress(tStr* s, const uint8_t* src, uint16_t srcLen, uint16_t n);

// ----- generation-dependent steps, for the operations above
tStr* _string_duplicate(tStr* s, const tStr* t, EJGeneration generation);

}  // namespace ejfw
