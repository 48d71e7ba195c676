/*
 * Builds a journal image of tickets 120 to 130 and exports it as a dump whose header names the
 * same range. It then removes the image. A failed image build is returned before the export and
 * leaves nothing to remove. readWithoutInitialDocuments clears the reader's two rebuilder data
 * pointers.
 */
#include "ticket_dump.h"

#include <cstdio>

#include "binary_files.h"
#include "journal/DumpInformation.h"
#include "journal_dump.h"
#include "reading_journal.h"

namespace apitest {

std::string writeTicketDump(const std::string& path) {
    const std::string image = path + ".img";
    const std::string built = journaltest::writeJournalImage(
        image, journaltest::ReadingRecipe(3, 3, journaltest::ReadingTickets(120, 130, 9000)));
    if (!built.empty()) return built;
    journal_dump::ReadingHeader header;
    header.serial = binaryfiles::SERIAL;
    header.firstCoo = 120;
    header.lastCoo = 130;
    const bool written = journal_dump::writeExportedDumpOfImage(image, header, path);
    // The image is removed whether or not the export succeeded, so only the dump is left behind.
    std::remove(image.c_str());
    return written ? "" : "the dump of " + image + " could not be written to " + path;
}

void readWithoutInitialDocuments() {
    cEJ_III.Rebuilders().pEjData = nullptr;
    cEJ_III.Rebuilders().pSerializationData = nullptr;
}

}  // namespace apitest
