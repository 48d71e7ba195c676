// Kill tests of a job that writes legal files for a caller: strace runs the
// job's program (chain_runner, day_runner, printer_runner) in a folder,
// records the job's writes, renames, links and unlinks, and then kills it at
// each distinct one of them, or makes one of its renames or syncs fail.
// Whatever the point, every file of the job's final names is either the file
// it was, untouched, or the whole new file (signed, when the job signs it);
// the caller's input files never change; a failed job leaves every earlier
// file as it was; and a later run in the same folder makes the whole set and
// removes the killed runs' temporary files.
//
// A trace that also records the opens, syncs and closes tells where each
// file went and when it was synced (SyncTrace): each file placed under a
// final name was synced after its last write and before it was placed, and
// the folder after it.
//
// With linksFail set, strace makes every hard link of every run fail as on a
// FAT or exFAT drive or a share without them (EPERM): the job then keeps
// each earlier file aside by a rename, so a kill may find a final name
// missing while its earlier file waits under its kept name
// ("<final>.<pid>-<n>.kept"), which the next run puts back.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "binary_files.h"
#include "crypto_helpers.h"
#include "library_test.h"
#include "program_start.h"

namespace killtest {

constexpr char EARLIER[] = "an earlier file of this name\r\n";
const std::string BUILT_IN_PUBLIC = std::string(ZAVRO_TEST_SOURCE_DIR) + "/../interface/ead_keys/builtin_public.pem";
constexpr char TRACED[] = "write,rename,renameat,renameat2,link,linkat,unlink,unlinkat";
// The calls of a trace that shows the syncs.
constexpr char TRACED_WITH_SYNCS[] =
    "open,openat,write,fsync,fdatasync,close,rename,renameat,renameat2,link,linkat,unlink,unlinkat";
// The hard links that fail where a file system makes none.
constexpr char LINK_CALLS[] = "link,linkat";
constexpr char LINKS_FAIL[] = "link,linkat:error=EPERM";
constexpr char KEPT_END[] = ".kept";

struct ChildRun {
    bool killed = false;
    int exitCode = -1;
};

// Runs the command (an strace prefix, when there is one, the program and its
// arguments) in folder.
inline ChildRun runIn(const std::string& folder, std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The leak checker of a sanitized build cannot run under ptrace.
        const char* options = getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(options != nullptr ? options : "") + ":detect_leaks=0").c_str(), 1);
        if (chdir(folder.c_str()) == 0) execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    ChildRun run;
    if (child < 0 || waitpid(child, &status, 0) != child) return run;
    run.killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// strace writing the calls it traces to traceFile, with the files of the
// descriptors, and injecting each of the faults ("calls:fault"); with
// linksFail, every hard link fails too. A fault is injected only into a
// traced call, and the last fault named for a call is the one it gets.
inline std::vector<std::string> straceWith(const std::string& traceFile, std::string traced,
                                           std::vector<std::string> faults, bool linksFail) {
    if (linksFail) {
        traced += (traced.empty() ? "" : ",") + std::string(LINK_CALLS);
        faults.insert(faults.begin(), LINKS_FAIL);
    }
    std::vector<std::string> command = {"strace", "-f", "-y", "-o", traceFile, "-e", "trace=" + traced};
    for (const std::string& fault : faults) {
        command.push_back("-e");
        command.push_back("inject=" + fault);
    }
    return command;
}

// strace counts the calls of each system call on its own: the n-th call of
// that one is hit.
inline std::vector<std::string> straceInjecting(const std::string& call, const std::string& what, int nth,
                                                bool linksFail = false) {
    return straceWith("/dev/null", call, {call + ":" + what + ":when=" + std::to_string(nth)}, linksFail);
}

// strace writing the calls, with the files of the descriptors, to traceFile.
inline std::vector<std::string> straceRecording(const std::string& traceFile, const char* calls = TRACED,
                                                bool linksFail = false) {
    return straceWith(traceFile, calls, {}, linksFail);
}

