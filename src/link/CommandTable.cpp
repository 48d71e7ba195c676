#include "link/CommandTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "crypto/clock.h"
#include "link/CommandLines.h"
#include "link/serial_l.h"

namespace {

// A send made on another thread is waited for in steps of this length, for
// at most the limit (an exchange with status frames may run for minutes).
constexpr int SEND_LOOK_INTERVAL_MS = 10;
constexpr int SEND_WAIT_LIMIT_MS = 10 * 60 * 1000;

// Field lengths handed to the transport stop here: a longer text is refused
// by the transport (9) instead of being measured to its end.
constexpr size_t TEXT_LENGTH_CAP = SERIAL_MAX_FIELD_CHARS + 1;

// The text appended to a "LEITURA" line of the simplified reading.
constexpr char SIMPLIFIED_TITLE[] = "\n                     SIMPLIFICADA                       ";

const unsigned char* uchBytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// The value matched against the option list: the option, its first byte for
// the commands whose option carries a character, or its bit 0 for those that
// read only that bit.
int iOption_Key(const CommandRow& row, int option) {
    if (row.bOptionIsLowBit) return option & 1;
    if (!row.bOptionIsChar) return option;
    unsigned char first = 0;
    std::memcpy(&first, &option, 1);
    return first;
}

// The entry of the option: the first that names it, else the ANY_OPTION entry
// that ends every list.
const OptionChoice& rChoose_Option(const CommandRow& row, int option) {
    const int key = iOption_Key(row, option);
    for (const OptionChoice& choice : row.tOptions)
        if (choice.iOption == key || choice.iOption == ANY_OPTION) return choice;
    return *(row.tOptions.end() - 1);
}

// ---------------------------------------------------------------------------
// Building and exchanging the message

void vAdd_Hex_Field(const char* digits, bool separator) {
    _iSerial_Add_FieldEx(uchBytes(digits), 4, FIELD_HEX, separator);
}

void vAdd_Text_Field(const char* text, size_t capacity, bool separator, unsigned int kind = FIELD_RAW) {
    const char* bytes = text != nullptr ? text : "";
    const int length = static_cast<int>(strnlen(bytes, capacity));
    _iSerial_Add_FieldEx(uchBytes(bytes), length, kind, separator);
}

// Purges the message and adds the command code (always with its separator)
// and the extension, which has a separator only when fields follow it.
void vStart_Message(const char* code, const char* extension, bool fieldsFollow) {
    _vSerial_Purge_Message();
    vAdd_Hex_Field(code, true);
    if (extension != nullptr) vAdd_Hex_Field(extension, fieldsFollow);
}

int iMember_Of_Plan(char step) {
    if (step >= '0' && step <= '9') return step - '0';
    if (step >= 'A' && step <= 'F') return step - 'A' + 10;
    return -1;  // '-': an empty field
}

// Without an input block every planned text is empty.
const char* pszPlanned_Text(const STCOMMAND_INPUT* input, char step) {
    const int member = iMember_Of_Plan(step);
    return input != nullptr && member >= 0 && member < STCOMMAND_MAX_TEXTS ? input->pszText[member] : "";
}

void vAdd_Planned_Texts(const STCOMMAND_INPUT* input, const char* plan, unsigned int kind) {
    const size_t count = std::strlen(plan);
    for (size_t i = 0; i < count; ++i)
        vAdd_Text_Field(pszPlanned_Text(input, plan[i]), TEXT_LENGTH_CAP, i + 1 < count, kind);
}

// One raw byte per planned byte, an empty field per '-'.
void vAdd_Planned_Bytes(const STCOMMAND_INPUT_BYTES* input, const char* plan) {
    const size_t count = std::strlen(plan);
    for (size_t i = 0; i < count; ++i) {
        const int member = iMember_Of_Plan(plan[i]);
        const bool hasByte = input != nullptr && member >= 0 && member < STCOMMAND_MAX_BYTES;
        const unsigned char* byte = hasByte ? &input->auchByte[member] : uchBytes("");
        _iSerial_Add_FieldEx(byte, hasByte ? 1 : 0, FIELD_RAW, i + 1 < count);
    }
}

void vAdd_Sales_Message_Lines(const STCOMMAND_INPUT_LINES& input) {
    for (int line = 0; line < SALES_MESSAGE_LINES; ++line) {
        const char* text = input.paszLines != nullptr ? input.paszLines[line] : nullptr;
        vAdd_Text_Field(text, SALES_MESSAGE_LINE_SIZE - 1, line + 1 < SALES_MESSAGE_LINES);
    }
}

// Raw bytes: the transport escapes them and drops this last field's separator.
void vAdd_Bar_Code_Data(const STCOMMAND_INPUT_DATA& input) {
    _iSerial_Add_Field(uchBytes(input.pData), input.iLength);
}

// The logo's hexadecimal text goes as bytes, no further than the text goes
// whatever length is given, then its text raw.
void vAdd_Bitmap(const STCOMMAND_INPUT_BITMAP& input) {
    const char* hex = input.pszHex != nullptr ? input.pszHex : "";
    int length = input.iLength;
    if (length > 0) length = static_cast<int>(strnlen(hex, static_cast<size_t>(length)));
    _iSerial_Add_FieldEx(uchBytes(hex), length, FIELD_HEX, true);
    vAdd_Text_Field(input.pszText, TEXT_LENGTH_CAP, false);
}

// Texts and bytes follow their plan; the other inputs always send fields.
bool bPlan_Sends_Texts(const CommandRow& row, const char* plan) {
    const bool planned = row.eInput == InputKind::Texts || row.eInput == InputKind::Bytes;
    return !planned || plan[0] != '\0';
}

int iExchange_Command(const CommandRow& row, const OptionChoice& choice, const char* plan, const void* input) {
    vStart_Message(row.pszCode, choice.pszExtension, bPlan_Sends_Texts(row, plan));
    switch (row.eInput) {
        case InputKind::Texts:
            vAdd_Planned_Texts(static_cast<const STCOMMAND_INPUT*>(input), plan, row.bHexTexts ? FIELD_HEX : FIELD_RAW);
            break;
        case InputKind::SalesMessageLines:
            vAdd_Sales_Message_Lines(*static_cast<const STCOMMAND_INPUT_LINES*>(input));
            break;
        case InputKind::BarCodeData:
            vAdd_Bar_Code_Data(*static_cast<const STCOMMAND_INPUT_DATA*>(input));
            break;
        case InputKind::Bytes:
            vAdd_Planned_Bytes(static_cast<const STCOMMAND_INPUT_BYTES*>(input), plan);
            break;
        case InputKind::Bitmap:
            vAdd_Bitmap(*static_cast<const STCOMMAND_INPUT_BITMAP*>(input));
            break;
        case InputKind::CommandLine:
        case InputKind::CommandLineWithReply:
            break;  // built by the command-line reader
    }
    // Set after the message is built: the purge that starts it clears the mask.
    if (row.bMaskLoggedData) _vSerial_Mask_Logged_Data(true);
    return iSend_And_Wait();
}

bool bHas_Second_Texts(const CommandRow& row, const void* input) {
    if (row.pszSecondTexts == nullptr || row.eInput != InputKind::Texts) return false;
    const char* first = pszPlanned_Text(static_cast<const STCOMMAND_INPUT*>(input), row.pszSecondTexts[0]);
    return first != nullptr && first[0] != '\0';
}

// ---------------------------------------------------------------------------
// Reading the reply into its block

class CReplyReader {
public:
    explicit CReplyReader(void* block) : puchBlock(static_cast<unsigned char*>(block)) {}

