/*
 * libzavrofiscal: drives fiscal receipt printers (ECF) from point-of-sale
 * programs on Linux and produces the legal files from the printer's memories.
 *
 * This header is the map of the library's exported API. The ZAVRO_ and
 * CZAVRO_ functions have C linkage; GetApiVersion and the raw-protocol
 * functions have C++ linkage. C programs reach GetApiVersion under its
 * symbol name; the raw-protocol functions are declared for C++ only.
 *
 * Threads. The library is not reentrant and keeps no lock: it holds one
 * printer connection per process, in global objects, with the status record
 * and the call log's buffer beside it. The caller serialises its calls (one
 * call at a time in the whole process, from any thread) and calls no export
 * from a signal handler. Every call runs on the caller's thread and starts
 * none of its own; its waits sleep.
 *
 * Files and folders. Apart from the call log, the library writes only below
 * the current working directory ("./"); <serial> is the printer's serial
 * number without its leading blanks.
 *
 *   ./Temp/, ./<serial>/, ./<serial>/Temp/
 *       made (when missing) by the first framed call after loading that
 *       gets the printer's serial number, while an automatic file mode is
 *       on (the CAT52 mode is on from loading); until then each framed call
 *       tries again. The printer folder is also made when agent mode or a
 *       day-journal step first needs it.
 *   ./<serial>/Temp/temp_ctp.dat
 *       the day journal: created (when missing) by that first-call work,
 *       then written by the fiscal and non-fiscal document calls while an
 *       automatic file mode is on. A file of another format found there is
 *       set aside as "temp_ctp.ERR" (an earlier one is kept as
 *       "temp_ctp.ERR.1", ".2", ...).
 *   ./<serial>/Temp/temp_jornal_info.dat
 *       the journal's guard, rewritten whenever the journal changes; the
 *       changed journal is synced to the disk before its guard is.
 *   ./ZA0<s>.<d>, ./ZA0<s>.<d>.TXT, ./<n><t>DDMMYYYY.txt, ./Sintegra_DDMMYYYY.txt
 *       the day's Ato COTEPE file (whole, or its detail part alone), PAF-ECF
 *       file and Sintegra file made from the day journal (<s> the last five
 *       characters of the serial number, <d> one character each for the
 *       day, month and two-digit year, <n><t> the national ECF code and the
 *       last 14 characters of the serial number, or the whole serial number
 *       without a national code): made under temporary names in
 *       ./<serial>/Temp/ and renamed here over earlier files only when every
 *       one of them was made (and the journal-only file signed, when it is
 *       signed), as a set (see placing a set below); a rename or sync that
 *       fails puts the earlier files back. Names
 *       whose parts are not letters and digits are refused, with nothing
 *       written.
 *   ./<serial>/temp_ctp.log
 *       appended to at each generation of the day's files: the success
 *       entry, or the entry that says why the files were not made.
 *   ./<serial>/ZADAT<s><d>.zip, ./<serial>/ZADAT_ERRO_YYYYMMDD.ZIP
 *       the archives of finished day journals (by the zip program; the
 *       archive is tested with "unzip -tqq" before the journal is removed).
 *       A journal whose archive cannot be made or tested is kept beside it
 *       as "ZADAT<s><d>_N.dat", N the first free number.
 *   day files of an Ato COTEPE split: "<base>_NNNN.txt" (NNNN the CRZ) or
 *       per-day names "ZA0<s>.<d>" ("_01", "_02" for further Z reductions
 *       of the same name), beside an input given with an absolute path and
 *       in "./" otherwise; placed as a set (below) only when the whole split
 *       succeeded.
 *   <base>DOC_ESP.txt (a relative <base> below "./")
 *       the fiscal-memory reading mirror of ZAVRO_Obter_Espelho_LMF, made
 *       under a temporary name and put in place when whole, its work files
 *       in ./<serial>/Temp/ (<serial> read from the caller's fiscal-memory
 *       file and used as a folder name only when it can name one).
 *   ./za_linux.dat, ./<serial>/vat_table.dat, ./<serial>/decimal_places.dat
 *       agent mode only: the printer folder shared by short-lived processes
 *       (taken for 180 seconds, then refreshed from the printer) and the
 *       cached tax-rate table and decimal places, deleted at each refresh.
 *   ./<serial>//<name>.bin, ./<serial>//<name>.bin.tmp
 *       the segmented journal file, only while the segmented download is on
 *       (ZAVRO_Download_Segmentado_MFD); <name> is the printer's serial
 *       number as 20 characters (blanks in front of a shorter one). Started
 *       by the X report that opens the day (the library prints one before
 *       the first document that needs the file): "SFD", the journal
 *       reading's version, "COO" and the first and last COO it holds (6
 *       digits each with version "001", else 7). The journal data of every
 *       later document is appended shortly after it is printed, through
 *       <name>.bin.tmp, which keeps the last reading. Appended in place: an
 *       append that fails is cut off again, and the header names only COOs
 *       the file holds. A file that falls more than 10 COOs behind the
 *       printer, or whose header cannot be read, is set aside at the next
 *       start as <name>_YYYYMMDD_ERROR.ERR (YYYYMMDD the journal's date) and
 *       a new one is started. At the Z report it gets two zero bytes and a
 *       134-byte trailer ("GT", the grand total, "COUNTERS", the fourteen
 *       counters, "DATETIME", the printer's clock as DDMMYYYYHHMMSS) and is
 *       renamed <name>_YYYYMMDD.bin. A file already under either name is
 *       kept: it moves to ".1", ".2", ... first. Documents never fail
 *       because of this file, and their status record stays as they left it.
 *   ./<serial>/LReductionData.dat
 *       the last Z report's data and the printer's serial number (1187
 *       characters, no line end), written by each Z report under a
 *       temporary name and put in place (ZAVRO_Obter_Dados_Ultima_RZ).
 *   ./LogEvent.txt
 *       appended to when the closing status query of a call finds the
 *       printer blocked (both status words 0xFFFF): the printer's command log.
 *   ./poscheque.dat
 *       read, never written: the cheque layouts of the banks, taken by
 *       ZAVRO_Cheque_ImprimirEX (the file stays as it is).
 *   <log folder>zalog_NN.txt, zalog_NN.zip, temp.txt
 *       the call log (ZAVRO_Sys_Log): one text file per day of the month
 *       (NN 01 to 31); the other days' files are added to their zalog_NN.zip
 *       by the zip program and deleted, when the log is set up and at the
 *       first line of each new day; temp.txt holds the lines of the call in
 *       progress at level 2. Setting up the log creates and deletes a
 *       zalog_NN.txt to learn whether the folder can hold it.
 *
 *   files the caller names (the fiscal-memory reading, the fiscal-memory
 *       download): written under a temporary name beside the final one
 *       ("<name>.<pid>-<n>.tmp") and renamed over it only when the whole
 *       file was written; a call that fails leaves no new file and any file
 *       that was under the name as it was. Before it writes, a call removes
 *       the temporary files of its name that a killed process left (those
 *       of a process that is gone; a living process's stay). A split of an
 *       Ato COTEPE file and a Z reduction likewise remove what killed ones
 *       left beside the day files they place. A name too long to be taken
 *       whole (the download's: 1024 characters, with "./" in front of a
 *       relative one; the reading's: PATH_MAX) is refused with validation
 *       word 0x0800 + its argument's number, never cut to another name.
 *   placing a set: the files of one job (the legal files of the data-file
 *       exports, the mirror of ZAVRO_Obter_Espelho_LMF, the day files of a
 *       split or of a Z reduction) are written whole (and signed) under
 *       temporary names beside their final names: "<stem>~<pid>-<ddd>" (the
 *       final name without an extension of a dot and three characters, '~',
 *       the process id and a tag of three decimal digits), with the
 *       writers' work files named after it (that name followed by
 *       ".coupons.tmp", ".items.tmp", ".descriptions.tmp", ".payments.tmp",
 *       "60I_temp.txt" or ".<pid>-<n>.tmp"), or "<name>.<pid>-<n>.tmp".
 *       Then each is synced and renamed over its final name. Whatever was
 *       under a final name (a file, or a symbolic link, FIFO or other entry
 *       that is no folder) is first kept aside as "<name>.<pid>-<n>.kept":
 *       a hard link, or, on a drive without them (FAT, exFAT, many shares),
 *       the entry itself moved there by a rename that replaces nothing. A
 *       name whose earlier entry can be kept neither way is not placed and
 *       the job fails. When a rename or a sync fails, the set is taken
 *       back: every kept entry goes back under its name, the job's files
 *       go, and nothing is removed that the job did not keep (a symbolic
 *       link stays the link it was; its target is never touched). After a
 *       job that succeeded the kept entries are removed. The next job of the
 *       same names removes, beside each final name, exactly these temporary
 *       and work-file forms that a process now gone left, and puts a kept
 *       entry of such a process back under its name when the name is
 *       missing (removing it when a regular file holds the name); a
 *       caller's file that only looks like one of these names, and anything
 *       of a living process, stays.
 *   name lengths: every name a job makes beside a final name must fit 255
 *       bytes, the limit of a file name on ext4, FAT and exFAT drives (or the
 *       folder's own limit, pathconf's NAME_MAX, where that is lower),
 *       whatever the process id: the longest is the temporary name written
 *       in one step, the final name without its extension and 41 characters
 *       more (the whole name and 41 for a name without an extension). A job
 *       whose
 *       names do not fit is refused before anything is read or written:
 *       with a relative outBase of one component, up to 210 characters
 *       with the data-file outputs of a suffix of 8 ("_CTP.txt"), 213 with
 *       the XML file alone ("_.xml"); up to 207 for the mirror's
 *       "DOC_ESP.txt"; a split input's base (its name without ".txt") up to
 *       209 for the day files "<base>_NNNN.txt". A name that can be written
 *       once can be written again over its earlier file.
 *   syncing: a file put in place under a temporary name (the legal files
 *       and the day files, the mirrors, the files the caller names,
 *       LReductionData.dat, the day journal when it is made and its guard)
 *       is synced to the disk after its last write (its EAD line included)
 *       and before its rename, and its folder is synced after the last
 *       rename into it, before the call returns: after a power cut, a call
 *       that succeeded leaves its files whole under their names. A sync
 *       that fails fails the call as a rename that fails does (a set of
 *       files is taken back, the earlier files under their names again; a
 *       file replaced alone stays new when only its folder's sync failed).
 *       A file system that offers no sync of a folder (EINVAL, EOPNOTSUPP)
 *       fails nothing. A finished day journal is removed only after its
 *       archive and the archive's folder were synced.
 *   EAD line: the signature of a text file is appended to that file in one
 *       write ("EAD" and 256 upper-case hexadecimal digits, no line end); a
 *       write that fails is cut off again, so the file is signed or as it
 *       was.
 *
 * When the working folders or the day journal cannot be made (a working
 * directory the process cannot write in), a framed call fails before its
 * operation with validation word 0x0800 (file cannot be created) and the
 * other four words 0, the call log names the path, and the next call tries
 * again.
 *
 * Environment. ZAVRO_JOURNAL_MASK: 40 hexadecimal digits that replace the
 * built-in mask of the journal guard; any other value leaves the built-in
 * mask. ZAVRO_EAD_KEY: the private key of the EAD signature the library
 * appends to the files it makes; unset, a key built into the library (kept
 * masked in its data: obfuscation, not protection). Its value is the key
 * as text, or, when it begins with "/" or ".", the path of a file (a
 * regular file of up to 8192 bytes) holding the text: eight hexadecimal
 * numbers separated by blanks, line ends or ":", in this order: modulus
 * (1024 bits), public exponent, private exponent, primes p and q,
 * d mod (p - 1), d mod (q - 1), q^-1 mod p. A value that cannot be read or
 * is not such a key makes every signing fail (result 1, the file as it
 * was); the built-in key is not used then. Nothing of the key is logged.
 * The library starts the Info-ZIP "zip" program with posix_spawnp: no
 * shell, found on PATH, with the caller's environment (from which zip takes
 * its ZIPOPT and ZIP options; the day journal's archiving leaves ZIPOPT,
 * ZIP, UNZIPOPT and UNZIP out, for zip and for the "unzip" that tests the
 * archive) and none of the caller's descriptors above standard error (with
 * glibc 2.34 or later); the call waits for it to end.
 */
#ifndef ZAVROFISCAL_H
#define ZAVROFISCAL_H

