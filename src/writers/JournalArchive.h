// Archiving a finished day journal: the journal file is added to a ZIP
// archive with the Info-ZIP "zip" program (run without a shell and without
// the ZIPOPT and ZIP variables that would change what it does), the archive
// is tested with "unzip -tqq" and synced to the disk with its folder, and
// only then is the journal removed. A journal whose archive could not be
// written, tested or synced is kept: it moves aside, beside the archive,
// under the archive's name without its extension followed by "_N.dat" (N
// the first free number from 1), so that the next day starts a journal of
// its own and this one can still be archived by hand.
#pragma once

#include <string>

namespace journalarchive {

enum class Outcome {
    Archived,  // in the archive, and removed
    SetAside,  // kept under a free numbered name beside the archive
    Left,      // neither: the journal is where it was
};

Outcome eArchive(const std::string& journal, const std::string& archive);

// The name under which a journal that could not be archived is kept:
// "<archive without its extension>_<number>.dat".
std::string sSetAsideName(const std::string& archive, int number);

}  // namespace journalarchive
