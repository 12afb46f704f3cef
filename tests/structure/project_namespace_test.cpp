// Every C++ file keeps the project namespace, and scripts/apply-namespace.py (which puts new files
// in it, and is re-run after merges) keeps global exactly what must stay global.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/command_run.h"

namespace velorin {
namespace {

namespace fs = std::filesystem;

// The script path is relative, so the command first changes to the source directory, and && keeps
// python3 from starting if that fails. Callers append their options with a leading space.
std::string scriptCommand() { return "cd " + quoted(VELORIN_SOURCE_DIR) + " && python3 scripts/apply-namespace.py"; }

// What the script makes of `text` as the file `path`.
CommandRun wrapped(const std::string& path, const std::string& text) {
    // one file per process: ctest runs the cases of this file side by side
    const fs::path input = fs::temp_directory_path() / ("velorin_namespace_case_" + std::to_string(getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command below reads it.
    std::ofstream(input) << text;
    // The script gets the text on standard input and the path only as a name, so src/a.cpp need
    // not exist. The redirection belongs to the python3 command after the &&, and is opened after
    // the change of directory.
    CommandRun run = runCommand(scriptCommand() + " --stdin-name " + quoted(path) + " < " + quoted(input.string()));
    fs::remove(input);
    return run;
}

TEST(ProjectNamespace, NoFileIsLeftToWrap) {
    const CommandRun run = runCommand(scriptCommand() + " --check");
    // The output is cut to 4000 characters to keep the failure message readable when many files
    // would change.
    EXPECT_EQ(run.status, 0) << "run scripts/apply-namespace.py; it would change:\n" << run.output.substr(0, 4000);
}

// One input and the exact text the script must print for it. The path is part of the case because
// it is passed to the script along with the text. runCommand merges stderr into the output, so
// even a warning from the script would break the comparison with the expected text.
struct WrapCase {
    const char* what;
    const char* path;
    const char* input;
    const char* expected;
};

// clang-format off
const WrapCase kWrapCases[] = {
    {"a header opens the namespace after its directives",
     "src/a.h",
     "#pragma once\n#include <cstdint>\n\n// Why.\nint f();\n",
     "#pragma once\n#include <cstdint>\n\nnamespace velorin {\n\n// Why.\nint f();\n\n}  // namespace velorin\n"},
    {"main and its comment stay global, after a using-directive",
     "src/a.cpp",
     "#include \"a.h\"\n\nnamespace {\nint g() { return 1; }\n}  // namespace\n\n// Entry.\nint main() { return g(); }\n",
     "#include \"a.h\"\n\nnamespace velorin {\n\nnamespace {\nint g() { return 1; }\n}  // namespace\n\n"
     "}  // namespace velorin\n\nusing namespace velorin;\n\n// Entry.\nint main() { return g(); }\n"},
    {"an extern \"C\" block between declarations splits the namespace",
     "fuzz/a.cpp",
     "#include \"a.h\"\n\nint g();\n\nextern \"C\" {\nint h() { return g(); }\n}\n\nint k();\n",
     "#include \"a.h\"\n\nnamespace velorin {\n\nint g();\n\n}  // namespace velorin\n\nusing namespace velorin;\n\n"
     "extern \"C\" {\nint h() { return g(); }\n}\n\nnamespace velorin {\n\nint k();\n\n}  // namespace velorin\n"},
    {"C library declarations stay global, with no using-directive",
     "src/a.cpp",
     "#include <unistd.h>\n\nstruct SDL_Window;\nextern char** environ;\nint f(SDL_Window* w);\n",
     "#include <unistd.h>\n\nstruct SDL_Window;\nextern char** environ;\n\nnamespace velorin {\n\nint f(SDL_Window* w);\n\n"
     "}  // namespace velorin\n"},
    {"a macro names a project namespace from the root; a GL function stays global",
     "src/a.h",
     "#pragma once\n#define CALL(fn) (::glapi::gSlots[::glapi::kSlot_##fn])\n#define ADDRESS(fn) (&::fn)\nint f();\n",
     "#pragma once\n#define CALL(fn) (::velorin::glapi::gSlots[::velorin::glapi::kSlot_##fn])\n"
     "#define ADDRESS(fn) (&::fn)\n\nnamespace velorin {\n\nint f();\n\n}  // namespace velorin\n"},
    {"a call that stepped past a member names the namespace; a foreign type keeps its ::",
     "src/a.cpp",
     "#include \"a.h\"\n\nvoid Demo::buildSceneGraph() { ::buildSceneGraph(); }\nvoid look(::Window w);\n",
     "#include \"a.h\"\n\nnamespace velorin {\n\nvoid Demo::buildSceneGraph() { velorin::buildSceneGraph(); }\n"
     "void look(::Window w);\n\n}  // namespace velorin\n"},
    {"strings and raw strings are not code",
     "tests/a.cpp",
     "#include \"a.h\"\n\nconst char* kShader = R\"(\nvoid main() { }\n)\";\nconst char* kText = \"int main() {\";\n",
     "#include \"a.h\"\n\nnamespace velorin {\n\nconst char* kShader = R\"(\nvoid main() { }\n)\";\n"
     "const char* kText = \"int main() {\";\n\n}  // namespace velorin\n"},
};
// clang-format on

TEST(ProjectNamespace, TheScriptWrapsEachCaseAndLeavesItsOutputAlone) {
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.what);
        const CommandRun first = wrapped(c.path, c.input);
        // A failed ASSERT leaves the whole test, so the remaining cases do not run; a wrong text
        // under EXPECT is recorded and the loop goes on.
        ASSERT_EQ(first.status, 0) << first.output;
        EXPECT_EQ(first.output, c.expected);
        // The second run is fed the script's own output rather than the expected text, so this
        // checks that the script is stable even when the comparison above has failed.
        const CommandRun second = wrapped(c.path, first.output);
        ASSERT_EQ(second.status, 0) << second.output;
        EXPECT_EQ(second.output, first.output) << "a second run changed the text";
    }
}

TEST(ProjectNamespace, TheScriptRefusesAFileItCannotPlace) {
    const CommandRun run = wrapped("src/a.cpp", "#include \"a.h\"\n\nint f();\n#include \"b.h\"\n");
    // The status is the raw wait status from pclose, with the exit code in the second byte: exit
    // code 2 arrives as 2 << 8 = 512. An uncaught Python exception exits with 1 and would give
    // 256.
    EXPECT_EQ(run.status, 2 << 8);
    // python3 also exits with 2 when it cannot open the script, so the message is checked to show
    // that the refusal came from the script itself.
    EXPECT_NE(run.output.find("#include after code"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace velorin