#if defined(ZAVRO_BUILDING_LIBRARY)
#define ZAVRO_API __attribute__((visibility("default")))
#else
#define ZAVRO_API
#endif

#ifndef __cplusplus
#include <stdbool.h>
#endif

/*
 * Every ZAVRO_ function returns 0 for success and 1 for failure (except
 * ZAVRO_Serial_Obter_Estado_Com); the detail of the last call is the status
 * record that ZAVRO_Obter_Estado_Impressora reads. Outputs are the caller's
 * buffers, with no length passed: each must hold the characters given here
 * and a terminating zero. A null output is refused (validation word 256 plus
 * the argument's number, result 1) and nothing is written through it.
 *
 * A text argument is read only up to its width: the number of characters
 * given with it here (the function cuts it there), or 1024 for a text taken
 * as given (amounts, item numbers, indexes, references). Nothing beyond the
 * width is read, logged or sent, so a text need not end within it. The call
 * log shows each text argument up to its width.
 *
 * Each CZAVRO_ function is the ZAVRO_ function of the same name under a
 * second name (CZAVRO_Serial_Abrir_PortaEX is ZAVRO_Serial_Abrir_PortaEx).
 *
 * The status record: five words of the last call, which
 * ZAVRO_Obter_Estado_Impressora writes as 4 lower-case hex digits each
 * ("%04x%04x%04x%04x%04x"), in this order:
 *
 *   validation word   an argument the library refused before sending
 *       anything: rule code x 256 + the argument's number (counted from 1 in
 *       the function's list, outputs included; the fifteen lines of
 *       ZAVRO_NaoFiscal_Imprimir_15Linhas all count as 1). Rule codes: 1 missing (a
 *       null pointer), 2 bad date, 3 bad time, 6 empty, 8 file cannot be
 *       created. 0x0800 (code 8, argument 0): the working folders or the day
 *       journal cannot be made (see above). The port search's outputs:
 *       0x0901 and 0x0902 for a null first or second output. 0x0211: a slip
 *       station mode other than 0 or 1. 0: no refusal.
 *       The legal-file exports (ZAVRO_Obter_Dados_MF_MFD,
 *       ZAVRO_Obter_Dados_Arquivos_MF_MFD, ZAVRO_Obter_Arquivos_Binarios)
 *       refuse a request with these fixed words instead (decimal and hex):
 *       513 0x0201 start date not a valid DDMMYYYY date; 514 0x0202 end
 *       date not valid or after 01/01/2038, or a firmware build too old for
 *       the downloads; 1537 0x0601 start of the range empty; 1538 0x0602 end
 *       of the range empty; 1792 0x0700 end of the range before its start;
 *       2051 0x0803 rangeType other than 0 to 3; 2053 0x0805 cotepeMode 5,
 *       6 or 7; 2055 0x0807 an output file (outBase and its suffix) cannot
 *       be created, is longer than 1012 characters, or makes names beside
 *       it too long for its folder (see name lengths above); 2307 0x0903 an
 *       Ato COTEPE file asked for a COO range, or a Sintegra file for a
 *       range of Z counters or COOs; 2824 0x0B08 a
 *       given or downloaded file missing, of no known kind, of the wrong
 *       kind, or not matching the other file; 2825 0x0B09 the downloaded
 *       journal memory not identified; 3073 0x0C01 start Z counter or COO
 *       below 0; 3074 0x0C02 end Z counter above 9999, end COO above 999999
 *       or below 1, or end below 0. The journal readings by range use 513,
 *       514, 3073 and 3074 alike; ZAVRO_Obter_Espelho_LMF's words are given
 *       with it.
 *   transport word    the line: 0 success, 1 port already open, 3 port not
 *       open, 4 invalid port, 5 invalid speed, 6 timeout or unexpected byte,
 *       7 write failed, 8 modem lines down, 9 overflow, 10 bad hex digit, 11
 *       bad field index, 12 field absent, 13 bad field kind or not numeric,
 *       14 null argument, 15 open failed, 17 bad parity, 18 bad data bits, 19
 *       bad stop bits, 24 NAK received, 27 checksum mismatch.
 *   printer status word and fiscal status word   the two words of the
 *       printer's last answer, as it sent them. The library reads these
 *       bits of them: the fiscal status word's low four bits are the
 *       document open (0 none, 1 fiscal coupon, 8 non-fiscal document);
 *       both words 0xFFFF mean a blocked printer (see ./LogEvent.txt).
 *   return-code word  the printer's answer to the command: 0 accepted, else
 *       its refusal; ZAVRO_Obter_Mensagem_Erro gives its text and
 *       ZAVRO_Obter_Estado_ImpressoraEX both. The library puts some codes of
 *       the same table there itself, without sending: 0x0101 (a managerial
 *       report at a month's end on older firmware; an item query with no
 *       document in its item phase), 0x0102 (no coupon to take a subtotal
 *       of; a status query the firmware refuses; a cheque while a document
 *       is open on older firmware), 0x0210 (a number that does not fit its
 *       field), 0x0307 (a slip station operation on a model without one),
 *       0x0A12 (nothing to void), 0x0E0C, 0x0E0D and 0x0E0E (a credit/debit
 *       slip step without the slip), 0x3002 (no cheque layout). A reading of
 *       a journal dump (a dump given as the MFD file) answers there as the
 *       printer's journal reading would (0x0703 a range outside the journal,
 *       0x0704 a user number not the journal's, 0x0705 a record of the
 *       journal larger than a reading's part, 0x0706 a journal without its
 *       initial documents, ...), and 0x0707 for a dump that is damaged, cut
 *       short or cannot be read.
 *
 * After a framed call the validation and return-code words are those of the
 * operation, the transport and the two status words those of the status
 * query that ends every call (when it succeeded).
 *
 * Item numbers. The printer numbers the items of a document 1, 2, 3, ... in
 * the order they were sold; a void names an item by that number, as decimal
 * digits (up to 3). ZAVRO_Obter_Numero_Ultimo_Item gives the last number of
 * the open document, ZAVRO_Obter_Informacao_Item the item behind a number;
 * the number "000" (coupon) or "0" (receipt) names the last item, which is
 * what ZAVRO_Fiscal_Cancelar_Ultimo_Item and ZAVRO_NaoFiscal_Cancelar_Ultimo_Item
 * send, and an empty number names the last item in the voids of a discount
 * or increase.
 *
 * Output widths. Each ZAVRO_..._WIDTH below is the number of characters an
 * output holds at most, without its terminating zero: its buffer needs one
 * byte more. The comment at a function names the width of each output.
 *
 * The documents word (documentMask of ZAVRO_Obter_Dados_MF_MFD and
 * ZAVRO_Obter_Dados_Arquivos_MF_MFD) chooses the documents of the mirror
 * (outBase + "_ESP.txt") and of the XML file (outBase + "_.xml"). Each
 * document type is one bit:
 *
 *     1 fiscal coupon                     16 manager report
 *     2 Z reduction                       32 credit/debit receipt
 *     4 fiscal-memory reading             64 non-fiscal receipt
 *     8 X report                         128 cancellation or payment reversal
 *
 * The low byte (bits 0 to 7) holds the mirror's types and the high byte
 * (bits 8 to 15) the XML file's, the same bits shifted by 8: 0x0101 writes
 * both files with the fiscal coupons, 0x0100 the XML file alone, 0x00FF the
 * mirror of every type alone. The XML file holds fiscal coupons only, so
 * only bit 8 (0x0100) puts documents in it. Two whole words stand apart:
 * 0xFFFF is the mirror of every type and no XML file; 0x8000 is the XML file
 * of every type and no mirror. 0 writes neither file.
 */

/* ZAVRO_Serial_Abrir_PortaAD, ZAVRO_Serial_Abrir_PortaADEX */
#define ZAVRO_SEARCH_SPEED_WIDTH 6     /* the speed found, decimal */
#define ZAVRO_SEARCH_PORT_WIDTH 1      /* the port found, decimal */
/* Status */
#define ZAVRO_STATUS_WIDTH 20          /* the status record: five words of 4 hex digits */
#define ZAVRO_STATUS_BITS_WIDTH 16     /* one status word as '0'/'1', bit 15 first */
#define ZAVRO_RETURN_CODE_WIDTH 4      /* the return-code word, 4 hex digits */
#define ZAVRO_MESSAGE_WIDTH 60         /* the message of a return code */
/* Tables and totals */
#define ZAVRO_USER_DATA_WIDTH 48
#define ZAVRO_VAT_TABLE_WIDTH 999
#define ZAVRO_COUPON_VAT_TABLE_WIDTH 532
#define ZAVRO_TAX_WIDTH 17             /* a coupon's ICMS or ISSQN tax */
#define ZAVRO_DAY_TOTAL_WIDTH 13       /* net sales and tax totals of the day */
#define ZAVRO_JOURNAL_TOTAL_WIDTH 601
#define ZAVRO_PAYMENT_TABLE_WIDTH 880
#define ZAVRO_NONFISCAL_TABLE_WIDTH 680
#define ZAVRO_REPORT_TABLE_WIDTH 420
#define ZAVRO_THREE_TOTALS_WIDTH 51
#define ZAVRO_GROSS_TOTAL_WIDTH 17
#define ZAVRO_GRAND_TOTAL_WIDTH 18
#define ZAVRO_CHANGE_WIDTH 13
#define ZAVRO_SUBTOTAL_WIDTH 13        /* a coupon's or receipt's subtotal */
/* Printer data */
#define ZAVRO_PRINTER_DATA_WIDTH 108
#define ZAVRO_CLICHE_WIDTH 160
#define ZAVRO_ECF_STORE_WIDTH 46
#define ZAVRO_CLOCK_WIDTH 14           /* DDMMYYYY then HHMMSS */
#define ZAVRO_CURRENCY_SYMBOL_WIDTH 4
#define ZAVRO_ISS_DISCOUNT_WIDTH 1
#define ZAVRO_DECIMAL_PLACES_WIDTH 6
#define ZAVRO_COUNTERS_WIDTH 84
#define ZAVRO_COUNT_WIDTH 9            /* one count of printed lines, items or reports */
#define ZAVRO_MEMORY_STATE_WIDTH 18    /* used and free memory, 9 digits each */
#define ZAVRO_JOURNAL_DATA_WIDTH 67
#define ZAVRO_THREE_DIGITS_WIDTH 3     /* characters per line; the last item number */
#define ZAVRO_OPERATOR_WIDTH 20
#define ZAVRO_ITEM_INFORMATION_WIDTH 75
#define ZAVRO_COUPON_STATUS_WIDTH 56
#define ZAVRO_LAST_DOCUMENT_WIDTH 30
#define ZAVRO_SETTING_WIDTH 1          /* the rounding and the manufacture settings, each */
#define ZAVRO_DLL_VERSION_WIDTH 5
#define ZAVRO_USER_NUMBER_WIDTH 1
#define ZAVRO_DIPSWITCH_BYTES 1        /* one byte and no terminating zero */
#define ZAVRO_COMMAND_LOG_WIDTH 270
#define ZAVRO_COMMAND_LOG_SIZE_WIDTH 4
#define ZAVRO_API_VERSION_WIDTH 8      /* GetApiVersion */
/* Slip station */
#define ZAVRO_MICR_WIDTH 100           /* a cheque's MICR line */

/* Fiscal-memory reading and the printer facts of the day's files */
#define ZAVRO_NATIONAL_CODE_WIDTH 6    /* the national ECF code */
#define ZAVRO_PAF_FILE_NAME_WIDTH 32   /* the PAF-ECF file name */
#define ZAVRO_SB_VERSION_WIDTH 8       /* the basic software's version */
#define ZAVRO_SB_DATE_WIDTH 8          /* its date, DDMMYYYY */
#define ZAVRO_SB_TIME_WIDTH 6          /* its time, HHMMSS */
#define ZAVRO_GROSS_SALE_WIDTH 23      /* the day's gross sale */
#define ZAVRO_PREVIOUS_GROSS_WIDTH 14  /* the last Z report's gross sale */
/* Z report */
#define ZAVRO_REDUCTION_COUNTER_WIDTH 4   /* the new Z counter's last four digits */
#define ZAVRO_LAST_REDUCTION_WIDTH 1167   /* the last Z report's data */

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Port: 1 to 8 the serial ports /dev/ttyS0 to /dev/ttyS7, 0 the USB
 * printer device /dev/usblp0; 8 data bits, no parity, 1 stop bit. ---- */

