// The journal into its archive, tested, then removed; or kept aside.
#include "writers/JournalArchive.h"

#include <unistd.h>

#include "link/DurableFiles.h"
#include "link/FileReplacement.h"
#include "link/zipmain.h"

namespace journalarchive {

namespace {

// Options the archiver's programs read from the environment.
const char* const ARCHIVER_OPTIONS[] = {"ZIPOPT", "ZIP", "UNZIPOPT", "UNZIP", nullptr};
constexpr int SET_ASIDE_NUMBERS = 9999;

// A path that no program can take for an option.
std::string sAsArgument(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

bool bAddToArchive(const std::string& journal, const std::string& archive) {
    const std::string archiveArgument = sAsArgument(archive);
    const std::string journalArgument = sAsArgument(journal);
    const char* const args[] = {"zip", "-q", archiveArgument.c_str(), journalArgument.c_str()};
    return iRunArchiverTool("zip", 4, args, ARCHIVER_OPTIONS) == 0;
}

bool bArchiveTestsSound(const std::string& archive) {
    const std::string archiveArgument = sAsArgument(archive);
    const char* const args[] = {"unzip", "-tqq", archiveArgument.c_str()};
    return iRunArchiverTool("unzip", 3, args, ARCHIVER_OPTIONS) == 0;
}

// The archive, which zip wrote without syncing, and the name zip gave it are
// on the disk: only then may the journal go.
bool bArchiveOnDisk(const std::string& archive) {
    return durable::bSyncFile(archive.c_str()) && durable::bSyncFolderOf(archive);
}

// Moves the journal to the first free set-aside name; a name that is taken
// is never replaced.
bool bSetAside(const std::string& journal, const std::string& archive) {
    const auto setAsideName = [&archive](int number) { return sSetAsideName(archive, number); };
    return journal::bMoveToFirstFreeNumber(journal.c_str(), setAsideName, SET_ASIDE_NUMBERS);
}

}  // namespace

std::string sSetAsideName(const std::string& archive, int number) {
    const size_t slash = archive.rfind('/');
    const size_t dot = archive.rfind('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? archive.substr(0, dot) : archive;
    return stem + "_" + std::to_string(number) + ".dat";
}

Outcome eArchive(const std::string& journal, const std::string& archive) {
    if (bAddToArchive(journal, archive) && bArchiveTestsSound(archive) && bArchiveOnDisk(archive) &&
        ::unlink(journal.c_str()) == 0)
        return Outcome::Archived;
    return bSetAside(journal, archive) ? Outcome::SetAside : Outcome::Left;
}

}  // namespace journalarchive
