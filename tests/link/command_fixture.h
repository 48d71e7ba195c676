// Helpers of the command-group tests: a selector over the emulated printer,
// reply blocks of exactly their type's size on the heap (so that
// AddressSanitizer sees any write past them) and answers to script.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/selector.h"
#include "transport_fixture.h"

namespace commandtest {

// Every byte of a fresh reply block holds this, so untouched bytes show.
constexpr unsigned char UNTOUCHED = 0xEE;

constexpr uint16_t PRINTER_STATUS = 0x1234;
constexpr uint16_t FISCAL_STATUS = 0x5678;
constexpr uint16_t RETURN_CODE = 0x0102;

inline zavrotest::ReplySpec answer(std::vector<std::string> data) {
    zavrotest::ReplySpec scripted;
    scripted.printerStatus = PRINTER_STATUS;
    scripted.fiscalStatus = FISCAL_STATUS;
    scripted.returnCode = RETURN_CODE;
    scripted.data = std::move(data);
    return scripted;
}

// A reply block of exactly `size` bytes, every byte UNTOUCHED.
class ReplyBuffer {
public:
    explicit ReplyBuffer(size_t size) : bytes_(new unsigned char[size]), size_(size) {
        std::memset(bytes_.get(), UNTOUCHED, size);
    }
    unsigned char* data() { return bytes_.get(); }
    const unsigned char* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    template <typename Block>
    Block& as() {
        return *reinterpret_cast<Block*>(bytes_.get());
    }
    std::string text(size_t offset) const { return std::string(reinterpret_cast<const char*>(data() + offset)); }

private:
    std::unique_ptr<unsigned char[]> bytes_;
    size_t size_;
};

template <typename Block>
ReplyBuffer replyBlock() {
    return ReplyBuffer(sizeof(Block));
}

// True when every byte of [from, to) of the block is still UNTOUCHED.
inline bool untouched(const ReplyBuffer& block, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (block.data()[i] != UNTOUCHED) return false;
    return true;
}

// An input block holding its own copies of the texts.
class Input {
public:
    Input(int option, std::vector<std::string> texts) : option_(option), texts_(std::move(texts)) {}
    STCOMMAND_INPUT* block() {
        block_ = STCOMMAND_INPUT{};
        block_.iOption = option_;
        for (size_t i = 0; i < texts_.size() && i < STCOMMAND_MAX_TEXTS; ++i) block_.pszText[i] = texts_[i].c_str();
        return &block_;
    }

private:
    int option_;
    std::vector<std::string> texts_;
    STCOMMAND_INPUT block_ = {};
};

// The bytes of four hex digits ("0A02" -> 0x0A 0x02).
inline std::string hexBytes(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

class CommandTest : public zavrotest::TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        ASSERT_EQ(openLine(), 0);
        selector.reset(new CFunctionSelector());
    }

    int run(int type, int description, void* input, void* reply) {
        selector->iAddCommandType(type);
        selector->iAddCommandDescription(description);
        selector->iAddInputData(input);
        selector->iAddOutputData(reply);
        return selector->iStartProcess();
    }
    int run(int type, int description, Input& input, ReplyBuffer& reply) {
        return run(type, description, input.block(), reply.data());
    }

    // Runs the command into a fresh block of its reply type, expecting `result`.
    template <typename Block>
    ReplyBuffer runInto(int type, int description, Input input, int result = 0) {
        ReplyBuffer block = replyBlock<Block>();
        EXPECT_EQ(run(type, description, input, block), result);
        return block;
    }

    // The fields of every frame the printer received, in order.
    std::vector<std::vector<std::string>> sentFields() const {
        std::vector<std::vector<std::string>> all;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) all.push_back(frame.fields);
        return all;
    }

    std::unique_ptr<CFunctionSelector> selector;
};

}  // namespace commandtest
