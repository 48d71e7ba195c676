// Translation of texts between the host's code (1: ISO 8859-1, the code of
// the exported functions' arguments and of every generated file) and the
// printer's code (3: code page 850).
#pragma once

#include <cstdint>

class CCodeConversion {
public:
    static constexpr short CODE_HOST = 1;
    static constexpr short CODE_PRINTER = 3;

    // From the host's code to the printer's.
    CCodeConversion();
    // A code other than 1 or 3 keeps that side's default (source 1, target 3).
    CCodeConversion(short source, short target);

    // Chooses the direction; a code other than 1 or 3 leaves that side as it was.
    void vSetTables(short source, short target);
    // Reverses the direction; a second call restores it.
    void vSwitchTable();
    // Takes the translation of the current direction. The translations of
    // every direction are built once, with the program, so this and the two
    // calls above only choose one.
    void vGenerateTable();
    // Replaces every byte of the zero-terminated text by its translation, in
    // place; no byte other than 0 becomes 0, so the length never changes.
    void vConvertString(unsigned char* text) const;

    short sSourceCode() const { return sSource; }
    short sTargetCode() const { return sTarget; }
    unsigned char uchTranslate(unsigned char byte) const { return pMap[byte]; }

private:
    short sSource;
    short sTarget;
    const uint8_t* pMap;
};
