// Entry of the ZIP archiver: runs the Info-ZIP "zip" program with the given
// argument list (argv[0] is "zip"), without a shell, and waits for it; and
// the same way of running any tool of the archiver's kit ("unzip").
#pragma once

// Returns zip's exit status (0 when the file was added), or -1 when the
// program could not be started or did not exit normally.
int zipmain(int argc, const char* const* argv);

// Runs the program, looked up on PATH, with the argument list and the
// caller's environment less the variables named in dropped (a null-ended
// list of names, or null for none), without a shell and without the caller's
// descriptors beyond the standard three, and waits for it. Its exit status,
// or -1 when it could not be started or did not exit normally.
int iRunArchiverTool(const char* program, int argc, const char* const* argv, const char* const* dropped);
