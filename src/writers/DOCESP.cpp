// The text mirror writer: its file and buffer, line helpers, fixed messages
// and free text.
#include "writers/DOCESP.h"

#include <cstdio>
#include <cstring>

#include "writers/MirrorNumbers.h"

using mirrortext::stDate;
using mirrortext::stTime;

namespace {

// Messages of the hardware-block kinds 0 to 10.
constexpr const char* HARDWARE_BLOCK_MESSAGES[] = {
    " ERRO NA MEM\xD3RIA FISCAL ",
    " MEM\xD3RIA FISCAL CHEIA ",
    (" LIMITE DE INTERVEN\xC7\xD5" "ES ATINGIDO "),
    " ERRO NA MEM\xD3RIA DE FITA-DETALHE ",
    " MEM\xD3RIA DE FITA-DETALHE CHEIA ",
    " ERRO INTERNO EM SE\xC7\xC3O CR\xCDTICA ",
    " ERRO INTERNO EM SE\xC7\xC3O CR\xCDTICA ",
    " ERRO INTERNO EM SE\xC7\xC3O CR\xCDTICA ",
    " ERRO INTERNO DE INICIA\xC7\xC3O ",
    " ERRO INTERNO DE POWEROFF ",
    " ERRO NO PROCESSO INTERNO ",
};
constexpr int HARDWARE_BLOCK_KINDS = sizeof HARDWARE_BLOCK_MESSAGES / sizeof HARDWARE_BLOCK_MESSAGES[0];
// The kind that third-generation printers print in the newer layout.
constexpr int HARDWARE_BLOCK_NEW_KIND = 11;
// Characters of a hardware-block text decoded in the newer layout.
constexpr int DECODED_CHARACTERS = 4;

constexpr char STAR = '*';

// One character of a hardware-block text in the newer layout: characters
// below 'A' and bytes above 127 stay, '_' is 'r', any other is its
// complement less 36, where 'p' to 'y' stand for the digits and 'l' for '+'.
char chDecodeBlockCharacter(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 'A' || byte > 127) return ch;
    if (ch == '_') return 'r';
    auto decoded = static_cast<unsigned char>(static_cast<unsigned char>(~byte) - 36);
    if (decoded >= 'p' && decoded <= 'y') decoded = static_cast<unsigned char>(decoded - 64);
    if (decoded == 'l') decoded = '+';
    return static_cast<char>(decoded);
}

}  // namespace

// ---- File and buffer ----

int DOCESP::iCreateNewFile(const char* path) { return output.iCreateNewFile(path); }

void DOCESP::vPutIntheBuffer(const char* text) {
    const char* safe = text == nullptr ? "" : text;
    output.vPutLine(safe, std::strlen(safe));
}

void DOCESP::vFlushBuffer() { output.vFlush(); }

void DOCESP::vPutCentred(const char* text, char pad) {
    line.vCenterWord(text, pad);
    vPut();
}

void DOCESP::vPutBlank() { vPutRepeated(' '); }

void DOCESP::vPutEmpty() { output.vPutLine("", 0); }

void DOCESP::vPutRepeated(char ch, int n) {
    line.vClear();
    line.vRepeat(ch, n);
    vPut();
}

// ---- Fixed messages ----

void DOCESP::vPrintPowerFail(int date, int time) {
    vPutBlank();
    line.vFormat("FALTA DE ENERGIA - RETORNO: %s %s%*s", stDate(date).psz(), stTime(time).psz(), 9, "");
    vPut();
    vPutBlank();
}

void DOCESP::vPrintMemoryRecover(bool started) {
    vPutRepeated(STAR);
    vPutCentred(" PROCESSO DE RECUPERA\xC7\xC3O ", STAR);
    vPutCentred(" MEMORIA DE TRABALHO ", STAR);
    vPutCentred(started ? " INICIADO COM SUCESSO " : " FINALIZADO COM SUCESSO ", STAR);
    vPutRepeated(STAR);
    // Five empty lines: four line ends and the line's own.
    if (started) vPutIntheBuffer("\n\n\n\n");
}

