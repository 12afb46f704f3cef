/*
 * Turns the baker's command line into BakeOptions and refuses combinations that would put previews
 * among the demo's own assets. Parsing fills the options first; the cross-checks then run in order
 * and the first one broken decides the message. Only a result with status Run means the options
 * may be used.
 */
#include "bake_options.h"

#include <filesystem>

namespace velorin {

namespace bake {

namespace {

const char kDescription[] =
    "Generates the assets the demo reads: the material maps, the exit sign, the three overlay cards and\n"
    "the soundtrack. The build runs it with --if-stale into the source tree's demos/velorin/assets.";

const char kExamples[] =
    "  velorin-bake                                   # everything, into the demo's asset folder\n"
    "  velorin-bake --if-stale                        # only parts with missing or wrong-size files\n"
    "  velorin-bake --out /tmp/preview --size 256 --only materials --jobs 2\n"
    "  velorin-bake --out /tmp/music --only music --verbose";

// Whether two folder names lead to the same folder (either may not exist yet).
bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Resolves links and dot segments as far as the path exists and tidies the rest, so different
    // spellings of one folder compare equal. The error code keeps a failed lookup from throwing.
    const auto canonical = [&ec](const std::string& p) { return std::filesystem::weakly_canonical(p, ec); };
    return canonical(a) == canonical(b);
}

}  // namespace

cli::ParseResult parseBakeOptions(int argc, const char* const* argv, const std::string& demoAssetDir, BakeOptions& o) {
    CLI::App app{kDescription, "velorin-bake"};
    cli::setUpTool(app, kExamples);
    // Set before parsing, so it stays in place when --out is not given.
    o.outDir = demoAssetDir;
    cli::addText(app, "--out", o.outDir, "DIR",
                 "Output folder, receives velorin4.mp3 and textures/ (default " + demoAssetDir + ")");
    bool only = false;
    cli::addValue(app, "--only", "materials|sign|cards|music", "Bake only this part (repeatable); needs --out",
                  [&o, &only](const std::string& text, std::string& why) {
                      int part = 0;
                      if (!cli::parseChoice(text, {"materials", "sign", "cards", "music"}, part, why)) return false;
                      // The first --only switches all four parts off and later ones add to it:
                      // --only sign --only cards leaves just those two on.
                      if (!only) o.materials = o.sign = o.cards = o.music = false;
                      only = true;
                      // The order must match the list of choices above, because part indexes both.
                      bool* const parts[] = {&o.materials, &o.sign, &o.cards, &o.music};
                      *parts[part] = true;
                      return true;
                  });
    cli::addWholeNumber(app, "--size", o.materialSize, 16, 8192,
                        "Every material at N x N, a quick preview (the demo's are 2048 and 1024); needs --out");
    cli::addWholeNumber(app, "--jobs", o.jobs, 1, 64, "Worker threads (default: one per core, at most 16)");
    app.add_flag("--if-stale", o.ifStale, "Bake only the parts whose files are missing or of the wrong size");
    app.add_flag("--verbose", o.verbose, "A line per finished material set");
    app.add_flag("-q,--quiet", o.quiet, "No progress line and no summary, only errors");

    cli::ParseResult result = cli::parseArguments(app, argc, argv);
    // Help requests and parse errors leave here, before the checks that assume complete options.
    if (result.status != cli::Parsed::Run) return result;
    // Counts the option instead of comparing folders, so naming the default folder explicitly also
    // counts as given.
    const bool outGiven = app.get_option("--out")->count() > 0;
    for (const char* preview : {"--size", "--only"}) {
        if (app.get_option(preview)->count() > 0 && !outGiven)
            return {cli::Parsed::Refused, std::string(preview) + " makes a preview: name its folder with --out DIR (" +
                                              demoAssetDir + " holds the demo's own assets)"};
    }
    // Naming the demo folder with --out satisfies the check above, but other sizes are still
    // refused there. --only passes, since its files have the normal size. The smallest --size is
    // 16, so a value above 0 means one was set.
    if (o.materialSize > 0 && sameFolder(o.outDir, demoAssetDir))
        return {cli::Parsed::Refused, "--size " + std::to_string(o.materialSize) +
                                          " would replace the demo's assets in " + o.outDir +
                                          " with previews; choose another --out"};
    // The stale check compares files with the full-size list, so preview sizes would look wrong on
    // every run, and it picks the parts itself.
    if (o.ifStale && (o.materialSize > 0 || only))
        return {cli::Parsed::Refused, "--if-stale checks the demo's own sizes and parts; it takes no --size or --only"};
    return result;
}

}  // namespace bake

}  // namespace velorin