/* Closes any open port, opens this one and reads the printer's status. */
ZAVRO_API int ZAVRO_Serial_Abrir_Porta(int speed, short port);
ZAVRO_API int CZAVRO_Serial_Abrir_Porta(int speed, short port);
/* Per-call port handling: every later call opens the port at its start and
 * closes it at its end. Port -1 searches for the printer first. 0 when the
 * handling is on. */
ZAVRO_API int ZAVRO_Serial_Abrir_Fechar_Porta_CMD(int speed, short port);
ZAVRO_API int CZAVRO_Serial_Abrir_Fechar_Porta_CMD(int speed, short port);
/* Searches every speed over the nine ports and leaves the printer's port
 * open; its speed (ZAVRO_SEARCH_SPEED_WIDTH) and port
 * (ZAVRO_SEARCH_PORT_WIDTH) as decimal text. */
ZAVRO_API int ZAVRO_Serial_Abrir_PortaAD(char* speedOut, char* portOut);
ZAVRO_API int CZAVRO_Serial_Abrir_PortaAD(char* speedOut, char* portOut);
/* The same over ports 1 to 6 at 115200 and 38400 bits per second. */
ZAVRO_API int ZAVRO_Serial_Abrir_PortaADEX(char* speedOut, char* portOut);
/* Opens a device path (up to 255 characters; empty: the USB printer device). */
ZAVRO_API int ZAVRO_Serial_Abrir_Porta_Full_Add(int speed, char* device);
ZAVRO_API int CZAVRO_Serial_Abrir_Porta_Full_Add(int speed, char* device);
/* Searches as ZAVRO_Serial_Abrir_PortaAD, without outputs. */
ZAVRO_API int ZAVRO_Serial_Abrir_PortaEx(void);
ZAVRO_API int CZAVRO_Serial_Abrir_PortaEx(void);
ZAVRO_API int ZAVRO_Serial_Abrir_PortaEX(void);
ZAVRO_API int CZAVRO_Serial_Abrir_PortaEX(void);
/* 1 when no port was open. */
ZAVRO_API int ZAVRO_Serial_Fechar_Porta(void);
ZAVRO_API int CZAVRO_Serial_Fechar_Porta(void);
/* 0 when the modem lines are up; 8 when one is down or no port is open. */
ZAVRO_API int ZAVRO_Serial_Obter_Estado_Com(void);
ZAVRO_API int CZAVRO_Serial_Obter_Estado_Com(void);

/* ---- Printer queries (widths in characters) ---- */

/* The status record, five words of 4 lower-case hex digits
 * (ZAVRO_STATUS_WIDTH): validation, transport, printer status, fiscal status,
 * return code (see the status record above). When no printer answers (no
 * port open, as with the file-only functions, or a port that cannot be
 * opened) the result is 1 and out still holds the record: the transport word
 * of the failed attempt, with the validation and return-code words of the
 * call before (unless the attempt refused something itself), so that the
 * cause of a failed file-only call can be read without a printer. */
ZAVRO_API int ZAVRO_Obter_Estado_Impressora(char* out);
ZAVRO_API int CZAVRO_Obter_Estado_Impressora(char* out);
/* Printer and fiscal status words as characters '0'/'1'
 * (ZAVRO_STATUS_BITS_WIDTH each, bit 15 first), the return-code word
 * (ZAVRO_RETURN_CODE_WIDTH) and its message (ZAVRO_MESSAGE_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Estado_ImpressoraEX(char* printerBits, char* fiscalBits, char* returnCode,
                                              char* message);
/* The message (ZAVRO_MESSAGE_WIDTH) of a return code given as 4 hex digits;
 * 1 for a code the table does not hold. Logs nothing and needs no printer. */
ZAVRO_API int ZAVRO_Obter_Mensagem_Erro(char* code, char* message);
ZAVRO_API int CZAVRO_Obter_Mensagem_Erro(char* code, char* message);
/* Owner fields right-aligned in 18, 15 and 15 (ZAVRO_USER_DATA_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Dados_Usuario(char* out);
ZAVRO_API int CZAVRO_Obter_Dados_Usuario(char* out);
/* Rows of 23 (code 2, rate 4, total 17): the rates, then F, I, N, FS, IS, NS
 * (ZAVRO_VAT_TABLE_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Tabela_Aliquotas(char* out);
ZAVRO_API int CZAVRO_Obter_Tabela_Aliquotas(char* out);
/* The current transaction's rows (ZAVRO_COUPON_VAT_TABLE_WIDTH) and its ICMS
 * and ISSQN taxes (ZAVRO_TAX_WIDTH each); any output may be null. */
ZAVRO_API int ZAVRO_Obter_Tabela_Aliquotas_Cupom(char* table, char* icmsTax, char* issqnTax);
ZAVRO_API int CZAVRO_Obter_Tabela_Aliquotas_Cupom(char* table, char* icmsTax, char* issqnTax);
/* ZAVRO_DAY_TOTAL_WIDTH digits each. */
ZAVRO_API int ZAVRO_Obter_Venda_Liquida_ICMS(char* out);
ZAVRO_API int CZAVRO_Obter_Venda_Liquida_ICMS(char* out);
ZAVRO_API int ZAVRO_Obter_Venda_Liquida_ISSQN(char* out);
ZAVRO_API int CZAVRO_Obter_Venda_Liquida_ISSQN(char* out);
ZAVRO_API int ZAVRO_Obter_Total_ICMS(char* out);
ZAVRO_API int CZAVRO_Obter_Total_ICMS(char* out);
ZAVRO_API int ZAVRO_Obter_Total_ISSQN(char* out);
ZAVRO_API int CZAVRO_Obter_Total_ISSQN(char* out);
/* Journal totals of the day or month when (ZAVRO_JOURNAL_TOTAL_WIDTH); kind
 * 'T' or another letter chooses the variant. The output is not cleared. */
ZAVRO_API int ZAVRO_Obter_Total_Jornada(char kind, char* when, char* out);
ZAVRO_API int CZAVRO_Obter_Total_Jornada(char kind, char* when, char* out);
ZAVRO_API int ZAVRO_Obter_Total_JornadaEX(char* kind, char* when, char* out);
ZAVRO_API int CZAVRO_Obter_Total_JornadaEX(char* kind, char* when, char* out);
/* Entries of 44 (ZAVRO_PAYMENT_TABLE_WIDTH), 34 (ZAVRO_NONFISCAL_TABLE_WIDTH)
 * and 21 (ZAVRO_REPORT_TABLE_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Tabela_Pagamentos(char* out);
ZAVRO_API int CZAVRO_Obter_Tabela_Pagamentos(char* out);
ZAVRO_API int ZAVRO_Obter_Tabela_NaoFiscais(char* out);
ZAVRO_API int CZAVRO_Obter_Tabela_NaoFiscais(char* out);
ZAVRO_API int ZAVRO_Obter_Tabela_Relatorios_Gerenciais(char* out);
ZAVRO_API int CZAVRO_Obter_Tabela_Relatorios_Gerenciais(char* out);
/* Three totals of 17 digits (ZAVRO_THREE_TOTALS_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Total_Cancelado(char* out);
ZAVRO_API int CZAVRO_Obter_Total_Cancelado(char* out);
ZAVRO_API int ZAVRO_Obter_Total_Aliquotas(char* out);
ZAVRO_API int CZAVRO_Obter_Total_Aliquotas(char* out);
ZAVRO_API int ZAVRO_Obter_Total_Descontos(char* out);
ZAVRO_API int CZAVRO_Obter_Total_Descontos(char* out);
ZAVRO_API int ZAVRO_Obter_Total_Acrescimos(char* out);
ZAVRO_API int CZAVRO_Obter_Total_Acrescimos(char* out);
/* ZAVRO_GROSS_TOTAL_WIDTH digits. */
ZAVRO_API int ZAVRO_Obter_Total_Bruto(char* out);
ZAVRO_API int CZAVRO_Obter_Total_Bruto(char* out);
/* Five fields right-aligned in 20 (the serial number first), then the
 * firmware version in 8 (ZAVRO_PRINTER_DATA_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Dados_Impressora(char* out);
ZAVRO_API int CZAVRO_Obter_Dados_Impressora(char* out);
/* The four header lines, 40 each (ZAVRO_CLICHE_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Cliche_Usuario(char* out);
ZAVRO_API int CZAVRO_Obter_Cliche_Usuario(char* out);
/* Date and time of the fiscal day (ZAVRO_CLOCK_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Data_Hora_Jornada(char* out);
ZAVRO_API int CZAVRO_Obter_Data_Hora_Jornada(char* out);
/* ECF number (3) and store number (4 to 43): ZAVRO_ECF_STORE_WIDTH. */
ZAVRO_API int ZAVRO_Obter_Numero_ECF_Loja(char* out);
ZAVRO_API int CZAVRO_Obter_Numero_ECF_Loja(char* out);
/* DDMMYYYY then HHMMSS (ZAVRO_CLOCK_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Hora_Relogio(char* out);
ZAVRO_API int CZAVRO_Obter_Hora_Relogio(char* out);
ZAVRO_API int ZAVRO_Obter_Simbolo_Moeda(char* out); /* ZAVRO_CURRENCY_SYMBOL_WIDTH */
ZAVRO_API int CZAVRO_Obter_Simbolo_Moeda(char* out);
ZAVRO_API int ZAVRO_Obter_Desconto_Iss(char* out); /* ZAVRO_ISS_DISCOUNT_WIDTH */
ZAVRO_API int CZAVRO_Obter_Desconto_Iss(char* out);
/* Quantity and price decimal places, 3 digits each (ZAVRO_DECIMAL_PLACES_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Casas_Decimais(char* out);
ZAVRO_API int CZAVRO_Obter_Casas_Decimais(char* out);
/* Fourteen counters of 6 digits (ZAVRO_COUNTERS_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Contadores(char* out);
ZAVRO_API int CZAVRO_Obter_Contadores(char* out);
ZAVRO_API int ZAVRO_Obter_GT(char* out); /* ZAVRO_GRAND_TOTAL_WIDTH digits */
ZAVRO_API int CZAVRO_Obter_GT(char* out);
/* ZAVRO_COUNT_WIDTH digits each. */
ZAVRO_API int ZAVRO_Obter_Linhas_Impressas(char* out);
ZAVRO_API int CZAVRO_Obter_Linhas_Impressas(char* out);
ZAVRO_API int ZAVRO_Obter_Linhas_Impressas_RG(char* out);
ZAVRO_API int CZAVRO_Obter_Linhas_Impressas_RG(char* out);
ZAVRO_API int ZAVRO_Obter_Linhas_Impressas_CCD(char* out);
ZAVRO_API int CZAVRO_Obter_Linhas_Impressas_CCD(char* out);
ZAVRO_API int ZAVRO_Obter_Linhas_Impressas_Vendas(char* out);
ZAVRO_API int CZAVRO_Obter_Linhas_Impressas_Vendas(char* out);
ZAVRO_API int ZAVRO_Obter_Linhas_Impressas_Pagamentos(char* out);
ZAVRO_API int CZAVRO_Obter_Linhas_Impressas_Pagamentos(char* out);
ZAVRO_API int ZAVRO_Obter_Total_Itens_Vendidos(char* out);
ZAVRO_API int CZAVRO_Obter_Total_Itens_Vendidos(char* out);
ZAVRO_API int ZAVRO_Obter_Total_Leituras_X_Impressas(char* out);
ZAVRO_API int CZAVRO_Obter_Total_Leituras_X_Impressas(char* out);
/* Used and free memory, 9 digits each (ZAVRO_MEMORY_STATE_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Estado_Memoria_Fiscal(char* out);
ZAVRO_API int CZAVRO_Obter_Estado_Memoria_Fiscal(char* out);
ZAVRO_API int ZAVRO_Obter_Estado_MFD(char* out);
ZAVRO_API int CZAVRO_Obter_Estado_MFD(char* out);
/* Two dates and times, six counters and three state characters
 * (ZAVRO_JOURNAL_DATA_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Dados_Jornada(char* out);
ZAVRO_API int CZAVRO_Obter_Dados_Jornada(char* out);
ZAVRO_API int ZAVRO_Obter_Caracteres_Linha(char* out); /* ZAVRO_THREE_DIGITS_WIDTH */
ZAVRO_API int CZAVRO_Obter_Caracteres_Linha(char* out);
ZAVRO_API int ZAVRO_Obter_Operador(char* out); /* ZAVRO_OPERATOR_WIDTH */
ZAVRO_API int CZAVRO_Obter_Operador(char* out);
ZAVRO_API int ZAVRO_Obter_Numero_Ultimo_Item(char* out); /* ZAVRO_THREE_DIGITS_WIDTH */
ZAVRO_API int CZAVRO_Obter_Numero_Ultimo_Item(char* out);
/* One item of the open document (ZAVRO_ITEM_INFORMATION_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Informacao_Item(char* item, char* out);
ZAVRO_API int CZAVRO_Obter_Informacao_Item(char* item, char* out);
/* The open document: "00" to "04", or "01" or "05" followed by its
 * counter and amounts (ZAVRO_COUPON_STATUS_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Estado_Cupom(char* out);
ZAVRO_API int CZAVRO_Obter_Estado_Cupom(char* out);
/* Type (2), date (8), time (6) and amount (14) of the last document
 * (ZAVRO_LAST_DOCUMENT_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Informacao_Ultimo_Documento(char* out);
ZAVRO_API int CZAVRO_Obter_Informacao_Ultimo_Documento(char* out);
ZAVRO_API int ZAVRO_Obter_Estado_Corte_Papel(bool* out);
ZAVRO_API int CZAVRO_Obter_Estado_Corte_Papel(bool* out);
ZAVRO_API int ZAVRO_Obter_Estado_ReducaoZ_Automatica(bool* out);
ZAVRO_API int CZAVRO_Obter_Estado_ReducaoZ_Automatica(bool* out);
ZAVRO_API int ZAVRO_Obter_Estado_Horario_Verao(bool* out);
ZAVRO_API int CZAVRO_Obter_Estado_Horario_Verao(bool* out);
ZAVRO_API int ZAVRO_Obter_Total_Troco(char* out); /* ZAVRO_CHANGE_WIDTH; not cleared */
ZAVRO_API int CZAVRO_Obter_Total_Troco(char* out);
/* The last Z report's data (ZAVRO_LAST_REDUCTION_WIDTH; not cleared): the
 * first 1167 characters of ./<serial>/LReductionData.dat while that file is
 * this printer's and holds the printer's current CRZ (offset 26); else the
 * same layout rebuilt from the journal totals of the current CRZ, with "?"
 * in the fields those do not carry. */
