// The return-code message table: every documented pair, letter case of the
// code, and the text for a code the table does not hold.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>

#include "link/codes.h"

namespace {

// The printer's return codes and their messages, typed here by hand apart
// from src/link/codes.cpp and grouped by the code's high byte: code
// "message"; ...
const char* const DOCUMENTED_GROUPS[] = {
    R"(0000 "Resultado sem erro"; 0001 "Erro interno"; 0002 "Erro de iniciacao do equipamento"; )"
    R"(0003 "Erro de processo interno".)",
    R"(0101 "Comando invalido para o estado atual"; 0102 "Comando invalido para o documento atual"; )"
    R"(0106 "Comando aceito apenas fora de intervencao"; )"
    R"(0107 "Comando aceito apenas dentro de intervencao"; )"
    R"(0108 "Comando invalido durante processo de scan"; 0109 "Excesso de intervencoes".)",
    R"(0201 "Comando com frame invalido"; 0202 "Comando invalido"; 0203 "Campos em excesso"; )"
    R"(0204 "Campos em falta"; 0205 "Campo nao opcional"; 0206 "Campo alfanumerico invalido"; )"
    R"(0207 "Campo alfabetico invalido"; 0208 "Campo numerico invalido"; 0209 "Campo binario invalido"; )"
    R"(020A "Campo imprimivel invalido"; 020B "Campo hexadecimal invalido"; 020C "Campo data invalido"; )"
    R"(020D "Campo hora invalido"; 020E "Campo com atributos de impressao invalidos"; )"
    R"(020F "Campo booleano invalido"; 0210 "Campo com tamanho invalido"; )"
    R"(0211 "Extensao de comando invalida"; 0212 "Codigo de barra nao permitido"; )"
    R"(0213 "Atributos de impressao nao permitidos"; 0214 "Atributos de impressao invalidos"; )"
    R"(0215 "Codigo de barras incorretamente definido"; 0217 "Comando invalido para a porta selecionada".)",
    R"(0301 "Erro de hardware"; 0302 "Impressora nao esta pronta"; 0303 "Erro de Impressao"; )"
    R"(0304 "Falta de papel"; 0305 "Pouco papel disponivel"; 0306 "Erro em carga ou expulsao do papel"; )"
    R"(0307 "Caracteristica nao suportada pela impressora"; 0308 "Erro de display"; )"
    R"(0309 "Sequencia de scan invalida"; 030A "Numero de area de recorte invalido"; )"
    R"(030B "Scanner nao preparado"; 030C "Qualidade de Logotipo nao suportada pela impressora"; )"
    R"(030E "Erro de leitura do microcodigo".)",
    R"(0401 "Numero de serie invalido"; 0402 "Requer dados de fiscalizacao ja configurados".)",
    R"(0501 "Data / Hora nao configurada"; 0502 "Data invalida"; 0503 "Data em intervalo invalido"; )"
    R"(0504 "Nome operador invalido"; 0505 "Numero de caixa invalido"; )"
    R"(0508 "Dados de Cabecalho ou rodape invalidos"; 0509 "Excesso de fiscalizacao"; )"
    R"(050A "Meio de pagamento ja definido"; 050C "Numero maximo de meios de pagamento ja definidos"; )"
    R"(050D "Meio de pagamento ja definido"; 050E "Meio de pagamento invalido"; )"
    R"(050F "Descricao do meio de pagamento invalido"; 0510 "Valor maximo de desconto invalido"; )"
    R"(0513 "Logotipo do usuario invalido"; 0514 "Sequencia de logotipo invalido"; )"
    R"(0515 "Configuracao de display invalida"; 0516 "Dados do MICR invalidos"; )"
    R"(0517 "Campo de endereco invalido"; 0518 "Nome da loja nao definido"; )"
    R"(0519 "Dados fiscais nao definidos"; 051A "Numero sequencial do ECF invalido"; )"
    R"(051B "Simbologia do GT invalida, devem ser todos diferentes"; 051C "Numero de CNPJ invalido"; )"
    R"(051D "Senha de fiscalizacao invalida"; 051E "Ultimo documento deve ser uma reducao Z"; )"
    R"(051F "Simbolo da moeda igual ao atualmente cadastrado"; )"
    R"(0520 "Identificacao da aliquota nao cadastrada"; 0521 "Aliquota nao cadastrada".)",
    R"(0601 "Memoria de Fita-detalhe esgotada"; )"
    R"(0605 "Numero de serie invalido para a Memoria de Fita-detalhe"; )"
    R"(0606 "Memoria de Fita-detalhe nao iniciada"; )"
    R"(0607 "Memoria de Fita-detalhe nao pode estar iniciada"; )"
    R"(0608 "Numero de serie da Memoria de Fita-detalhe nao confere"; )"
    R"(0609 "Erro Interno na Memoria de Fita-detalhe".)",
    R"(0701 "Valor invalido para o numero do registro"; 0702 "Valor invalido para o numero do item"; )"
    R"(0703 "Intervalo invalido para a leitura da MFD"; 0704 "Numero de usuario invalido para MFD"; )"
    // The library's own answers to a journal reading over a dump (the public header's return-code word):
    // a unit larger than the reading's chunk, a journal without its initial documents, a dump it cannot read.
    R"(0705 "Registro da MFD maior que o bloco de leitura"; 0706 "Documentos iniciais da MFD nao encontrados"; )"
    R"(0707 "Arquivo de dump da MFD danificado, cortado ou ilegivel".)",
    R"(0801 "Comando invalido com jornada fiscal fechada"; )"
    R"(0802 "Comando invalido com jornada fiscal aberta"; 0803 "Memoria Fiscal esgotada"; )"
    R"(0804 "Jornada fiscal deve ser fechada"; 0805 "Nao ha meios de pagamento definidos"; )"
    R"(0806 "Excesso de meios de pagamento utilizados na jornada fiscal"; )"
    R"(0807 "Jornada fiscal sem movimento de vendas"; 0808 "Intervalo de jornada fiscal invalido"; )"
    R"(0809 "Existem mais dados para serem lidos"; 080A "Nao existem mais dados para serem lidos"; )"
    R"(080B "Nao pode abrir jornada fiscal"; 080C "Nao pode fechar jornada fiscal"; )"
    R"(080D "Limite maximo do periodo fiscal atingido"; )"
    R"(080E "Limite maximo do periodo fiscal nao atingido"; )"
    R"(080F "Abertura da jornada fiscal nao permitida".)",
    R"(0901 "Valor muito grande"; 0902 "Valor muito pequeno"; 0903 "Itens em excesso"; )"
    R"(0904 "Aliquotas em excesso"; 0905 "Desconto ou acrescimos em excesso"; )"
    R"(0906 "Meios de pagamento em excesso"; 0907 "Item nao encontrado"; )"
    R"(0908 "Meio de pagamento nao encontrado"; 0909 "Total nulo"; 090C "Tipo de pagamento nao definido"; )"
    R"(090F "Aliquota nao encontrada"; 0910 "Aliquota invalida"; )"
    R"(0911 "Excesso de meios de pagamento com CDC"; 0912 "Meio de pagamento com CDC ja emitido"; )"
    R"(0913 "Meio de pagamento com CDC ainda nao emitido"; )"
    R"(0914 "Leitura da Memoria Fiscal  intervalo CRZ invalido"; )"
    R"(0915 "Leitura da Memoria Fiscal  intervalo de data invalido".)",
    R"(0A01 "Operacao nao permitida apos desconto / acrescimo"; )"
    R"(0A02 "Operacao nao permitida apos registro de pagamentos"; 0A03 "Tipo de item invalido"; )"
    R"(0A04 "Linha de descricao em branco"; 0A05 "Quantidade muito pequena"; )"
    R"(0A06 "Quantidade muito grande"; 0A07 "Total do item com valor muito alto"; )"
    R"(0A08 "Operacao nao permitida antes do registro de pagamentos"; )"
    R"(0A09 "Registro de pagamento incompleto"; 0A0A "Registro de pagamento finalizado"; )"
    R"(0A0B "Valor pago invalido"; 0A0C "Valor de desconto ou acrescimo nao permitido"; )"
    R"(0A0E "Valor nao pode ser zero"; 0A0F "Operacao nao permitida antes do registro de itens"; )"
    R"(0A11 "Cancelamento de desconto e acrescimo somente para item atual"; )"
    R"(0A12 "Nao foi possivel cancelar ultimo Cupom Fiscal"; 0A13 "Ultimo Cupom Fiscal nao encontrado"; )"
    R"(0A14 "Ultimo Comprovante Nao-Fiscal nao encontrado"; 0A15 "Cancelamento de CDC necessaria"; )"
    R"(0A16 "Numero de item em Cupom Fiscal invalido"; )"
    R"(0A17 "Operacao somente permitida apos subtotalizacao"; )"
    R"(0A18 "Operacao somente permitida durante a venda de itens"; )"
    R"(0A19 "Operacao nao permitida em item com desconto ou acrescimo"; )"
    R"(0A1A "Digitos de quantidade invalidos"; 0A1B "Digitos de valor unitario invalido"; )"
    R"(0A1C "Nao ha desconto ou acrescimo a cancelar"; 0A1D "Nao ha item para cancelar"; )"
    R"(0A1E "Desconto ou acrescimo somente no item atual"; 0A1F "Desconto ou acrescimo ja efetuado"; )"
    R"(0A20 "Desconto ou acrescimo nulo nao permitido"; 0A21 "Valor unitario invalido"; )"
    R"(0A22 "Quantidade invalida"; 0A23 "Codigo de item invalido"; 0A24 "Descricao invalida"; )"
    R"(0A25 "Operacao de desconto ou acrescimo nao permitida"; 0A26 "Mensagem promocional ja impressa"; )"
    R"(0A27 "Mensagem promocional nao pode ser impressa"; 0A28 "Dados do consumidor ja impresso"; )"
    R"(0A29 "Dados do consumidor somente no fim do documento"; )"
    R"(0A2A "Dados do consumidor somente no inicio do documento"; 0A2B "Comando Invalido para o item".)",
    R"(0E01 "Numero de linhas em documento excedido"; 0E02 "Numero do relatorio invalido"; )"
    R"(0E03 "Operacao nao permitida apos registro de itens"; 0E04 "Registro de valor nulo nao permitido"; )"
    R"(0E05 "Nao ha desconto a cancelar"; 0E06 "Nao ha acrescimo a cancelar"; )"
    R"(0E07 "Operacao somente permitida apos subtotalizacao"; )"
    R"(0E08 "Operacao somente permitida durante registro de itens"; 0E09 "Operacao nao-fiscal invalida"; )"
    R"(0E0A "Ultimo comprovante Nao-Fiscal nao encontrado"; 0E0B "Meio de pagamento nao encontrado"; )"
    R"(0E0C "Nao foi possivel imprimir nova via"; 0E0D "Nao foi possivel realizar reimpressao"; )"
    R"(0E0E "Nao foi possivel imprimir nova parcela"; 0E0F "Nao ha mais parcelas a imprimir"; )"
    R"(0E10 "Registro de item Nao-Fiscal invalido"; 0E11 "Desconto ou acrescimo ja efetuado"; )"
    R"(0E12 "Valor de desconto ou acrescimo invalido"; 0E13 "Nao foi possivel cancelar o item"; )"
    R"(0E14 "Itens em excesso"; 0E15 "Operacao Nao-Fiscal nao cadastrada"; )"
    R"(0E16 "Excesso de relatorios / operacoes nao-fiscais cadastradas"; 0E17 "Relatorio nao encontrado"; )"
    R"(0E18 "Comando nao permitido"; 0E19 "Comando nao permitido em operacoes nao-fiscais"; )"
    R"(0E1A "Comando permitido apenas em operacoes nao-fiscais"; )"
    R"(0E1B "Numero de parcelas invalido para a emissao de CCD"; 0E1C "Operacao nao fiscal ja cadastrada"; )"
    R"(0E1D "Relatorio gerencial ja cadastrado"; 0E1E "Relatorio Gerencial Invalido".)",
    R"(3001 "Configuracao de cheque nao registrada"; 3002 "Configuracao de cheque nao encontrada"; )"
    R"(3003 "Valor do cheque ja impresso"; 3004 "Nominal ao cheque ja impresso"; )"
    R"(3005 "Linhas adicionais no cheque ja impresso"; 3006 "Autenticacao ja impressa"; )"
    R"(3007 "Numero maximo de autenticacoes ja impresso".)",
    R"(FFFF "Erro desconhecido".)",
};

// Checks the return-code message table against DOCUMENTED_GROUPS, which is written separately from
// it. documentedPairs parses each group with a regular expression into pairs mapping a code of
// four uppercase hex digits to its message. One test looks up every pair through
// dwObtemMensagemErro. Another walks szErros up to the entry with an empty code and requires each
// entry to be a documented pair with a message that fits the output buffer. A third covers lower
// case, trailing characters, unknown, short, empty and null codes, and ERROR_MESSAGE_COUNT ties
// the parsed count to the table's length.
std::map<std::string, std::string> documentedPairs() {
    std::map<std::string, std::string> pairs;
    // A pair is four uppercase hex digits, a space and a quoted message without quotes. The
    // separators ";" and "." between pairs, and any pair written otherwise, are not matched.
    const std::regex pair("([0-9A-F]{4}) \"([^\"]*)\"");
    for (const char* group : DOCUMENTED_GROUPS) {
        const std::string text(group);
        // A code repeated in the groups would keep only its last message and lower the count.
        // Equal messages under different codes, such as 050A and 050D, stay as separate pairs.
        for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it)
            pairs[(*it)[1]] = (*it)[2];
    }
    return pairs;
}

