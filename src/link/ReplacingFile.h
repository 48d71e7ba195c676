// A file written under a temporary name in its own folder and renamed over
// its final name only when every byte reached the disk: a failure leaves
// nothing under the final name and a previous file of that name intact.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

class ReplacingFile {
public:
    // Longest final path taken.
    static constexpr size_t PATH_LIMIT = 1023;

    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // A file neither committed nor discarded is discarded.
    ~ReplacingFile();

    // Creates the temporary file beside the final path, after removing those
    // of the path that killed runs left (tempname::iSweep); false when the
    // path is empty or too long or the file cannot be created.
    bool bCreate(const char* finalPath);
    bool bWrite(const void* bytes, size_t n);
    // Flushes and closes the file and renames it over the final name; false
    // (and the temporary file removed) when any of that failed. A commit to
    // the disk syncs the file before the rename and its folder after it
    // (link/DurableFiles.h), for a file that must outlive a power cut as it
    // stands (false, with the new file in place, when only the folder's sync
    // failed). A file placed later under another name, which its placing
    // syncs (an output of GenerationFiles), and a work file read and removed
    // within one job need neither.
    bool bCommit(bool toDisk = true);
    // Closes and removes the temporary file.
    void vDiscard();

    // The whole file in one step: the bytes under the final name, or false
    // and nothing changed; committed as bCommit(toDisk).
    static bool bReplace(const char* finalPath, const void* bytes, size_t n, bool toDisk = true);

private:
    FILE* stream = nullptr;
    std::unique_ptr<char[]> buffer;  // the stream's, kept until the object goes
    bool failed = false;
    char finalName[PATH_LIMIT + 1] = {};
    std::string tempName;
};
