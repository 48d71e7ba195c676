// Command tables and the one routine that runs them. A command group is a
// table of printer commands: for each command its code, the extension that
// each option selects, the input texts in wire order and where the answer's
// fields land in the reply block. Running a command is always the same: build
// the message, exchange it, read the three status words and the data fields
// the layout lists.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "link/CommandBlocks.h"

// A view of a constant array of table entries.
template <typename T>
struct TableSpan {
    const T* pItems = nullptr;
    size_t nCount = 0;

    constexpr TableSpan() = default;
    template <size_t N>
    constexpr TableSpan(const T (&items)[N]) : pItems(items), nCount(N) {}
    constexpr const T* begin() const { return pItems; }
    constexpr const T* end() const { return pItems + nCount; }
    constexpr size_t size() const { return nCount; }
};

// ---------------------------------------------------------------------------
// Reply layouts

// How one reply field is stored in its slot.
enum class SlotRead : uint8_t {
    Text,        // zero-terminated text
    Bytes,       // the field's bytes with their length, zero bytes kept; a zero byte follows when there is room
    BytesOrFill, // as Bytes; an empty field fills the whole slot with 0xFF
    Char,        // the field's first byte
    Flag,        // 1 when the first byte is 'S', else 0; a missing field leaves the slot as it was
    FlagOrZero,  // as Flag, but a missing field stores 0
    Number,      // the field's decimal digits, stored in the slot's width (2 or 4 bytes)
    TextLength,  // no read: the length of the text stored by the slot before, as "%03d"
    CountedBytes,  // the field's bytes, zero bytes kept, cut to leave room for a zero byte after
                   // them; their count as a 32-bit int in the four bytes after the slot
};

// The field number that stands for the reply's last field (field 6 at least).
constexpr int LAST_REPLY_FIELD = -1;

struct ReplySlot {
    int iField;
    SlotRead eRead;
    uint32_t uiOffset;    // from the start of the reply block
    uint32_t uiWidth;     // bytes of one slot
    uint16_t usCount;     // consecutive fields going into consecutive slots of this width
    bool bCut;            // a longer text is cut to the slot; otherwise the read fails with 9
    bool bKeepCode;       // the read's code becomes the method's result
    int iOnlyWithCount;   // read only when the reply has exactly this many fields (0: always)
};

// Which of the listed slots are read.
enum class ReplyReads : uint8_t {
    WhenDataFields,  // when field 6 exists: every listed field (a missing one gives 11)
    Always,          // whenever the exchange succeeded
    PresentFields,   // when field 6 exists: only the listed fields the reply has
    PresentButLast,  // as PresentFields, never the reply's last field
};

// Repeated rows of fields, from a first field while the row's first field is
// below the reply's field count; rows beyond the capacity are dropped.
struct ReplyRowMember {
    uint32_t uiOffset;  // of the member in row 0
    uint32_t uiStride;  // from one row's member to the next
    uint32_t uiWidth;
};
constexpr int MAX_ROW_MEMBERS = 3;
struct ReplyRows {
    int iFirstField;
    int iFieldsPerRow;
    uint32_t uiCapacity;
    ReplyRowMember astMembers[MAX_ROW_MEMBERS];
};

// Fields appended, each with a line feed, to one text area (codes not kept).
struct ReplyLines {
    int iFirstField;
    bool bStopBeforeLast;  // up to the reply's last field but one, else up to the last
    uint32_t uiOffset;
    uint32_t uiWidth;      // the area, its zero byte included
    uint32_t uiLineSize;   // a line is cut to this buffer (zero byte included) before it is stored
    bool bSimplified;      // the simplified fiscal-memory reading: "SIMPLIFICADA" lines emptied,
                           // "LEITURA" lines followed by a centred "SIMPLIFICADA"
};

struct ReplyLayout {
    ReplyReads eReads;
    uint32_t uiBlockSize;  // sizeof the reply block type
    TableSpan<ReplySlot> tSlots;
    const ReplyRows* pRows = nullptr;
    const ReplyLines* pLines = nullptr;
    bool bClearBlock = false;  // with data fields, the whole block is zeroed first
};

// Slot builders. REPLY_SLOT gives the offset and width of a member of a reply
// block type; REPLY_SLOTS those of an array member and its element count.
#define REPLY_SLOT(Type, member) \
    static_cast<uint32_t>(offsetof(Type, member)), static_cast<uint32_t>(sizeof(Type::member))
