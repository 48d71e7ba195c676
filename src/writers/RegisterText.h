// Text handling shared by the register writers: stored text slots, numbers
// read from texts, and the cleaning of state registrations, buyer documents,
// firmware versions and item descriptions. Texts are zero-terminated Latin-1;
// a null text reads as empty everywhere.
#pragma once

#include <cstddef>

namespace regtext {

inline bool bIsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// Copies at most size - 1 characters of the text into the slot and
// terminates it; a null text empties the slot.
void vSetSlot(char* slot, size_t size, const char* text);
// As vSetSlot, but only when the text is not empty.
void vKeepIfGiven(char* slot, size_t size, const char* text);
// As vSetSlot, but only while the slot is still empty.
void vFillIfEmpty(char* slot, size_t size, const char* text);
template <size_t N>
void vSetSlot(char (&slot)[N], const char* text) { vSetSlot(slot, N, text); }
template <size_t N>
void vKeepIfGiven(char (&slot)[N], const char* text) { vKeepIfGiven(slot, N, text); }
template <size_t N>
void vFillIfEmpty(char (&slot)[N], const char* text) { vFillIfEmpty(slot, N, text); }

// The number a text reads as, the way atoll reads it (leading white space,
// a sign, then digits up to the first other character); 0 for a text without
// digits; a value past the 64-bit range stops at its limit.
long long llReadNumber(const char* text);
// The same, held to the int range.
int iReadNumber(const char* text);

// Whether a registration number (a CNPJ, an IE) names someone: it holds a
// digit other than 0 or a letter. Empty texts and texts of zeros, the
// absent value of a numeric field, do not.
bool bNamesRegistration(const char* text);

// A state registration (IE) as stored: among its first 31 characters the
// letters, the digits and the characters of `alsoKept` are kept; when more
// than 14 remain, only the digits; then the first 14. out holds 15 bytes.
void vCleanStateRegistration(const char* ie, const char* alsoKept, char* out);

// A buyer's CPF or CNPJ as 14 digits: the digits among its first 20
// characters, right-aligned in a field of '0' characters, the last 14 kept
// when there are more. out holds 15 bytes.
void vBuyerDocumentDigits(const char* document, char* out);

// A firmware version as written: the text as it stands when it holds a '.',
// else its characters 1-2, 3-4 and 5-6 joined by dots (010203 gives
// 01.02.03); empty stays empty. out holds 11 bytes.
void vDottedVersion(const char* version, char* out);

// An item description cut to `width` characters into out (width + 1 bytes).
// With removeBreaks each carriage return or line feed is dropped when it
// would come first or after a blank, and becomes a blank otherwise. When the
// whole description ends in the byte 0x7F (the own-production mark) that
// character is written as a blank; the result tells whether it did.
bool bItemDescription(const char* text, bool removeBreaks, char* out, size_t width);

// The MF-additional letter of a small number: 1 is 'A', 2 'B' and so on to
// 26 'Z'; 0 (none) and any other value give a blank.
char chMFAdditionalLetter(int number);

}  // namespace regtext