// One traced call: its name, what it works on (the file a write goes to,
// the first path of the others), the thread that made it and which call of
// that name it is in that thread (from 1: strace counts the calls of each
// thread on their own); the paths it names (the file of a descriptor, or
// each path given, joined to the folder of the descriptor before it) and
// whether it failed.
struct Event {
    std::string call;
    std::string target;
    long thread = 0;
    int nth = 0;
    std::vector<std::string> paths;
    bool failed = false;
};

// The file of a descriptor as strace -y writes it ("3</folder/name>"), or
// empty.
inline std::string descriptorPath(const std::string& argument) {
    const size_t open = argument.find('<');
    const size_t close = argument.rfind('>');
    return open == std::string::npos || close == std::string::npos || close < open
               ? std::string()
               : argument.substr(open + 1, close - open - 1);
}

// The arguments of a call's line from its opening parenthesis: split at the
// commas outside strings, descriptors' files and structures.
inline std::vector<std::string> argumentsOf(const std::string& line, size_t open) {
    std::vector<std::string> arguments(1);
    int depth = 0;
    bool quoted = false;
    for (size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '\\' && i + 1 < line.size()) {
            arguments.back() += line.substr(i++, 2);
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '<' || c == '{' || c == '[')) ++depth;
        if (!quoted && (c == '>' || c == '}' || c == ']') && depth > 0) --depth;
        if (!quoted && depth == 0 && c == ')') break;
        if (!quoted && depth == 0 && c == ',') {
            arguments.emplace_back();
            ++i;  // the blank after it
            continue;
        }
        arguments.back() += c;
    }
    return arguments;
}

// The paths a call names: the file of the descriptor that a write, sync or
// close works on; for the others each string, joined to the folder of the
// descriptor given before it (the "at" calls), as given otherwise.
inline std::vector<std::string> pathsOf(const std::string& call, const std::vector<std::string>& arguments) {
    if (call == "write" || call == "fsync" || call == "fdatasync" || call == "close")
        return {descriptorPath(arguments[0])};
    std::vector<std::string> paths;
    for (size_t a = 0; a < arguments.size(); ++a) {
        const std::string& argument = arguments[a];
        if (argument.size() < 2 || argument[0] != '"') continue;
        std::string path = argument.substr(1, argument.rfind('"') - 1);
        const std::string folder = a > 0 ? descriptorPath(arguments[a - 1]) : "";
        if (!folder.empty() && path[0] != '/') path = folder + "/" + path;
        paths.push_back(path);
    }
    return paths;
}

inline std::vector<Event> eventsOf(const std::string& traceFile) {
    std::vector<Event> events;
    std::map<std::pair<long, std::string>, int> callsSoFar;  // by thread and call
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find_first_not_of("0123456789 ");
        if (at == std::string::npos) continue;
        const size_t open = line.find('(', at);
        if (open == std::string::npos || line.compare(at, 3, "---") == 0 || line.compare(at, 3, "+++") == 0 ||
            line.compare(at, 4, "<...") == 0)
            continue;
        Event e;
        e.call = line.substr(at, open - at);
        e.thread = std::atol(line.c_str());
        const size_t from = line.find(e.call == "write" ? '<' : '"', open);
        const size_t to = from == std::string::npos ? from : line.find(e.call == "write" ? '>' : '"', from + 1);
        if (to != std::string::npos) e.target = line.substr(from + 1, to - from - 1);
        const size_t unfinished = line.find(" <unfinished ...>");
        e.paths = pathsOf(e.call, argumentsOf(line.substr(0, unfinished), open));
        const size_t result = line.rfind(") = ");
        e.failed =
            unfinished == std::string::npos && result != std::string::npos && line.compare(result + 4, 2, "-1") == 0;
        e.nth = ++callsSoFar[{e.thread, e.call}];
        events.push_back(e);
    }
    return events;
}

// A write that goes to no file: a terminal, a device or a pipe.
inline bool goesToNoFile(const Event& e) {
    return e.target.compare(0, 5, "/dev/") == 0 || e.target.find(":[") != std::string::npos;
}

