// The printer's serial number read out of a fiscal-memory file of the first
// and second generations: from the first serialization record of a record
// stream, or from the serialization entry of a raw image, which also gives
// the model.
#pragma once

// Characters of the serial number (written right-aligned, with its
// terminator, into 21 bytes) and at most of the model (into 21 bytes).
constexpr int MF_SERIAL_CHARACTERS = 20;
constexpr int MF_MODEL_CHARACTERS = 20;

// 0 with *isRaw true when the file's first four bytes read as the
// little-endian 0xFFFFFFFF or 0x08040201 (a raw image), false otherwise;
// 1, *isRaw untouched, when the file cannot be opened.
int iIsDumpMFfile(const char* path, bool* isRaw);
// The serial number and the model of a raw image's first serialization
// entry: 0; 1, with nothing written, when the file cannot be opened, holds
// no such entry, or the entry's data lies past the image's end or is longer
// than a serialization's.
int iGetECFSerialNumberFromDumpMFFile(const char* path, char* serial, char* model);
// The serial number of a raw image, or of a record stream read from its
// first byte (its first serialization record; the model is not written):
// 0; 1, with nothing written, when the file cannot be opened or no serial
// number is found.
int iGetMFFileSerialNumber(const char* path, char* serial, char* model);
