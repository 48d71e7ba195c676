// Temporary names of the files the library writes for a caller: a file is
// made whole under a temporary name beside its final name and only then
// renamed into place, so that a final name never holds a part of a file.
//
// The first form is "<stem>~<pid>-<tag>": the final name without an
// extension of a dot and three characters (".txt", ".xml", ".bin"), '~', the
// id of the process that made it, '-' and a tag of three decimal digits. The
// name never ends in the final name's extension, so a caller looking for
// "*.txt" does not see it. A writer names its work files after it: that name
// followed by one of the work-file suffixes below, or by the second form's
// ".<pid>-<n>.tmp" when it writes the temporary file in one step.
//
// A file replaced in one step (link/FileReplacement.h) is written under the
// second form, "<final>.<pid>-<n>.tmp": the whole final name, '.', the id of
// the process, '-', a number of the process's own count and ".tmp".
//
// What a final name held, kept aside while a set of files is placed
// (writers/FilePlacement.h), has the third form, "<final>.<pid>-<n>.kept",
// which names the final name whole so that the entry can go back to it: a
// file, a symbolic link (the link itself) or any other entry but a folder.
//
// Names of exactly these forms that outlive their process were left by a
// run that was killed: iSweep removes the temporary and work files, and puts
// a kept earlier entry back under its final name when that name is free. A
// caller's file that only looks like one of them stays.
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

// The work files that writers name after a temporary name of the first
// form: the XML writer's spill files and the Sintegra writer's item file.
inline constexpr char XML_COUPONS_SPILL[] = ".coupons.tmp";
inline constexpr char XML_ITEMS_SPILL[] = ".items.tmp";
inline constexpr char XML_DESCRIPTIONS_SPILL[] = ".descriptions.tmp";
inline constexpr char XML_PAYMENTS_SPILL[] = ".payments.tmp";
inline constexpr char SINTEGRA_ITEM_FILE[] = "60I_temp.txt";
inline constexpr const char* WORK_FILE_SUFFIXES[] = {XML_COUPONS_SPILL, XML_ITEMS_SPILL, XML_DESCRIPTIONS_SPILL,
                                                     XML_PAYMENTS_SPILL, SINTEGRA_ITEM_FILE};

// A new temporary name of finalPath into out; false (out empty) when it
// does not fit or the path names no file (empty, or ending in '/').
bool bMake(const char* finalPath, char* out, size_t size);

// Creates a new, empty file exclusively under a new temporary name of
// finalPath (into out), open for writing and closed on exec; its descriptor,
// or -1 with out empty when none could be made.
int iCreate(const char* finalPath, char* out, size_t size);

// A new name of the second form for finalPath, unique within the process.
std::string sReplacementName(const std::string& finalPath);

// The longest file name (without its folder) that the library may make
// beside finalPath, with the widest process id and count: the first form
// written in one step ("<stem>~<pid>-<tag>.<pid>-<n>.tmp", the name without
// its extension and 41 characters more) or a longer form of the others.
size_t uLongestNameBeside(const char* finalPath);
// True when that longest name fits the limit on a file name of the folder of
// finalPath: 255 bytes (ext4; 255 characters on exFAT and FAT, whose drivers
// tell a larger limit in bytes), or the folder's own (pathconf's
// _PC_NAME_MAX) where that is lower. A final name that fits can be written,
// and written again over its earlier file, whatever the process id; one
// that does not is refused before anything is read or written.
bool bNamesFitFolder(const char* finalPath);

// Keeps the existing entry at path (a file, a symbolic link, a pipe: not a
// folder) under a new name of the third form (into aside): a second name by
// a hard link of the entry itself, a symbolic link not followed (linked
// true), or, where the file system makes no hard link, the entry itself
// moved there by a rename that replaces nothing (linked false, path then
// free). False, with the entry where it was and aside empty, when neither
// can be done.
bool bKeepAside(const char* path, std::string& aside, bool& linked);

// In the folder of finalPath, what killed runs left of finalPath's forms
// whose process is gone: the temporary files and the work files named after
// them, regular files only, are removed; an earlier entry kept aside (any
// but a folder: a file, a symbolic link, a pipe) goes back under its final
// name when nothing has that name, and is removed when a regular file has
// it or the final name is a second name of the kept entry itself. The
// number of names gone. Names of a living process, or of a process that
// cannot be told gone, stay; so do folders, and links and other entries
// that are no regular file under a temporary name.
int iSweep(const char* finalPath);
// The same for several final paths, each folder read once.
int iSweep(const std::vector<std::string>& finalPaths);

}  // namespace tempname