inline bool isRename(const Event& e) { return e.call.compare(0, 6, "rename") == 0; }
inline bool isLink(const Event& e) { return e.call.compare(0, 4, "link") == 0; }
inline bool isPlacing(const Event& e) { return isRename(e) || isLink(e); }

// The file name a rename or a link gives, without its folder; empty for
// another call.
inline std::string placedName(const Event& e) {
    if (!isPlacing(e) || e.paths.size() < 2) return std::string();
    return e.paths[1].substr(e.paths[1].rfind('/') + 1);
}

inline bool endsWith(const std::string& name, const std::string& end) {
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// A name of an earlier file kept aside: "<final>.<pid>-<n>.kept".
inline bool isKeptAsideOf(const std::string& name, const std::string& finalName) {
    if (name.compare(0, finalName.size() + 1, finalName + ".") != 0 || !endsWith(name, KEPT_END)) return false;
    const std::string number = name.substr(finalName.size() + 1, name.size() - finalName.size() - sizeof KEPT_END);
    const size_t dash = number.find('-');
    return dash != std::string::npos && dash > 0 && dash + 1 < number.size() &&
           number.find_first_not_of("0123456789-") == std::string::npos && number.find('-', dash + 1) == std::string::npos;
}

// What a traced call works on, for telling distinct calls apart: the name
// of a file beside the outputs, or "work" for the files of the printer's
// folder, which the job writes and removes alike.
inline std::string placeOf(const Event& e) {
    return e.target.find(binaryfiles::SERIAL) != std::string::npos ? "work" : e.target.substr(e.target.rfind('/') + 1);
}

// The kill points: every rename and link, and each call that is not like
// the one before it (the first write of a run of writes to one file, the
// first of a run of unlinks of work files, ...).
inline std::vector<Event> killPoints(const std::vector<Event>& events) {
    std::vector<Event> points;
    for (size_t i = 0; i < events.size(); ++i) {
        const bool likeTheOneBefore =
            i > 0 && events[i - 1].call == events[i].call && placeOf(events[i - 1]) == placeOf(events[i]);
        if (isPlacing(events[i]) || !likeTheOneBefore) points.push_back(events[i]);
    }
    return points;
}

// A path made absolute from the folder the run worked in (the real path),
// without "." and empty parts.
inline std::string absolutePath(const std::string& path, const std::string& runFolder) {
    const std::string whole = path[0] == '/' ? path : runFolder + "/" + path;
    std::string clean;
    for (size_t part = 0; part < whole.size();) {
        size_t end = whole.find('/', part);
        if (end == std::string::npos) end = whole.size();
        const std::string name = whole.substr(part, end - part);
        if (!name.empty() && name != ".") clean += "/" + name;
        part = end + 1;
    }
    return clean.empty() ? "/" : clean;
}

inline std::string folderOf(const std::string& absolute) {
    const size_t slash = absolute.rfind('/');
    return slash == 0 ? "/" : absolute.substr(0, slash);
}

// Where the files of a traced run went and when they were written and
// synced. A file is a number: a name holds a file from the first call that
// names it until it is unlinked or renamed away; a rename or a link gives
// the file to its new name (a placing). Calls are counted by their place in
// the trace.
struct SyncTrace {
    struct Placing {
        size_t at;
        std::string to;
        int file;
    };
    std::vector<Placing> placings;
    std::map<int, std::vector<size_t>> writes;
    std::map<int, std::vector<size_t>> syncs;
    std::map<std::string, std::vector<size_t>> syncsOfPath;  // folders' syncs among them
    std::map<std::string, int> fileAt;                       // at the end of the run
    size_t calls = 0;
    size_t syncCalls = 0;

    SyncTrace(const std::vector<Event>& events, const std::string& runFolder) : calls(events.size()) {
        int files = 0;
        const auto fileOf = [&](const std::string& path) {
            const auto found = fileAt.find(path);
            return found != fileAt.end() ? found->second : (fileAt[path] = ++files);
        };
        for (size_t i = 0; i < events.size(); ++i) {
            const Event& e = events[i];
            if (e.failed || e.paths.empty() || e.paths[0].empty() || goesToNoFile(e)) continue;
            const std::string path = absolutePath(e.paths[0], runFolder);
            if (e.call == "write") {
                writes[fileOf(path)].push_back(i);
            } else if (e.call == "fsync" || e.call == "fdatasync") {
                syncs[fileOf(path)].push_back(i);
                syncsOfPath[path].push_back(i);
                ++syncCalls;
            } else if (isPlacing(e) && e.paths.size() >= 2) {
                const int file = fileOf(path);
                const std::string to = absolutePath(e.paths[1], runFolder);
                if (isRename(e)) fileAt.erase(path);
                fileAt[to] = file;
                placings.push_back({i, to, file});
            } else if (e.call.compare(0, 6, "unlink") == 0) {
                fileAt.erase(path);
            }
        }
    }

    // The last call of the list before the call at `before`, or -1.
    static long lastBefore(const std::vector<size_t>& calls, size_t before) {
        long last = -1;
        for (size_t at : calls)
            if (at < before) last = static_cast<long>(at);
        return last;
    }
    // Whether one of the calls lies after `after` and before `before`.
    static bool anyBetween(const std::vector<size_t>& calls, long after, size_t before) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](size_t at) { return static_cast<long>(at) > after && at < before; });
    }
    std::vector<size_t> callsOf(const std::map<int, std::vector<size_t>>& byFile, int file) const {
        const auto found = byFile.find(file);
        return found == byFile.end() ? std::vector<size_t>() : found->second;
    }
    std::vector<size_t> folderSyncs(const std::string& folder) const {
        const auto found = syncsOfPath.find(folder);
        return found == syncsOfPath.end() ? std::vector<size_t>() : found->second;
    }

    // Every placing onto each of the final names (there is at least one):
    // the file it placed was synced after its last write before the placing,
    // and before it; the folder of the name was synced after it, before the
    // call at `before`.
    void expectSyncedPlacings(const std::vector<std::string>& finals, size_t before = SIZE_MAX) const {
        for (const std::string& name : finals) {
            int placed = 0;
            for (const Placing& p : placings) {
                if (p.to != name) continue;
                ++placed;
                const long lastWrite = lastBefore(callsOf(writes, p.file), p.at);
                EXPECT_TRUE(anyBetween(callsOf(syncs, p.file), lastWrite, p.at))
                    << name << " placed (call " << p.at << ") with no sync after its last write (call " << lastWrite
                    << ")";
                EXPECT_TRUE(anyBetween(folderSyncs(folderOf(name)), static_cast<long>(p.at), before))
                    << "no sync of the folder of " << name << " after its placing (call " << p.at << ")"
                    << (before < calls ? " and before call " + std::to_string(before) : "");
            }
            EXPECT_GT(placed, 0) << name << " never placed";
        }
    }

    // The file under the name at the end was synced after its last write
    // and before the call at `before`, and the name's folder after that
    // sync and after the last placing into the folder, before that call too.
    void expectSyncedBefore(const std::string& name, size_t before) const {
        const auto found = fileAt.find(name);
        ASSERT_NE(found, fileAt.end()) << name;
        const long lastWrite = lastBefore(callsOf(writes, found->second), before);
        const long synced = lastBefore(callsOf(syncs, found->second), before);
        EXPECT_GT(synced, lastWrite) << name << " not synced after its last write (call " << lastWrite
                                     << ") and before call " << before;
        long lastPlacing = synced;
        for (const Placing& p : placings)
            if (folderOf(p.to) == folderOf(name) && p.at < before) lastPlacing = std::max(lastPlacing, static_cast<long>(p.at));
        EXPECT_TRUE(anyBetween(folderSyncs(folderOf(name)), lastPlacing, before))
            << "the folder of " << name << " not synced after call " << lastPlacing << " and before call " << before;
    }

    // Before each placing onto name, the file under `file` at the end was
    // synced after its last write that came before the placing.
    void expectSyncedBeforeEachPlacingOnto(const std::string& file, const std::string& name) const {
        const auto found = fileAt.find(file);
        ASSERT_NE(found, fileAt.end()) << file;
        int placed = 0;
        for (const Placing& p : placings) {
            if (p.to != name) continue;
            ++placed;
            const long lastWrite = lastBefore(callsOf(writes, found->second), p.at);
            EXPECT_TRUE(lastWrite < 0 || anyBetween(callsOf(syncs, found->second), lastWrite, p.at))
                << file << " not synced after its last write (call " << lastWrite << ") before " << name
                << " was placed (call " << p.at << ")";
        }
        EXPECT_GT(placed, 0) << name << " never placed";
    }

    // How many syncs the file under the name at the end had.
    size_t syncsOfFileAt(const std::string& name) const {
        const auto found = fileAt.find(name);
        return found == fileAt.end() ? 0 : callsOf(syncs, found->second).size();
    }
};

