// A DOCGEN that stands in for the real fan-out at link time, for the
// analyser's tests, fuzz target and benchmark: linked as an object before
// the library, it defines the fan-out's members that the analyser uses, so
// the library's own are never linked. It writes nothing. While recording is
// on it keeps one line per call: the operation's name and its arguments,
// records shown by their fields, and " [held]" when the print-only-after-
// open-day flag was set at the call; with recording off it is the null
// fan-out.
#pragma once

#include <string>
#include <vector>

namespace docgendouble {

void vStartRecording();
void vStopRecording();
// The calls recorded since the start, in order.
const std::vector<std::string>& calls();
// The recorded calls whose line begins with the prefix.
std::vector<std::string> callsNamed(const std::string& prefix);

}  // namespace docgendouble
