// Every program the demo builds, checked by the Khronos reference compiler (Debian's
// glslangValidator) on the text the device really hands the driver during a load: other drivers'
// compilers are stricter than Mesa's in places (constant initializers, implicit conversions), and
// a source one of them rejects is a missing picture there. Each program is compiled and linked as
// sent, which declares the core profile, and again under the compatibility profile the demo's
// context has.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "demo/demo.h"
#include "render/diagnostics/shader_source_log.h"
#include "scratch_directory.h"
#include "support/small_demo.h"

namespace velorin {

namespace {

struct ValidatorRun {
    int exitCode = -1;
    std::string output;
};

// glslangValidator linking a vertex and a fragment stage (the file extensions name the stages).
ValidatorRun runValidator(const std::string& vertexPath, const std::string& fragmentPath) {
    ValidatorRun run;
    const std::string command = "glslangValidator -l '" + vertexPath + "' '" + fragmentPath + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The source with its #version line declaring the compatibility profile.
std::string asCompatibility(const std::string& source) {
    const std::string sent = "#version 460\n";
    if (source.compare(0, sent.size(), sent) != 0) return source;
    return "#version 460 compatibility\n" + source.substr(sent.size());
}

bool reportsProblems(const ValidatorRun& run) {
    return run.exitCode != 0 || run.output.find("ERROR") != std::string::npos ||
           run.output.find("WARNING") != std::string::npos;
}

class ReferenceCompiler : public SmallDemoTest {
protected:
    void SetUp() override {
        SmallDemoTest::SetUp();
        ASSERT_TRUE(scratch_.ok());
        ASSERT_EQ(std::system("glslangValidator --version >/dev/null 2>&1"), 0)
            << "glslangValidator (Debian package glslang-tools) is missing: scripts/install-deps.sh test installs it";
    }
    void TearDown() override {
        stopShaderSourceLog();
        SmallDemoTest::TearDown();
    }
    std::string path(const std::string& name) const { return (scratch_.path() / name).string(); }
    ScratchDirectory scratch_{"velorin-glslang"};
};

}  // namespace

// The check itself: the anaglyph program's old matrices, a call in a global constant's
// initializer, are what the reference compiler refused and Mesa took.
TEST_F(ReferenceCompiler, RefusesWhatOnlyMesaTakes) {
    writeText(path("probe.vert"), "#version 460\nvoid main() { gl_Position = vec4(0.0); }\n");
    writeText(path("probe.frag"),
              "#version 460\nconst mat3 M = transpose(mat3(1.0));\n"
              "layout(location = 0) out vec3 colour;\nvoid main() { colour = M[0]; }\n");
    EXPECT_TRUE(reportsProblems(runValidator(path("probe.vert"), path("probe.frag"))));
    writeText(path("probe.frag"),
              "#version 460\nconst mat3 M = mat3(1.0);\n"
              "layout(location = 0) out vec3 colour;\nvoid main() { colour = M[0]; }\n");
    const ValidatorRun accepted = runValidator(path("probe.vert"), path("probe.frag"));
    EXPECT_FALSE(reportsProblems(accepted)) << accepted.output;
}

TEST_F(ReferenceCompiler, AcceptsEveryProgramTheDemoSendsInBothProfiles) {
    startShaderSourceLog();
    const int programsBefore = device_.programs.count;
    Demo demo(device_);
    demo.load(config_, kDemoAssetFolder);
    stopShaderSourceLog();
    ASSERT_GE(device_.programs.count - programsBefore, kShaderProgramCount) << "the shader table's programs";
    for (int p = programsBefore; p < device_.programs.count; ++p) {
        const DeviceProgram& program = device_.programs.items[p];
        const std::string vertex = loggedShaderSource(program.vertexShader);
        const std::string fragment = loggedShaderSource(program.fragmentShader);
        ASSERT_FALSE(vertex.empty()) << "program " << p;
        ASSERT_FALSE(fragment.empty()) << "program " << p;
        for (bool compatibility : {false, true}) {
            const std::string stem = path("program_" + std::to_string(p) + (compatibility ? "_compatibility" : ""));
            writeText(stem + ".vert", compatibility ? asCompatibility(vertex) : vertex);
            writeText(stem + ".frag", compatibility ? asCompatibility(fragment) : fragment);
            const ValidatorRun run = runValidator(stem + ".vert", stem + ".frag");
            EXPECT_FALSE(reportsProblems(run)) << "program " << p << (compatibility ? " (compatibility)" : " (core)")
                                               << ", exit " << run.exitCode << ":\n"
                                               << run.output;
        }
    }
}

}  // namespace velorin
