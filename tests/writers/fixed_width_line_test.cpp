// The fields of a register line: a number or digit text that its field cannot
// hold makes the line unfit with the writers' failure code instead of being
// written as zeros or cut; absent dates and times are zeros; control
// characters in texts are blanks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "writers/FixedWidthLine.h"

namespace fixed_width_line_test {

// The line's field and failure code after one field was written.
struct Written {
    std::string text;
    int failure;
};

Written written(const std::function<void(FixedWidthLine&)>& put) {
    FixedWidthLine line;
    line.vStart("");
    put(line);
    return {std::string(line.pszData(), line.uSize()), line.iFailure()};
}

TEST(FixedWidthLineTest, FieldsAndTheNumbersTheyCannotHold) {
    const struct {
        const char* what;
        std::function<void(FixedWidthLine&)> put;
        std::string text;  // checked for a line that is fit
        int failure;
    } cases[] = {
        {"a number that fills its field", [](FixedWidthLine& l) { l.vNumber(99999999, 8); }, "99999999",
         WRITER_NO_FAILURE},
        {"zero", [](FixedWidthLine& l) { l.vNumber(0, 6); }, "000000", WRITER_NO_FAILURE},
        {"a number one digit too wide", [](FixedWidthLine& l) { l.vNumber(100000000, 8); }, "",
         WRITER_NUMBER_TOO_WIDE},
        {"a negative number", [](FixedWidthLine& l) { l.vNumber(-1, 13); }, "", WRITER_NEGATIVE_NUMBER},
        {"digits that fill their field", [](FixedWidthLine& l) { l.vDigits("12345678000195", 14); },
         "12345678000195", WRITER_NO_FAILURE},
        {"digits one too many", [](FixedWidthLine& l) { l.vDigits("1234567", 6); }, "",
         WRITER_NUMBER_TOO_WIDE},
        {"negative digits", [](FixedWidthLine& l) { l.vDigits("-12", 6); }, "", WRITER_NEGATIVE_NUMBER},
        {"absent digits", [](FixedWidthLine& l) { l.vDigits(nullptr, 4); }, "0000", WRITER_NO_FAILURE},
        {"an absent date", [](FixedWidthLine& l) { l.vDate(nullptr, 8); }, "00000000", WRITER_NO_FAILURE},
        {"an empty time", [](FixedWidthLine& l) { l.vDate("", 6); }, "000000", WRITER_NO_FAILURE},
        {"a blank date", [](FixedWidthLine& l) { l.vDate("        ", 8); }, "00000000", WRITER_NO_FAILURE},
        {"a date", [](FixedWidthLine& l) { l.vDate("20240302", 8); }, "20240302", WRITER_NO_FAILURE},
        {"line breaks in a text", [](FixedWidthLine& l) { l.vText("A\r\nB", 6); }, "A  B  ", WRITER_NO_FAILURE},
        {"a tab and DEL in right-aligned text", [](FixedWidthLine& l) { l.vRightText("A\tB\x7F", 6); }, "  A B ",
         WRITER_NO_FAILURE},
        {"a line feed as a letter", [](FixedWidthLine& l) { l.vChar('\n', 'N'); }, " ", WRITER_NO_FAILURE},
        {"no letter", [](FixedWidthLine& l) { l.vChar('\0', 'N'); }, "N", WRITER_NO_FAILURE},
    };
    for (const auto& c : cases) {
        const Written w = written(c.put);
        EXPECT_EQ(w.failure, c.failure) << c.what;
        if (c.failure == WRITER_NO_FAILURE) {
            EXPECT_EQ(w.text, c.text) << c.what;
        }
    }
}

TEST(FixedWidthLineTest, FirstFailureStaysUntilTheNextLine) {
    FixedWidthLine line;
    line.vStart("E14");
    line.vNumber(-5, 6);
    line.vNumber(1234567, 6);
    EXPECT_EQ(line.iFailure(), WRITER_NEGATIVE_NUMBER);
    line.vStart("E14");
    EXPECT_EQ(line.iFailure(), WRITER_NO_FAILURE);
}

}  // namespace fixed_width_line_test
