// The day journal survives a process killed at any write: strace kills the
// recorder at its first write, then at its second, and so on until a run
// goes through, and after every kill the journal and its guard must still be
// sound for the runs that follow.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../writers/journal_fixture.h"
#include "library_test.h"
#include "program_start.h"

namespace {

using journaltest::LogEntry;
using journaltest::u32At;

constexpr char SERIAL[] = "ZA0109BR000000001234";
constexpr int MAX_KILL_POINTS = 2000;

enum class Outcome { FINISHED, KILLED, FAILED };

// Runs the recorder in folder with the arguments; with killAtWrite > 0 under
// strace, which kills it on entering its killAtWrite-th write.
Outcome runRecorder(const std::string& folder, const std::vector<std::string>& args, int killAtWrite) {
    std::vector<std::string> command;
    if (killAtWrite > 0)
        command = {"strace", "-f", "-o", "/dev/null", "-e", "trace=write",
                   "-e", "inject=write:signal=SIGKILL:when=" + std::to_string(killAtWrite)};
    command.push_back(ZAVRO_JOURNAL_RECORDER);
    command.push_back(SERIAL);
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        // The leak checker of a sanitized build cannot run under ptrace.
        if (killAtWrite > 0) {
            const char* options = getenv("ASAN_OPTIONS");
            const std::string withoutLeaks = std::string(options != nullptr ? options : "") + ":detect_leaks=0";
            setenv("ASAN_OPTIONS", withoutLeaks.c_str(), 1);
        }
        if (chdir(folder.c_str()) == 0) execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return Outcome::FAILED;
    if ((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137))
        return Outcome::KILLED;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::FINISHED : Outcome::FAILED;
}

// A coupon as the log holds it: its record, then its items and payments.
struct LoggedCoupon {
    uint32_t coo = 0;
    std::vector<std::string> items;
    std::vector<std::string> payments;
};

std::vector<LoggedCoupon> couponsOf(const std::string& bytes) {
    std::vector<LoggedCoupon> coupons;
    for (const LogEntry& e : journaltest::parseLog(bytes)) {
        if (e.tag == 'M') coupons.push_back(LoggedCoupon{u32At(e.record, 8), {}, {}});
        if (coupons.empty()) continue;
        if (e.tag == 'A') coupons.back().items.push_back(e.record);
        if (e.tag == 'L') coupons.back().payments.push_back(e.record);
    }
    return coupons;
}

// The coupon the recorder makes: items 1 and 2 with totals 1.50 and 5.00,
// one payment of 6.50.
bool isWhole(const LoggedCoupon& c) {
    return c.items.size() == 2 && c.payments.size() == 1 && u32At(c.items[0], 0) == 1 &&
           journaltest::i64At(c.items[0], 152) == 150 && u32At(c.items[1], 0) == 2 &&
           journaltest::i64At(c.items[1], 152) == 500 && c.payments[0].substr(0, 8) == "Dinheiro" &&
           journaltest::i64At(c.payments[0], 16) == 650;
}

class JournalCrashTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(unsetenv("ZAVRO_JOURNAL_MASK"), 0);
        if (!zavrotest::bChildProgramStarts(ZAVRO_JOURNAL_RECORDER)) GTEST_SKIP() << zavrotest::CHILD_CANNOT_START;
        ASSERT_EQ(std::system("strace -f -o /dev/null -e trace=write true > /dev/null 2>&1"), 0)
            << "strace must be installed and allowed to trace (scripts/setup-deps.sh installs it)";
    }

    // A fresh folder for the kill point n.
    std::string folderFor(int n) {
        const std::string folder = workDir() + "kill" + std::to_string(n) + "/";
        EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
        return folder;
    }
    static std::string journalIn(const std::string& folder) {
        return folder + SERIAL + "/Temp/temp_ctp.dat";
    }
    static std::string guardIn(const std::string& folder) {
        return folder + SERIAL + "/Temp/temp_jornal_info.dat";
    }
    static size_t sizeOf(const std::string& path) { return zavrotest::readFile(path).size(); }
};

// Coupon 1 recorded; coupon 2 recorded by a process killed at write n;
// coupons 3 and 4 recorded and the last one logged. The log never holds a
// COO twice or out of order, and holds coupons 1, 3 and 4 whole unless the
// journal is marked inconsistent; the guard is a whole block after each run.
TEST_F(JournalCrashTest, CouponsSurviveAKillAtAnyWrite) {
    int n = 1;
    int marked = 0;
    for (Outcome second = Outcome::KILLED; second == Outcome::KILLED && n <= MAX_KILL_POINTS; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        const std::string folder = folderFor(n);
        ASSERT_EQ(runRecorder(folder, {"1"}, 0), Outcome::FINISHED);
        EXPECT_EQ(sizeOf(guardIn(folder)), 256u) << "after coupon 1";
        second = runRecorder(folder, {"2"}, n);
        ASSERT_NE(second, Outcome::FAILED);
        EXPECT_EQ(sizeOf(guardIn(folder)), 256u) << "after coupon 2";
        ASSERT_EQ(runRecorder(folder, {"3", "4", "save"}, 0), Outcome::FINISHED);
        EXPECT_EQ(sizeOf(guardIn(folder)), 256u) << "after coupons 3 and 4";

        const std::string bytes = zavrotest::readFile(journalIn(folder));
        const bool inconsistent = bytes.at(461) != 0;
        marked += inconsistent ? 1 : 0;
        const std::vector<LoggedCoupon> coupons = couponsOf(bytes);
        for (size_t i = 1; i < coupons.size(); ++i)
            EXPECT_LT(coupons[i - 1].coo, coupons[i].coo) << "COO logged twice or out of order";
        if (inconsistent) continue;
        std::vector<uint32_t> whole;
        for (const LoggedCoupon& c : coupons)
            if (c.coo != 2 && isWhole(c)) whole.push_back(c.coo);
        EXPECT_EQ(whole, (std::vector<uint32_t>{1, 3, 4}));
    }
    EXPECT_LE(n, MAX_KILL_POINTS) << "the recorder was still killed at its last write";
    std::cout << "kill points tried: " << n - 1 << ", journals marked inconsistent: " << marked << "\n";
}

// A process killed while it makes a new journal leaves no journal or a
// whole one, and its guard is never lost: the next process records into a
// journal its guard vouches for.
TEST_F(JournalCrashTest, NewJournalIsGuardedWhateverWriteTheKillHit) {
    int n = 1;
    for (Outcome first = Outcome::KILLED; first == Outcome::KILLED && n <= MAX_KILL_POINTS; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        const std::string folder = folderFor(n);
        first = runRecorder(folder, {"setup"}, n);
        ASSERT_NE(first, Outcome::FAILED);
        const size_t journalSize = sizeOf(journalIn(folder));
        EXPECT_TRUE(journalSize == 0 || journalSize == 193424u) << journalSize;
        const size_t guardSize = sizeOf(guardIn(folder));
        EXPECT_TRUE(guardSize == 0 || guardSize == 256u) << guardSize;

        ASSERT_EQ(runRecorder(folder, {"1"}, 0), Outcome::FINISHED);
        const std::string digest = journaltest::sha1sumOf(journalIn(folder));
        ASSERT_FALSE(digest.empty()) << "sha1sum is needed (coreutils)";
        EXPECT_EQ(journaltest::unmaskedGuardDigest(zavrotest::readFile(guardIn(folder)),
                                                   journaltest::BUILT_IN_MASK_HEX),
                  digest);
    }
    EXPECT_LE(n, MAX_KILL_POINTS);
}

}  // namespace
