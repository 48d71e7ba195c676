// Every command of the four command-group tables, run through the selector
// over the emulated printer: for each description and option the frame must
// carry the row's command code, the option's extension (or none) and the
// input texts in the row's wire order, and the scripted answer must land in
// the slots the row's reply layout lists, nothing else of the block changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "command_fixture.h"

using namespace commandtest;

namespace {

struct Group {
    int type;
    const CommandTable& commands;
    const char* name;
};

const Group GROUPS[] = {
    {1, CFiscalDocuments().tCommands(), "FiscalDocuments"},
    {2, CNonFiscalDocuments().tCommands(), "NonFiscalDocuments"},
    {3, CFiscalReports().tCommands(), "FiscalReports"},
    {4, CNonFiscalDocuments().tCommands(), "NonFiscalDocumentsAsType4"},
    {6, CPrinterInformation().tCommands(), "PrinterInformation"},
};

struct RowCase {
    const Group* group;
    size_t row;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    const CommandRow& row = c.group->commands.tRows.begin()[c.row];
    *os << c.group->type << "/" << row.aiDescriptions[0] << " " << row.pszMethod;
}

std::vector<RowCase> allRows() {
    std::vector<RowCase> cases;
    for (const Group& group : GROUPS)
        for (size_t i = 0; i < group.commands.tRows.size(); ++i) cases.push_back({&group, i});
    return cases;
}

std::string rowName(const ::testing::TestParamInfo<RowCase>& info) {
    const CommandRow& row = info.param.group->commands.tRows.begin()[info.param.row];
    return std::string(info.param.group->name) + "_" + std::to_string(row.aiDescriptions[0]);
}

std::vector<int> descriptionsOf(const CommandRow& row) {
    std::vector<int> out;
    for (int d : row.aiDescriptions)
        if (d != 0) out.push_back(d);
    return out;
}

// An option the row does not list, to reach its ANY_OPTION entry.
int unlistedOption(const CommandRow& row) {
    int candidate = row.bOptionIsChar ? 'X' : 99;
    for (bool listed = true; listed; ++candidate) {
        listed = false;
        for (const OptionChoice& c : row.tOptions) listed = listed || c.iOption == candidate;
        if (!listed) return candidate;
    }
    return candidate;
}

// ---------------------------------------------------------------------------
// The input the test sends: distinct texts, eight message lines, raw bar-code bytes.

std::string memberText(int i) { return "t" + std::to_string(i) + std::string(static_cast<size_t>(i), '.'); }
std::string salesLine(int i) { return "line " + std::to_string(i); }
const std::string BAR_CODE("BAR\x1b\x02" "CODE", 9);

struct TestInput {
    std::vector<std::string> texts;
    STCOMMAND_INPUT texts_block = {};
    char lines[SALES_MESSAGE_LINES][SALES_MESSAGE_LINE_SIZE] = {};
    STCOMMAND_INPUT_LINES lines_block = {};
    STCOMMAND_INPUT_DATA data_block = {};

    explicit TestInput(int option) {
        for (int i = 0; i < STCOMMAND_MAX_TEXTS; ++i) texts.push_back(memberText(i));
        texts_block.iOption = option;
        for (int i = 0; i < STCOMMAND_MAX_TEXTS; ++i) texts_block.pszText[i] = texts[static_cast<size_t>(i)].c_str();
        for (int i = 0; i < SALES_MESSAGE_LINES; ++i) std::snprintf(lines[i], sizeof lines[i], "%s", salesLine(i).c_str());
        lines_block = {option, lines};
        data_block = {option, BAR_CODE.data(), static_cast<int>(BAR_CODE.size())};
    }
    void* block(InputKind kind) {
        switch (kind) {
            case InputKind::SalesMessageLines: return &lines_block;
            case InputKind::BarCodeData: return &data_block;
            default: return &texts_block;
        }
    }
};

// The fields a frame must carry: code, extension, the texts of the plan; a
// code with nothing after it keeps its separator (an empty last field).
std::vector<std::string> expectedFields(const CommandRow& row, const char* extension, const char* plan) {
    std::vector<std::string> fields{hexBytes(row.pszCode)};
    if (extension != nullptr) fields.push_back(hexBytes(extension));
    switch (row.eInput) {
        case InputKind::SalesMessageLines:
            for (int i = 0; i < SALES_MESSAGE_LINES; ++i) fields.push_back(salesLine(i));
            break;
        case InputKind::BarCodeData:
            fields.push_back(BAR_CODE);
            break;
        case InputKind::Texts:
            for (const char* p = plan; *p != '\0'; ++p)
                fields.push_back(*p == '-' ? std::string() : memberText(*p <= '9' ? *p - '0' : *p - 'A' + 10));
            break;
    }
    if (fields.size() == 1) fields.push_back("");
    return fields;
}

// ---------------------------------------------------------------------------
// The answer the test scripts for a layout, and what each slot must then hold.

struct Expected {
    size_t offset;
    std::string bytes;
    std::string what;
};

class ScriptedAnswer {
public:
    explicit ScriptedAnswer(const ReplyLayout* layout) : layout_(layout) {
        if (layout_ == nullptr) return;
        chooseFieldCount();
        noteKinds();
        for (int f = 6; f <= fieldCount_; ++f) data_.push_back(valueOf(f));
    }