void DOCESP::vPrintHardwareBlock(int kind, int code, const char* text, int number) {
    vPutCentred(" BLOQUEIO POR HARDWARE ", STAR);
    line.vFormat(" %8.8X ", static_cast<unsigned>(code));
    line.vCenterInPlace(STAR);
    vPut();
    const MirrorText shown(text);
    line.vFormat(" %s %d ", shown.psz(), number);
    line.vCenterInPlace(STAR);
    vPut();
    if (kind >= 0 && kind < HARDWARE_BLOCK_KINDS) vPutCentred(HARDWARE_BLOCK_MESSAGES[kind], STAR);
    vPutCentred(" CHAME O INTERVENTOR TECNICO ", STAR);
}

void DOCESP::vPrintHardwareBlock_new(int, int code, const char* text, int number) {
    char low[8];
    char high[8];
    const auto word = static_cast<unsigned>(code);
    std::snprintf(low, sizeof low, "%4.4X", word & 0xFFFFu);
    std::snprintf(high, sizeof high, "%4.4X", (word >> 16) & 0xFFFFu);
    // The caller's text is decoded on a copy.
    const MirrorText given(text);
    char decoded[MIRROR_TEXT_LIMIT + 1];
    std::memcpy(decoded, given.psz(), static_cast<size_t>(given.iLen()) + 1);
    for (int i = 0; i < DECODED_CHARACTERS && decoded[i] != '\0'; ++i)
        decoded[i] = chDecodeBlockCharacter(decoded[i]);

    vPutCentred(" BLOQUEIO POR HARDWARE ", STAR);
    line.vFormat(" C\xF3" "DIGO: %2.2s%2.2s ", low + 2, low);
    line.vCenterInPlace(STAR);
    vPut();
    line.vFormat(" %s%d ", decoded, number);
    line.vCenterInPlace(STAR);
    vPut();
    line.vFormat(" STATUS: %2.2s%2.2s ", high + 2, high);
    line.vCenterInPlace(STAR);
    vPut();
    vPutCentred(" CHAME O INTERVENTOR TECNICO ", STAR);
}

void DOCESP::vPrintHardwareBlock_III(int kind, int code, const char* text, int number) {
    if (kind == HARDWARE_BLOCK_NEW_KIND)
        vPrintHardwareBlock_new(kind, code, text, number);
    else
        vPrintHardwareBlock(kind, code, text, number);
    vPutCentred(" EXECUTE O COMANDO LOG DE EVENTOS ", STAR);
}

void DOCESP::vPrintMemoryFull(bool fiscalMemory, bool detailMemory) {
    if (!fiscalMemory && !detailMemory) return;
    vPutSeparator();
    if (fiscalMemory) {
        vPutCentred("MEM\xD3RIA EM ESGOTAMENTO -");
        vPutCentred("INFORMAR AO CREDENCIADO");
    }
    if (detailMemory) {
        vPutCentred("MEM\xD3RIA DE FITA-DETALHE EM ESGOTAMENTO -");
        vPutCentred("INFORMAR AO CREDENCIADO");
    }
}

void DOCESP::vPrintVoidTicket() {
    vPutBlank();
    vPutCentred("CUPOM FISCAL CANCELADO");
    vPutBlank();
}

void DOCESP::vPrintVoidNonFiscalTicket() {
    vPutBlank();
    vPutCentred("COMPROVANTE N\xC3O-FISCAL");
    vPutCentred("CANCELADO");
    vPutBlank();
}

// ---- Free text ----

// Each piece between line ends (empty pieces skipped) as lines of 56
// characters: a longer piece gives its first 56 characters and goes on with
// the rest; the last part is centred or left-aligned and blank-padded.
void DOCESP::vPrintText(const char* text, bool centred) {
    const char* piece = text == nullptr ? "" : text;
    while (*piece != '\0') {
        const char* end = std::strchr(piece, '\n');
        size_t n = end == nullptr ? std::strlen(piece) : static_cast<size_t>(end - piece);
        const char* next = end == nullptr ? piece + n : end + 1;
        while (n > static_cast<size_t>(MIRROR_COLUMNS)) {
            line.vClear();
            line.vAppendText(piece, MIRROR_COLUMNS);
            vPut();
            piece += MIRROR_COLUMNS;
            n -= MIRROR_COLUMNS;
        }
        if (n > 0) {
            line.vClear();
            line.vAppendText(piece, n);
            if (centred)
                line.vCenterInPlace(' ');
            else
                line.vPadTo(MIRROR_COLUMNS);
            vPut();
        }
        piece = next;
    }
}
