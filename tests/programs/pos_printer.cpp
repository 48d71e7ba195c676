// The emulated printer behind the C interface of pos_printer.h.
#include "pos_printer.h"

#include "printer_emulator.h"

// C callers see only this opaque handle; the emulator lives exactly as long as the struct.
struct pos_printer {
    zavrotest::PrinterEmulator emulator;
};

pos_printer* pos_printer_start(void) { return new pos_printer; }

void pos_printer_stop(pos_printer* printer) { delete printer; }

// The pointer stays valid only until pos_printer_stop deletes the printer.
const char* pos_printer_device(const pos_printer* printer) { return printer->emulator.devicePath().c_str(); }

void pos_printer_script(pos_printer* printer, const char* code, const char* extension, unsigned printerStatus,
                        unsigned fiscalStatus, unsigned returnCode, const char* const* fields, int count) {
    zavrotest::ReplySpec reply;
    // Each cast keeps just the low 16 bits of the value passed.
    reply.printerStatus = static_cast<uint16_t>(printerStatus);
    reply.fiscalStatus = static_cast<uint16_t>(fiscalStatus);
    reply.returnCode = static_cast<uint16_t>(returnCode);
    // Fields must hold at least count strings; a count of zero or less adds none, so NULL is fine
    // then.
    for (int i = 0; i < count; ++i) reply.data.push_back(fields[i]);
    printer->emulator.script(code, extension, reply);
}