// An output without what changes from run to run: the job's date and time
// at the end of E11 and the EAD line that signs them.
inline std::string withoutRunTime(std::string bytes) {
    constexpr size_t EAD_LINE = 259;
    constexpr size_t DATE_TIME = 14;
    if (bytes.size() >= EAD_LINE && bytes.compare(bytes.size() - EAD_LINE, 3, "EAD") == 0)
        bytes.resize(bytes.size() - EAD_LINE);
    for (size_t line = 0; line < bytes.size();) {
        const size_t end = bytes.find("\r\n", line);
        if (end == std::string::npos) break;
        if (bytes.compare(line, 3, "E11") == 0 && end - line >= DATE_TIME) bytes.replace(end - DATE_TIME, DATE_TIME, DATE_TIME, '0');
        line = end + 2;
    }
    return bytes;
}

// A job: its program and arguments, the caller's files it reads, the final
// names it writes and those of them it signs; with a start mark, the calls
// up to the unlink of that name (the program's preparation) and those of
// the program's other threads (an emulated printer's) are no kill points.
// Writes that go to no file (the printer's line) never are.
struct Job {
    std::string program = ZAVRO_CHAIN_RUNNER;
    std::vector<std::string> arguments;
    std::string startMark;
    std::vector<std::pair<std::string, std::string>> inputs;  // name, bytes
    std::vector<std::string> outputs;
    std::vector<std::string> signedOutputs;
};

