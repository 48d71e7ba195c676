// The fiscal-memory register reader and reading mirror of both generations
// on any work files. The input is a run of chunks, each a byte choosing the
// work file ("mf01.tmp" to "mf13.tmp", by its value modulo 13), a length
// byte and up to that many bytes appended to the file. Properties: every
// parse gives 0 or 1, and 1 only with its job failed; a parse deletes the
// work files it read; the queries give 0 and answer with a COO and CRZ of a
// reduction or the answers for none.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "mf_work_files_fuzz.h"
#include "mfreaders/MFMFDCoreControllers.h"
#include "writers/DOCGEN.h"

namespace {

constexpr int FILES = 13;

// The work files of the generation made from the chunks (every one present).
void vPlaceWorkFiles(const uint8_t* data, size_t size, bool third) {
    const int files = third ? FILES : 11;
    std::vector<std::string> contents(FILES);
    for (size_t at = 0; at + 1 < size;) {
        const size_t file = data[at] % FILES;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        contents[file].append(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
    }
    mffuzz::placeInput("");
    char name[24];
    for (int n = 1; n <= files; ++n) {
        std::snprintf(name, sizeof name, "mf%02d.tmp", n);
        std::ofstream(mffuzz::workFolder() + name, std::ios::binary) << contents[static_cast<size_t>(n - 1)];
    }
}

// A job of every output but the XML; the reader's result, checked against the job.
template <class Parse>
void vJob(bool third, Parse parse) {
    DOCGEN docgen(third ? DOCGEN::THIRD_GENERATION : 2);
    docgen.iSetRange(0, 13880, DOCGEN::RANGE_DATE);
    docgen.iSetCotepeGenerator(DOCGEN::COTEPE_MF);
    docgen.iSetPAFGenerator(1);
    docgen.iSetDocumentGenerator(0xFFFF);
    docgen.iSetXMLGenerator(0xFFFF);
    docgen.iSetSintegraGenerator(DOCGEN::SIN_60A);
    const std::string base = mffuzz::workFolder() + "job";
    docgen.iStartGeneration(base.c_str(), mffuzz::workFolder().c_str());
    const int result = parse(docgen);
    FUZZ_CHECK(result == 0 || result == 1);
    for (const std::string& name : mffuzz::names()) FUZZ_CHECK(name.compare(0, 2, "mf") != 0);
    docgen.iEndGeneration(base.c_str());
    if (result == 1) FUZZ_CHECK(docgen.bFailed());
}

void vQueries(const uint8_t* data, size_t size) {
    vPlaceWorkFiles(data, size, false);
    MFMFDCoreControllers::CMFCoreController controller;
    controller.vSetMFPath(mffuzz::workFolder().c_str());
    int coo = -1;
    int crz = -1;
    FUZZ_CHECK(controller.vGetRZbeforeDate(5000, &coo, &crz) == 0);
    FUZZ_CHECK(controller.vGetLastRZforaDate(5000, &coo, &crz) == 0);
    FUZZ_CHECK(controller.vGetRZCOO(7, &coo) == 0);
    FUZZ_CHECK(controller.iRemoveTempFiles() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* folder = mffuzz::workFolder().c_str();
    for (bool third : {true, false}) {
        vPlaceWorkFiles(data, size, third);
        vJob(third, [&](DOCGEN& docgen) {
            if (third) return MFMFDCoreControllers::CMFCore_IIIController().vParseData(&docgen, folder);
            MFMFDCoreControllers::CMFCoreController controller;
            controller.iSetMFDIND(&docgen, 5000, 1);
            return controller.vParseData(&docgen, folder);
        });
        vPlaceWorkFiles(data, size, third);
        vJob(third, [&](DOCGEN& docgen) {
            return third ? MFMFDCoreControllers::CMFCore_IIIController().vParseDataMirror(&docgen, folder, 0)
                         : MFMFDCoreControllers::CMFCoreController().vParseDataMirror(&docgen, folder, 0);
        });
    }
    vQueries(data, size);
    return 0;
}
