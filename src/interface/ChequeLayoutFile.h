// The cheque layouts of "poscheque.dat", a text file of the current folder
// with one row per bank: the bank number, then fifteen layout values, all
// separated by commas. Values 1 to 9 fill the cheque's second layout record,
// values 10 to 15 its first. The row of bank 1 serves every bank that has no
// row of its own.
#pragma once

#include <cstddef>

namespace chequelayout {

constexpr int LAYOUT_VALUES = 15;
// A value as sent: three characters (two for values 5 to 7), right-aligned
// with blanks, and a terminator.
constexpr size_t VALUE_SIZE = 4;

struct STCHEQUELAYOUT {
    char aszValue[LAYOUT_VALUES][VALUE_SIZE];  // value n at n - 1
};

enum class LayoutFound { NoFile, NoRow, BankRow, DefaultRow };

// The bank's layout from the file: its own first usable row, else the
// default row (the last usable one read before the bank's row was found).
// A row is usable when its bank number is a number above 0 and it has
// fifteen values (more are not read), each made of digits once its blanks
// are gone, at least 1 and no longer than its width. A row is read to at
// most 999 characters; the rest of a longer row is skipped.
LayoutFound eReadLayout(const char* path, long bank, STCHEQUELAYOUT& layout);

// The bank number of a text: its digits once blanks are gone, or -1 when it
// is not a number of up to nine digits.
long lBankNumber(const char* text);

}  // namespace chequelayout
