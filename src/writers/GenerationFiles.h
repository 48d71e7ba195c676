// The output files of one generation job: their final names made from the
// job's base name, a temporary file for each created exclusively in the same
// folder, and the end of the job for all of them together: every temporary
// file renamed over its final name when the job succeeded, or every
// temporary file and every file of the final names removed when it failed.
//
// A temporary name is the final name with its last four characters (".txt"
// or ".xml") replaced by '~' and three letters or digits, so that it is never
// longer than the final name; it is created with O_EXCL, so a file that is
// already there is never taken or changed.
#pragma once

#include <cstddef>
#include <string>

class GenerationFiles {
public:
    // The outputs of a job, in the order they are started.
    enum Output { COTEPE, PAF_ECF, MIRROR, XML, SINTEGRA, OUTPUTS };
    // Longest final name taken (the names are built in 1024 bytes).
    static constexpr size_t PATH_LIMIT = 1023;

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

    // Forgets the previous job (its temporary files removed) and makes the
    // final names of the outputs wanted; false, with no name kept, when an
    // output is wanted and the base is null or one of these names does not
    // fit PATH_LIMIT.
    bool bName(const char* base, const bool (&wanted)[OUTPUTS]);
    // Creates the output's temporary file; false when it cannot be made.
    bool bReserve(Output output);
    bool bReserved(Output output) const { return reserved[output]; }
    const char* pszTemporary(Output output) const { return temporary[output]; }
    const char* pszFinal(Output output) const { return final[output]; }

    // Renames every temporary file over its final name. When one rename
    // fails, every output is removed as by vRemoveAll and the result is false.
    bool bPlaceAll();
    // Removes the temporary files and the files (not folders) of the final names.
    void vRemoveAll();
    // Removes the temporary files; the final names are not touched.
    void vDiscard();

private:
    bool named[OUTPUTS] = {};
    bool reserved[OUTPUTS] = {};
    char final[OUTPUTS][PATH_LIMIT + 1] = {};
    char temporary[OUTPUTS][PATH_LIMIT + 1] = {};
};
