// Temporary names of the files the library writes for a caller: a file is
// made whole under a temporary name beside its final name and only then
// renamed into place, so that a final name never holds a part of a file.
//
// The form is "<stem>~<pid>-<tag>": the final name without an extension of a
// dot and three characters (".txt", ".xml", ".bin"), '~', the id of the
// process that made it and three letters or digits. The name never ends in
// the final name's extension, so a caller looking for "*.txt" does not see
// it. Files of that form, and the work files named after them (that name
// followed by more characters), that outlive their process were left by a
// run that was killed: iSweep removes them.
//
// A file replaced in one step (link/FileReplacement.h) is written under the
// second form, "<final>.<pid>-<n>.tmp": the whole final name, '.', the id of
// the process, '-', a number of the process's own count and ".tmp". iSweep
// removes those of a gone process too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tempname {

// The characters a temporary name puts after the stem: '~', at most ten
// digits of the process id, '-' and the tag.
constexpr size_t MARK_CHARS_MAX = 15;
// The extension a final name loses in its temporary name, when it has one.
constexpr size_t EXTENSION_CHARS = 4;
// Room a temporary name may take beyond its final name, terminator included.
constexpr size_t EXTRA_CHARS = MARK_CHARS_MAX + 1;

// A new temporary name of finalPath into out; false (out empty) when it
// does not fit or the path names no file (empty, or ending in '/').
bool bMake(const char* finalPath, char* out, size_t size);

// Creates a new, empty file exclusively under a new temporary name of
// finalPath (into out), open for writing and closed on exec; its descriptor,
// or -1 with out empty when none could be made.
int iCreate(const char* finalPath, char* out, size_t size);

// Gives the existing file at path a second name, a new temporary name of
// path (into out), by a hard link; false, with out empty, when the file
// system cannot or the name does not fit.
bool bLinkAside(const char* path, char* out, size_t size);

// A new name of the second form for finalPath, unique within the process.
std::string sReplacementName(const std::string& finalPath);

// Removes, in the folder of finalPath, the files of finalPath's temporary
// forms, and the work files named after a name of the first form, whose
// process is gone; the number removed. Files of a living process, or of a
// process that cannot be told gone, stay; so do directories and links.
int iSweep(const char* finalPath);
// The same for several final paths, each folder read once.
int iSweep(const std::vector<std::string>& finalPaths);

}  // namespace tempname
