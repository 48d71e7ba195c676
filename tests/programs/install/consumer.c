/*
 * A point-of-sale program built against the installed library: it opens the
 * printer on the device path given as its argument, reads the status record
 * and prints it. Exit status 0 when both calls succeeded.
 */
#include <stdio.h>
#include <string.h>

#include <zavrofiscal.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <device>\n", argv[0]);
        return 2;
    }
    char version[16] = "";
    GetApiVersion(version);
    if (ZAVRO_Serial_Abrir_Porta_Full_Add(115200, argv[1]) != 0) {
        fprintf(stderr, "the printer could not be opened\n");
        return 1;
    }
    char status[32] = "";
    const int result = ZAVRO_Obter_Estado_Impressora(status);
    printf("api %s status %s result %d\n", version, status, result);
    ZAVRO_Serial_Fechar_Porta();
    return result == 0 && strlen(status) == 20 ? 0 : 1;
}
