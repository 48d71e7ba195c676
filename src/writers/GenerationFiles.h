// The output files of one generation job: their final names made from the
// job's base name, a temporary file for each created exclusively in the same
// folder, and the end of the job for all of them together: the temporary
// files synced to the disk and renamed over their final names as one set,
// their folders synced after, when the job succeeded (a failed sync or
// rename takes the set back), or the temporary files removed when it
// failed. A final name is never written to directly, and no final name is
// removed: a job that fails leaves the files it found as they were.
//
// The temporary names are those of link/TemporaryNames.h, beside each final
// name; naming a job first clears what killed runs left beside its outputs
// (their temporary files go, an earlier file kept aside goes back). A final
// name is taken only when every name the job may make beside it fits: its
// path within FINAL_LIMIT, and the longest of those names (the final name
// without its extension and 41 characters more) within 255 bytes, or within
// its folder's limit on a file name where that is lower, whatever the
// process id; such a name can be written again over its earlier file.
#pragma once

#include <cstddef>
#include <string>

#include "link/TemporaryNames.h"

class GenerationFiles {
public:
    // The outputs of a job, in the order they are started.
    enum Output { COTEPE, PAF_ECF, MIRROR, XML, SINTEGRA, OUTPUTS };
    // Longest path of a file of the job (the names are built in 1024 bytes).
    static constexpr size_t PATH_LIMIT = 1023;
    // Longest final name taken: its temporary name, whatever the process id,
    // must fit PATH_LIMIT (every final name has an extension of four).
    static constexpr size_t FINAL_LIMIT = PATH_LIMIT - (tempname::MARK_CHARS_MAX - tempname::EXTENSION_CHARS);

    GenerationFiles() = default;
    GenerationFiles(const GenerationFiles&) = delete;
    GenerationFiles& operator=(const GenerationFiles&) = delete;
    // An unfinished job leaves no temporary file; final names stay as they are.
    ~GenerationFiles() { vDiscard(); }

    // The suffix of an output's final name ("_CTP.txt", "_PAF.txt",
    // "_ESP.txt", "_.xml", "_SIN.txt").
    static const char* pszSuffix(Output output);
    // An output's final name: the base followed by the output's suffix; empty
    // when the base is null. Every name of an output is made here.
    static std::string sFinalName(const char* base, Output output);
    // True when a job can take the final name: at most FINAL_LIMIT
    // characters, and every name made beside it within the limit on a file
    // name of its folder (tempname::bNamesFitFolder).
    static bool bFinalNameFits(const std::string& finalName);

    // Forgets the previous job (its temporary files removed), removes the
    // temporary files of every output of the base that runs no longer alive
    // left, and makes the final names of the outputs wanted; false, with no
    // name kept, when an output is wanted and the base is null or one of
    // these names does not fit (bFinalNameFits).
    bool bName(const char* base, const bool (&wanted)[OUTPUTS]);
    // Creates the output's temporary file; false when it cannot be made.
    bool bReserve(Output output);
    bool bReserved(Output output) const { return reserved[output]; }
    const char* pszTemporary(Output output) const { return temporary[output]; }
    const char* pszFinal(Output output) const { return final[output]; }

    // Syncs each temporary file and renames it over its final name, then
    // syncs the folders of the final names (FilePlacement.h). When a sync or
    // a rename fails, the outputs placed so far are taken back (the files
    // that had their names before are back under them), the temporary files
    // are removed and the result is false.
    bool bPlaceAll();
    // Removes the temporary files; the final names are not touched.
    void vDiscard();

private:
    bool named[OUTPUTS] = {};
    bool reserved[OUTPUTS] = {};
    char final[OUTPUTS][PATH_LIMIT + 1] = {};
    char temporary[OUTPUTS][PATH_LIMIT + 1] = {};
};
