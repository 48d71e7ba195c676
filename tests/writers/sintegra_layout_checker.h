// An independent checker of Sintegra files (Convênio ICMS 57/95), holding the
// official positions and types of records 10, 11, 60M, 60A, 60D, 60I, 60R,
// 75 and 90 (it shares nothing with the writer's own formats): every record
// 126 characters and CR LF, numeric fields digits only, dates real dates,
// text fields that hold anything not starting with a blank, records in the
// official order (a whole file begins with record 10, then record 11, and
// ends with its 90 lines), the serial of a day's records that of its 60M,
// and the totals of the 90 lines recounted from the file.
#pragma once

#include <string>
#include <vector>

namespace sintegracheck {

// Whether a file has its frame: records 10 and 11 first and the 90 totals
// last, or none of them (the day's file of the 60 records alone).
enum class Frame { Whole, Without };

// The problems found in the file's bytes, one text each; empty when sound.
std::vector<std::string> problemsOf(const std::string& bytes, Frame frame = Frame::Whole);

}  // namespace sintegracheck