// The data-file chain's job: the five outputs of the base name "out", the
// COTEPE file and the mirror signed.
inline Job dataFileChainJob() {
    Job chain;
    chain.outputs = {"out_CTP.txt", "out_PAF.txt", "out_SIN.txt", "out_ESP.txt", "out_.xml"};
    chain.signedOutputs = {"out_CTP.txt", "out_ESP.txt"};
    return chain;
}

class KillTest : public zavrotest::LibraryTest {
protected:
    // Takes the job and checks that its runner and strace can run. Call it
    // inside ASSERT_NO_FATAL_FAILURE; it skips where the runner cannot start.
    void prepare(const Job& theJob) {
        job = theJob;
        if (!zavrotest::bChildProgramStarts(job.program.c_str())) GTEST_SKIP() << zavrotest::CHILD_CANNOT_START;
        ASSERT_EQ(std::system("strace -f -o /dev/null -e trace=write true > /dev/null 2>&1"), 0)
            << "strace must be installed and allowed to trace (scripts/setup-deps.sh installs it)";
    }

    // The reference: the whole set of a run that nothing disturbs, in a
    // folder without earlier files, its calls into freshEvents.
    void makeReference() {
        const std::string folder = folderWithInputs("reference", false);
        ASSERT_EQ(run(folder, straceRecording(workDir() + "trace_fresh.txt", TRACED, linksFail)).exitCode, 0);
        freshEvents = eventsOf(workDir() + "trace_fresh.txt");
        for (const std::string& name : job.outputs) reference.push_back(withoutRunTime(zavrotest::readFile(folder + name)));
        for (const std::string& name : job.signedOutputs)
            ASSERT_TRUE(cryptotest::bSignedWithEAD(folder + name, BUILT_IN_PUBLIC)) << name;
    }

