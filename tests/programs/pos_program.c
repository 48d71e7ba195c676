/*
 * A point-of-sale program written in C: it opens the emulated printer
 * through the library's exports, reads its status, and checks the call log
 * the library writes at levels 0, 1 and 2. Built once with the shared
 * library and once with the relocatable object; the second build also opens
 * ports by number and runs per-call port handling, the numbered ports being
 * pointed at files of the working folder.
 *
 * Exit status 0 when every check passed.
 */
#define _XOPEN_SOURCE 700

#include <dirent.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "pos_printer.h"
#include "zavrofiscal.h"

static int failures = 0;

#define CHECK(condition)                                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                                   \
        }                                                                                 \
    } while (0)

#define CHECK_TEXT(text, expected)                                                                    \
    do {                                                                                              \
        if (strcmp((text), (expected)) != 0) {                                                        \
            fprintf(stderr, "%s:%d: \"%s\" is not \"%s\"\n", __FILE__, __LINE__, (text), (expected)); \
            ++failures;                                                                               \
        }                                                                                             \
    } while (0)

enum { MAX_LINES = 64, LINE_SIZE = 512, TIME_PREFIX = 10 };

static char folder[256];

/* The call-log lines ("HLI" and "HLO", without their time) of a file of the
 * working folder; their count. */
static int callLines(const char* name, char lines[][LINE_SIZE]) {
    char path[512];
    snprintf(path, sizeof path, "%s%s", folder, name);
    FILE* file = fopen(path, "r");
    if (file == NULL) return 0;
    int count = 0;
    char line[LINE_SIZE + TIME_PREFIX];
    while (count < MAX_LINES && fgets(line, sizeof line, file) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        const char* text = strlen(line) > TIME_PREFIX ? line + TIME_PREFIX : "";
        if (strncmp(text, "HLI", 3) == 0 || strncmp(text, "HLO", 3) == 0)
            snprintf(lines[count++], LINE_SIZE, "%s", text);
    }
    fclose(file);
    return count;
}

static const char* dayFile(void) {
    static char name[32];
    const time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    snprintf(name, sizeof name, "zalog_%02d.txt", local.tm_mday);
    return name;
}

/* The day file's call lines from the index `from` on are exactly these. */
static void checkDayLines(int from, const char* const* expected, int count) {
    char lines[MAX_LINES][LINE_SIZE];
    const int found = callLines(dayFile(), lines);
    if (found != from + count) {
        fprintf(stderr, "day file holds %d call lines, not %d\n", found, from + count);
        ++failures;
        return;
    }
    for (int i = 0; i < count; ++i) CHECK_TEXT(lines[from + i], expected[i]);
}

static int dayLineCount(void) {
    char lines[MAX_LINES][LINE_SIZE];
    return callLines(dayFile(), lines);
}

