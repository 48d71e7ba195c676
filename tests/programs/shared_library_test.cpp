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
