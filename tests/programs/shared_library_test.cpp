// Loads the built shared library as a point-of-sale program does and finds
// the raw-protocol functions under their C++ symbol names; drives the slip
// station and the customer display of the emulated printer through it.
#include <string>
#include <vector>

#include "printer_emulator.h"
#include "shared_library_fixture.h"

namespace {

using SharedLibrary = zavrotest::SharedLibraryTest;

}  // namespace

// The raw-protocol functions are found only by their mangled C++ names, whose suffixes give the
// parameter types; "_Z14OpenSerialPortsi", for instance, takes a short and an int, the OpenFn type
// used in the next test.
TEST_F(SharedLibrary, RawProtocolFunctionsCarryDecoratedNames) {
    const std::vector<std::string> names = {
        "_Z14OpenSerialPortsi",      "_Z15CloseSerialPortv",       "_Z12PurgeMessagev",
        "_Z15AddMessageFieldPci",    "_Z17AddMessageFieldExPciib", "_Z17SendSerialMessagev",
        "_Z19ResendSerialMessagev",  "_Z15GetFieldCounterv",       "_Z15GetMessageFieldPcPii",
        "_Z17GetMessageFieldExPvPiii", "_Z21GetCommunicationStatev", "_Z16GetLastCommErrorv",
        "_Z12GetSentFramePcPi",      "_Z16GetReceivedFramePcPi",
    };
    // A null from dlsym means the name is not exported; streaming the name makes a failure say
    // which one.
    for (const std::string& name : names) EXPECT_NE(dlsym(handle, name.c_str()), nullptr) << name;
    // Plain names are not exported for them, nor are the transport's internals.
    for (const char* hidden : {"OpenSerialPort", "_Z20_iSerial_Send_Messagev", "clsSerial_Host"})
        EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
}

// No printer is attached here, so the expected results are what the functions give without one: 4
// from opening, 0 for the state and 3 from closing.
TEST_F(SharedLibrary, RawFunctionsAnswerWithoutAPrinter) {
    using OpenFn = int (*)(short, int);
    using StateFn = int (*)();
    // Each pointer type must match the signature in its mangled name, since a call through a
    // mismatched type is undefined.
    auto open = reinterpret_cast<OpenFn>(dlsym(handle, "_Z14OpenSerialPortsi"));
    auto state = reinterpret_cast<StateFn>(dlsym(handle, "_Z21GetCommunicationStatev"));
    auto close = reinterpret_cast<StateFn>(dlsym(handle, "_Z15CloseSerialPortv"));
    // The assertion ends the test before a null pointer could be called.
    ASSERT_TRUE(open && state && close);
    EXPECT_EQ(open(9, 9600), 4);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(close(), 3);
}

namespace {

// The shared library in a fresh working folder (it writes below "./"), with
// the emulated slip-station printer "QR-V5100 GXII" of firmware build 300.
class SharedLibrarySlipStation : public SharedLibrary {
protected:
    // The base SetUp loads the library first, and the fresh folder is entered before anything is
    // written below "./"; the replies are scripted before the port opens, so any frame sent while
    // opening already has its answer.
    void SetUp() override {
        SharedLibrary::SetUp();
        enterWorkFolder();
        printer.script("0402", "0000",
                       answer({"ZA0109BR000000001234", "ECF-IF", "ZAVRO", "QR-V5100 GXII", "MFD", "01.02.03", "0",
                               "0", "0"}));
        // Seventeen zero fields, then "300" at index 17 as the firmware build.
        std::vector<std::string> internal(17, "0");
        internal.push_back("300");
        printer.script("090B", "*", answer(internal));
        printer.script("0522", "*", answer({"K", "key"}));
        printer.script("0585", "*", answer({"3", "2"}));
        using Open = int (*)(int, char*);
        // The export takes a char*, so the const is cast away from c_str(); the open must return 0
        // or the fixture fails.
        ASSERT_EQ(function<Open>("ZAVRO_Serial_Abrir_Porta_Full_Add")(115200,
                                                                      const_cast<char*>(printer.devicePath().c_str())),
                  0);
    }
    // The port is closed through the library while the handle is still set, and only then is the
    // handle cleared, so the base TearDown does not dlclose the library.
    void TearDown() override {
        if (handle != nullptr) function<int (*)()>("ZAVRO_Serial_Fechar_Porta")();
        keepLoaded();
        SharedLibrary::TearDown();
    }
    static zavrotest::ReplySpec answer(std::vector<std::string> data) {
        zavrotest::ReplySpec reply;
        reply.data = std::move(data);
        return reply;
    }
    // Code, extension and text fields of each slip and display frame.
    std::vector<std::vector<std::string>> slipFrames() const {
        std::vector<std::vector<std::string>> frames;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
            const std::string code = frame.commandCode();
            // rfind with position 0 is a prefix test: only frames whose code starts with "EE"
            // (slip) or "DD" (display) are kept.
            if (code.rfind("EE", 0) != 0 && code.rfind("DD", 0) != 0) continue;
            std::vector<std::string> fields{code, frame.extension()};
            // The first two raw fields are skipped, since the code and extension come from the
            // accessors.
            fields.insert(fields.end(), frame.fields.begin() + 2, frame.fields.end());
            frames.push_back(fields);
        }
        return frames;
    }