    // The status words, then the layout's data; the code of the last kept read.
    int iRead(const ReplyLayout* layout) {
        STCOMMAND_REPLY* words = static_cast<STCOMMAND_REPLY*>(static_cast<void*>(puchBlock));
        int length = 0;
        _iSerial_Get_FieldEx(&words->usPrinterStatus, &length, 1, 2);
        _iSerial_Get_FieldEx(&words->usFiscalStatus, &length, 2, 2);
        iCode = _iSerial_Get_FieldEx(&words->usReturnCode, &length, 4, 2);
        if (layout == nullptr) return iCode;

        iFieldCount = _iSerial_Get_Field_Counter();
        if (layout->eReads != ReplyReads::Always && iFieldCount <= 5) return iCode;
        if (layout->bClearBlock) std::memset(puchBlock, 0, layout->uiBlockSize);
        for (const ReplySlot& s : layout->tSlots) vRead_Slots(*layout, s);
        if (layout->pRows != nullptr) vRead_Rows(*layout->pRows);
        if (layout->pLines != nullptr) vRead_Lines(*layout->pLines);
        return iCode;
    }

private:
    bool bWanted(const ReplyLayout& layout, const ReplySlot& s, int field) const {
        if (s.iOnlyWithCount != 0 && s.iOnlyWithCount != iFieldCount) return false;
        switch (layout.eReads) {
            case ReplyReads::PresentFields: return field <= iFieldCount;
            case ReplyReads::PresentButLast: return field < iFieldCount;
            default: return true;
        }
    }

    void vRead_Slots(const ReplyLayout& layout, const ReplySlot& s) {
        const int first = s.iField == LAST_REPLY_FIELD ? std::max(iFieldCount, 6) : s.iField;
        for (int i = 0; i < s.usCount; ++i) {
            const int field = first + i;
            if (!bWanted(layout, s, field)) continue;
            const int code = iRead_Slot(s, field, puchBlock + s.uiOffset + static_cast<size_t>(i) * s.uiWidth);
            if (s.bKeepCode) iCode = code;
        }
    }

