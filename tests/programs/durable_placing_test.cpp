// The files a job reports placed are on the disk, as a trace of the job's
// program shows: strace records its opens, writes, syncs, closes, renames,
// links and unlinks (with the files of the descriptors), and for every
// placing onto a final name the file placed was synced after its last write
// (the EAD line included) and before the rename or link, and the folder of
// the name was synced after the last placing into it. So for the data-file
// chain, the reading mirror of an MF file, the split of an Ato COTEPE file,
// the Z reduction's day files (synced with their folder before the journal
// is archived and removed, the archive synced with its folder before the
// journal's removal) and the day journal's own one-step replacements (the
// journal made whole, its guard, each rewrite of the guard coming after the
// journal's changes were synced). A sync that fails with EIO, or with EROFS
// on a file system turned read-only, fails the job and leaves every earlier
// file as it was; a folder's sync the file system does not offer (EINVAL)
// fails nothing.
#include "../writers/day_files_fixture.h"
#include "kill_test.h"

namespace durableplacing {

using namespace killtest;

class DurablePlacingTest : public KillTest {
protected:
    // The job taken and its runner and strace found able to run (else the
    // test is skipped, or failed).
    bool ready(const Job& theJob) {
        prepare(theJob);
        return !HasFatalFailure() && !IsSkipped();
    }

    static Job chainJob() {
        Job chain = dataFileChainJob();
        chain.inputs = {{"mf.bin", binaryfiles::mfStream()}, {"mfd.bin", binaryfiles::mfdImage()}};
        return chain;
    }

    static Job splitJob() {
        Job split;
        split.arguments = {"split"};
        // The splitter's own whole input of two days, beside its tests.
        split.inputs = {{"in_CTP.txt", zavrotest::readFile(std::string(ZAVRO_TEST_SOURCE_DIR) +
                                                           "/../writers/golden/split_whole_CTP.txt")}};
        split.outputs = {"in_CTP_0027.txt", "in_CTP_0028.txt"};
        return split;
    }

    // The first call of the trace that is not the runner's own, after the
    // unlink of the mark: the archiver's.
    static size_t firstCallOfAnotherProcess(const std::vector<Event>& events, const std::string& mark) {
        size_t at = 0;
        while (at < events.size() && events[at].target != mark) ++at;
        const long runner = at < events.size() ? events[at].thread : 0;
        while (at < events.size() && events[at].thread == runner) ++at;
        return at;
    }

    static size_t unlinkOf(const std::vector<Event>& events, const std::string& path, const std::string& folder) {
        for (size_t at = 0; at < events.size(); ++at)
            if (events[at].call.compare(0, 6, "unlink") == 0 && !events[at].failed && !events[at].paths.empty() &&
                absolutePath(events[at].paths[0], folder) == path)
                return at;
        return events.size();
    }
};

TEST_F(DurablePlacingTest, TheDataFileChainSyncsEachOutputOnceBeforeItsRenameAndTheFolderAfter) {
    if (!ready(chainJob())) return;
    const TracedRun traced = traceWithSyncs("chain");
    const SyncTrace trace(traced.events, traced.folder);
    trace.expectSyncedPlacings(finalPaths(traced));
    // The writers leave the sync to the placing: one per output, after the
    // EAD line of the signed ones, and one of the folder; nothing else.
    for (const std::string& path : finalPaths(traced)) EXPECT_EQ(trace.syncsOfFileAt(path), 1u) << path;
    EXPECT_EQ(trace.syncCalls, job.outputs.size() + 1);
    std::cout << "syncs of the data-file chain's job: " << trace.syncCalls << "\n";
}

TEST_F(DurablePlacingTest, TheMirrorOfAnMFFileAndTheSplitsDayFilesAreSyncedBeforeTheirRenamesAndTheFolderAfter) {
    Job mirror;
    mirror.arguments = {"mirror"};
    mirror.inputs = {{"mf.bin", binaryfiles::mfStream()}};
    mirror.outputs = {"lmfDOC_ESP.txt"};
    for (const Job& each : {mirror, splitJob()}) {
        SCOPED_TRACE(each.arguments[0]);
        if (!ready(each)) return;
        const TracedRun traced = traceWithSyncs(each.arguments[0]);
        SyncTrace(traced.events, traced.folder).expectSyncedPlacings(finalPaths(traced));
    }
}

TEST_F(DurablePlacingTest, TheSignedDayFileAndTheJournalsOwnReplacementsAreSyncedBeforeTheirRenamesAndTheFolderAfter) {
    Job day;
    day.program = ZAVRO_DAY_RUNNER;
    day.outputs = {dayfiles::COTEPE_DETAIL};
    if (!ready(day)) return;
    const TracedRun traced = traceWithSyncs("day");
    const SyncTrace trace(traced.events, traced.folder);
    trace.expectSyncedPlacings(finalPaths(traced));
    // The journal made whole and put under its name, and its guard put in
    // place at its making and at every change.
    trace.expectSyncedPlacings({absolutePath(journaltest::JOURNAL, traced.folder),
                                absolutePath(journaltest::GUARD, traced.folder)});
    // The journal's changes reach the disk before the guard that names them.
    trace.expectSyncedBeforeEachPlacingOnto(absolutePath(journaltest::JOURNAL, traced.folder),
                                            absolutePath(journaltest::GUARD, traced.folder));
}

TEST_F(DurablePlacingTest, TheDaysFilesAndTheirFolderAreSyncedBeforeTheJournalIsArchivedAndTheArchiveBeforeItGoes) {
    Job day;
    day.program = ZAVRO_DAY_RUNNER;
    day.arguments = {"whole"};
    day.outputs = {dayfiles::COTEPE, dayfiles::PAF_WITH_CODE, dayfiles::SINTEGRA};
    if (!ready(day)) return;
    const TracedRun traced = traceWithSyncs("whole");
    const SyncTrace trace(traced.events, traced.folder);
    const size_t archiving = firstCallOfAnotherProcess(traced.events, "day-recorded");
    const size_t journalGone = unlinkOf(traced.events, absolutePath(journaltest::JOURNAL, traced.folder), traced.folder);
    ASSERT_LT(archiving, journalGone) << "the archiver runs before the journal goes";
    ASSERT_LT(journalGone, traced.events.size()) << "the journal was removed";
    trace.expectSyncedPlacings(finalPaths(traced), archiving);
    trace.expectSyncedBefore(absolutePath(dayfiles::ARCHIVE, traced.folder), journalGone);
}

TEST_F(DurablePlacingTest, ASyncThatFailsLeavesEveryEarlierFileOfTheDataFileChain) {
    if (!ready(chainJob())) return;
    ASSERT_NO_FATAL_FAILURE(makeReference());
    failEachSync();
}

TEST_F(DurablePlacingTest, ASyncThatFailsLeavesEveryEarlierDayFileOfTheSplit) {
    if (!ready(splitJob())) return;
    ASSERT_NO_FATAL_FAILURE(makeReference());
    failEachSync();
}

}  // namespace durableplacing
