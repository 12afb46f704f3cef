// The browser's text of every GLSL source: the embedder writes it from the one set of sources, and
// the Khronos reference compiler must take each as OpenGL ES 3.00 of its stage. The desktop text the
// same embedder writes stays what the library embeds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "shaders/embedded_shaders.h"

namespace velorin {

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `command`, returning its exit status and what it printed.
int run(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    return pclose(pipe);
}

class WebDialect : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velorin-web-dialect-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Embeds src/shaders with `options`; the expanded sources land in dir_/<folder>.
    void embed(const std::string& options, const std::string& folder) {
        const std::string command = std::string(VELORIN_BINARY_DIR) + "/host/velorin_embed_shaders " +
                                    VELORIN_SOURCE_DIR + "/src/shaders " + (dir_ / (folder + ".cpp")).string() + " " +
                                    options + " --files " + (dir_ / folder).string();
        std::string output;
        ASSERT_EQ(run(command, output), 0) << output;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(WebDialect, EverySourceIsOpenGlEs300OfItsStage) {
    embed("--web", "web");
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "web")) files.push_back(entry.path());
    ASSERT_EQ(static_cast<int>(files.size()), kEmbeddedShaderCount);
    for (const fs::path& file : files) {
        const std::string text = readText(file);
        EXPECT_EQ(text.rfind("#version 300 es\nprecision highp float;\n", 0), 0u) << file.filename();
        std::string output;
        EXPECT_EQ(run("glslangValidator " + file.string(), output), 0) << file.filename() << ":\n" << output;
    }
}

// The dialect is the browser's alone: without --web the embedder writes the table the library holds.
TEST_F(WebDialect, TheDesktopTextIsTheEmbeddedOne) {
    embed("", "desktop");
    for (int i = 0; i < kEmbeddedShaderCount; ++i) {
        const std::string name = kEmbeddedShaders[i].fileName;
        const std::string stem = name.substr(0, name.size() - 5);
        const bool vertex = stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_vs") == 0;
        EXPECT_EQ(readText(dir_ / "desktop" / (stem + (vertex ? ".vert" : ".frag"))), kEmbeddedShaders[i].text) << name;
    }
}

}  // namespace velorin
