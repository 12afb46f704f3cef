#include <cstdio>
#include <cstring>

// Subcommand dispatcher. Each subcommand lives in its own file; a subcommand whose file is not part
// of the build is declared weak, so its entry stays null and it reports as unavailable.

int inspectMeshes(int argc, char** argv) __attribute__((weak));
int inspectTimeline(int argc, char** argv) __attribute__((weak));
int inspectFrame(int argc, char** argv) __attribute__((weak));

namespace {

using Subcommand = int (*)(int, char**);

struct SubcommandRow {
    const char* name;
    Subcommand run;
};

int usage() {
    std::fprintf(stderr, "usage: velorin-inspect meshes | timeline | frame [arguments]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const SubcommandRow table[] = {
        {"meshes", inspectMeshes},
        {"timeline", inspectTimeline},
        {"frame", inspectFrame},
    };
    if (argc < 2) return usage();
    for (const SubcommandRow& row : table) {
        if (std::strcmp(argv[1], row.name) != 0) continue;
        if (!row.run) return usage();
        // The subcommand sees its own name as argv[0].
        return row.run(argc - 1, argv + 1);
    }
    return usage();
}
