// The emulated printer as a program of its own, for tests that run the
// library from outside this build: it answers as a printer with a serial
// number, writes its pseudo-terminal's path into the file named by its
// argument, and serves until it is terminated.
#include <cstdio>
#include <unistd.h>

#include "printer_emulator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file to write the device path into>\n", argv[0]);
        return 2;
    }
    zavrotest::PrinterEmulator printer;
    zavrotest::ReplySpec serialization;
    serialization.data = {"ZA0109BR000000001234", "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"};
    printer.script("0402", "0000", serialization);

    const char* path = argv[1];
    FILE* out = std::fopen(path, "w");
    if (out == nullptr || std::fprintf(out, "%s\n", printer.devicePath().c_str()) < 0 || std::fclose(out) != 0) {
        std::perror(path);
        return 1;
    }
    for (;;) pause();
}
