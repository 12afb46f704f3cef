// The tools as a package installs them (bin/ beside share/velorin/demos/velorin/assets) find the
// assets without --assets, from any working directory; the working directory's own assets, as in
// the source tree, come first.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tool_process.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

// A copy of velorin-capture in <prefix>/bin (a link would resolve to the build tree) and, when
// `assets` is given, <prefix>/share/velorin/demos/velorin/assets linking to it.
std::string installCapture(const std::string& prefix, const std::string& assets) {
    fs::create_directories(prefix + "/bin");
    const std::string tool = prefix + "/bin/velorin-capture";
    fs::copy_file(captureBinary(), tool);
    if (!assets.empty()) {
        fs::create_directories(prefix + "/share/velorin/demos/velorin");
        fs::create_directory_symlink(assets, prefix + "/share/velorin/demos/velorin/assets");
    }
    return tool;
}

}  // namespace

TEST(InstalledAssets, FoundBesideTheExecutableFromAnyFolder) {
    ScratchDir scratch("velorin-installed-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string partial = scratch.path() + "/partial";
    fs::create_directories(partial + "/textures");
    const std::string work = scratch.path() + "/work";
    fs::create_directories(work);

    struct Case {
        const char* name;
        std::string installed;  // what share/velorin/demos/velorin/assets links to; empty: no such folder
        bool assetsInWorkDir;
        int exitCode;
        std::string mentions;  // in the refusal
    };
    const std::string prefix = scratch.path() + "/usr";
    const Case cases[] = {
        {"installed", kAssets, false, 0, ""},
        // The installed folder is the one read: its missing picture is reported under its path.
        {"installed incomplete", partial, false, 2, prefix + "/share/velorin/demos/velorin/assets are incomplete"},
        {"none", "", false, 2, "no baked assets at " + work + "/demos/velorin/assets"},
        // The working directory's assets win over an incomplete installed copy.
        {"working directory first", partial, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(prefix);
        fs::remove_all(work + "/demos");
        const std::string tool = installCapture(prefix, c.installed);
        if (c.assetsInWorkDir) {
            fs::create_directories(work + "/demos/velorin");
            fs::create_directory_symlink(kAssets, work + "/demos/velorin/assets");
        }
        // --check finds and checks the assets, then ends before anything loads.
        const std::string errPath = scratch.path() + "/stderr.txt";
        const std::string command =
            "cd '" + work + "' && env -u DISPLAY '" + tool + "' --check --at 0 2>'" + errPath + "'";
        const int status = std::system(command.c_str());
        const std::string err = readTextFile(errPath);
        ASSERT_TRUE(WIFEXITED(status)) << err;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << err;
        if (!c.mentions.empty()) {
            EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        }
    }
}

}  // namespace velorin
