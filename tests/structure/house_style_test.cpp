// Every C++ file of the project is in the committed clang-format style, so a change never mixes
// reformatting with behaviour. Hand-aligned tables opt out with clang-format off/on fences.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/command_run.h"

namespace velorin {

namespace {

namespace fs = std::filesystem;

const char* const kSourceFolders[] = {"src", "tests", "tools", "bench", "fuzz", "cmake"};

std::vector<std::string> projectSources() {
    std::vector<std::string> files;
    for (const char* folder : kSourceFolders) {
        const fs::path root = fs::path(VELORIN_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) files.push_back(entry.path());
        }
    }
    return files;
}

// Formats `text` as though it were a file under src/, with the repository's style file.
CommandRun checkSnippet(const std::string& text) {
    const fs::path snippet = fs::temp_directory_path() / "velorin_house_style_snippet.cpp";
    std::ofstream(snippet) << text;
    const std::string probe = std::string(VELORIN_SOURCE_DIR) + "/src/house_style_probe.cpp";
    CommandRun run = runCommand("clang-format --dry-run --Werror --assume-filename=" + quoted(probe) + " < " +
                                quoted(snippet.string()));
    fs::remove(snippet);
    return run;
}

TEST(HouseStyle, TheFormatterAcceptsStyledCodeAndRefusesAMisformattedLine) {
    const CommandRun styled = checkSnippet("int twice(int x) { return 2 * x; }\n");
    EXPECT_EQ(styled.status, 0) << styled.output;
    // Two-space indentation and a missing space around '=' are both off-style.
    const CommandRun misformatted = checkSnippet("int twice(int x) {\n  int y=2 * x;\n  return y;\n}\n");
    EXPECT_NE(misformatted.status, 0) << "the formatter did not notice a misformatted snippet";
}

TEST(HouseStyle, EveryProjectSourceFileIsFormatted) {
    const std::vector<std::string> files = projectSources();
    ASSERT_GT(files.size(), 200u) << "the source walk found too few files";
    // One formatter run per batch of files keeps the command lines short.
    for (size_t first = 0; first < files.size(); first += 50) {
        std::string command = "clang-format --dry-run --Werror";
        for (size_t i = first; i < files.size() && i < first + 50; ++i) command += " " + quoted(files[i]);
        const CommandRun run = runCommand(command);
        EXPECT_EQ(run.status, 0) << "run clang-format -i on these files:\n" << run.output.substr(0, 4000);
    }
}

}  // namespace

}  // namespace velorin