    const std::vector<std::string>& data() const { return data_; }

    std::vector<Expected> expectations() {
        std::vector<Expected> out;
        const bool cleared = layout_ != nullptr && layout_->bClearBlock;
        const STCOMMAND_REPLY words = cleared ? STCOMMAND_REPLY{0, 0, 0}
                                              : STCOMMAND_REPLY{PRINTER_STATUS, FISCAL_STATUS, RETURN_CODE};
        out.push_back({0, std::string(reinterpret_cast<const char*>(&words), sizeof words), "status words"});
        if (layout_ == nullptr) return out;
        int lastText = -1;
        for (const ReplySlot& s : layout_->tSlots) expectSlot(s, &lastText, &out);
        if (layout_->pRows != nullptr) expectRows(*layout_->pRows, &out);
        if (layout_->pLines != nullptr) expectLines(*layout_->pLines, &out);
        return out;
    }

private:
    void chooseFieldCount() {
        int highest = 6;
        bool oneMore = layout_->eReads == ReplyReads::PresentButLast;
        int onlyWith = 0;
        for (const ReplySlot& s : layout_->tSlots) {
            if (s.iField == LAST_REPLY_FIELD) oneMore = true;
            else highest = std::max(highest, s.iField + s.usCount - 1);
            onlyWith = std::max(onlyWith, s.iOnlyWithCount);
        }
        if (const ReplyRows* rows = layout_->pRows)  // two full rows
            highest = std::max(highest, rows->iFirstField + 2 * rows->iFieldsPerRow - 1);
        if (const ReplyLines* lines = layout_->pLines) {  // three lines
            highest = std::max(highest, lines->iFirstField + 2);
            oneMore = oneMore || lines->bStopBeforeLast;
        }
        fieldCount_ = onlyWith != 0 ? onlyWith : highest + (oneMore ? 1 : 0);
    }

    void noteKinds() {
        for (const ReplySlot& s : layout_->tSlots) {
            const int first = s.iField == LAST_REPLY_FIELD ? fieldCount_ : s.iField;
            for (int i = 0; i < s.usCount; ++i) kinds_.emplace(first + i, s.eRead);
        }
    }

    std::string valueOf(int field) const {
        auto it = kinds_.find(field);
        if (it == kinds_.end()) return std::string(1, static_cast<char>('A' + (field - 6) % 26)) + std::to_string(field);
        switch (it->second) {
            case SlotRead::Flag:
            case SlotRead::FlagOrZero: return "S";
            case SlotRead::Number: return std::to_string(100 * field + 1);
            default: return std::string(1, static_cast<char>('A' + (field - 6) % 26)) + std::to_string(field);
        }
    }

    bool read(const ReplySlot& s, int field) const {
        if (s.iOnlyWithCount != 0 && s.iOnlyWithCount != fieldCount_) return false;
        if (layout_->eReads == ReplyReads::PresentFields) return field <= fieldCount_;
        if (layout_->eReads == ReplyReads::PresentButLast) return field < fieldCount_;
        return true;
    }

    static std::string storedText(const std::string& value, uint32_t width) {
        return value.substr(0, std::min<size_t>(value.size(), width - 1)) + std::string(1, '\0');
    }

    void expectSlot(const ReplySlot& s, int* lastText, std::vector<Expected>* out) const {
        const int first = s.iField == LAST_REPLY_FIELD ? fieldCount_ : s.iField;
        for (int i = 0; i < s.usCount; ++i) {
            const int field = first + i;
            if (!read(s, field)) continue;
            const size_t at = s.uiOffset + static_cast<size_t>(i) * s.uiWidth;
            const std::string value = valueOf(field);
            const std::string what = "field " + std::to_string(field);
            switch (s.eRead) {
                case SlotRead::Text:
                    ASSERT_TRUE(s.bCut || value.size() < s.uiWidth);
                    out->push_back({at, storedText(value, s.uiWidth), what});
                    *lastText = static_cast<int>(std::min<size_t>(value.size(), s.uiWidth - 1));
                    break;
                case SlotRead::Bytes:
                case SlotRead::BytesOrFill: {
                    const std::string kept = value.substr(0, std::min<size_t>(value.size(), s.uiWidth));
                    out->push_back({at, kept.size() < s.uiWidth ? kept + std::string(1, '\0') : kept, what});
                    break;
                }
                case SlotRead::Char: out->push_back({at, value.substr(0, 1), what}); break;
                case SlotRead::Flag:
                case SlotRead::FlagOrZero: out->push_back({at, std::string(1, '\1'), what}); break;
                case SlotRead::Number: {
                    const int32_t wide = std::stoi(value);
                    const int16_t narrow = static_cast<int16_t>(wide);
                    out->push_back({at, s.uiWidth == 2 ? std::string(reinterpret_cast<const char*>(&narrow), 2)
                                                       : std::string(reinterpret_cast<const char*>(&wide), 4),
                                    what});
                    break;
                }
                case SlotRead::TextLength: {
                    char digits[16];
                    std::snprintf(digits, sizeof digits, "%03d", *lastText);
                    out->push_back({at, storedText(digits, s.uiWidth), what + " length"});
                    break;
                }
            }
        }
    }

