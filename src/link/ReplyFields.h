// The fields of a stored printer reply (the sequence byte, the fields with
// their escapes, ETX and the checksum characters): how many there are, and
// one field read by kind into a caller's destination. Pure functions over the
// bytes, so that the transport and its tests and fuzz targets share them.
#pragma once

// Kinds of a reply field read (iCSerial_Get_FieldEx), named by what they read:
// 0 and 1 the field's first byte; 2 and 3 fields 1 to 5 as a 16-bit word, most
// significant byte first, fields from 6 on as a decimal number; 4 to 7 a
// decimal number; 8 the text. Field 0 (the sequence byte) is read by kinds 0
// and 8 only; any other kind asked for field 0 reads field 1.
enum ReplyFieldKind : int {
    FIELD_KIND_BYTE_0 = 0,
    FIELD_KIND_BYTE_1 = 1,
    FIELD_KIND_WORD_2 = 2,
    FIELD_KIND_WORD_3 = 3,
    FIELD_KIND_NUMBER_4 = 4,
    FIELD_KIND_NUMBER_5 = 5,
    FIELD_KIND_NUMBER_6 = 6,
    FIELD_KIND_NUMBER_7 = 7,
    FIELD_KIND_TEXT_8 = 8,
};

// The reply's field count: every FS and ETX that an even run of ESC bytes
// (none included) precedes. 0 for an empty reply.
int iReplyFieldCount(const unsigned char* reply, int length);

// Reads field `index` of the reply as `kind` into destination and stores the
// reported length (transport codes). An empty reply, or an index below 0 or
// above the field count: 11, length 0, destination untouched. Field 0 with
// kind 0 or 8: the sequence byte alone (no zero byte), length 1. A field not
// reached: 12 (kind 8 stores an empty text). A kind outside 0 to 8: 13, length
// 0. A
// decimal field holding a non-digit: the value 0, length 0, 13. The
// destination must hold the field's bytes and a zero byte (text) or 4 bytes
// (numbers); a reply field is at most length - 1 bytes long.
int iReadReplyField(const unsigned char* reply, int length, void* destination, int* fieldLength, int index, int kind);