#define REPLY_SLOTS(Type, member)                                                          \
    static_cast<uint32_t>(offsetof(Type, member)), static_cast<uint32_t>(sizeof(Type::member[0])), \
        static_cast<uint16_t>(std::extent<decltype(Type::member)>::value)

namespace slot {
// Each builder takes the field, the slot's offset and width (REPLY_SLOT) and,
// for an array member (REPLY_SLOTS), the number of consecutive fields it holds.
constexpr ReplySlot make(SlotRead read, int field, uint32_t offset, uint32_t width, uint16_t count, bool cut) {
    return {field, read, offset, width, count, cut, true, 0};
}
// A text cut to its fixed slot.
constexpr ReplySlot text(int field, uint32_t offset, uint32_t width, uint16_t count = 1) {
    return make(SlotRead::Text, field, offset, width, count, true);
}
// A text into a slot that runs to the end of the block: too long fails with 9.
constexpr ReplySlot rest(int field, uint32_t offset, uint32_t width) {
    return make(SlotRead::Text, field, offset, width, 1, false);
}
constexpr ReplySlot chr(int field, uint32_t offset, uint32_t width, uint16_t count = 1) {
    return make(SlotRead::Char, field, offset, width, count, true);
}
constexpr ReplySlot flag(int field, uint32_t offset, uint32_t width, uint16_t count = 1) {
    return make(SlotRead::Flag, field, offset, width, count, true);
}
constexpr ReplySlot number(int field, uint32_t offset, uint32_t width) {
    return make(SlotRead::Number, field, offset, width, 1, true);
}
// Raw bytes cut to their fixed slot.
constexpr ReplySlot bytes(int field, uint32_t offset, uint32_t width) {
    return make(SlotRead::Bytes, field, offset, width, 1, true);
}
// Raw bytes into a slot that runs to the end of the block: too long fails with 9.
constexpr ReplySlot restBytes(int field, uint32_t offset, uint32_t width) {
    return make(SlotRead::Bytes, field, offset, width, 1, false);
}
// Raw bytes and a zero byte in their slot, their count in the int32 after it.
constexpr ReplySlot counted(int field, uint32_t offset, uint32_t width) {
    return make(SlotRead::CountedBytes, field, offset, width, 1, true);
}
// The length of the text stored just before, written as "%03d" (no read).
constexpr ReplySlot textLength(int field, uint32_t offset, uint32_t width) {
    ReplySlot s = make(SlotRead::TextLength, field, offset, width, 1, true);
    s.bKeepCode = false;
    return s;
}
// Variants: the read's code is not kept, the slot is read only for one field
// count, or the field is stored another way.
constexpr ReplySlot unkept(ReplySlot s) {
    s.bKeepCode = false;
    return s;
}
constexpr ReplySlot withCount(int count, ReplySlot s) {
    s.iOnlyWithCount = count;
    return s;
}
constexpr ReplySlot as(SlotRead read, ReplySlot s) {
    s.eRead = read;
    return s;
}
}  // namespace slot

// ---------------------------------------------------------------------------
// Commands

// Stands for every option a command's list does not name.
constexpr int ANY_OPTION = INT_MIN;

// What one option selects. Texts and reply default to the command's own.
// A wire plan lists, field by field, the input text that is sent there: a
// hex digit is the index of an input text ('0' the first, 'A' the eleventh),
// '-' an empty field; "" sends no text at all.
struct OptionChoice {
    int iOption;
    const char* pszExtension;  // four hex digits; nullptr: no extension field
    const char* pszTexts = nullptr;
    const ReplyLayout* pReply = nullptr;
};

enum class InputKind : uint8_t {
    Texts,              // STCOMMAND_INPUT
    SalesMessageLines,  // STCOMMAND_INPUT_LINES
    BarCodeData,        // STCOMMAND_INPUT_DATA
    Bytes,              // STCOMMAND_INPUT_BYTES: the plan's digits index its bytes
    Bitmap,             // STCOMMAND_INPUT_BITMAP
    // A command written as a text line (STCOMMAND_INPUT, the line its first
    // text): CommandLines.h builds, sends and answers it.
    CommandLine,           // empty pieces dropped, the status words only
    CommandLineWithReply,  // empty fields kept, the data fields as text (STREPLY_COMMAND_LINE)
};

constexpr int MAX_DESCRIPTIONS_PER_COMMAND = 5;