ZAVRO_API int ZAVRO_Obter_Dados_Ultima_RZ(char* out);
ZAVRO_API int CZAVRO_Obter_Dados_Ultima_RZ(char* out);
/* ZAVRO_SETTING_WIDTH each; "N" and "N" on a printer without the settings. */
ZAVRO_API int ZAVRO_Obter_Arredonda_Trunca_Fabricacao(char* roundTrunc, char* manufactured);
ZAVRO_API int CZAVRO_Obter_Arredonda_Trunca_Fabricacao(char* roundTrunc, char* manufactured);
/* The library's version, 3.1.0 (ZAVRO_DLL_VERSION_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Versao_DLL(char* out);
ZAVRO_API int CZAVRO_Obter_Versao_DLL(char* out);
/* Version (ZAVRO_SB_VERSION_WIDTH), date (ZAVRO_SB_DATE_WIDTH) and, in the
 * EX form, time (ZAVRO_SB_TIME_WIDTH) of the printer's basic software, read
 * from the fiscal-memory reading at the first call after loading and kept.
 * The outputs are not cleared. */
ZAVRO_API int ZAVRO_Obter_Versao_SWBasico(char* version, char* date);
ZAVRO_API int CZAVRO_Obter_Versao_SWBasico(char* version, char* date);
ZAVRO_API int ZAVRO_Obter_Versao_SWBasicoEX(char* version, char* date, char* time);
ZAVRO_API int CZAVRO_Obter_Versao_SWBasicoEX(char* version, char* date, char* time);
/* The national ECF code of the printer's build and model
 * (ZAVRO_NATIONAL_CODE_WIDTH; "000000" for a printer without one) and the
 * PAF-ECF file name of the day (ZAVRO_PAF_FILE_NAME_WIDTH): the code, the
 * last 14 characters of the serial number, the printer's date DDMMYYYY and
 * ".txt". Either output may be null. Not cleared. */
ZAVRO_API int ZAVRO_Obter_Codigo_Nacional_ECF(char* code, char* fileName);
ZAVRO_API int CZAVRO_Obter_Codigo_Nacional_ECF(char* code, char* fileName);
/* The day's gross sale (ZAVRO_GROSS_SALE_WIDTH) and the last Z report's
 * (ZAVRO_PREVIOUS_GROSS_WIDTH; on older firmware taken from the
 * fiscal-memory reading of that Z report, without leading zeros). Not
 * cleared. */
ZAVRO_API int ZAVRO_Obter_Venda_Bruta(char* gross, char* previousGross);
ZAVRO_API int CZAVRO_Obter_Venda_Bruta(char* gross, char* previousGross);

/* On the port as it is: no port is opened or closed for these. */
ZAVRO_API int ZAVRO_Obter_Numero_Usuario(char* out); /* ZAVRO_USER_NUMBER_WIDTH */
ZAVRO_API int CZAVRO_Obter_Numero_Usuario(char* out);
/* ZAVRO_DIPSWITCH_BYTES: one byte, without a terminating zero. */
ZAVRO_API int ZAVRO_Obter_Estado_Microchaves(unsigned char* out);
/* The printer's command log (ZAVRO_COMMAND_LOG_WIDTH) and its size text
 * (ZAVRO_COMMAND_LOG_SIZE_WIDTH). */
ZAVRO_API int ZAVRO_Obter_Log_Comandos(char* log, char* size);
ZAVRO_API int CZAVRO_Obter_Log_Comandos(char* log, char* size);
/* This platform keeps no registry: writes nothing to value and returns 1. */
ZAVRO_API int ZAVRO_Obter_Valor_Registro(unsigned char* key, unsigned char* value);

/* ---- Fiscal coupon ----
 *
 * Amounts, quantities and prices are the digits 0 to 9 and nothing else;
 * the int after one says how many of them are decimals, and the library
 * brings them to what the printer takes. A number holding any other
 * character (a sign, a blank, "." or ",") or longer than the printer's field
 * (quantity 7, unit price 8 digits without leading zeros) is refused with
 * return code 0x0210, the other words 0, before anything is sent. Texts are
 * ISO 8859-1. */

/* Opens the coupon; position 1 to 3 sends the customer data first (0: none):
 * customer id up to 20 characters, name 30, address lines 40 and 39. */
ZAVRO_API int ZAVRO_Fiscal_Abrir_Cupom(char* customerId, char* name, char* address1, char* address2, int position);
ZAVRO_API int CZAVRO_Fiscal_Abrir_Cupom(char* customerId, char* name, char* address1, char* address2, int position);
/* Customer data of the open coupon, or of the next one; position 1 to 3. */
ZAVRO_API int ZAVRO_Fiscal_Dados_Consumidor(char* customerId, char* name, char* address1, char* address2,
                                            int position);
ZAVRO_API int CZAVRO_Fiscal_Dados_Consumidor(char* customerId, char* name, char* address1, char* address2,
                                             int position);
ZAVRO_API int ZAVRO_Fiscal_Dados_Usuario(char* customerId, char* name, char* address1, char* address2, int position);
ZAVRO_API int CZAVRO_Fiscal_Dados_Usuario(char* customerId, char* name, char* address1, char* address2,
                                          int position);
/* Sells an item: code up to 20 characters (only its letters and digits are
 * sent), description up to 255. The tax is a rate in hundredths of a percent
 * ("1800"), F, I, N, or a tax code ("Ta"); an empty unit is "UN"; option 1 or
 * the other variant. */
ZAVRO_API int ZAVRO_Fiscal_Vender_Item(char* code, char* description, char* quantity, int quantityDecimals,
                                       char* unit, char* unitPrice, int priceDecimals, char* tax, int option);
ZAVRO_API int CZAVRO_Fiscal_Vender_Item(char* code, char* description, char* quantity, int quantityDecimals,
                                        char* unit, char* unitPrice, int priceDecimals, char* tax, int option);
/* Sells with code, quantity and price as given and their decimal places sent
 * along; flag1 2: rounded, else truncated. */
ZAVRO_API int ZAVRO_Fiscal_Vender_Item_AD(char* code, char* description, char* quantity, int quantityDecimals,
                                          char* unit, char* unitPrice, int priceDecimals, char* tax, int option,
                                          int flag1, int flag2);
ZAVRO_API int CZAVRO_Fiscal_Vender_Item_AD(char* code, char* description, char* quantity, int quantityDecimals,
                                           char* unit, char* unitPrice, int priceDecimals, char* tax, int option,
                                           int flag1, int flag2);
/* As ZAVRO_Fiscal_Vender_Item; the description (up to 233) ends with the
 * byte 0x7F when markDescription is true. */
ZAVRO_API int ZAVRO_Fiscal_Vender_ItemEX(char* code, char* description, char* quantity, int quantityDecimals,
                                         char* unit, char* unitPrice, int priceDecimals, char* tax, int option,
                                         bool markDescription);
ZAVRO_API int CZAVRO_Fiscal_Vender_ItemEX(char* code, char* description, char* quantity, int quantityDecimals,
                                          char* unit, char* unitPrice, int priceDecimals, char* tax, int option,
                                          bool markDescription);
/* The coupon's subtotal (ZAVRO_SUBTOTAL_WIDTH). */
ZAVRO_API int ZAVRO_Fiscal_Obter_SubTotal(char* out);
ZAVRO_API int CZAVRO_Fiscal_Obter_SubTotal(char* out);
/* A payment: its code (one or two digits) or its name (15 characters count);
 * two lines of up to 40. */
ZAVRO_API int ZAVRO_Fiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2);
ZAVRO_API int CZAVRO_Fiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2);
/* Discount (true) or increase, as a percentage (true) or an amount: on the
 * last item, on the item given (up to 3 digits), on the subtotal. */
ZAVRO_API int ZAVRO_Fiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent);
ZAVRO_API int CZAVRO_Fiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent);
ZAVRO_API int ZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount,
                                                     bool percent);
ZAVRO_API int CZAVRO_Fiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount,
                                                      bool percent);
ZAVRO_API int ZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent);
ZAVRO_API int CZAVRO_Fiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent);
/* Voids the open or the last coupon. */
ZAVRO_API int ZAVRO_Fiscal_Cancelar_Cupom(void);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_Cupom(void);
/* Voids the last coupon, voiding the credit/debit slips printed after it first. */
ZAVRO_API int ZAVRO_Fiscal_Cancelar_CupomEX(void);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_CupomEX(void);
ZAVRO_API int ZAVRO_Fiscal_Cancelar_Item(char* item);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_Item(char* item);
ZAVRO_API int ZAVRO_Fiscal_Cancelar_Ultimo_Item(void);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_Ultimo_Item(void);
/* Voids the discount (true) or increase of the last item, of the item given,
 * of the subtotal. */
ZAVRO_API int ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item(bool discount);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_Item(bool discount);
ZAVRO_API int ZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount);
ZAVRO_API int ZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(bool discount);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(bool discount);
/* Voids part of an item's quantity. */
ZAVRO_API int ZAVRO_Fiscal_Cancelar_Item_Parcial(char* item, char* quantity, int decimals);
ZAVRO_API int CZAVRO_Fiscal_Cancelar_Item_Parcial(char* item, char* quantity, int decimals);
/* Up to eight promotional lines of up to 150 characters. */
ZAVRO_API int ZAVRO_Fiscal_Imprimir_Mensagem(char* line1, char* line2, char* line3, char* line4, char* line5,
                                             char* line6, char* line7, char* line8);
ZAVRO_API int CZAVRO_Fiscal_Imprimir_Mensagem(char* line1, char* line2, char* line3, char* line4, char* line5,
                                              char* line6, char* line7, char* line8);
