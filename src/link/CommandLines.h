// Printer commands written as text lines, as a program keeps them in a file:
// "code|extension|field|field...", the code and the extension as four
// hexadecimal digits each. A line is checked, split into its fields, sent as
// the command it names, and its answer read back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/CommandTable.h"

// The longest line, and the most fields a line may have: 20 when empty
// pieces are dropped, 32 when they keep their place.
constexpr size_t COMMAND_LINE_CHARS = 4096;
constexpr int PACKED_LINE_FIELDS = 20;
constexpr int KEPT_LINE_FIELDS = 32;

// The reply block of a line whose answer comes back as text: the caller's
// text (uiReplyTextSize bytes, its zero byte included), to which every data
// field of the answer is appended with a "|" after it (an empty field as one
// blank), then the answer's three status words.
struct STREPLY_COMMAND_LINE {
    char* pszReplyText;
    uint32_t uiReplyTextSize;
    STCOMMAND_REPLY stStatus;
};

// The row stands for a command line.
bool bIs_Command_Line(const CommandRow& row);

// Runs the line held by input.pszText[0]. Option 0 sends the data fields as
// they are written, any other option as hexadecimal text (two digits a byte).
// TABs and LFs are dropped from a copy; the caller's line is not changed.
//
// A line whose first character is "/" or ";" is a comment: 0, nothing sent.
// Refused with 14 and nothing sent: no line, a line over COMMAND_LINE_CHARS
// characters, a line without "|", a line of more fields than its kind takes,
// and a line whose code or extension is not four hexadecimal digits. A data
// field the transport refuses (hexadecimal text that is not) is left out.
//
// Otherwise the exchange's transport code; after a good exchange the status
// words go into the reply block (a null block skips the reads), and for a
// line with reply text each data field of the answer is appended to the
// caller's text: an answer that does not fit gives 9 and leaves that text as
// it was.
int iRun_Command_Line(const CommandRow& row, const STCOMMAND_INPUT& input, void* reply);
