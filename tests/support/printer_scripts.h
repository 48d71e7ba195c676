// Answers of the emulated printer that the export tests and the programs
// that drive the printer road share: replies by their data fields, the
// serialization table, the fiscal memory's records read one by one, and a
// printer set up for the data-file chain's downloads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "printer_emulator.h"

namespace zavrotest {

// A reply with data fields 6 onward and status words and return code 0.
ReplySpec reply(std::vector<std::string> data, uint16_t returnCode = 0);
// A reply without data fields: the two status words and a return code.
ReplySpec statusWords(uint16_t printerStatus, uint16_t fiscalStatus, uint16_t returnCode = 0);
// The serialization table (6/6) of a printer with this serial number and
// model (type "ECF-IF", brand "ZAVRO").
ReplySpec serializationReply(const std::string& serial, const std::string& model = "QR-P31 GXII");

// A generation-3 reading header's first part whose COO range is first to last.
std::string readingHeaderPart(int first, int last);

// One record of the fiscal memory's binary reading: its type, date, time,
// length and bytes; and the answer past the memory's last record.
ReplySpec mfRecordReply(int type, int date, int time, const std::string& data);
ReplySpec mfEndOfMemory();
// The answers of the binary reading, record 1 on, to a first- or
// second-generation record stream (u32 type, u32 date, u32 time, u16 length
// and the data, little-endian), then the end of the memory: the reading
// writes the stream again.
void scriptRecordStream(PrinterEmulator& printer, const std::string& stream);

// The firmware build 297 (downloads without the signature key) and the
// journal memory's usage in bytes, in the printer's internal data (fields
// 19 and 20).
void scriptBuildAndUsage(PrinterEmulator& printer, int used);
// A printer of the data-file chain: build 297 without the signature key,
// no COO overflow, every counter 7, daylight saving off, the journal
// memory's usage.
void scriptDataFilePrinter(PrinterEmulator& printer, int used);

}  // namespace zavrotest