/* One text broken at CR/LF and every 56 characters into up to eight lines. */
ZAVRO_API int ZAVRO_Fiscal_Imprimir_MensagemEX(char* text);
ZAVRO_API int CZAVRO_Fiscal_Imprimir_MensagemEX(char* text);
/* The bar code of promotional line 1 to 8, used by the next message only. */
ZAVRO_API int ZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(int line, int type, int p2, int p3, int p4, int p5);
ZAVRO_API int CZAVRO_Fiscal_Configurar_Codigo_Barras_Mensagem(int line, int type, int p2, int p3, int p4, int p5);
/* Prints two application lines (up to 42 each) now. */
ZAVRO_API int ZAVRO_Fiscal_Mensagem_Aplicacao(char* line1, char* line2);
ZAVRO_API int CZAVRO_Fiscal_Mensagem_Aplicacao(char* line1, char* line2);
ZAVRO_API int ZAVRO_Config_Mensagem_Aplicacao(char* line1, char* line2);
ZAVRO_API int CZAVRO_Config_Mensagem_Aplicacao(char* line1, char* line2);
/* Keeps two application lines for every later close (both empty: none);
 * needs no printer. */
ZAVRO_API int ZAVRO_Config_Mensagem_Aplicacao_Auto(char* line1, char* line2);
ZAVRO_API int CZAVRO_Config_Mensagem_Aplicacao_Auto(char* line1, char* line2);
/* Pays the whole subtotal with payment 01 and closes; the subtotal
 * (ZAVRO_SUBTOTAL_WIDTH). */
ZAVRO_API int ZAVRO_Fiscal_Fechar_CupomEx(char* subtotalOut);
ZAVRO_API int CZAVRO_Fiscal_Fechar_CupomEx(char* subtotalOut);
ZAVRO_API int ZAVRO_Fiscal_Fechar_CupomEX(char* subtotalOut);
ZAVRO_API int CZAVRO_Fiscal_Fechar_CupomEX(char* subtotalOut);
/* Closes the coupon: option a, or the second form (12 + a) when b is true. */
ZAVRO_API int ZAVRO_Fiscal_Fechar_Cupom(bool a, bool b);
ZAVRO_API int CZAVRO_Fiscal_Fechar_Cupom(bool a, bool b);

/* ---- Non-fiscal documents: the receipt on non-fiscal totalizers, the
 * credit/debit slip (CCD), the managerial report and its lines. Amounts and
 * values are digit strings (0 to 9 only) with their count of decimals; a
 * value holding any other character, or longer than its field without its
 * leading zeros, is refused with return code 0x0210 before anything is sent.
 * Totalizers, payment means and reports are given by index; payment means
 * also by name, of which 15 characters count. ---- */

/* Opens a receipt; position 1 to 3 sends the customer data first (0: none),
 * cut as for the coupon. */
ZAVRO_API int ZAVRO_NaoFiscal_Abrir_Comprovante(char* customerId, char* name, char* address1, char* address2,
                                                int position);
ZAVRO_API int CZAVRO_NaoFiscal_Abrir_Comprovante(char* customerId, char* name, char* address1, char* address2,
                                                 int position);
/* Up to 15 digits on the totalizer. */
ZAVRO_API int ZAVRO_NaoFiscal_Vender_Item(char* totalizer, char* amount, int decimals);
ZAVRO_API int CZAVRO_NaoFiscal_Vender_Item(char* totalizer, char* amount, int decimals);
/* The open receipt's subtotal (ZAVRO_SUBTOTAL_WIDTH). */
ZAVRO_API int ZAVRO_NaoFiscal_Obter_SubTotal(char* out);
ZAVRO_API int CZAVRO_NaoFiscal_Obter_SubTotal(char* out);
/* On the last item, on a given item (percentages there with 2 decimals) and
 * on the subtotal. */
ZAVRO_API int ZAVRO_NaoFiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent);
ZAVRO_API int CZAVRO_NaoFiscal_Desconto_Acrescimo_Item(char* value, int decimals, bool discount, bool percent);
ZAVRO_API int ZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount,
                                                        bool percent);
ZAVRO_API int CZAVRO_NaoFiscal_Desconto_Acrescimo_ItemEX(char* item, char* value, int decimals, bool discount,
                                                         bool percent);
ZAVRO_API int ZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent);
ZAVRO_API int CZAVRO_NaoFiscal_Desconto_Acrescimo_Subtotal(char* value, int decimals, bool discount, bool percent);
/* Two lines of up to 40 characters. */
ZAVRO_API int ZAVRO_NaoFiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2);
ZAVRO_API int CZAVRO_NaoFiscal_Pagamento(char* payment, char* amount, int decimals, char* line1, char* line2);
/* Moves amount from one payment means to another. */
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_Pagamento(char* fromPayment, char* toPayment, char* amount, int decimals);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_Pagamento(char* fromPayment, char* toPayment, char* amount,
                                                  int decimals);
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_Item(char* item);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_Item(char* item);
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_Ultimo_Item(void);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_Ultimo_Item(void);
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(bool discount);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(bool discount);
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(char* item, bool discount);
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(bool discount);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(bool discount);
/* Voids the open receipt. */
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_Comprovante(void);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_Comprovante(void);
/* Voids the last receipt (or the open one), voiding the credit/debit slips
 * printed after it first; return code 0x0A12 when there is none. */
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_ComprovanteEX(void);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_ComprovanteEX(void);
/* Each closes whichever of the three documents is open. */
ZAVRO_API int ZAVRO_NaoFiscal_Fechar_Comprovante(bool flag);
ZAVRO_API int CZAVRO_NaoFiscal_Fechar_Comprovante(bool flag);
ZAVRO_API int ZAVRO_NaoFiscal_Fechar_CCD(bool flag);
ZAVRO_API int CZAVRO_NaoFiscal_Fechar_CCD(bool flag);
ZAVRO_API int ZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial(bool flag);
ZAVRO_API int CZAVRO_NaoFiscal_Fechar_Relatorio_Gerencial(bool flag);
/* Credit/debit slip on a payment of the last receipt or coupon. */
ZAVRO_API int ZAVRO_NaoFiscal_Abrir_CCD(char* payment, char* amount, int decimals, char* reference);
ZAVRO_API int CZAVRO_NaoFiscal_Abrir_CCD(char* payment, char* amount, int decimals, char* reference);
ZAVRO_API int ZAVRO_NaoFiscal_Cancelar_CCD(char* payment, char* amount, int decimals, char* reference, char* coo);
ZAVRO_API int CZAVRO_NaoFiscal_Cancelar_CCD(char* payment, char* amount, int decimals, char* reference,
                                            char* coo);
/* While the last document is the slip; else return code 0x0E0E, 0x0E0C or
 * 0x0E0D. */
ZAVRO_API int ZAVRO_NaoFiscal_Nova_Parcela_CCD(void);
ZAVRO_API int CZAVRO_NaoFiscal_Nova_Parcela_CCD(void);
ZAVRO_API int ZAVRO_NaoFiscal_Nova_Via_CCD(void);
ZAVRO_API int CZAVRO_NaoFiscal_Nova_Via_CCD(void);
ZAVRO_API int ZAVRO_NaoFiscal_Reimprimir_CCD(void);
ZAVRO_API int CZAVRO_NaoFiscal_Reimprimir_CCD(void);
/* Older firmware refuses it from 23:57 on a month's last day (return code
 * 0x0101). */
ZAVRO_API int ZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(char* report);
ZAVRO_API int CZAVRO_NaoFiscal_Abrir_Relatorio_Gerencial(char* report);
/* One line of up to 150 characters with attribute tags ("<AN>" ... "<DN>"). */
ZAVRO_API int ZAVRO_NaoFiscal_Imprimir_Linha(char* text);
ZAVRO_API int CZAVRO_NaoFiscal_Imprimir_Linha(char* text);
/* A text cut into lines at CR/LF and every 56 characters; up to 65536
 * characters are printed, the log shows the first 1500. */
ZAVRO_API int ZAVRO_NaoFiscal_Imprimir_LinhaEX(char* text);
ZAVRO_API int CZAVRO_NaoFiscal_Imprimir_LinhaEX(char* text);
/* Fifteen lines of up to 56 characters. */
ZAVRO_API int ZAVRO_NaoFiscal_Imprimir_15Linhas(char* line1, char* line2, char* line3, char* line4, char* line5,
                                                char* line6, char* line7, char* line8, char* line9, char* line10,
                                                char* line11, char* line12, char* line13, char* line14,
                                                char* line15);
ZAVRO_API int CZAVRO_NaoFiscal_Imprimir_15Linhas(char* line1, char* line2, char* line3, char* line4, char* line5,
                                                 char* line6, char* line7, char* line8, char* line9, char* line10,
                                                 char* line11, char* line12, char* line13, char* line14,
                                                 char* line15);
/* A bar code of up to 92 characters of data as one line. */
ZAVRO_API int ZAVRO_NaoFiscal_Imprimir_Codigo_Barras(int type, int p2, int p3, int p4, int p5, char* data);
ZAVRO_API int CZAVRO_NaoFiscal_Imprimir_Codigo_Barras(int type, int p2, int p3, int p4, int p5, char* data);
/* Cash withdrawal and change float: one receipt each (up to 11 digits). */
ZAVRO_API int ZAVRO_NaoFiscal_Sangria(char* amount, int decimals);
ZAVRO_API int CZAVRO_NaoFiscal_Sangria(char* amount, int decimals);
ZAVRO_API int ZAVRO_NaoFiscal_Fundo_Troco(char* amount, int decimals);
ZAVRO_API int CZAVRO_NaoFiscal_Fundo_Troco(char* amount, int decimals);

/* ---- Fiscal reports ---- */

/* The fiscal-memory reading from start to end (dates DDMMYYYY with flag 1,
 * else Z counters). Flags: 1 by date, 2 simplified, 4 printed (nothing
 * returned), 8 the text into buffer (capacity bytes; *size its length; a
 * longer text fails with validation word 0x0707 and no file), 16 the text
 * into the file path (signed with the EAD line while signing is on). The
 * buffer is not cleared and gets a terminating zero only when the text is
 * shorter than capacity. */
ZAVRO_API int ZAVRO_RelatorioFiscal_Leitura_MF(char* start, char* end, int flags, char* buffer, char* path,
                                               int* size, int capacity);
ZAVRO_API int CZAVRO_RelatorioFiscal_Leitura_MF(char* start, char* end, int flags, char* buffer, char* path,
                                                int* size, int capacity);

/* The X report, printed. With the segmented download on, the segmented
 * journal file is brought up to date before it (or set aside and started
 * anew) and the report appended after it. */
ZAVRO_API int ZAVRO_RelatorioFiscal_LeituraX(void);
ZAVRO_API int CZAVRO_RelatorioFiscal_LeituraX(void);
/* The X report's text saved into the file path (up to PATH_MAX characters),
 * in the host's code page, written under a temporary name and put in place
 * whole; on firmware build 269 the text ends after its payment means and is
 * followed by the library's closing lines. The path is checked before the
 * printer is asked: empty 0x0601, a file that cannot be created 0x0801
 * (nothing is sent). A printer return code other than 0 stays in the status
 * record while the text received is written; the call fails only when the
 * line fails, a closing-line query fails or the file cannot be written
 * (0x0801). */
ZAVRO_API int ZAVRO_RelatorioFiscal_Salvar_LeituraX(char* path);
ZAVRO_API int CZAVRO_RelatorioFiscal_Salvar_LeituraX(char* path);

/* The Z report, which closes the fiscal day. Date (DDMMYY, DDMMYYYY,
 * DD/MM/YY or DD/MM/YYYY) and time (HHMMSS or HH:MM:SS) go to the printer as
 * DDMMYYYY and HHMMSS; a bad one is refused before anything is sent (0x0201,
 * 0x0302). Without either (null or empty), the printer's clock is read as
 * local time (TZ) and sent 5 seconds on, or, when it is ahead of the host's
 * clock, after a wait of 5 seconds; the call log gets the line "PcT <host>",
 * "\t\tisdst_deactivated" under daylight saving, "\t\tRtcT <printer>",
 * "\t\tNewRtcT <sent>" (seconds since 1970). Mode letter 'e'/'E' or
 * 's'/'S'; the mode codes 0, 1 and any other stand for 's', 'e' and none.
 * crzOut (cleared) gets the new Z counter's last four digits
 * (ZAVRO_REDUCTION_COUNTER_WIDTH). Once the printer has made the report the
 * library completes its own work whatever fails there: the day journal (an
 * automatic file mode on), ./<serial>/LReductionData.dat (the report's data
 * and the serial number, 1187 characters, written under a temporary name
 * and put in place) and, with the segmented download on, the segmented
 * journal file's trailer; the call fails, with crzOut empty, when the new
 * counter cannot be read. ZAVRO_RelatorioFiscal_ReducaoZ rewrites the
 * caller's date and time in the form sent where it is not longer. */
