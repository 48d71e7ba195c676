// Stored text slots, numbers read from texts and the text cleaning of the
// register writers.
#include "writers/RegisterText.h"

#include <climits>
#include <cstring>

#include "link/utils.h"

namespace regtext {

namespace {

constexpr unsigned char OWN_PRODUCTION_MARK = 0x7F;
// Each scan count bounds how much input is read and sizes the scratch buffer filled from it; each
// width is the stored length, one less than out's bytes.
constexpr size_t STATE_REGISTRATION_SCAN = 31;
constexpr size_t STATE_REGISTRATION_WIDTH = 14;
constexpr size_t BUYER_DOCUMENT_SCAN = 20;
constexpr size_t BUYER_DOCUMENT_WIDTH = 14;

bool bIsWhiteSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
bool bIsLineBreak(char ch) { return ch == '\r' || ch == '\n'; }

// Keeps the characters of text[0, scan) that pass the test, in order, up to
// out's room of `room` characters; returns how many were kept.
template <class Test>
size_t uKeepCharacters(const char* text, size_t scan, char* out, size_t room, Test keep) {
    // Filtering a buffer into itself works because kept never passes i, so each write lands on a
    // character already read.
    size_t kept = 0;
    const size_t n = text == nullptr ? 0 : strnlen(text, scan);
    for (size_t i = 0; i < n && kept < room; ++i)
        if (keep(static_cast<unsigned char>(text[i]))) out[kept++] = text[i];
    return kept;
}

}  // namespace

// slot[n] is always written, so size must be at least 1.
void vSetSlot(char* slot, size_t size, const char* text) {
    const size_t n = text == nullptr ? 0 : strnlen(text, size - 1);
    if (n > 0) std::memcpy(slot, text, n);
    slot[n] = '\0';
}

void vKeepIfGiven(char* slot, size_t size, const char* text) {
    if (!bIsEmpty(text)) vSetSlot(slot, size, text);
}

void vFillIfEmpty(char* slot, size_t size, const char* text) {
    if (slot[0] == '\0') vKeepIfGiven(slot, size, text);
}

long long llReadNumber(const char* text) {
    if (text == nullptr) return 0;
    while (bIsWhiteSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    unsigned long long magnitude = 0;
    // A negative magnitude may reach one past LLONG_MAX, since LLONG_MIN has no positive
    // counterpart.
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
    for (; bIsAsciiDigit(static_cast<unsigned char>(*text)); ++text) {
        const unsigned digit = static_cast<unsigned>(*text - '0');
        // Tests magnitude * 10 + digit > limit without overflow: reading 9223372036854775808, the
        // last step has magnitude 922337203685477580 against (limit - 8) / 10 = 922337203685477579
        // and stops at LLONG_MAX; with '-' the limit is one higher and the value reaches it.
        if (magnitude > (limit - digit) / 10) return negative ? LLONG_MIN : LLONG_MAX;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return static_cast<long long>(magnitude);
    // Negating limit as a long long would overflow, so that one magnitude maps straight to
    // LLONG_MIN.
    return magnitude == limit ? LLONG_MIN : -static_cast<long long>(magnitude);
}

int iReadNumber(const char* text) {
    const long long value = llReadNumber(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void vCleanStateRegistration(const char* ie, const char* alsoKept, char* out) {
    char kept[STATE_REGISTRATION_SCAN];
    // alsoKept must not be null, as strchr reads it; the ch != '\0' test is needed because strchr
    // also finds the terminator.
    size_t n = uKeepCharacters(ie, STATE_REGISTRATION_SCAN, kept, sizeof kept, [alsoKept](unsigned char ch) {
        return bIsAsciiLetter(ch) || bIsAsciiDigit(ch) || (ch != '\0' && std::strchr(alsoKept, ch) != nullptr);
    });
    // Example: "AB12345678901234" keeps 16 characters, more than 14, so this pass leaves the 14
    // digits.
    if (n > STATE_REGISTRATION_WIDTH)
        n = uKeepCharacters(kept, n, kept, sizeof kept, [](unsigned char ch) { return bIsAsciiDigit(ch); });
    if (n > STATE_REGISTRATION_WIDTH) n = STATE_REGISTRATION_WIDTH;
    std::memcpy(out, kept, n);
    out[n] = '\0';
}

// Example: "123.456.789-09" gives 11 digits, written after three '0' characters as
// "00012345678909".
void vBuyerDocumentDigits(const char* document, char* out) {
    char digits[BUYER_DOCUMENT_SCAN];
    const size_t n = uKeepCharacters(document, BUYER_DOCUMENT_SCAN, digits, sizeof digits,
                                     [](unsigned char ch) { return bIsAsciiDigit(ch); });
    std::memset(out, '0', BUYER_DOCUMENT_WIDTH);
    if (n > BUYER_DOCUMENT_WIDTH)
        std::memcpy(out, digits + n - BUYER_DOCUMENT_WIDTH, BUYER_DOCUMENT_WIDTH);
    else
        std::memcpy(out + BUYER_DOCUMENT_WIDTH - n, digits, n);
    out[BUYER_DOCUMENT_WIDTH] = '\0';
}

void vDottedVersion(const char* version, char* out) {
    constexpr size_t WIDTH = 10;
    // The '.' test looks at the whole text, while the dotted form reads only its first 6
    // characters: "12345" gives "12.34.5", at most 8 characters.
    if (bIsEmpty(version) || std::strchr(version, '.') != nullptr) {
        vSetSlot(out, WIDTH + 1, version);
        return;
    }
    size_t n = 0;
    const size_t length = strnlen(version, 6);
    for (size_t i = 0; i < length; ++i) {
        if (i == 2 || i == 4) out[n++] = '.';
        out[n++] = version[i];
    }
    out[n] = '\0';
}

// total keeps counting past width, so last and the returned mark reflect the whole description
// even when out is cut: at width 3, "ABCD" followed by 0x7F writes "ABC" and still returns true.
bool bItemDescription(const char* text, bool removeBreaks, char* out, size_t width) {
    size_t total = 0;  // characters of the whole cleaned description
    char last = '\0';
    for (const char* p = text == nullptr ? "" : text; *p != '\0'; ++p) {
        char ch = *p;
        if (removeBreaks && bIsLineBreak(ch)) {
            // A break is dropped at the start or after a blank, so "A\r\nB" becomes "A B".
            if (total == 0 || last == ' ') continue;
            ch = ' ';
        }
        if (total < width) out[total] = ch;
        ++total;
        last = ch;
    }
    const bool marked = static_cast<unsigned char>(last) == OWN_PRODUCTION_MARK;
    // marked means last was written, so total is at least 1; when total > width the mark lies
    // beyond out and nothing is replaced.
    if (marked && total <= width) out[total - 1] = ' ';
    out[total < width ? total : width] = '\0';
    return marked;
}

// Punctuation and '0' are skipped, so "00.000.000/0000-00" does not name anyone.
bool bNamesRegistration(const char* text) {
    if (text == nullptr) return false;
    for (; *text != '\0'; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if ((c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    }
    return false;
}

char chMFAdditionalLetter(int number) {
    return number >= 1 && number <= 26 ? static_cast<char>('A' + number - 1) : ' ';
}

}  // namespace regtext