    int iRead_Slot(const ReplySlot& s, int field, unsigned char* at) {
        switch (s.eRead) {
            case SlotRead::Text: return iRead_Text(field, at, s.uiWidth, s.bCut);
            case SlotRead::Bytes: return iRead_Bytes(field, at, s.uiWidth, s.bCut, false);
            case SlotRead::BytesOrFill: return iRead_Bytes(field, at, s.uiWidth, s.bCut, true);
            case SlotRead::Char: return iRead_First_Byte(field, at);
            case SlotRead::Flag: return iRead_Flag(field, at, false);
            case SlotRead::FlagOrZero: return iRead_Flag(field, at, true);
            case SlotRead::Number: return iRead_Number(field, at, s.uiWidth);
            case SlotRead::TextLength: vWrite_Text_Length(at, s.uiWidth); return iCode;
            case SlotRead::CountedBytes: return iRead_Counted_Bytes(field, at, s.uiWidth);
        }
        return iCode;
    }

    // The field through the transport into the local buffer (zero-terminated).
    int iFetch(int field) {
        iFetched = 0;
        return _iSerial_Get_FieldEx(uchField, &iFetched, field, 8);
    }

    int iRead_Text(int field, unsigned char* at, uint32_t width, bool cut) {
        const int code = iFetch(field);
        if (code != SERIAL_SUCCESS) return code;
        size_t length = strnlen(reinterpret_cast<const char*>(uchField), static_cast<size_t>(iFetched));
        if (length >= width) {
            if (!cut) return SERIAL_OVERFLOW;
            length = width - 1;
        }
        std::memcpy(at, uchField, length);
        at[length] = '\0';
        iLastTextLength = static_cast<int>(length);
        return SERIAL_SUCCESS;
    }

    int iRead_Bytes(int field, unsigned char* at, uint32_t width, bool cut, bool fillEmpty) {
        const int code = iFetch(field);
        if (code != SERIAL_SUCCESS) return code;
        size_t length = static_cast<size_t>(iFetched);
        if (length == 0 && fillEmpty) {
            std::memset(at, 0xFF, width);
            return SERIAL_SUCCESS;
        }
        if (length > width) {
            if (!cut) return SERIAL_OVERFLOW;
            length = width;
        }
        std::memcpy(at, uchField, length);
        if (length < width) at[length] = '\0';
        return SERIAL_SUCCESS;
    }

    // The field cut to width - 1 bytes, a zero byte after them, and the count
    // of bytes copied in the int32 that follows the slot.
    int iRead_Counted_Bytes(int field, unsigned char* at, uint32_t width) {
        const int code = iFetch(field);
        if (code != SERIAL_SUCCESS) return code;
        const int32_t length = std::min<int32_t>(iFetched, static_cast<int32_t>(width - 1));
        std::memcpy(at, uchField, static_cast<size_t>(length));
        at[length] = '\0';
        std::memcpy(at + width, &length, sizeof length);
        return SERIAL_SUCCESS;
    }

    static int iRead_First_Byte(int field, unsigned char* at) {
        unsigned char byte = 0;
        int length = 0;
        const int code = _iSerial_Get_FieldEx(&byte, &length, field, 1);
        if (code == SERIAL_SUCCESS) *at = byte;
        return code;
    }

    static int iRead_Flag(int field, unsigned char* at, bool zeroWhenMissing) {
        unsigned char byte = 0;
        const int code = iRead_First_Byte(field, &byte);
        if (code == SERIAL_SUCCESS || zeroWhenMissing) *at = byte == 'S' ? 1 : 0;
        return code;
    }

    // A decimal field kept in the width of its member; a field that is not a
    // number stores 0 (the transport clears the value) and gives 13.
    int iRead_Number(int field, unsigned char* at, uint32_t width) {
        int32_t value = 0;
        int length = 0;
        const int code = _iSerial_Get_FieldEx(&value, &length, field, 2);
        if (code != SERIAL_SUCCESS && code != SERIAL_BAD_FIELD_KIND) return code;
        if (width == sizeof(int16_t)) {
            const int16_t narrow = static_cast<int16_t>(value);
            std::memcpy(at, &narrow, sizeof narrow);
        } else {
            std::memcpy(at, &value, sizeof value);
        }
        return code;
    }

    void vWrite_Text_Length(unsigned char* at, uint32_t width) {
        if (iLastTextLength < 0) return;
        std::snprintf(reinterpret_cast<char*>(at), width, "%03d", iLastTextLength);
    }

