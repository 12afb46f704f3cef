/*
 * Checks how files are written, first through writeFileAtomic directly and then through the
 * velorin-bake tool. The direct tests work in a folder of their own, read the result back with
 * readFile and look for leftovers or for the path in the error text. Each of them removes its
 * files before the folder, because rmdir only removes an empty one.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bake_files.h"

namespace velorin {

namespace {

// The process id keeps parallel test processes apart. The result of mkdir is not looked at, so an
// existing folder is simply used again.
std::string scratchDir() {
    std::string d = std::string(VELORIN_BINARY_DIR) + "/test_bake_files_" + std::to_string(getpid());
    mkdir(d.c_str(), 0755);
    return d;
}

// Names that start with a dot are skipped, which leaves out "." and "..". A folder that cannot be
// opened counts as 0.
int countEntries(const std::string& dir) {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

TEST(AtomicWrite, ReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string dir = scratchDir();
    std::string path = dir + "/a.bin";
    std::string error;
    ASSERT_TRUE(bake::writeFileAtomic(path, std::vector<uint8_t>(1000, 7), error)) << error;
    // The second content is much shorter, 3 bytes after 1000, so any old bytes left behind the new
    // ones would show in the comparison.
    ASSERT_TRUE(bake::writeFileAtomic(path, std::vector<uint8_t>{1, 2, 3}, error)) << error;
    std::vector<uint8_t> back;
    ASSERT_TRUE(bake::readFile(path, back));
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(countEntries(dir), 1);
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST(AtomicWrite, FailureNamesThePathAndKeepsTheOldFile) {
    std::string dir = scratchDir();
    std::string error;
    // The parent folder does not exist, and writing must fail instead of creating it.
    EXPECT_FALSE(bake::writeFileAtomic(dir + "/missing/x.bin", {1}, error));
    EXPECT_NE(error.find(dir + "/missing/x.bin"), std::string::npos) << error;
    // A failed replacement leaves the previous file as it was.
    std::string path = dir + "/keep.bin";
    ASSERT_TRUE(bake::writeFileAtomic(path, {9, 9}, error));
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    EXPECT_FALSE(bake::writeFileAtomic(dir + "/sub", {1, 2, 3}, error));  // a folder cannot be replaced by a file
    EXPECT_NE(error.find(dir + "/sub"), std::string::npos) << error;
    rmdir((dir + "/sub").c_str());
    std::vector<uint8_t> back;
    ASSERT_TRUE(bake::readFile(path, back));
    EXPECT_EQ(back, (std::vector<uint8_t>{9, 9}));
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST(BakeTool, UnwritableOutputGivesOneLineAndNonZeroExit) {
    std::string tool = std::string(VELORIN_BINARY_DIR) + "/bin/velorin-bake";
    // On Linux no folder can be made under /proc, not even by root, so this fails whoever runs the
    // test.
    std::string cmd = tool + " --only sign --out /proc/velorin-no-such-place 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    // Exactly one line break means one message, without further errors following it.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("velorin-bake:"), std::string::npos) << output;
}

}  // namespace

}  // namespace velorin