    void expectRows(const ReplyRows& rows, std::vector<Expected>* out) const {
        for (int row = 0; row < 2; ++row)
            for (int m = 0; m < rows.iFieldsPerRow; ++m) {
                const ReplyRowMember& member = rows.astMembers[m];
                const int field = rows.iFirstField + row * rows.iFieldsPerRow + m;
                out->push_back({member.uiOffset + static_cast<size_t>(row) * member.uiStride,
                                storedText(valueOf(field), member.uiWidth), "row field " + std::to_string(field)});
            }
    }

    void expectLines(const ReplyLines& lines, std::vector<Expected>* out) const {
        std::string area;
        const int last = lines.bStopBeforeLast ? fieldCount_ - 1 : fieldCount_;
        for (int f = lines.iFirstField; f <= last; ++f) area += valueOf(f) + "\n";
        out->push_back({lines.uiOffset, storedText(area, lines.uiWidth), "text area"});
    }

    const ReplyLayout* layout_;
    int fieldCount_ = 5;
    std::map<int, SlotRead> kinds_;
    std::vector<std::string> data_;
};

// ---------------------------------------------------------------------------

class CommandRowTest : public CommandTest, public ::testing::WithParamInterface<RowCase> {
protected:
    const CommandRow& row() const { return GetParam().group->commands.tRows.begin()[GetParam().row]; }

    void checkOption(int description, int option, const OptionChoice& choice) {
        SCOPED_TRACE(std::string(row().pszMethod) + " description " + std::to_string(description) + " option " +
                     std::to_string(option));
        const ReplyLayout* layout = choice.pReply != nullptr ? choice.pReply : row().pReply;
        const char* plan = choice.pszTexts != nullptr ? choice.pszTexts : row().pszTexts;
        ScriptedAnswer scripted(layout);
        printer.clearLog();
        printer.script(row().pszCode, "*", answer(scripted.data()));

        TestInput input(option);
        ReplyBuffer block(layout != nullptr ? layout->uiBlockSize : sizeof(STCOMMAND_REPLY));
        ASSERT_EQ(run(GetParam().group->type, description, input.block(row().eInput), block.data()), 0);

        std::vector<std::vector<std::string>> frames{expectedFields(row(), choice.pszExtension, plan)};
        if (row().pszSecondTexts != nullptr)
            frames.push_back(expectedFields(row(), choice.pszExtension, row().pszSecondTexts));
        EXPECT_EQ(sentFields(), frames);

        checkBlock(block, scripted.expectations(), layout != nullptr && layout->bClearBlock);
    }

    static void checkBlock(const ReplyBuffer& block, const std::vector<Expected>& expected, bool cleared) {
        std::vector<bool> written(block.size(), false);
        for (const Expected& e : expected) {
            ASSERT_LE(e.offset + e.bytes.size(), block.size()) << e.what;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + e.offset), e.bytes.size()), e.bytes)
                << e.what;
            std::fill(written.begin() + static_cast<long>(e.offset),
                      written.begin() + static_cast<long>(e.offset + e.bytes.size()), true);
        }
        const unsigned char rest = cleared ? 0 : UNTOUCHED;
        size_t changed = 0;
        for (size_t i = 0; i < block.size(); ++i)
            if (!written[i] && block.data()[i] != rest) ++changed;
        EXPECT_EQ(changed, 0u) << "bytes outside the listed slots changed";
    }
};

TEST_P(CommandRowTest, FrameAndReplyFollowTheRow) {
    ASSERT_GT(row().tOptions.size(), 0u);
    ASSERT_EQ((row().tOptions.end() - 1)->iOption, ANY_OPTION) << "the option list must end with its default";
    for (int description : descriptionsOf(row())) {
        for (const OptionChoice& choice : row().tOptions) {
            const int option = choice.iOption == ANY_OPTION ? unlistedOption(row()) : choice.iOption;
            checkOption(description, option, choice);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllGroups, CommandRowTest, ::testing::ValuesIn(allRows()), rowName);

// A description no row names sends nothing and returns 0, in every group.
class UnknownDescriptionTest : public CommandTest {};

TEST_F(UnknownDescriptionTest, SendsNothingAndReturnsZero) {
    for (const Group& group : GROUPS) {
        std::vector<int> unknown{0, -1};
        for (int d = 1; unknown.size() < 4; ++d)
            if (pFind_Command(group.commands, d) == nullptr) unknown.push_back(d);
        for (int description : unknown) {
            SCOPED_TRACE(std::string(group.name) + " description " + std::to_string(description));
            Input input(1, {"a", "b"});
            ReplyBuffer block = replyBlock<STREPLY_TEXT>();
            EXPECT_EQ(run(group.type, description, input, block), 0);
            EXPECT_TRUE(untouched(block, 0, block.size()));
        }
    }
    EXPECT_TRUE(printer.frames().empty());
}

}  // namespace