ZAVRO_API int ZAVRO_RelatorioFiscal_ReducaoZ(char* date, char* time, char mode, char* crzOut);
ZAVRO_API int CZAVRO_RelatorioFiscal_ReducaoZ(char* date, char* time, char mode, char* crzOut);
/* Date and time read up to 43 and 35 characters. */
ZAVRO_API int ZAVRO_RelatorioFiscal_RZ(char* date, char* time, int mode, char* crzOut);
ZAVRO_API int CZAVRO_RelatorioFiscal_RZ(char* date, char* time, int mode, char* crzOut);
/* With the printer's clock; the new counter is not returned. */
ZAVRO_API int ZAVRO_RelatorioFiscal_RZEx(int mode);
ZAVRO_API int CZAVRO_RelatorioFiscal_RZEx(int mode);
ZAVRO_API int ZAVRO_RelatorioFiscal_RZEX(int mode);
ZAVRO_API int CZAVRO_RelatorioFiscal_RZEX(int mode);
/* The opening of the fiscal day; with an automatic file mode on, the day
 * journal starts the new day (date, ECF and taxpayer data, the CRZ the day's
 * Z report carries). The call log names both ZAVRO_RelatorioFiscal_Abrir_Jornada. */
ZAVRO_API int ZAVRO_RelatorioFiscal_Abrir_Dia(void);
ZAVRO_API int CZAVRO_RelatorioFiscal_Abrir_Dia(void);
ZAVRO_API int ZAVRO_RelatorioFiscal_Abrir_Jornada(void);
ZAVRO_API int CZAVRO_RelatorioFiscal_Abrir_Jornada(void);

/* ---- Fiscal-memory download ---- */

/* The whole fiscal memory into the file path (a relative path below "./")
 * as binary records: u32 type, u32 date, u32 time, u16 length and the data,
 * little-endian; a third-generation printer's reading header first; the
 * printer's signature block last when its firmware signs its reading. A
 * null path gives validation word 0x0901, a path that cannot be created
 * 0x0801. */
ZAVRO_API int ZAVRO_Salvar_Binario_MF(char* path);
ZAVRO_API int CZAVRO_Salvar_Binario_MF(char* path);
ZAVRO_API int ZAVRO_Obter_Arquivo_Binario_MF(char* path);
ZAVRO_API int CZAVRO_Obter_Arquivo_Binario_MF(char* path);
/* The same without the argument line in the call log. */
ZAVRO_API int ZAVRO_Obter_Binario_MF(char* path);
ZAVRO_API int CZAVRO_Obter_Binario_MF(char* path);

/* ---- Data files ---- */

/* The legal files of a range (rangeType 0: dates DDMMYYYY from 01012000 to
 * 01012038; 1: Z counters 0 to 9999; 2: COOs 1 to 999999; 3: the whole
 * memory, start and end not read) from the printer's memories, downloaded
 * into "temp_mf.bin" and "temp_mfd.bin" of the printer folder's "Temp/"
 * folder: outBase + "_CTP.txt" (cotepeMode 1 MF part, 2 MFD part, 3 both;
 * + 8 adds outBase + "_PAF.txt"; not with rangeType 2), outBase + "_ESP.txt"
 * and outBase + "_.xml" (documentMask: mirror in the low byte, XML in bits 8
 * to 15), outBase + "_SIN.txt" (sintegraMask; rangeType 0 or 3). With EAD
 * signing on, the "_CTP.txt" file and the "_ESP.txt" file get the EAD line.
 * cotepeMode 4 gives the Z-reduction source (registers E01, E02, E14 to
 * E18 and E21, no E12) from a journal file alone, no fiscal memory read; it
 * is a file mode, for ZAVRO_Obter_Dados_Arquivos_MF_MFD. Its E01 names the
 * printer and the command "RZ " when the file is a third-generation reading
 * of the printer's Z-reduction data (its header's kind digit 3); from any
 * other journal file E01 names neither, and the file cannot be split.
 * Every file is written and signed under a temporary name beside its final
 * name ("<outBase>_CTP~<pid>-<ddd>", the final name without its extension,
 * '~', the process id and a tag of three decimal digits) and the files are
 * placed as one set (see placing a set above) only when all of them are
 * whole and signed: each synced to the disk after its last write (the EAD
 * line included) and before its rename, the earlier file of each name kept
 * aside as "<name>.<pid>-<n>.kept" meanwhile, the folder synced after the
 * last rename. A job that fails, a signature, rename or sync included (a
 * ZAVRO_EAD_KEY that is not a key), leaves every file of those names as it
 * was, under its own name. Temporary and kept files that a killed process
 * left are removed, or put back under a missing name, by the next job of
 * the same outBase. An output name longer than 1012 characters (outBase
 * longer than 1004 characters with a suffix of 8, 1007 with the XML file
 * alone), or one whose names beside it do not fit its folder's limit on a
 * file name (see name lengths above: a last component of outBase up to 210
 * characters with a suffix of 8, 213 with the XML file alone), is refused
 * with validation word 0x0807 before anything is downloaded or written, as
 * one that cannot be created is. Start and end are read up to 9
 * characters, a longer text refused with its range code. 1 when the
 * request, a download, the generation or a signature failed. Text fields of
 * the records take a control character (CR, LF, tab ...) as a blank. A
 * number that its record field cannot hold fails the generation with
 * validation word 0x0B0A (2826) when it is negative in a field without a
 * sign, 0x0B0B (2827) when it has more digits than the field. A range
 * without documents gives a mirror holding the one line of the no-movement
 * text (57 Latin-1 characters and the line end). */
ZAVRO_API int ZAVRO_Obter_Dados_MF_MFD(char* start, char* end, int rangeType, int documentMask, int cotepeMode,
                                       int sintegraMask, char* outBase);
ZAVRO_API int CZAVRO_Obter_Dados_MF_MFD(char* start, char* end, int rangeType, int documentMask, int cotepeMode,
                                        int sintegraMask, char* outBase);
/* The same files from binary files on disk, identified by content (an MF
 * file, and an MFD image, journal dump, day-journal or segmented journal
 * file); the printer is not used. A day-journal file is only read. The range
 * is cut out of a journal dump; a range of dates stays the dates asked for,
 * so the files of a dump equal those of the same day's journal reading.
 *
 * Both functions: every register line names the printer of the fiscal
 * memory's serialization (serial, additional-MF letter, model; E01 and R01
 * also its type and brand), whatever the journal's serialization names; the
 * journal's fill in only what the fiscal memory leaves blank, and name the
 * printer of a job without a fiscal memory. Where the journal names no
 * user, the COTEPE file's E02 and the Sintegra file's records 10 and 90
 * take the CNPJ and IE of the fiscal memory's current user. E02's company
 * name and address are those of the journal's establishment record (the
 * address its two lines). Each of the two that the journal does not give
 * (no such record, a blank text, or the printer's text of a user not
 * defined: the name "RAZ\xC3O SOCIAL N\xC3O DEFINIDA" in Latin-1, the
 * lines "NAO DEFINIDO") is that of ZAVRO_Config_Dados_Sintegra where it is
 * set (the address its street, number, complement, district, city and
 * state, the parts that are set, joined by ", "), else the journal's text
 * as it stands. Sintegra records 10 and 11 always name the establishment of
 * ZAVRO_Config_Dados_Sintegra. */
ZAVRO_API int ZAVRO_Obter_Dados_Arquivos_MF_MFD(char* start, char* end, int rangeType, int documentMask,
                                                int cotepeMode, int sintegraMask, char* outBase, char* mfFile,
                                                char* mfdFile);
ZAVRO_API int CZAVRO_Obter_Dados_Arquivos_MF_MFD(char* start, char* end, int rangeType, int documentMask,
                                                 int cotepeMode, int sintegraMask, char* outBase, char* mfFile,
                                                 char* mfdFile);
/* The range of the fiscal memory into mfFile and of the journal memory into
 * mfdFile; a null or empty name skips that memory. The port must be open. */
ZAVRO_API int ZAVRO_Obter_Arquivos_Binarios(char* start, char* end, int rangeType, char* mfFile, char* mfdFile);
ZAVRO_API int CZAVRO_Obter_Arquivos_Binarios(char* start, char* end, int rangeType, char* mfFile, char* mfdFile);

/* ---- Journal-memory dump ---- */

/* The whole journal memory into the file path, block by block: each block
 * (528 bytes up to firmware build 279, 1056 bytes for builds 280 to 299,
 * 4224 bytes from build 300 on) after its u32 little-endian number on the
 * builds of 1056- and 4224-byte blocks, a block the printer reports empty as
 * zeros; then the 404-byte closing block. The port must be open already;
 * the transport's frame log is off during the call and set back to the
 * library's log level afterwards. The file is written under a temporary
 * name and put in place only when the whole dump succeeded. 1 when the dump
 * cannot start or its file cannot be created, when a request for the next
 * block or the closing block fails, after ten failed requests in a row or
 * when the printer sends more blocks than its memory holds. */
ZAVRO_API int ZAVRO_Obter_Arquivo_Binario_MFD(char* path);
ZAVRO_API int CZAVRO_Obter_Arquivo_Binario_MFD(char* path);

/* ---- Fiscal-memory reading mirror ---- */

/* The fiscal-memory reading mirror of the fiscal-memory file mfFile (a
 * record stream or a raw image, identified by its content; no printer is
 * used) into outBase + "DOC_ESP.txt" (a relative outBase below "./"),
 * signed with the EAD line when signing is on, before it gets that name (a
 * mirror that cannot be signed is not made: result 1). rangeKind "0": start and
 * end are dates DDMMYYYY (a start of "01012000" is taken as "02012000");
 * "1": Z counters, start at least 1 and not above end, the end lowered to
 * the printer's Z-counter ceiling when the library knows it, else to 3500
 * for a third-generation file and 3000 otherwise. option: 0 the complete
 * reading, 1 the simplified one, any other value without the daily lines.
 * The fiscal-memory work files are made in ./<serial>/Temp/. A file that
 * cannot be identified as a fiscal-memory file, or that does not read
 * whole, gives validation word 0x0800 (2048); a bad range or range kind
 * 0x0007; a missing outBase, one whose name cannot be made whole or makes
 * names beside it too long for its folder (see name lengths above: a last
 * component of outBase up to 207 characters), checked before anything is
 * read, or a mirror that cannot be written 0x0802. The mirror is written
 * under a temporary name and placed (see placing a set above) only when the
 * whole reading was written. */
ZAVRO_API int ZAVRO_Obter_Espelho_LMF(char* mfFile, char* outBase, char* option, char* rangeKind, char* start,
                                      char* end);
ZAVRO_API int CZAVRO_Obter_Espelho_LMF(char* mfFile, char* outBase, char* option, char* rangeKind, char* start,
                                       char* end);

/* ---- Ato COTEPE split ---- */

/* Splits the Ato COTEPE file path into one file per fiscal day (see the
 * day files of a split above); no port is used. Each export sets the file
 * name option first: 0 (names by Z counter) for the first two, the caller's
 * option for the other two (0 by Z counter, any other value the per-day
 * names). Each day file holds the registers the file's command requires, a
 * register without a line of the day getting the placeholder line the
 * library's own COTEPE file writes. A file of the command "MFD" (the detail
 * part alone) or "RZ " (the Z-reduction source) has no E12 line: its days
 * are those its E16 lines of kind "RZ" close, each dated by its first
 * coupon or X report; such a file is refused with per-day names, which
 * need the E12's date and fabrication number. Any other file is split by
 * its E12 lines, and one that has none while its lines name a day (a
 * Z-reduction source whose E01 names no command) is refused. A
 * placeholder's line (Z counter 000000) goes into no day; a Z counter that
 * names no day (above 4999, or not a number) is refused, never dropped; a
 * day name whose names beside it do not fit its folder (see name lengths
 * above) is refused before any file is made. So a split never succeeds
 * with a day of its input in no file. 1 when the file cannot be split,
 * with no day file left and the input unchanged. */
