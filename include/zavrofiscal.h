/*
 * libzavrofiscal: drives fiscal receipt printers (ECF) from point-of-sale
 * programs on Linux and produces the legal files from the printer's memories.
 *
 * This header is the map of the library's exported API. The ZAVRO_ and
 * CZAVRO_ functions have C linkage; GetApiVersion and the raw-protocol
 * functions have C++ linkage and are declared for C++ programs only.
 *
 * The library is not reentrant: it keeps one printer connection, and the
 * caller serialises its calls.
 */
#ifndef ZAVROFISCAL_H
#define ZAVROFISCAL_H

#if defined(ZAVRO_BUILDING_LIBRARY)
#define ZAVRO_API __attribute__((visibility("default")))
#else
#define ZAVRO_API
#endif

#ifdef __cplusplus

/*
 * Raw protocol: for programs that build printer commands themselves.
 *
 * Order of calls for one command: OpenSerialPort once; per command
 * PurgeMessage, AddMessageFieldEx for the command code (e.g. "0A0A" as kind 1,
 * hex text, with a separator), the extension and the texts (the last one
 * without a separator), SendSerialMessage, then GetMessageFieldEx for fields
 * 1, 2 and 4 (kind 2: printer status, fiscal status, return code) and the data
 * fields from 6 on; CloseSerialPort at the end.
 *
 * Results are transport codes: 0 success, 1 port already open, 3 port not
 * open, 4 invalid port, 5 invalid speed, 6 timeout or unexpected byte, 7 write
 * failed, 8 modem lines down, 9 overflow, 10 bad hex digit, 11 bad field
 * index, 12 field absent, 13 bad field kind or not numeric, 14 null argument.
 * Codes above 14 (open failed, parity, data bits, stop bits, NAK received,
 * checksum mismatch) are returned as 15; GetLastCommError reports the exact
 * code of the last send.
 *
 * Destinations are the program's and carry no size: a text field read writes
 * the field and a zero byte, a numeric read of a field from 6 on writes 4
 * bytes, a frame copy writes up to 8193 bytes.
 */

/* port 1..8: /dev/ttyS0../dev/ttyS7; port 0: the USB printer device /dev/usblp0.
 * Parity none, 8 data bits, 1 stop bit. */
ZAVRO_API int OpenSerialPort(short port, int speed);
ZAVRO_API int CloseSerialPort();
ZAVRO_API void PurgeMessage();
/* A raw field; its separator is dropped when it is the last field at the send. */
ZAVRO_API int AddMessageField(char* data, int length);
/* kind 1: hex text (two digits a byte), kind 2: raw bytes. */
ZAVRO_API int AddMessageFieldEx(char* data, int length, int kind, bool separator);
ZAVRO_API int SendSerialMessage();
/* Sends the payload of the last send again, with a new sequence byte. */
ZAVRO_API int ResendSerialMessage();
ZAVRO_API int GetFieldCounter();
ZAVRO_API int GetMessageField(char* destination, int* length, int index);
/* kind 0-1: the first byte; 2-3: fields 1-5 as a 16-bit word, fields 6 on as a
 * 32-bit number; 4-7: a 32-bit number; 8: the text with a zero byte. */
ZAVRO_API int GetMessageFieldEx(void* destination, int* length, int index, int kind);
/* 0 closed, 1 open, 2 sending. */
ZAVRO_API int GetCommunicationState();
ZAVRO_API int GetLastCommError();
ZAVRO_API int GetSentFrame(char* destination, int* length);
ZAVRO_API int GetReceivedFrame(char* destination, int* length);

#endif /* __cplusplus */

#endif /* ZAVROFISCAL_H */
