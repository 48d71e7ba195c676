// The firmware texts of the generation-III reader, in code page 850.
#include "journal/ejmessages.h"

namespace ejfw {

namespace {

struct Message {
    uint16_t wNumber;
    const char* pszText;
};

// The rows the reader requests and the captions around them; code page 850:
// 0xC7 is A with a tilde, 0x80 is C with a cedilla.
constexpr Message MESSAGES[] = {
    {2, " "},
    {11, "%"},
    {19, "DATA"},
    {20, "HORA"},
    {21, "CNPJ:"},
    {24, "00.000.000/0000-00"},
    {25, "000.000.000.000"},
    {26, "Nro. de PDV: "},
    {27, "001"},
    {28, "RAZ\xC7O SOCIAL N\xC7O DEFINIDA"},
    {29, "VERS\xC7O:"},
    {36, "TOTAL"},
    {76, "FALTA DE ENERGIA - RETORNO: "},
    {100, "REDU\x80\xC7O Z"},
    {101, "LEITURA X"},
    {265, "NAO DEFINIDO"},
    {455, "LOG DE EVENTOS"},
};

}  // namespace

const char* message_text(uint16_t m) {
    for (const Message& message : MESSAGES)
        if (message.wNumber == m) return message.pszText;
    return "";
}

}  // namespace ejfw