ZAVRO_API int ZAVRO_Separar_AtoCOTEPE(char* path);
ZAVRO_API int CZAVRO_Separar_AtoCOTEPE(char* path);
ZAVRO_API int ZAVRO_Obter_AtoCOTEPE_Separado(char* path);
ZAVRO_API int CZAVRO_Obter_AtoCOTEPE_Separado(char* path);
/* The call log names it ZAVRO_Separar_AtoCOTEPE_EX and shows the path alone. */
ZAVRO_API int ZAVRO_Obter_AtoCOTEPE_Separado_EX(char* path, int option);
/* The same as ZAVRO_Obter_AtoCOTEPE_SeparadoEX. */
ZAVRO_API int CZAVRO_Obter_AtoCOTEPE_Separado_EX(char* path, int option);
ZAVRO_API int ZAVRO_Obter_AtoCOTEPE_SeparadoEX(char* path, int option);
ZAVRO_API int CZAVRO_Obter_AtoCOTEPE_SeparadoEX(char* path, int option);

/* ---- File signature ---- */

/* Appends to the file path the EAD line signed with the caller's 1024-bit
 * key: modulus and private exponent as exactly 256 hexadecimal digits each
 * (public exponent 65537); a file that does not end in CR or LF gets CR LF
 * first, in the same write. The int arguments are not read. 1 for a key text
 * of another length or with other characters, a key whose parts do not
 * belong together, or a file that cannot be opened or written (left as it
 * was). Writes no call-log line. */
ZAVRO_API int ZAVRO_Display_Antiga(char* path, int unused1, int unused2, char* modulusHex, char* privateExponentHex,
                                   int unused3);
ZAVRO_API int CZAVRO_Display_Antiga(char* path, int unused1, int unused2, char* modulusHex,
                                    char* privateExponentHex, int unused3);

/* ---- Cash drawer ---- */

/* Opens the cash drawer; the character is only logged. */
ZAVRO_API int ZAVRO_Gaveta_Abrir(char drawer);
ZAVRO_API int CZAVRO_Gaveta_Abrir(char drawer);
ZAVRO_API int ZAVRO_Impressora_Abrir_Gaveta(void);
ZAVRO_API int CZAVRO_Impressora_Abrir_Gaveta(void);
/* True when the drawer is open; the output is not cleared. */
ZAVRO_API int ZAVRO_Gaveta_Obter_Estado(bool* open);
ZAVRO_API int CZAVRO_Gaveta_Obter_Estado(bool* open);

/* ---- Slip station: only on the models whose name begins with "QR-V5100";
 * any other model refuses with return code 0x0307 and nothing is sent to
 * the slip station. A slip operation still pending is cancelled before a
 * layout is set and before the slip is prepared. ---- */

/* The currency names printed on cheques, up to 20 characters each. */
ZAVRO_API int ZAVRO_Cheque_Configurar_Moeda(char* singular, char* plural);
ZAVRO_API int CZAVRO_Cheque_Configurar_Moeda(char* singular, char* plural);
/* The two layout records of a bank's cheque, taken as given: six values,
 * then nine. */
ZAVRO_API int ZAVRO_Cheque_Configurar_Parametros1(char* bank, char* value1, char* value2, char* value3, char* value4,
                                                  char* value5, char* value6);
ZAVRO_API int CZAVRO_Cheque_Configurar_Parametros1(char* bank, char* value1, char* value2, char* value3,
                                                   char* value4, char* value5, char* value6);
ZAVRO_API int ZAVRO_Cheque_Configurar_Parametros2(char* bank, char* value1, char* value2, char* value3, char* value4,
                                                  char* value5, char* value6, char* value7, char* value8,
                                                  char* value9);
ZAVRO_API int CZAVRO_Cheque_Configurar_Parametros2(char* bank, char* value1, char* value2, char* value3,
                                                   char* value4, char* value5, char* value6, char* value7,
                                                   char* value8, char* value9);
/* Prints a cheque. The amount is digits only, at most 2147483647 (else
 * return code 0x0210), divided by 10 when decimals is 3; payee up to 40
 * characters, city 30, date 40; text up to 80, printed as two lines of 40,
 * the first right-aligned. With a document open, older firmware refuses it
 * (return code 0x0102). */
ZAVRO_API int ZAVRO_Cheque_Imprimir(char* bank, char* amount, int decimals, char* payee, char* city, char* date,
                                    char* text);
ZAVRO_API int CZAVRO_Cheque_Imprimir(char* bank, char* amount, int decimals, char* payee, char* city, char* date,
                                     char* text);
/* The same after sending the bank's layout from "poscheque.dat" of the
 * current folder (rows of the bank number and fifteen values, separated by
 * commas; the row of bank 1 serves a bank without a row), under bank "01";
 * return code 0x3002 when the file or a usable row is missing or the printer
 * refuses the layout. */
ZAVRO_API int ZAVRO_Cheque_ImprimirEX(char* bank, char* amount, int decimals, char* payee, char* city, char* date,
                                      char* text);
ZAVRO_API int CZAVRO_Cheque_ImprimirEX(char* bank, char* amount, int decimals, char* payee, char* city, char* date,
                                       char* text);
ZAVRO_API int ZAVRO_Cheque_Preparar_Endosso(void);
ZAVRO_API int CZAVRO_Cheque_Preparar_Endosso(void);
/* Selects the slip station: two texts taken as given and mode 0 or 1
 * (another mode: validation word 0x0211). */
ZAVRO_API int ZAVRO_Endosso_Estacao_Cheque(char* text1, char* text2, int mode);
ZAVRO_API int CZAVRO_Endosso_Estacao_Cheque(char* text1, char* text2, int mode);
ZAVRO_API int ZAVRO_Cheque_Endosso_Estacao(char* text1, char* text2, int mode);
ZAVRO_API int CZAVRO_Cheque_Endosso_Estacao(char* text1, char* text2, int mode);
/* Selects the station, waits up to 10 seconds for the slip (else cancels it
 * and returns 1), prints line (up to 40 characters) and ejects the slip;
 * the CFG form ejects upward when upward is true. */
ZAVRO_API int ZAVRO_Endosso_Estacao_ChequeEX(char* text1, char* text2, int mode, char* line);
ZAVRO_API int CZAVRO_Endosso_Estacao_ChequeEX(char* text1, char* text2, int mode, char* line);
ZAVRO_API int ZAVRO_Cheque_Endosso_EstacaoEX(char* text1, char* text2, int mode, char* line);
ZAVRO_API int CZAVRO_Cheque_Endosso_EstacaoEX(char* text1, char* text2, int mode, char* line);
ZAVRO_API int ZAVRO_Cheque_Endosso_EstacaoCFG(char* text1, char* text2, int mode, char* line, bool upward);
ZAVRO_API int CZAVRO_Cheque_Endosso_EstacaoCFG(char* text1, char* text2, int mode, char* line, bool upward);
/* One line of up to 40 characters on the slip. */
ZAVRO_API int ZAVRO_Cheque_Imprimir_Endosso(char* text);
ZAVRO_API int CZAVRO_Cheque_Imprimir_Endosso(char* text);
ZAVRO_API int ZAVRO_Cheque_Ejetar_Endosso(void);
ZAVRO_API int CZAVRO_Cheque_Ejetar_Endosso(void);
/* Cancels the pending slip operation. */
ZAVRO_API int ZAVRO_Cheque_Cancelar_Impressao(void);
ZAVRO_API int CZAVRO_Cheque_Cancelar_Impressao(void);
/* The cheque's MICR line (ZAVRO_MICR_WIDTH); then the cheque is ejected. */
ZAVRO_API int ZAVRO_Cheque_Ler_MICR(char* out);
ZAVRO_API int CZAVRO_Cheque_Ler_MICR(char* out);
/* An authentication of up to 50 characters on the slip, and its reprint. */
ZAVRO_API int ZAVRO_Autenticar_Imprimir(char* text);
ZAVRO_API int CZAVRO_Autenticar_Imprimir(char* text);
ZAVRO_API int ZAVRO_Autenticar_Reimprimir(void);
ZAVRO_API int CZAVRO_Autenticar_Reimprimir(void);

/* ---- Customer display (every model) ---- */

/* The text as given. */
ZAVRO_API int ZAVRO_Display_Enviar_Texto(char* text);
ZAVRO_API int CZAVRO_Display_Enviar_Texto(char* text);
/* Row and column as decimal text, 0 as an empty field. */
ZAVRO_API int ZAVRO_Display_Cursor(int mode, int row, int column);
ZAVRO_API int CZAVRO_Display_Cursor(int mode, int row, int column);
ZAVRO_API int ZAVRO_Display_Apagar_Texto(int mode);
ZAVRO_API int CZAVRO_Display_Apagar_Texto(int mode);
/* One setting per value in 0 to 16 (first, second, third); values outside
 * are skipped. */
ZAVRO_API int ZAVRO_Display_Configurar(int first, int second, int third);
ZAVRO_API int CZAVRO_Display_Configurar(int first, int second, int third);
ZAVRO_API int ZAVRO_Display_Inicializar(int mode);
ZAVRO_API int CZAVRO_Display_Inicializar(int mode);

/* ---- Printer setup ----
 * Names of managerial reports, payment means and non-fiscal totalizers go to
 * the printer cut to 40 characters and in its code page; the other texts as
 * given (up to 1024 characters). A null text is refused (validation word 256
 * plus its number), nothing sent. */

/* A tax rate of 4 digits (1800 for 18.00 %); iss true: an ISS rate. */
ZAVRO_API int ZAVRO_Config_Aliquota(char* rate, bool iss);
ZAVRO_API int CZAVRO_Config_Aliquota(char* rate, bool iss);
ZAVRO_API int ZAVRO_Config_Relatorio_Gerencial(char* name);
ZAVRO_API int CZAVRO_Config_Relatorio_Gerencial(char* name);
/* Payment means index (as the printer numbers them) named name; flag true
 * links it to a credit/debit slip. */
ZAVRO_API int ZAVRO_Config_Forma_Pagamento(bool flag, char* index, char* name);
ZAVRO_API int CZAVRO_Config_Forma_Pagamento(bool flag, char* index, char* name);
/* In the first of the 20 entries without a name; all 20 named: return code
 * 0x050C, nothing defined. */
ZAVRO_API int ZAVRO_Config_Forma_PagamentoEX(bool flag, char* name);
ZAVRO_API int CZAVRO_Config_Forma_PagamentoEX(bool flag, char* name);
/* The printer's number of the new totalizer goes into *index (not null). */
ZAVRO_API int ZAVRO_Config_Totalizador_NaoFiscal(char* name, int* index);
ZAVRO_API int CZAVRO_Config_Totalizador_NaoFiscal(char* name, int* index);
/* Deletions: the text as given. */
ZAVRO_API int ZAVRO_Excluir_Aliquota(char* rate);
ZAVRO_API int CZAVRO_Excluir_Aliquota(char* rate);
ZAVRO_API int ZAVRO_Excluir_Relatorio_Gerencial(char* report);
ZAVRO_API int CZAVRO_Excluir_Relatorio_Gerencial(char* report);
ZAVRO_API int ZAVRO_Excluir_Forma_Pagamento(char* payment);
ZAVRO_API int CZAVRO_Excluir_Forma_Pagamento(char* payment);
ZAVRO_API int ZAVRO_Excluir_NaoFiscal(char* totalizer);
ZAVRO_API int CZAVRO_Excluir_NaoFiscal(char* totalizer);
/* On the port as it is (no port is opened or closed). The date DDMMYY,
 * DDMMYYYY, DD/MM/YY or DD/MM/YYYY (years 20yy) and the time HHMMSS or
 * HH:MM:SS go to the printer as DDMMYYYY and HHMMSS; each text is rewritten
 * in that form where it is not longer (a DDMMYY date keeps its six
 * characters). Anything else: return code 0x020C, nothing sent. */
ZAVRO_API int ZAVRO_Ajustar_Relogio(char* date, char* time, bool flag);
ZAVRO_API int CZAVRO_Ajustar_Relogio(char* date, char* time, bool flag);
/* Switches daylight-saving time over (on when off, off when on). */
ZAVRO_API int ZAVRO_Config_Horario_Verao(void);
ZAVRO_API int CZAVRO_Config_Horario_Verao(void);
/* Four header lines of up to 56 characters (third-generation printers; 40 on
 * the others), then two texts as given. */
ZAVRO_API int ZAVRO_Configurar_Usuario(char* line1, char* line2, char* line3, char* line4, char* data5,
                                       char* data6);
ZAVRO_API int CZAVRO_Configurar_Usuario(char* line1, char* line2, char* line3, char* line4, char* data5,
                                        char* data6);
