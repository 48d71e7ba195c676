// Loads the built shared library as a point-of-sale program does and finds
// the raw-protocol functions under their C++ symbol names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SharedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        handle = dlopen(ZAVRO_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle) dlclose(handle);
    }
    void* handle = nullptr;
};

}  // namespace

TEST_F(SharedLibrary, RawProtocolFunctionsCarryDecoratedNames) {
    const std::vector<std::string> names = {
        "_Z14OpenSerialPortsi",      "_Z15CloseSerialPortv",       "_Z12PurgeMessagev",
        "_Z15AddMessageFieldPci",    "_Z17AddMessageFieldExPciib", "_Z17SendSerialMessagev",
        "_Z19ResendSerialMessagev",  "_Z15GetFieldCounterv",       "_Z15GetMessageFieldPcPii",
        "_Z17GetMessageFieldExPvPiii", "_Z21GetCommunicationStatev", "_Z16GetLastCommErrorv",
        "_Z12GetSentFramePcPi",      "_Z16GetReceivedFramePcPi",
    };
    for (const std::string& name : names) EXPECT_NE(dlsym(handle, name.c_str()), nullptr) << name;
    // Plain names are not exported for them, nor are the transport's internals.
    for (const char* hidden : {"OpenSerialPort", "_Z20_iSerial_Send_Messagev", "clsSerial_Host"})
        EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
}

TEST_F(SharedLibrary, RawFunctionsAnswerWithoutAPrinter) {
    using OpenFn = int (*)(short, int);
    using StateFn = int (*)();
    auto open = reinterpret_cast<OpenFn>(dlsym(handle, "_Z14OpenSerialPortsi"));
    auto state = reinterpret_cast<StateFn>(dlsym(handle, "_Z21GetCommunicationStatev"));
    auto close = reinterpret_cast<StateFn>(dlsym(handle, "_Z15CloseSerialPortv"));
    ASSERT_TRUE(open && state && close);
    EXPECT_EQ(open(9, 9600), 4);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(close(), 3);
}

// The setup, library-setting, paper and registry exports: each found under
// its plain name, each alias the same function as its export, and the two
// registry exports without an alias.
TEST_F(SharedLibrary, SetupAndPaperExportsWithTheirAliases) {
    const std::vector<std::string> withAlias = {
        "ZAVRO_Config_Aliquota",
        "ZAVRO_Config_Relatorio_Gerencial",
        "ZAVRO_Config_Forma_Pagamento",
        "ZAVRO_Config_Forma_PagamentoEX",
        "ZAVRO_Config_Totalizador_NaoFiscal",
        "ZAVRO_Config_Corte_Papel",
        "ZAVRO_Config_Horario_Verao",
        "ZAVRO_Config_Espaco_Entre_Documentos",
        "ZAVRO_Config_Espaco_Entre_Linhas",
        "ZAVRO_Config_Logotipo",
        "ZAVRO_Config_Habilita_Logotipo",
        "ZAVRO_Config_ReducaoZ_Automatica",
        "ZAVRO_Config_Operador",
        "ZAVRO_Config_OperadorEX",
        "ZAVRO_Config_Serial_Impressora",
        "ZAVRO_Ajustar_Relogio",
        "ZAVRO_Config_Arredonda_Trunca_Fabricacao",
        "ZAVRO_Configurar_Usuario",
        "ZAVRO_Excluir_Aliquota",
        "ZAVRO_Excluir_Relatorio_Gerencial",
        "ZAVRO_Excluir_Forma_Pagamento",
        "ZAVRO_Excluir_NaoFiscal",
        "ZAVRO_Config_Habilita_EAD",
        "ZAVRO_Config_Habilita_CAT52_Auto",
        "ZAVRO_Config_Habilita_RJSSER16_Auto",
        "ZAVRO_Config_Habilita_Mensagem_Cupom_Mania",
        "ZAVRO_Config_Habilita_PAFECF_Auto",
        "ZAVRO_Config_Habilita_Sintegra_Auto",
        "ZAVRO_Config_Dados_Sintegra",
        "ZAVRO_Config_Dados_PAFECF",
        "ZAVRO_Impressora_Cortar_Papel",
        "ZAVRO_Impressora_Avancar_Papel",
    };
    for (const std::string& name : withAlias) {
        void* exported = dlsym(handle, name.c_str());
        EXPECT_NE(exported, nullptr) << name;
        EXPECT_EQ(dlsym(handle, ("C" + name).c_str()), exported) << name;
    }
    for (const char* name : {"ZAVRO_Config_Valor_Registro", "ZAVRO_Obter_Valor_Registro"}) {
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
        EXPECT_EQ(dlsym(handle, (std::string("C") + name).c_str()), nullptr) << name;
    }
}