    // Prepares the job, makes the reference and records the calls of a run
    // over earlier files, as the disturbed runs make them. Call it inside
    // ASSERT_NO_FATAL_FAILURE; it skips where the runner cannot start. The
    // job's folders are made in jobsFolder, or in the working folder.
    void startJob(const Job& theJob) {
        ASSERT_NO_FATAL_FAILURE(prepare(theJob));
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(makeReference());
        ASSERT_EQ(
            run(folderWithInputs("traced", true), straceRecording(workDir() + "trace.txt", TRACED, linksFail)).exitCode,
            0);
        events = eventsOf(workDir() + "trace.txt");
        // Without hard links, each earlier file moves aside by a rename.
        for (const std::string& name : linksFail ? job.outputs : std::vector<std::string>{})
            ASSERT_TRUE(std::any_of(events.begin(), events.end(), [&name](const Event& e) {
                return isRename(e) && isKeptAsideOf(placedName(e), name);
            })) << "no rename keeps the earlier " << name << " aside";
        if (!job.startMark.empty()) {
            size_t mark = 0;
            while (mark < events.size() && events[mark].target != job.startMark) ++mark;
            ASSERT_LT(mark, events.size()) << "no unlink of " << job.startMark;
            const long jobThread = events[mark].thread;
            events.erase(events.begin(), events.begin() + static_cast<long>(mark) + 1);
            events.erase(std::remove_if(events.begin(), events.end(),
                                        [jobThread](const Event& e) { return e.thread != jobThread; }),
                         events.end());
        }
        events.erase(std::remove_if(events.begin(), events.end(), goesToNoFile), events.end());
        ASSERT_FALSE(events.empty());
    }

    // The job run in folder, under the strace prefix when there is one
    // (and under strace making its links fail, with linksFail).
    ChildRun run(const std::string& folder, std::vector<std::string> strace) const {
        if (strace.empty() && linksFail) strace = straceWith("/dev/null", "", {}, true);
        strace.push_back(job.program);
        strace.insert(strace.end(), job.arguments.begin(), job.arguments.end());
        return runIn(folder, strace);
    }

    // A new folder with the job's inputs and, when asked, an earlier file of
    // every output name.
    std::string folderWithInputs(const std::string& name, bool earlier) {
        const std::string folder = (jobsFolder.empty() ? workDir() : jobsFolder) + name + "/";
        EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
        for (const auto& input : job.inputs) zavrotest::writeFile(folder + input.first, input.second);
        if (earlier)
            for (const std::string& output : job.outputs) zavrotest::writeFile(folder + output, EARLIER);
        return folder;
    }

    bool isSignedOutput(const std::string& name) const {
        for (const std::string& signedName : job.signedOutputs)
            if (name == signedName) return true;
        return false;
    }

    // The output is the whole new file: the reference's content, signed
    // when it is one of the signed outputs.
    bool isWholeNew(const std::string& folder, size_t o) const {
        const std::string path = folder + job.outputs[o];
        return withoutRunTime(zavrotest::readFile(path)) == reference[o] &&
               (!isSignedOutput(job.outputs[o]) || cryptotest::bSignedWithEAD(path, BUILT_IN_PUBLIC));
    }

    // The bytes of each output; with linksFail, those of the earlier file
    // kept aside for a final name that a kill left missing.
    std::vector<std::string> outputsIn(const std::string& folder) const {
        std::vector<std::string> bytes;
        const std::vector<std::string> names = zavrotest::listDir(folder);
        for (const std::string& name : job.outputs) {
            bytes.push_back(zavrotest::readFile(folder + name));
            if (!linksFail || zavrotest::fileExists(folder + name)) continue;
            for (const std::string& kept : names)
                if (isKeptAsideOf(kept, name)) bytes.back() += zavrotest::readFile(folder + kept);
        }
        return bytes;
    }