    zavrotest::PrinterEmulator printer;
};

}  // namespace

TEST_F(SharedLibrarySlipStation, ChequesDisplayAndAgentMode) {
    using Cheque = int (*)(char*, char*, int, char*, char*, char*, char*);
    using Station = int (*)(char*, char*, int);
    using ThreeInts = int (*)(int, int, int);
    using Status = int (*)(char*);
    using Agent = int (*)(int);
    const auto cheque = function<Cheque>("ZAVRO_Cheque_Imprimir");
    std::string bank = "237", payee = "Ana", city = "Rio", date = "hoje", text = std::string(30, 't');
    std::string amount = "12345";
    // The same cheque is sent with 3 and then with 2 decimals: the frames show amount "12345" sent
    // as "1234" with 3 decimals and as "12345" with 2.
    ASSERT_EQ(cheque(&bank[0], &amount[0], 3, &payee[0], &city[0], &date[0], &text[0]), 0);
    ASSERT_EQ(cheque(&bank[0], &amount[0], 2, &payee[0], &city[0], &date[0], &text[0]), 0);
    std::string a = "A", b = "B";
    // The endorsement returns 1 and adds no frame to the list checked below.
    EXPECT_EQ(function<Station>("CZAVRO_Endosso_Estacao_Cheque")(&a[0], &b[0], 2), 1);
    char status[32] = "";
    ASSERT_EQ(function<Status>("ZAVRO_Obter_Estado_Impressora")(status), 0);
    // Only the first four characters of the state are compared.
    EXPECT_EQ(std::string(status).substr(0, 4), "0211");
    // Configuring gives the frame DD20 with field "5"; the cursor call gives DD10 with an empty
    // field and "3".
    EXPECT_EQ(function<ThreeInts>("ZAVRO_Display_Configurar")(-1, 5, 17), 0);
    EXPECT_EQ(function<ThreeInts>("ZAVRO_Display_Cursor")(1, 0, 3), 0);
    // The expected line text is the 30-character text after ten spaces.
    const std::string lines = std::string(10, ' ') + text;
    EXPECT_EQ(slipFrames(), (std::vector<std::vector<std::string>>{
                                {"EE10", "0000", "237", "1234", "Ana", "Rio", lines, "", "hoje"},
                                {"EE10", "0000", "237", "12345", "Ana", "Rio", lines, "", "hoje"},
                                {"DD20", "0001", "5"},
                                {"DD10", "0001", "", "3"}}));

    // The agent call returns 0, yet no "za_linux.dat" appears in the working folder, and it has no
    // "C" alias.
    EXPECT_EQ(function<Agent>("ZAVRO_ZAAgente_Linux")(1), 0);
    EXPECT_NE(access("za_linux.dat", F_OK), 0);
    EXPECT_EQ(dlsym(handle, "CZAVRO_ZAAgente_Linux"), nullptr);
}

// The setup, library-setting, paper and registry exports: each found under
// its plain name, each alias the same function as its export, and the two
// registry exports without an alias.
TEST_F(SharedLibrary, SetupAndPaperExportsWithTheirAliases) {
    // Each of these exports is expected under its plain name and again with a "C" prefix.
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
    // The alias must resolve to the very address of the plain export, so both names reach one
    // function.
    for (const std::string& name : withAlias) {
        void* exported = dlsym(handle, name.c_str());
        EXPECT_NE(exported, nullptr) << name;
        EXPECT_EQ(dlsym(handle, ("C" + name).c_str()), exported) << name;
    }
    // The two registry exports exist under plain names only; their "C" forms must not resolve.
    for (const char* name : {"ZAVRO_Config_Valor_Registro", "ZAVRO_Obter_Valor_Registro"}) {
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
        EXPECT_EQ(dlsym(handle, (std::string("C") + name).c_str()), nullptr) << name;
    }
}