TEST(MessageTable, EveryDocumentedCodeGivesItsMessage) {
    const auto pairs = documentedPairs();
    // ASSERT stops the test on a count mismatch before any lookup, so a mistyped group shows up as
    // a wrong count instead of a missing code.
    ASSERT_EQ(pairs.size(), ERROR_MESSAGE_COUNT);
    for (const auto& [code, message] : pairs) {
        char out[ERROR_MESSAGE_SIZE];
        // Prefilled with '#', so leftover bytes cannot pass for a message: the string only matches
        // if the call writes the message and its terminator.
        std::memset(out, '#', sizeof out);
        // 0 is the result for a code found in the table. The not-found cases in the later test
        // return 1.
        EXPECT_EQ(dwObtemMensagemErro(code.c_str(), out), 0) << code;
        EXPECT_EQ(std::string(out), message) << code;
    }
}

TEST(MessageTable, HoldsNothingButTheDocumentedPairsAndEndsWithAnEmptyCode) {
    const auto pairs = documentedPairs();
    size_t count = 0;
    // The walk stops at the first entry whose code begins with NUL, and the entries before it are
    // counted.
    for (const STERRORMESSAGE* entry = szErros; entry->pszCode[0] != '\0'; ++entry, ++count) {
        const auto found = pairs.find(entry->pszCode);
        // An entry with a code not in the documented groups stops the test, since the lookups
        // after it would be meaningless.
        ASSERT_NE(found, pairs.end()) << entry->pszCode;
        EXPECT_EQ(found->second, entry->pszMessage) << entry->pszCode;
        // Strictly less than ERROR_MESSAGE_SIZE, so each message and its terminator fit in the
        // buffer the lookup tests pass.
        EXPECT_LT(std::strlen(entry->pszMessage), ERROR_MESSAGE_SIZE) << entry->pszCode;
    }
    // Together with the count from the first test, this shows the table and the documented groups
    // hold the same pairs, with none left over on either side.
    EXPECT_EQ(count, ERROR_MESSAGE_COUNT);
}