    // Every output is what it was before the run or the whole new file;
    // with allAsBefore, every one is what it was. The inputs never change.
    void expectWholeFiles(const std::string& folder, const std::vector<std::string>& before, bool allAsBefore) const {
        const std::vector<std::string> after = outputsIn(folder);
        for (size_t o = 0; o < job.outputs.size(); ++o) {
            if (allAsBefore)
                EXPECT_EQ(after[o], before[o]) << job.outputs[o];
            else
                EXPECT_TRUE(after[o] == before[o] || isWholeNew(folder, o))
                    << job.outputs[o] << " is neither the file it was nor the whole new one";
        }
        for (const auto& input : job.inputs)
            EXPECT_EQ(zavrotest::readFile(folder + input.first), input.second) << "the input " << input.first;
    }

    // A run that nothing disturbs makes the whole set and leaves no
    // temporary file nor earlier file kept aside, whatever the runs before
    // it left.
    void expectNextRunWhole(const std::string& folder) const {
        ASSERT_EQ(run(folder, {}).exitCode, 0);
        for (size_t o = 0; o < job.outputs.size(); ++o) EXPECT_TRUE(isWholeNew(folder, o)) << job.outputs[o];
        expectNoTemporaryIn(folder);
    }

    static void expectNoTemporaryIn(const std::string& folder) {
        for (const std::string& name : zavrotest::listDir(folder)) {
            EXPECT_EQ(name.find('~'), std::string::npos) << "a temporary file left: " << name;
            EXPECT_FALSE(endsWith(name, ".tmp")) << "a temporary file left: " << name;
            EXPECT_FALSE(endsWith(name, KEPT_END)) << "an earlier file left aside: " << name;
        }
    }

    // The kills run one after the other in one folder that starts with an
    // earlier file of every output name: each run finds what the runs before
    // it left, so each also shows that a killed run's leftovers do not
    // disturb the next one. With linksFail, a link that fails changes no
    // file, so a kill there is the kill at the call after it: links are no
    // kill points then.
    void killAtEachPoint() {
        std::vector<Event> points = killPoints(events);
        if (linksFail) points.erase(std::remove_if(points.begin(), points.end(), isLink), points.end());
        const std::string folder = folderWithInputs("kills", true);
        int killed = 0;
        for (const Event& point : points) {
            SCOPED_TRACE("killed at " + point.call + " " + std::to_string(point.nth) + " (" + point.target + ")");
            const std::vector<std::string> before = outputsIn(folder);
            const ChildRun child = run(folder, straceInjecting(point.call, "signal=SIGKILL", point.nth, linksFail));
            EXPECT_TRUE(child.killed);
            killed += child.killed ? 1 : 0;
            expectWholeFiles(folder, before, false);
        }
        expectNextRunWhole(folder);
        std::cout << "traced calls: " << events.size() << ", kill points: " << points.size() << ", killed: " << killed
                  << "\n";
    }

    // Each rename of the job made to fail in turn, one run after the other
    // in one folder: the job fails with every file of its names as it was,
    // under its own name, and nothing of its own left beside them, or, when
    // the rename did not matter, succeeds with the whole set.
    void failEachRename() {
        const std::string folder = folderWithInputs("renames", true);
        int renames = 0;
        for (const Event& e : events) {
            if (!isRename(e)) continue;
            ++renames;
            SCOPED_TRACE(e.call + " " + std::to_string(e.nth) + " fails (" + e.target + ")");
            const std::vector<std::string> before = outputsIn(folder);
            const ChildRun child = run(folder, straceInjecting(e.call, "error=EIO", e.nth, linksFail));
            ASSERT_FALSE(child.killed);
            ASSERT_TRUE(child.exitCode == 0 || child.exitCode == 1) << child.exitCode;
            if (child.exitCode == 1) {
                // Every earlier file under its own name, none left aside.
                expectWholeFiles(folder, before, true);
                for (const std::string& name : job.outputs) EXPECT_TRUE(zavrotest::fileExists(folder + name)) << name;
                expectNoTemporaryIn(folder);
            } else {
                for (size_t o = 0; o < job.outputs.size(); ++o) EXPECT_TRUE(isWholeNew(folder, o)) << job.outputs[o];
            }
        }
        EXPECT_GT(renames, 0);
        expectNextRunWhole(folder);
    }