ZAVRO_API int ZAVRO_Config_Espaco_Entre_Documentos(char* lines);
ZAVRO_API int CZAVRO_Config_Espaco_Entre_Documentos(char* lines);
ZAVRO_API int ZAVRO_Config_Espaco_Entre_Linhas(char* spacing);
ZAVRO_API int CZAVRO_Config_Espaco_Entre_Linhas(char* spacing);
/* The logo: value characters of data (hexadecimal text, up to 1441
 * characters, never past its end) as bytes, then text. */
ZAVRO_API int ZAVRO_Config_Logotipo(char* data, int value, char* text);
ZAVRO_API int CZAVRO_Config_Logotipo(char* data, int value, char* text);
ZAVRO_API int ZAVRO_Config_Habilita_Logotipo(bool on);
ZAVRO_API int CZAVRO_Config_Habilita_Logotipo(bool on);
ZAVRO_API int ZAVRO_Config_Corte_Papel(bool on);
ZAVRO_API int CZAVRO_Config_Corte_Papel(bool on);
ZAVRO_API int ZAVRO_Config_ReducaoZ_Automatica(bool on);
ZAVRO_API int CZAVRO_Config_ReducaoZ_Automatica(bool on);
/* Up to 20 characters, blanks at both ends dropped. OperadorEX with
 * checkFirst not 0 sends nothing when that operator is already set
 * (firmware builds above 243). */
ZAVRO_API int ZAVRO_Config_Operador(char* name);
ZAVRO_API int CZAVRO_Config_Operador(char* name);
ZAVRO_API int ZAVRO_Config_OperadorEX(char* name, int checkFirst);
ZAVRO_API int CZAVRO_Config_OperadorEX(char* name, int checkFirst);
/* The printer's own serial speed: "9600", "19200", "38400", "57600" or
 * "115200" (the library's port stays as it is); another text: 1, nothing
 * sent or recorded; null: validation word 0x0601. */
ZAVRO_API int ZAVRO_Config_Serial_Impressora(char* speed);
ZAVRO_API int CZAVRO_Config_Serial_Impressora(char* speed);
/* roundTrunc beginning with "T" truncates, anything else rounds;
 * manufactured is sent as given. */
ZAVRO_API int ZAVRO_Config_Arredonda_Trunca_Fabricacao(char* roundTrunc, char* manufactured);
ZAVRO_API int CZAVRO_Config_Arredonda_Trunca_Fabricacao(char* roundTrunc, char* manufactured);
/* This platform keeps no registry: stores nothing and returns 0. */
ZAVRO_API int ZAVRO_Config_Valor_Registro(unsigned char* key, unsigned char* value);

/* ---- The library's own settings (no printer; each returns 0) ----
 * Kept for the process only: EAD signing is on and the CAT52 mode is on at
 * loading, the others off. Any value but 0 switches on (for the bool, its
 * low byte). RJSSER16 on switches the CAT52 mode off. */
ZAVRO_API int ZAVRO_Config_Habilita_EAD(bool on);
ZAVRO_API int CZAVRO_Config_Habilita_EAD(bool on);
ZAVRO_API int ZAVRO_Config_Habilita_CAT52_Auto(int on);
ZAVRO_API int CZAVRO_Config_Habilita_CAT52_Auto(int on);
ZAVRO_API int ZAVRO_Config_Habilita_RJSSER16_Auto(int on);
ZAVRO_API int CZAVRO_Config_Habilita_RJSSER16_Auto(int on);
ZAVRO_API int ZAVRO_Config_Habilita_Mensagem_Cupom_Mania(int on);
ZAVRO_API int CZAVRO_Config_Habilita_Mensagem_Cupom_Mania(int on);
ZAVRO_API int ZAVRO_Config_Habilita_PAFECF_Auto(int on);
ZAVRO_API int CZAVRO_Config_Habilita_PAFECF_Auto(int on);
ZAVRO_API int ZAVRO_Config_Habilita_Sintegra_Auto(int on);
ZAVRO_API int CZAVRO_Config_Habilita_Sintegra_Auto(int on);
/* The segmented journal download after each document, on or off (off at
 * loading; see "Files and folders"). These two open the port and send the
 * closing status query as the printer calls do; 0 unless the port fails to
 * open. */
ZAVRO_API int ZAVRO_Download_Segmentado_MFD(bool on);
ZAVRO_API int CZAVRO_Download_Segmentado_MFD(bool on);
ZAVRO_API int ZAVRO_Config_Download_Segmentado_MFD(bool on);
ZAVRO_API int CZAVRO_Config_Download_Segmentado_MFD(bool on);
/* The establishment of the Sintegra file (records 10 and 11), and the
 * company name and address of the COTEPE file's E02 where the journal does
 * not name them (see ZAVRO_Obter_Dados_Arquivos_MF_MFD); each text cut to
 * 35, 34, 5, 22, 15, 30, 8, 2, 10, 12 and 28 characters. A null text: 1,
 * nothing kept.
 * Otherwise 0; with an empty company name, city or state the library's copy
 * stays as it was (the call log's result line shows 1) while the day
 * journal's copy takes the values. */
ZAVRO_API int ZAVRO_Config_Dados_Sintegra(char* companyName, char* street, char* number, char* complement,
                                          char* district, char* city, char* zipCode, char* state, char* fax,
                                          char* telephone, char* contact);
ZAVRO_API int CZAVRO_Config_Dados_Sintegra(char* companyName, char* street, char* number, char* complement,
                                           char* district, char* city, char* zipCode, char* state, char* fax,
                                           char* telephone, char* contact);
/* The application's PAF-ECF identification, cut to 14, 14, 14, 40, 40, 10,
 * 32 and 4 characters; also given to the day journal while the automatic
 * PAF-ECF mode is on. Returns 0; a null text is refused in the status record
 * (validation word 256 plus its number, the eighth counting as 10). */
ZAVRO_API int ZAVRO_Config_Dados_PAFECF(char* cnpj, char* stateRegistration, char* cityRegistration,
                                        char* companyName, char* applicationName, char* version, char* md5,
                                        char* erVersion);
ZAVRO_API int CZAVRO_Config_Dados_PAFECF(char* cnpj, char* stateRegistration, char* cityRegistration,
                                         char* companyName, char* applicationName, char* version, char* md5,
                                         char* erVersion);

/* ---- Paper ---- */

ZAVRO_API int ZAVRO_Impressora_Cortar_Papel(void);
ZAVRO_API int CZAVRO_Impressora_Cortar_Papel(void);
/* Feeds lines modulo 100. */
ZAVRO_API int ZAVRO_Impressora_Avancar_Papel(int lines);
ZAVRO_API int CZAVRO_Impressora_Avancar_Papel(int lines);

/* ---- System ---- */

/* The call log: folder (absolute, ending in "/", up to 1023 characters; any
 * other folder is taken as "./") and level 0 off, 1 day file, 2 kept only for failing calls; 1000
 * and 2000 are 1 and 2 without the opening line. Another level: 1. */
ZAVRO_API int ZAVRO_Sys_Log(char* folder, int level);
ZAVRO_API int CZAVRO_Sys_Log(char* folder, int level);
/* Waits up to seconds for path (up to PATH_MAX characters) to be readable;
 * noWait returns 0 at once. */
ZAVRO_API int ZAVRO_Sys_Aguardar_Arquivo(char* path, int seconds, bool flag, bool noWait);
ZAVRO_API int CZAVRO_Sys_Aguardar_Arquivo(char* path, int seconds, bool flag, bool noWait);
/* Accepted without effect. */
ZAVRO_API int ZAVRO_Sys_Bloquear_Entradas(bool on);
ZAVRO_API int CZAVRO_Sys_Bloquear_Entradas(bool on);
/* Switches agent mode on (for the rest of the process); unless mode is 1 it
 * also takes the printer folder from ./za_linux.dat when that was refreshed
 * less than 180 seconds ago, else asks the printer and rewrites the file.
 * 1 only when the file can be neither opened nor created. Logs nothing; no
 * alias. */
ZAVRO_API int ZAVRO_ZAAgente_Linux(int mode);

#ifdef __cplusplus
}
#endif

/* The interface version "01.01.01" (ZAVRO_API_VERSION_WIDTH); returns the
 * count written.
 * Its symbol is the C++ name _Z13GetApiVersionPc. */
#ifdef __cplusplus
ZAVRO_API int GetApiVersion(char* out);
#else
ZAVRO_API int GetApiVersion(char* out) __asm__("_Z13GetApiVersionPc");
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
 * failed, 8 modem lines down, 9 overflow (a field that does not fit the
 * message; a reply longer than the receive buffer, which ends the send at
 * once), 10 bad hex digit, 11 bad field index or no reply to read, 12 field
 * absent, 13 bad field kind or not numeric, 14 null argument. The functions
 * marked "limited" return codes above 14 (open failed, parity, data bits, stop
 * bits, NAK received, checksum mismatch) as 15; GetLastCommError reports the
 * exact code of the last send.
 *
 * The reply of a send is readable from the moment SendSerialMessage or
 * ResendSerialMessage returns 0 until the next send starts. While there is no
 * accepted reply (before the first, or after a send that failed) the field
 * count is 0, every field read returns 11 with length 0 and writes nothing,
 * and GetReceivedFrame gives length 0.
 *
 * Destinations are the program's and carry no size; each function below says
 * what it writes. A reply holds at most 8191 bytes, so no field is longer
 * than 8185 bytes.
 */

/* Limited. port 1..8: /dev/ttyS0../dev/ttyS7; port 0: the USB printer device
 * /dev/usblp0. Parity none, 8 data bits, 1 stop bit. */
ZAVRO_API int OpenSerialPort(short port, int speed);
/* Limited. */
ZAVRO_API int CloseSerialPort();
ZAVRO_API void PurgeMessage();
/* Limited. A raw field of length bytes; its separator is dropped when it is
 * the last field at the send. 9 when the message would pass 8191 bytes or its
 * fields 4096 input characters; the message is then unchanged. */
ZAVRO_API int AddMessageField(char* data, int length);
/* Limited. kind 1: hex text (two digits a byte), kind 2: raw bytes; a
 * separator after the field when asked. Refused fields (9, 10, 13) leave the
 * message unchanged. */
ZAVRO_API int AddMessageFieldEx(char* data, int length, int kind, bool separator);
/* Limited. */
ZAVRO_API int SendSerialMessage();
/* Limited. Sends the payload of the last send again, with a new sequence byte. */
ZAVRO_API int ResendSerialMessage();
/* The reply's field count (fields 1 to n count n), not limited; 0 without a reply. */
ZAVRO_API int GetFieldCounter();
/* Limited. Field index as text: for index 1 on, the field's bytes with their
 * escapes removed followed by a zero byte (length + 1 bytes, at most 8186; a
 * destination of 8192 bytes always suffices); for index 0, the sequence byte
 * alone, with no zero byte after it, and length 1. A field the reply does not
 * reach gives 12 with an empty text (one zero byte). */
ZAVRO_API int GetMessageField(char* destination, int* length, int index);
/* Limited. Field index read as kind:
 *   0-1: the field's first byte: 1 byte written, length 1;
 *   2-3: fields 1 to 5 as a 16-bit word, most significant byte first: 2 bytes
 *        written; fields from 6 on as a decimal number: 4 bytes written
 *        (a 32-bit int); length 2 either way;
 *   4-7: the field as a decimal number: 4 bytes written (a 32-bit int), length 4;
 *   8:   the text, as GetMessageField.
 * Field 0 is the sequence byte for kinds 0 and 8 (1 byte, no zero byte); any
 * other kind reads field 1 instead. A decimal field with a character other
 * than a digit writes 0 in the kind's width and returns 13 with length 0.
 * A destination of 4 bytes holds every numeric kind. */
ZAVRO_API int GetMessageFieldEx(void* destination, int* length, int index, int kind);
/* 0 closed, 1 open, 2 sending; not limited. */
ZAVRO_API int GetCommunicationState();
/* The exact transport code of the last send; not limited. */
ZAVRO_API int GetLastCommError();
/* The last frame written, checksum included: up to 8192 bytes. 0, or 14 for a
 * null pointer; not limited. */
ZAVRO_API int GetSentFrame(char* destination, int* length);
/* The accepted reply with its STX in front: up to 8192 bytes, length = bytes
 * written. Without a reply, one zero byte and length 0. 0, or 14 for a null
 * pointer (nothing written); not limited. */
ZAVRO_API int GetReceivedFrame(char* destination, int* length);

#endif /* __cplusplus */

#endif /* ZAVROFISCAL_H */
