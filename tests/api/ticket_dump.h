// The journal dump of the dump-reading tests: a third-generation journal of
// the fixture printer holding tickets 120 to 130 of one day (22/08/2024) and
// none of its initial documents, in the printer's export form.
#pragma once

#include <string>

namespace apitest {

// Writes the dump to path (the journal image it is made from is removed
// again); "" when done, else what failed.
std::string writeTicketDump(const std::string& path);

// Lets the third-generation reader start a reading without the initial
// documents: with their rebuilders a journal that lacks them is refused.
void readWithoutInitialDocuments();

}  // namespace apitest
