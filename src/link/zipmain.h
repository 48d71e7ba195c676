// Entry of the ZIP archiver: runs the Info-ZIP "zip" program with the given
// argument list (argv[0] is "zip"), without a shell, and waits for it.
#pragma once

// Returns zip's exit status (0 when the file was added), or -1 when the
// program could not be started or did not exit normally.
int zipmain(int argc, const char* const* argv);
