// Command lines: checking, splitting, sending and answering a printer command
// written as text.
#include "link/CommandLines.h"

#include <cstring>

#include "link/checksum.h"
#include "link/serial_l.h"
#include "link/utils.h"

namespace {

constexpr char FIELD_MARK = '|';
constexpr size_t CODE_DIGITS = 4;
constexpr int FIRST_DATA_FIELD = 6;
constexpr int STATUS_FIELDS = 5;
constexpr char EMPTY_FIELD_TEXT = ' ';

const unsigned char* uchBytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// One field of the line: where it starts in the line and its length.
struct LinePiece {
    const char* pszStart;
    size_t uLength;
};

bool bIsFourHexDigits(const LinePiece& piece) {
    if (piece.uLength != CODE_DIGITS) return false;
    for (size_t i = 0; i < CODE_DIGITS; ++i)
        if (!bIs_Hexadecimal(static_cast<unsigned char>(piece.pszStart[i]))) return false;
    return true;
}

class CCommandLine {
public:
    // Copies the line without its TABs and LFs; false when there is no line
    // or it is too long.
    bool bRead(const char* text) {
        if (text == nullptr) return false;
        const size_t length = strnlen(text, COMMAND_LINE_CHARS + 1);
        if (length > COMMAND_LINE_CHARS) return false;
        std::memcpy(szLine, text, length);
        szLine[length] = '\0';
        unsigned char* bytes = reinterpret_cast<unsigned char*>(szLine);
        vFillData(bytes, '\t', static_cast<int>(length));
        vFillData(bytes, '\n', static_cast<int>(length));
        return true;
    }

    bool bIsComment() const { return szLine[0] == '/' || szLine[0] == ';'; }

    // The fields of the command: with keepEmpty every piece in its place,
    // else the pieces that are not empty first and one empty field at the end
    // for each empty piece. False when the line cannot be such a command.
    bool bSplit(bool keepEmpty) {
        const int maxFields = keepEmpty ? KEPT_LINE_FIELDS : PACKED_LINE_FIELDS;
        const int count = iCountFields();
        if (count < 2 || count > maxFields) return false;
        LinePiece pieces[KEPT_LINE_FIELDS];
        vCutPieces(pieces);
        iFields = 0;
        for (int i = 0; i < count; ++i)
            if (keepEmpty || pieces[i].uLength != 0) astFields[iFields++] = pieces[i];
        while (iFields < count) astFields[iFields++] = {szLine, 0};
        return bIsFourHexDigits(astFields[0]) && bIsFourHexDigits(astFields[1]);
    }

    // Code and extension as hex, then the data fields in the kind asked for;
    // a separator after every field but the last.
    void vBuildMessage(unsigned int dataKind) const {
        for (int i = 0; i < iFields; ++i) {
            const unsigned int kind = i < 2 ? FIELD_HEX : dataKind;
            _iSerial_Add_FieldEx(uchBytes(astFields[i].pszStart), static_cast<int>(astFields[i].uLength), kind,
                                 i + 1 < iFields);
        }
    }

private:
    int iCountFields() const {
        int count = 1;
        for (const char* c = szLine; *c != '\0'; ++c)
            if (*c == FIELD_MARK) ++count;
        return count;
    }

    void vCutPieces(LinePiece* pieces) const {
        int n = 0;
        const char* start = szLine;
        for (const char* c = szLine;; ++c) {
            if (*c != FIELD_MARK && *c != '\0') continue;
            pieces[n++] = {start, static_cast<size_t>(c - start)};
            if (*c == '\0') return;
            start = c + 1;
        }
    }

    char szLine[COMMAND_LINE_CHARS + 1] = {};
    LinePiece astFields[KEPT_LINE_FIELDS] = {};
    int iFields = 0;
};

// Appends data fields 6 to the last to the caller's text, each followed by
// "|"; an empty field as one blank. The code of the last read, or 9 (the
// text as it was) when the whole answer does not fit.
int iAppend_Reply_Fields(const STREPLY_COMMAND_LINE& block) {
    char* out = block.pszReplyText;
    const size_t size = block.uiReplyTextSize;
    const size_t start = out != nullptr ? strnlen(out, size) : size;
    if (start >= size) return SERIAL_OVERFLOW;
    size_t used = start;
    int code = SERIAL_SUCCESS;
    unsigned char field[REPLY_TEXT_SIZE];
    const int count = _iSerial_Get_Field_Counter();
    for (int number = FIRST_DATA_FIELD; number <= count; ++number) {
        int length = 0;
        field[0] = '\0';
        code = _iSerial_Get_FieldEx(field, &length, number, 8);
        size_t n = strnlen(reinterpret_cast<const char*>(field), sizeof field);
        if (n == 0) {
            field[0] = EMPTY_FIELD_TEXT;
            n = 1;
        }
        if (used + n + 2 > size) {
            out[start] = '\0';
            return SERIAL_OVERFLOW;
        }
        std::memcpy(out + used, field, n);
        used += n;
        out[used++] = FIELD_MARK;
        out[used] = '\0';
    }
    return code;
}

int iRead_Line_Answer(const CommandRow& row, void* reply) {
    if (row.eInput == InputKind::CommandLine) return iRead_Status_Words(static_cast<STCOMMAND_REPLY*>(reply));
    STREPLY_COMMAND_LINE& block = *static_cast<STREPLY_COMMAND_LINE*>(reply);
    const int code = iRead_Status_Words(&block.stStatus);
    if (_iSerial_Get_Field_Counter() <= STATUS_FIELDS) return code;
    return iAppend_Reply_Fields(block);
}

}  // namespace

bool bIs_Command_Line(const CommandRow& row) {
    return row.eInput == InputKind::CommandLine || row.eInput == InputKind::CommandLineWithReply;
}

int iRun_Command_Line(const CommandRow& row, const STCOMMAND_INPUT& input, void* reply) {
    _vSerial_Purge_Message();
    CCommandLine line;
    if (!line.bRead(input.pszText[0])) return SERIAL_NULL_ARGUMENT;
    if (line.bIsComment()) return SERIAL_SUCCESS;
    if (!line.bSplit(row.eInput == InputKind::CommandLineWithReply)) return SERIAL_NULL_ARGUMENT;
    line.vBuildMessage(input.iOption == 0 ? FIELD_RAW : FIELD_HEX);
    const int code = iSend_And_Wait();
    if (code != SERIAL_SUCCESS || reply == nullptr) return code;
    return iRead_Line_Answer(row, reply);
}
