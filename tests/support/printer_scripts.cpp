/*
 * Builds ReplySpec values for the emulated printer and installs them on a PrinterEmulator by
 * command code. scriptRecordStream() cuts a little-endian record stream into one reply per record
 * plus an end-of-memory reply, then queues them as a sequence so each binary-reading request takes
 * the next record.
 */
#include "printer_scripts.h"

#include <cstdio>

#include "link/PrinterCommands.h"

namespace zavrotest {

ReplySpec reply(std::vector<std::string> data, uint16_t returnCode) {
    ReplySpec scripted;
    scripted.returnCode = returnCode;
    scripted.data = std::move(data);
    return scripted;
}

ReplySpec statusWords(uint16_t printerStatus, uint16_t fiscalStatus, uint16_t returnCode) {
    ReplySpec scripted;
    scripted.printerStatus = printerStatus;
    scripted.fiscalStatus = fiscalStatus;
    scripted.returnCode = returnCode;
    return scripted;
}

ReplySpec serializationReply(const std::string& serial, const std::string& model) {
    return reply({serial, "ECF-IF", "ZAVRO", model, "MFD", "01.02.03", "0", "0", "0"});
}

std::string readingHeaderPart(int first, int last) {
    char coos[15];
    std::snprintf(coos, sizeof coos, "%07d%07d", first, last);
    // The result is 108 bytes: 69 'h', both COOs as seven zero-padded digits (first 12 and last
    // 345 give "00000120000345"), then 25 'h'.
    return std::string(69, 'h') + coos + std::string(25, 'h');
}

ReplySpec mfRecordReply(int type, int date, int time, const std::string& data) {
    return reply({std::to_string(type), std::to_string(date), std::to_string(time), std::to_string(data.size()),
                  data});
}

ReplySpec mfEndOfMemory() { return reply({"0", "0", "0", "0", ""}); }

namespace {

uint32_t littleEndian(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    // Reads from the highest byte down: the bytes 0x34 0x12 with size 2 give 0x1234.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

}  // namespace

void scriptRecordStream(PrinterEmulator& printer, const std::string& stream) {
    constexpr size_t RECORD_HEAD = 14;  // type, date, time, length
    std::vector<ReplySpec> replies;
    // Each record is a 14-byte head followed by length data bytes; a tail shorter than a head is
    // ignored. Example: a 20-byte stream whose length field is 6 gives one record, and at becomes
    // 20.
    for (size_t at = 0; at + RECORD_HEAD <= stream.size();) {
        const size_t length = littleEndian(stream, at + 12, 2);
        replies.push_back(mfRecordReply(static_cast<int32_t>(littleEndian(stream, at, 4)),
                                        static_cast<int>(littleEndian(stream, at + 4, 4)),
                                        static_cast<int>(littleEndian(stream, at + 8, 4)),
                                        stream.substr(at + RECORD_HEAD, length)));
        at += RECORD_HEAD + length;
    }
    replies.push_back(mfEndOfMemory());
    printer.scriptSequence(zavrocmd::MF_READING_BINARY.pszCode, "0000", replies);
}

void scriptBuildAndUsage(PrinterEmulator& printer, int used) {
    std::vector<std::string> data(17, "0");
    // Indices count from data field 6, so data[14] is field 20, the usage.
    data[13] = "000100000";
    data[14] = std::to_string(used);
    data.push_back("297");
    printer.script(zavrocmd::INTERNAL_DATA.pszCode, "*", reply(data));
}

void scriptDataFilePrinter(PrinterEmulator& printer, int used) {
    printer.script(zavrocmd::DS_KEY.pszCode, "*", reply({"K", "key"}, 0x0200));
    printer.script(zavrocmd::COO_OVERFLOW.pszCode, "*", reply({"0"}));
    printer.script(zavrocmd::COUNTERS.pszCode, "*", reply(std::vector<std::string>(14, "7")));
    printer.script(zavrocmd::DAYLIGHT_SAVING_MODE.pszCode, "*", reply({"N"}));
    scriptBuildAndUsage(printer, used);
}

}  // namespace zavrotest
