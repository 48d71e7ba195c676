// Reads the cheque layout of one bank from "poscheque.dat".
#include "interface/ChequeLayoutFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace chequelayout {

namespace {

// A row is read to this many characters; the rest of a longer one is skipped.
constexpr size_t ROW_CHARS = 999;
constexpr char SEPARATOR = ',';
constexpr long DEFAULT_BANK = 1;
constexpr size_t MAX_BANK_DIGITS = 9;
// Values 5 to 7 are two characters wide, the others three.
constexpr int FIRST_NARROW_VALUE = 5;
constexpr int LAST_NARROW_VALUE = 7;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Removes every blank (spaces, tabs, line ends) from the text, in place.
void vRemoveBlanks(char* text) {
    char* kept = text;
    for (const char* c = text; *c != '\0'; ++c)
        if (std::isspace(static_cast<unsigned char>(*c)) == 0) *kept++ = *c;
    *kept = '\0';
}

// The number of a text of 1 to maxDigits decimal digits (leading zeros not
// counted), else -1.
long lDigitsValue(const char* text, size_t maxDigits) {
    if (*text == '\0') return -1;
    while (text[0] == '0' && text[1] != '\0') ++text;
    if (std::strlen(text) > maxDigits) return -1;
    long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return -1;
        value = value * 10 + (*c - '0');
    }
    return value;
}

size_t uValueWidth(int value) {
    return value >= FIRST_NARROW_VALUE && value <= LAST_NARROW_VALUE ? 2 : 3;
}

// Reads the next row into line (at most ROW_CHARS characters) and skips the
// rest of a longer one; false at the end of the file.
bool bReadRow(std::FILE* file, char (&line)[ROW_CHARS + 1]) {
    if (std::fgets(line, sizeof line, file) == nullptr) return false;
    if (std::strchr(line, '\n') == nullptr) {
        int c = 0;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
    }
    return true;
}

// Splits the row at its separators into up to count fields, each without
// blanks; the number of fields found (those beyond count are not kept).
int iSplitRow(char* row, char** fields, int count) {
    int found = 0;
    for (char* field = row; field != nullptr && found < count; ++found) {
        char* next = std::strchr(field, SEPARATOR);
        if (next != nullptr) *next++ = '\0';
        vRemoveBlanks(field);
        fields[found] = field;
        field = next;
    }
    return found;
}

// The fifteen values formatted into the layout; false when one is missing,
// not a number, below 1 or longer than its width.
bool bFormatValues(char* const* values, int count, STCHEQUELAYOUT& layout) {
    if (count < LAYOUT_VALUES) return false;
    for (int n = 1; n <= LAYOUT_VALUES; ++n) {
        const char* text = values[n - 1];
        const size_t width = uValueWidth(n);
        if (std::strlen(text) > width || lDigitsValue(text, width) < 1) return false;
        std::snprintf(layout.aszValue[n - 1], VALUE_SIZE, "%*s", static_cast<int>(width), text);
    }
    return true;
}

}  // namespace

long lBankNumber(const char* text) {
    char copy[ROW_CHARS + 1];
    std::snprintf(copy, sizeof copy, "%s", text != nullptr ? text : "");
    vRemoveBlanks(copy);
    return lDigitsValue(copy, MAX_BANK_DIGITS);
}

LayoutFound eReadLayout(const char* path, long bank, STCHEQUELAYOUT& layout) {
    FilePtr file(std::fopen(path, "r"));
    if (!file) return LayoutFound::NoFile;

    STCHEQUELAYOUT defaultRow = {};
    bool haveDefault = false;
    char line[ROW_CHARS + 1];
    while (bReadRow(file.get(), line)) {
        char* fields[1 + LAYOUT_VALUES];
        const int count = iSplitRow(line, fields, 1 + LAYOUT_VALUES);
        const long rowBank = lDigitsValue(fields[0], MAX_BANK_DIGITS);
        if (rowBank < 1) continue;
        const bool ownRow = rowBank == bank;
        if (!ownRow && rowBank != DEFAULT_BANK) continue;
        STCHEQUELAYOUT values = {};
        if (!bFormatValues(fields + 1, count - 1, values)) continue;
        if (ownRow) {
            layout = values;
            return LayoutFound::BankRow;
        }
        defaultRow = values;
        haveDefault = true;
    }
    if (!haveDefault) return LayoutFound::NoRow;
    layout = defaultRow;
    return LayoutFound::DefaultRow;
}

}  // namespace chequelayout
