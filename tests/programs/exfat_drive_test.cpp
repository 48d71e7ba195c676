// The data-file chain on a real exFAT file system, as on a shop's pen drive:
// an image file made with mkfs.exfat, attached to a loop device and mounted
// with exfat-fuse, which makes no hard links. A job over five earlier files
// places five new files, the COTEPE file and the mirror signed; with the
// rename onto the Sintegra file made to fail, the job fails and all five
// earlier files are under their names as they were. The drive is unmounted
// and its loop device let go after each test, whatever happened. Where it
// cannot be mounted (not root, no /dev/fuse, no loop device, the programs
// missing) the tests are skipped; the kill tests with hard links made to
// fail by strace stand in for them.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "kill_test.h"

namespace exfatdrive {

using namespace killtest;

constexpr off_t IMAGE_BYTES = 32 * 1024 * 1024;

// The first line a command writes; empty when it fails.
std::string firstLineOf(const std::string& command) {
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return "";
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    const int status = pclose(out);
    std::string text = read && status == 0 ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

bool bRuns(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }

class ExfatDriveTest : public KillTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(mountDrive());
        if (IsSkipped()) return;
        jobsFolder = mountPoint + "/";
        Job chain = dataFileChainJob();
        chain.inputs = {{"mf.bin", binaryfiles::mfStream()}, {"mfd.bin", binaryfiles::mfdImage()}};
        ASSERT_NO_FATAL_FAILURE(startJob(chain));
    }

    void TearDown() override {
        // The drive goes before the working folder that holds its image.
        if (mounted && !bRuns("umount '" + mountPoint + "'")) {
            ADD_FAILURE() << "the exFAT drive could not be unmounted; unmounted lazily";
            bRuns("umount -l '" + mountPoint + "'");
        }
        if (!loopDevice.empty() && !bRuns("losetup -d " + loopDevice))
            ADD_FAILURE() << "the loop device " << loopDevice << " could not be let go";
        KillTest::TearDown();
    }

    // Makes the image, attaches it and mounts it; skips where that cannot be.
    void mountDrive() {
        if (geteuid() != 0) GTEST_SKIP() << "mounting an exFAT drive needs root (a loop device and a mount)";
        if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse for exfat-fuse";
        if (!bRuns("command -v mkfs.exfat") || !bRuns("command -v mount.exfat-fuse") || !bRuns("command -v losetup"))
            GTEST_SKIP() << "mkfs.exfat, mount.exfat-fuse and losetup are needed (scripts/setup-deps.sh installs "
                            "exfatprogs and exfat-fuse)";
        const std::string image = workDir() + "drive.img";
        const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, IMAGE_BYTES), 0);
        ASSERT_EQ(close(fd), 0);
        ASSERT_TRUE(bRuns("mkfs.exfat '" + image + "'")) << "mkfs.exfat failed";
        loopDevice = firstLineOf("losetup -f --show '" + image + "' 2>/dev/null");
        if (loopDevice.empty()) GTEST_SKIP() << "no loop device could be attached to the image";
        mountPoint = workDir() + "drive";
        ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
        if (!bRuns("mount.exfat-fuse " + loopDevice + " '" + mountPoint + "'"))
            GTEST_SKIP() << "exfat-fuse could not mount " << loopDevice;
        mounted = true;
    }

    // The drive makes no hard links (link() fails with EPERM), so the job
    // takes the road without them.
    void expectNoHardLinks() const {
        const std::string file = mountPoint + "/probe";
        zavrotest::writeFile(file, "x");
        errno = 0;
        EXPECT_EQ(link(file.c_str(), (file + "2").c_str()), -1) << "the drive makes hard links";
        EXPECT_EQ(errno, EPERM);
        std::remove(file.c_str());
    }

    std::string loopDevice;
    std::string mountPoint;
    bool mounted = false;
};

TEST_F(ExfatDriveTest, AGoodJobPlacesFiveSignedFilesOverEarlierOnes) {
    expectNoHardLinks();
    // Each earlier file went aside by a rename.
    for (const std::string& name : job.outputs)
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&name](const Event& e) {
            return isRename(e) && isKeptAsideOf(placedName(e), name);
        })) << name;
    const std::string folder = folderWithInputs("job", true);
    ASSERT_EQ(run(folder, {}).exitCode, 0);
    for (size_t o = 0; o < job.outputs.size(); ++o) EXPECT_TRUE(isWholeNew(folder, o)) << job.outputs[o];
    expectNoTemporaryIn(folder);
}

TEST_F(ExfatDriveTest, ARenameOntoTheSintegraFileThatFailsLeavesAllFiveEarlierFiles) {
    const auto placing = std::find_if(events.begin(), events.end(),
                                      [](const Event& e) { return isRename(e) && placedName(e) == "out_SIN.txt"; });
    ASSERT_NE(placing, events.end()) << "no rename onto out_SIN.txt";
    const std::string folder = folderWithInputs("failed", true);
    const std::vector<std::string> before = outputsIn(folder);
    EXPECT_EQ(run(folder, straceInjecting(placing->call, "error=EIO", placing->nth)).exitCode, 1);
    expectWholeFiles(folder, before, true);
    for (const std::string& name : job.outputs) EXPECT_EQ(zavrotest::readFile(folder + name), EARLIER) << name;
    expectNoTemporaryIn(folder);
}

TEST_F(ExfatDriveTest, ARenameThatFailsLeavesEveryEarlierFile) { failEachRename(); }

}  // namespace exfatdrive
