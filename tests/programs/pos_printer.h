/*
 * The emulated printer for programs written in C: a pseudo-terminal that
 * speaks the printer's wire protocol and answers from a script.
 */
#ifndef POS_PRINTER_H
#define POS_PRINTER_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct pos_printer pos_printer;

pos_printer* pos_printer_start(void);
void pos_printer_stop(pos_printer* printer);
/* The device path the library opens ("/dev/pts/N"). */
const char* pos_printer_device(const pos_printer* printer);
/* The answer to a command code ("0001") with an extension ("0000"): status
 * words, return code and count data fields from field 6 on. */
void pos_printer_script(pos_printer* printer, const char* code, const char* extension, unsigned printerStatus,
                        unsigned fiscalStatus, unsigned returnCode, const char* const* fields, int count);

/* Points the numbered ports "/dev/ttyS%d" and "/dev/usblp%d" at files of the
 * folder (which ends in "/"). Only for programs linked with the relocatable
 * object, which keeps this one internal name reachable. */
void pos_point_numbered_ports(const char* folder);

#ifdef __cplusplus
}
#endif

#endif /* POS_PRINTER_H */
