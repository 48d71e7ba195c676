// An independent checker of Ato COTEPE and PAF-ECF register files, holding
// the official record widths and field types (it shares nothing with the
// writers' own line layouts): every record ends with CR LF and has its
// register's width, numeric, date and time fields hold digits only (an
// absent value is zeros), text fields are left-aligned (no leading blank
// unless the whole field is blank), registers come in order.
#pragma once

#include <string>
#include <vector>

namespace layoutcheck {

enum class FileKind { Cotepe, PafEcf };

// The problems found in the file's bytes, one text each; empty when the file
// is sound. A PAF-ECF file may instead be exactly the no-reduction notice.
std::vector<std::string> problemsOf(const std::string& bytes, FileKind kind);
// The problems of one record without its CR LF.
std::vector<std::string> problemsOfRecord(const std::string& record);

// The problems as one text for a test failure message.
std::string describe(const std::vector<std::string>& problems);

}  // namespace layoutcheck
