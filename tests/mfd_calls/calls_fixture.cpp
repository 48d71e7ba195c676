// Fixture of the analyser's call tests.
#include "calls_fixture.h"

#include <cstdlib>

namespace mfdcalls {

// The address is 120 spaces with "NAO DEFINIDO" at offset 0 and again at 56 for the third
// generation or at 40 for the older ones. kind3 turns E01's last field from "MFD" into "RZ " and
// fills E02's next-to-last field with 18 zeros.
std::vector<std::string> endRegisters(bool third, bool kind3) {
    const std::string address = third ? std::string(120, ' ').replace(0, 12, "NAO DEFINIDO").replace(56, 12, "NAO DEFINIDO")
                                      : std::string(120, ' ').replace(0, 12, "NAO DEFINIDO").replace(40, 12, "NAO DEFINIDO");
    return {
        std::string("vCTPSetRegisterE01(\"\", '\\0', \"\", \"\", \"\", \"000000\", \"20000101\", \"000000\", \"001\", "
                    "\"00000000000000\", \"") +
            (kind3 ? "RZ " : "MFD") + "\")",
        std::string("vCTPSetRegisterE02(\"\", '\\0', \"\", \"00000000000000\", \"\", \"\", \"\", \"20000101\", "
                    "\"000000\", \"000000\", \"") +
            (kind3 ? "000000000000000000" : "") + "\", \"\")",
        "vCTPFillRegisterE02User(\"RAZ\xC3O SOCIAL N\xC3O DEFINIDA\", \"" + address + "\")",
        "vCTPSaveRegisterE14()",
        "vCTPSaveRegisterE15()",
        "vCTPSaveRegisterE19()",
        "vCTPSaveRegisterE20()",
        "vCTPSaveRegisterE21()",
        "vPAFSetRegisterR01(\"\", '\\0', \"\", \"\", \"\", \"000000\", \"20000101\", \"000000\", \"001\", "
        "\"00000000000000\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\")",
        "vPAFSaveRegisterR04()",
        "vPAFSaveRegisterR05()",
        "vPAFSaveRegisterR07()",
    };
}

void CallsTest::SetUp() {
    LibraryTest::SetUp();
    // The derail log's local time is the pinned clock's in UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    CLK_Set_Now([]() -> time_t { return 1709650800; });  // Tue Mar  5 15:00:00 2024
}

void CallsTest::TearDown() {
    // Ends the double's recording even if a test left a run unfinished, so no later test inherits
    // its calls.
    docgendouble::vStopRecording();
    LibraryTest::TearDown();
}

int CallsTest::runThird(const std::string& image) {
    // The DOCGEN is kept in a member because the analyser only holds its raw pointer; the analyser
    // itself is local and dies on return, while the generator stays for the test to inspect.
    lastGenerator = std::make_unique<DOCGEN>(DOCGEN::THIRD_GENERATION);
    auto analyser = std::make_unique<MFDCORE_III>(lastGenerator.get());
    return run(image, *analyser);
}

int CallsTest::runOlder(const std::string& image) {
    lastGenerator = std::make_unique<DOCGEN>(2);
    auto analyser = std::make_unique<MFDCORE>(lastGenerator.get());
    return run(image, *analyser);
}

// Collects calls up to the first E01 call, the start of the end registers; with no E01 in the run,
// every call is returned.
std::vector<std::string> CallsTest::documentCalls() const {
    std::vector<std::string> before;
    for (const std::string& call : calls()) {
        // compare over 18 characters is a prefix test; a shorter call compares unequal and is
        // kept.
        if (call.compare(0, 18, "vCTPSetRegisterE01") == 0) break;
        before.push_back(call);
    }
    return before;
}

}  // namespace mfdcalls