static int fileCount(void) {
    int count = 0;
    DIR* dir = opendir(folder);
    if (dir == NULL) return -1;
    for (struct dirent* entry; (entry = readdir(dir)) != NULL;)
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

static int removeEntry(const char* path, const struct stat* info, int kind, struct FTW* walk) {
    (void)info;
    (void)kind;
    (void)walk;
    return remove(path);
}

static void scriptPrinter(pos_printer* printer) {
    static const char* const serialization[] = {
        "ZA0109BR000000001234", "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"};
    pos_printer_script(printer, "0402", "0000", 0, 0, 0, serialization, 9);
    pos_printer_script(printer, "0001", "0000", 0x8001, 0x0002, 0, NULL, 0);
    /* The currency query refuses: a failing call. */
    pos_printer_script(printer, "0581", "0000", 0, 0, 0x0304, NULL, 0);
}

/* Level 0: nothing is written; the status through the exports. */
static void statusAtLevelZero(char* device) {
    CHECK(ZAVRO_Sys_Log(folder, 0) == 0);
    CHECK(ZAVRO_Serial_Abrir_Porta_Full_Add(115200, device) == 0);
    char status[32];
    CHECK(ZAVRO_Obter_Estado_Impressora(status) == 0);
    CHECK_TEXT(status, "00000000800100020000");
    char printerBits[20];
    char fiscalBits[20];
    char code[8];
    char message[64];
    CHECK(ZAVRO_Obter_Estado_ImpressoraEX(printerBits, fiscalBits, code, message) == 0);
    CHECK_TEXT(printerBits, "1000000000000001");
    CHECK_TEXT(fiscalBits, "0000000000000010");
    CHECK_TEXT(code, "0000");
    CHECK_TEXT(message, "Resultado sem erro");
    CHECK(ZAVRO_Obter_Mensagem_Erro("0a11", message) == 0);
    CHECK_TEXT(message, "Cancelamento de desconto e acrescimo somente para item atual");
    CHECK(ZAVRO_Serial_Obter_Estado_Com() == 0);
    /* Only the first call's working folder and the day journal were made. */
    CHECK(fileCount() == 2);
}

/* Level 1: every line goes to the day file. */
static void linesAtLevelOne(char* device) {
    CHECK(ZAVRO_Sys_Log(folder, 1) == 0);
    CHECK(ZAVRO_Serial_Fechar_Porta() == 0);
    CHECK(ZAVRO_Serial_Abrir_Porta_Full_Add(115200, device) == 0);
    char status[32];
    CHECK(CZAVRO_Obter_Estado_Impressora(status) == 0);
    char argument[300];
    snprintf(argument, sizeof argument, "HLI {\"115200\",\"%s\"}", device);
    const char* const expected[] = {"HLI ZAVRO_Serial_Fechar_Porta",
                                    "HLO {\"0\"}",
                                    "HLI ZAVRO_Serial_Abrir_Porta_Full_Add",
                                    argument,
                                    "HLO {\"0\"}",
                                    "HLI ZAVRO_Obter_Estado_Impressora",
                                    "HLO {\"0\", \"00000000800100020000\"}"};
    checkDayLines(0, expected, 7);
}

/* Level 2: the lines of a successful call go, those of a failing call stay. */
static void linesAtLevelTwo(void) {
    CHECK(ZAVRO_Sys_Log(folder, 2) == 0);
    const int before = dayLineCount();
    char status[32];
    CHECK(ZAVRO_Obter_Estado_Impressora(status) == 0);
    CHECK(dayLineCount() == before);
    char symbol[8];
    CHECK(ZAVRO_Obter_Simbolo_Moeda(symbol) == 1);
    const char* const expected[] = {"HLI ZAVRO_Obter_Simbolo_Moeda", "HLO {\"1\", \"\"}"};
    checkDayLines(before, expected, 2);
    CHECK(ZAVRO_Sys_Log(folder, 0) == 0);
}

static void apiVersion(void) {
    char version[16];
    CHECK(GetApiVersion(version) == 8);
    CHECK_TEXT(version, "01.01.01");
}

#ifdef POS_NUMBERED_PORTS
static void numberedPortsAndPerCallHandling(const char* device) {
    char link[512];
    snprintf(link, sizeof link, "%sttyS1", folder);
    CHECK(symlink(device, link) == 0);
    pos_point_numbered_ports(folder);

    CHECK(ZAVRO_Serial_Abrir_Porta(9600, 2) == 0);
    CHECK(ZAVRO_Serial_Fechar_Porta() == 0);
    char speed[8];
    char port[8];
    CHECK(ZAVRO_Serial_Abrir_PortaAD(speed, port) == 0);
    CHECK_TEXT(speed, "115200");
    CHECK_TEXT(port, "2");
    CHECK(ZAVRO_Serial_Fechar_Porta() == 0);

    /* Per-call handling: each call opens the port and closes it again. */
    CHECK(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(38400, 2) == 0);
    CHECK(ZAVRO_Serial_Obter_Estado_Com() == 8);
    char status[32];
    CHECK(ZAVRO_Obter_Estado_Impressora(status) == 0);
    CHECK_TEXT(status, "00000000800100020000");
    CHECK(ZAVRO_Serial_Obter_Estado_Com() == 8);
    /* A port left open makes the next call's preparation fail. */
    CHECK(ZAVRO_Serial_Abrir_Porta(38400, 2) == 0);
    CHECK(ZAVRO_Obter_Estado_Impressora(status) == 1);
    CHECK_TEXT(status, "00000001000000000000");
    CHECK(ZAVRO_Serial_Fechar_Porta() == 0);
    CHECK(ZAVRO_Obter_Estado_Impressora(status) == 0);
}
#endif

int main(void) {
    const char* base = getenv("TMPDIR");
    snprintf(folder, sizeof folder, "%s/zavro_pos.XXXXXX", base != NULL && base[0] != '\0' ? base : "/tmp");
    if (mkdtemp(folder) == NULL || chdir(folder) != 0) return 2;
    strcat(folder, "/");

    pos_printer* printer = pos_printer_start();
    scriptPrinter(printer);
    char device[256];
    snprintf(device, sizeof device, "%s", pos_printer_device(printer));

    statusAtLevelZero(device);
    linesAtLevelOne(device);
    linesAtLevelTwo();
    apiVersion();
    CHECK(ZAVRO_Serial_Fechar_Porta() == 0);
    CHECK(ZAVRO_Serial_Obter_Estado_Com() == 8);
#ifdef POS_NUMBERED_PORTS
    numberedPortsAndPerCallHandling(device);
#endif

    pos_printer_stop(printer);
    if (chdir("/") == 0) nftw(folder, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    if (failures != 0) fprintf(stderr, "%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