    void vRead_Rows(const ReplyRows& rows) {
        uint32_t row = 0;
        for (int first = rows.iFirstField; first < iFieldCount && row < rows.uiCapacity;
             first += rows.iFieldsPerRow, ++row) {
            for (int m = 0; m < rows.iFieldsPerRow; ++m) {
                const ReplyRowMember& member = rows.astMembers[m];
                unsigned char* at = puchBlock + member.uiOffset + static_cast<size_t>(row) * member.uiStride;
                iCode = iRead_Text(first + m, at, member.uiWidth, true);
            }
        }
    }

    void vRead_Lines(const ReplyLines& lines) {
        // The area starts empty: appending after whatever the caller left
        // there could find no end to it.
        char* area = reinterpret_cast<char*>(puchBlock + lines.uiOffset);
        area[0] = '\0';
        const int last = lines.bStopBeforeLast ? iFieldCount - 1 : iFieldCount;
        char line[REPLY_TEXT_SIZE];
        for (int field = lines.iFirstField; field <= last; ++field) {
            if (iRead_Text(field, reinterpret_cast<unsigned char*>(line), lines.uiLineSize, true) != SERIAL_SUCCESS)
                continue;
            if (lines.bSimplified) vSimplify_Line(line, lines.uiLineSize);
            vAppend_Line(area, lines.uiWidth, line);
        }
    }

    // The simplified reading's edit of one line: the printer's own title line
    // is emptied, and the reading's title gets "SIMPLIFICADA" centred below it.
    static void vSimplify_Line(char* line, size_t size) {
        if (std::strstr(line, "SIMPLIFICADA") != nullptr) {
            line[0] = '\0';
        } else if (std::strstr(line, "LEITURA") != nullptr) {
            const size_t used = std::strlen(line);
            std::snprintf(line + used, size - used, "%s", SIMPLIFIED_TITLE);
        }
    }

    // Appends the line and a line feed after the area's text, cut at the
    // area's end.
    static void vAppend_Line(char* area, size_t width, const char* line) {
        const size_t used = strnlen(area, width - 1);
        std::snprintf(area + used, width - used, "%s\n", line);
    }

    unsigned char* puchBlock;
    int iCode = SERIAL_SUCCESS;
    int iFieldCount = 0;
    int iLastTextLength = -1;
    int iFetched = 0;
    unsigned char uchField[REPLY_TEXT_SIZE];
};

}  // namespace

// ---------------------------------------------------------------------------

const CommandRow* pFind_Command(const CommandTable& table, int description) {
    for (const CommandRow& row : table.tRows)
        for (int listed : row.aiDescriptions)
            if (listed != 0 && listed == description) return &row;
    return nullptr;
}

int iSend_And_Wait() {
    const int code = _iSerial_Send_Message();
    if (code != SERIAL_SUCCESS) return code;
    return iWait_While_Sending(SEND_WAIT_LIMIT_MS);
}

int iRead_Status_Words(STCOMMAND_REPLY* words) { return CReplyReader(words).iRead(nullptr); }

int iWait_While_Sending(int limitMs) {
    for (int waited = 0; _iSerial_Get_Comm_State() == COMM_SENDING; waited += SEND_LOOK_INTERVAL_MS) {
        if (waited >= limitMs) return SERIAL_TIMEOUT;
        CLK_Sleep_Ms(SEND_LOOK_INTERVAL_MS);
    }
    return _iSerial_Get_Last_Comm_Error();
}

int iRun_Command_Table(const CommandTable& table, int description, const void* input, void* reply) {
    const CommandRow* row = pFind_Command(table, description);
    if (row == nullptr) return table.iUnknownDescriptionResult;
    if (input == nullptr && !row->bSentWithoutInput) return SERIAL_NULL_ARGUMENT;
    if (bIs_Command_Line(*row)) {
        if (input == nullptr) return SERIAL_NULL_ARGUMENT;
        return iRun_Command_Line(*row, *static_cast<const STCOMMAND_INPUT*>(input), reply);
    }

    // Without an input block there is no option: the entry of every option not named.
    const OptionChoice& choice =
        input != nullptr ? rChoose_Option(*row, *static_cast<const int*>(input)) : *(row->tOptions.end() - 1);
    const char* plan = choice.pszTexts != nullptr ? choice.pszTexts : row->pszTexts;
    int code = iExchange_Command(*row, choice, plan, input);
    if (code == SERIAL_SUCCESS && bHas_Second_Texts(*row, input))
        code = iExchange_Command(*row, choice, row->pszSecondTexts, input);
    if (code != SERIAL_SUCCESS || reply == nullptr) return code;

    CReplyReader reader(reply);
    return reader.iRead(choice.pReply != nullptr ? choice.pReply : row->pReply);
}