TEST(MessageTable, CodesAreReadByTheirFirstFourCharactersInEitherCase) {
    const struct {
        const char* code;
        int result;
        const char* message;
    } cases[] = {
        {"0a01", 0, "Operacao nao permitida apos desconto / acrescimo"},
        {"0A01", 0, "Operacao nao permitida apos desconto / acrescimo"},
        {"0e1eXYZ", 0, "Relatorio Gerencial Invalido"},
        {"ffff", 0, "Erro desconhecido"},
        {"0914", 0, "Leitura da Memoria Fiscal  intervalo CRZ invalido"},
        {"9999", 1, "Erro nao existente na tabela."},
        {"0A0", 1, "Erro nao existente na tabela."},
        {"", 1, "Erro nao existente na tabela."},
        {nullptr, 1, "Erro nao existente na tabela."},
    };
    // Lower-case hex finds the same entry as upper case. Characters after the fourth, as in
    // "0e1eXYZ", are not read. A three-character, unknown, empty or null code returns 1 and writes
    // the not-found text. The double space in the 0914 message must come through unchanged.
    for (const auto& c : cases) {
        char out[ERROR_MESSAGE_SIZE];
        // The buffer is written on failure too, so every case compares its text, not only the
        // found ones.
        EXPECT_EQ(dwObtemMensagemErro(c.code, out), c.result) << (c.code ? c.code : "(null)");
        EXPECT_STREQ(out, c.message) << (c.code ? c.code : "(null)");
    }
    // The exported not-found string is the same text every failed lookup writes.
    EXPECT_STREQ(pszNaoConsta, "Erro nao existente na tabela.");
}

}  // namespace