struct CommandRow {
    int aiDescriptions[MAX_DESCRIPTIONS_PER_COMMAND];  // the descriptions that run it; unused entries 0
    const char* pszMethod;                              // the group method it stands for
    const char* pszCode;                                // four hex digits
    TableSpan<OptionChoice> tOptions;                   // ends with the ANY_OPTION entry
    const char* pszTexts;                               // wire plan
    const ReplyLayout* pReply;                          // nullptr: the status words only
    InputKind eInput = InputKind::Texts;
    bool bOptionIsChar = false;           // options are matched on the option's first byte
    const char* pszSecondTexts = nullptr; // after a good exchange, the same command again with
                                          // these texts when the first of them is not empty
    bool bSentWithoutInput = false;       // without an input block the command still goes out,
                                          // with the extension of every option not named
    bool bOptionIsLowBit = false;         // options are matched on the option's bit 0 (0 or 1)
    bool bHexTexts = false;               // the texts are hexadecimal text, sent as bytes
    bool bMaskLoggedData = false;         // the frame log shows the data fields as '*' (secrets)
};

// Row builders for the variants that the aggregate's order makes long to write.
namespace row {
constexpr CommandRow lowBitOption(CommandRow r) {
    r.bOptionIsLowBit = true;
    return r;
}
constexpr CommandRow hexTexts(CommandRow r) {
    r.bHexTexts = true;
    return r;
}
constexpr CommandRow masked(CommandRow r) {
    r.bMaskLoggedData = true;
    return r;
}
constexpr CommandRow input(InputKind kind, CommandRow r) {
    r.eInput = kind;
    return r;
}
constexpr CommandRow withoutInput(CommandRow r) {
    r.bSentWithoutInput = true;
    return r;
}
}  // namespace row

struct CommandTable {
    TableSpan<CommandRow> tRows;
    int iUnknownDescriptionResult;
};

// Reply layouts several groups share: field 6 as a text, as a number, as a flag.
inline constexpr ReplySlot TEXT_OF_FIELD_6[] = {slot::rest(6, REPLY_SLOT(STREPLY_TEXT, szText))};
inline constexpr ReplyLayout REPLY_TEXT_OF_FIELD_6 = {ReplyReads::WhenDataFields, sizeof(STREPLY_TEXT),
                                                      TEXT_OF_FIELD_6};
inline constexpr ReplySlot NUMBER_OF_FIELD_6[] = {slot::number(6, REPLY_SLOT(STREPLY_NUMBER, iNumber))};
inline constexpr ReplyLayout REPLY_NUMBER_OF_FIELD_6 = {ReplyReads::WhenDataFields, sizeof(STREPLY_NUMBER),
                                                        NUMBER_OF_FIELD_6};
inline constexpr ReplySlot FLAG_OF_FIELD_6[] = {slot::flag(6, REPLY_SLOT(STREPLY_FLAG, uchFlag))};
inline constexpr ReplyLayout REPLY_FLAG_OF_FIELD_6 = {ReplyReads::WhenDataFields, sizeof(STREPLY_FLAG),
                                                      FLAG_OF_FIELD_6};

// The row that a description runs, or nullptr.
const CommandRow* pFind_Command(const CommandTable& table, int description);

// Runs the description's command: one printer exchange (two for a command
// with second texts) and the reply read into the block. Returns the transport
// code of the last call it keeps, or the table's answer for an unknown
// description (nothing is sent). A null input block gives 14 without an
// exchange, except for a command sent without input; a null reply block
// skips the reads. A command line runs as CommandLines.h says.
int iRun_Command_Table(const CommandTable& table, int description, const void* input, void* reply);

// A command group: the table of its commands and the one way to run them.
// It holds nothing but the reference to its constant table.
class CCommandGroup {
public:
    explicit CCommandGroup(const CommandTable& table) : rCommands(table) {}

    // Runs the command of the description (the table answers for an unknown
    // one, without sending anything).
    int iSelect_Function(int description, void* input, void* reply) const {
        return iRun_Command_Table(rCommands, description, input, reply);
    }
    const CommandTable& tCommands() const { return rCommands; }

private:
    const CommandTable& rCommands;
};

// Waits, sleeping between looks, while the transport reads "sending", at most
// limitMs; then the transport's last code, or 6 when the wait ran out.
int iWait_While_Sending(int limitMs);

// Sends the message built in the transport and waits for the exchange to end;
// its transport code.
int iSend_And_Wait();
// Reads the answer's three status words (fields 1, 2 and 4) into the block;
// the code of the last read.
int iRead_Status_Words(STCOMMAND_REPLY* words);