    // A run over earlier files in a new folder of that name, its calls
    // traced with the opens, syncs and closes; the folder's real path.
    struct TracedRun {
        std::string folder;
        std::vector<Event> events;
    };
    TracedRun traceWithSyncs(const std::string& name) {
        TracedRun traced{folderWithInputs(name, true), {}};
        const std::string trace = workDir() + "trace_" + name + ".txt";
        EXPECT_EQ(run(traced.folder, straceRecording(trace, TRACED_WITH_SYNCS)).exitCode, 0);
        traced.events = eventsOf(trace);
        char real[PATH_MAX];
        if (realpath(traced.folder.c_str(), real) != nullptr) traced.folder = real;
        return traced;
    }

    // The real paths of the job's outputs in the traced run's folder.
    std::vector<std::string> finalPaths(const TracedRun& traced) const {
        std::vector<std::string> paths;
        for (const std::string& name : job.outputs) paths.push_back(absolutePath(name, traced.folder));
        return paths;
    }

    // Each sync of the job made to fail in turn with EIO (a disk that
    // fails), one run after the other in one folder: the job fails with
    // every file of its names as it was, the syncs of the files before
    // their renames and the folder's after the renames alike. So it does
    // where the first file's sync or the folder's fails with EROFS (a file
    // system turned read-only on an error). A folder's sync that the file
    // system does not offer (EINVAL) fails nothing: the job places the
    // whole set.
    void failEachSync() {
        const TracedRun traced = traceWithSyncs("sync-count");
        std::vector<Event> syncs;
        for (const Event& e : traced.events)
            if (e.call == "fsync") syncs.push_back(e);
        ASSERT_FALSE(syncs.empty());
        ASSERT_EQ(syncs.back().paths, std::vector<std::string>{traced.folder}) << "the last sync is the folder's";
        const std::string folder = folderWithInputs("syncs", true);
        const auto expectJobFailsAt = [&](const Event& e, const std::string& error) {
            SCOPED_TRACE("fsync " + std::to_string(e.nth) + " fails with " + error + " (" + e.paths[0] + ")");
            const std::vector<std::string> before = outputsIn(folder);
            const ChildRun child = run(folder, straceInjecting("fsync", "error=" + error, e.nth));
            ASSERT_FALSE(child.killed);
            EXPECT_EQ(child.exitCode, 1);
            expectWholeFiles(folder, before, true);
        };
        for (const Event& e : syncs) expectJobFailsAt(e, "EIO");
        for (const Event& e : {syncs.front(), syncs.back()}) expectJobFailsAt(e, "EROFS");
        const ChildRun unoffered = run(folder, straceInjecting("fsync", "error=EINVAL", syncs.back().nth));
        EXPECT_EQ(unoffered.exitCode, 0);
        for (size_t o = 0; o < job.outputs.size(); ++o) EXPECT_TRUE(isWholeNew(folder, o)) << job.outputs[o];
        expectNextRunWhole(folder);
    }

    // Set before startJob: every hard link of every run fails.
    bool linksFail = false;
    // Set before startJob: where the job's folders are made, when not in
    // the working folder (ending in '/').
    std::string jobsFolder;
    Job job;
    std::vector<std::string> reference;
    std::vector<Event> events;       // of a run over earlier files
    std::vector<Event> freshEvents;  // of a run in a folder without them
};

// The kill test of a job where the file system makes no hard links: the
// fixture Base with every hard link of every run failing.
template <class Base>
class WithoutLinks : public Base {
protected:
    void SetUp() override {
        this->linksFail = true;
        Base::SetUp();
    }
};

}  // namespace killtest
