// Final and temporary names of a generation job's outputs and their end.
#include "writers/GenerationFiles.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <vector>

#include "writers/FilePlacement.h"

namespace {

// One suffix per Output, in the enum's order, so SUFFIXES[output] is that output's suffix; the
// count is checked against OUTPUTS.
constexpr const char* SUFFIXES[GenerationFiles::OUTPUTS] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml",
                                                            "_SIN.txt"};

}  // namespace

// There is no range check, so output must be below OUTPUTS.
const char* GenerationFiles::pszSuffix(Output output) { return SUFFIXES[output]; }

std::string GenerationFiles::sFinalName(const char* base, Output output) {
    return base == nullptr ? std::string() : std::string(base) + SUFFIXES[output];
}

bool GenerationFiles::bFinalNameFits(const std::string& finalName) {
    return finalName.size() <= FINAL_LIMIT && tempname::bNamesFitFolder(finalName.c_str());
}

bool GenerationFiles::bName(const char* base, const bool (&wanted)[OUTPUTS]) {
    // Removes the previous job's reserved temporary files before the names they belong to are
    // replaced.
    vDiscard();
    for (bool& n : named) n = false;
    std::vector<std::string> outputNames;
    // Collects every output's name, wanted or not, so that each is swept. Names longer than
    // PATH_LIMIT are left out, and a null base gives an empty list.
    for (int o = 0; o < OUTPUTS && base != nullptr; ++o) {
        const std::string name = sFinalName(base, static_cast<Output>(o));
        if (name.size() <= PATH_LIMIT) outputNames.push_back(name);
    }
    tempname::iSweep(outputNames);
    for (int o = 0; o < OUTPUTS; ++o) {
        if (!wanted[o]) continue;
        const std::string name = sFinalName(base, static_cast<Output>(o));
        // One wanted name that fails clears every named flag, so a job is never left half named.
        if (base == nullptr || !bFinalNameFits(name)) {
            for (bool& kept : named) kept = false;
            return false;
        }
        // The copy fits: bFinalNameFits keeps the size within FINAL_LIMIT, which is below
        // PATH_LIMIT, leaving room for the terminator.
        std::memcpy(final[o], name.c_str(), name.size() + 1);
        named[o] = true;
    }
    return true;
}

bool GenerationFiles::bReserve(Output output) {
    // An output must be named first and is reserved at most once; a second call returns false.
    if (!named[output] || reserved[output]) return false;
    const int fd = tempname::iCreate(final[output], temporary[output], sizeof temporary[output]);
    if (fd < 0) return false;
    // A temporary file that cannot be closed is removed, and the output stays unreserved.
    if (close(fd) != 0) {
        unlink(temporary[output]);
        return false;
    }
    reserved[output] = true;
    return true;
}

bool GenerationFiles::bPlaceAll() {
    FilePlacement placing;
    for (int o = 0; o < OUTPUTS; ++o) {
        if (!reserved[o]) continue;
        if (!placing.bPlace(temporary[o], final[o])) {
            // The rollback takes back what was placed, and vDiscard removes the temporary files
            // not yet reached.
            placing.vRollBack();
            vDiscard();
            return false;
        }
        // Cleared at once, so a later vDiscard never unlinks a name that has already been renamed
        // over its final name.
        reserved[o] = false;
    }
    if (!placing.bSyncFolders()) {
        placing.vRollBack();
        return false;
    }
    placing.vKeep();
    // With every named flag false, bReserve refuses until the next bName.
    for (bool& n : named) n = false;
    return true;
}

void GenerationFiles::vDiscard() {
    for (int o = 0; o < OUTPUTS; ++o) {
        // The unlink result is ignored; each flag is cleared either way.
        if (reserved[o]) unlink(temporary[o]);
        reserved[o] = false;
    }
}
