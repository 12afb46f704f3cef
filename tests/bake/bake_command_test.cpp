// The baker's command line and the build's freshness check: previews never land in the demo's
// asset folder, and a missing or wrong-size file is found and baked again, alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bake_check.h"
#include "bake_encode.h"
#include "bake_files.h"
#include "bake_options.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// Also handed to the parser as the demo's folder, so the refusal tests compare against the same
// path that the real assets live in.
const std::string kDemoAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

// args holds the options only, with no program name in front, so the first element is already
// parsed as an option.
cli::ParseResult parse(std::vector<const char*> args, bake::BakeOptions& options) {
    return bake::parseBakeOptions(static_cast<int>(args.size()), args.data(), kDemoAssets, options);
}

// A folder that lives as long as the object. The process id in its name keeps test processes
// running at the same time apart; two objects alive in one process would share the folder.
struct Scratch {
    Scratch() : path(std::string(VELORIN_BINARY_DIR) + "/test_bake_command_" + std::to_string(getpid())) {
        fs::create_directories(path);
    }
    ~Scratch() {
        // The overload with an error code reports a failed removal there instead of throwing, and
        // an exception leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Makes a flat grey picture of the given size. Only its header matters to the checks here, so the
// content can be uniform. The JPEG branch passes 92 as the quality.
std::vector<uint8_t> encoded(int width, int height, bool png) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 128), out;
    EXPECT_TRUE(png ? bake::encodePng(pixels, width, height, 3, out)
                    : bake::encodeJpeg(pixels, width, height, 3, 92, out));
    return out;
}

// Runs the real tool through the shell, which splits args at spaces. Standard error is merged into
// output, so messages from both streams are seen. Text is appended: a caller that reuses the
// string must clear it first. Returns the exit code, or -1 if the pipe could not be opened or the
// tool did not exit normally; a real exit code lies in 0 to 255 and cannot be mistaken for it.
int runBake(const std::string& args, std::string& output) {
    const std::string command = std::string(VELORIN_BINARY_DIR) + "/bin/velorin-bake " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(BakeCommandLine, PreviewsNeedAFolderOfTheirOwn) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;  // null: accepted
    };
    // The same folder written another way: a plain string comparison would miss it, so the refusal
    // has to compare what the paths lead to.
    const std::string demoSpelledOtherwise = kDemoAssets + "/../assets";
    // The c_str() pointers in the table stay valid because kDemoAssets and demoSpelledOtherwise
    // outlive it and are not changed.
    const Case cases[] = {
        {{}, nullptr},
        {{"--if-stale", "--jobs", "2"}, nullptr},
        {{"--size", "64"}, "--size makes a preview: name its folder with --out DIR"},
        {{"--only", "music"}, "--only makes a preview"},
        {{"--size", "64", "--out", kDemoAssets.c_str()}, "would replace the demo's assets"},
        {{"--size=64", "--out", demoSpelledOtherwise.c_str()}, "would replace the demo's assets"},
        {{"--size", "64", "--out", "/tmp/preview"}, nullptr},
        // The demo's own sizes, only fewer parts: the files are what a full bake writes.
        {{"--only", "sign", "--out", kDemoAssets.c_str()}, nullptr},
        {{"--if-stale", "--only", "sign", "--out", "/tmp/x"}, "--if-stale"},
        {{"--size", "64x", "--out", "/tmp/x"}, "--size: '64x'"},
        {{"--size", "8", "--out", "/tmp/x"}, "--size: '8' is not a whole number from 16 to 8192"},
        {{"--jobs", "0"}, "--jobs: '0'"},
        {{"--only", "pictures", "--out", "/tmp/x"}, "--only: 'pictures' is not one of materials, sign, cards, music"},
        {{"--outt", "/tmp/x"}, "unknown option '--outt' (did you mean --out?)"},
    };
    for (const Case& c : cases) {
        // A new options object for each case, so that nothing set by an earlier command line
        // carries over.
        bake::BakeOptions options;
        const cli::ParseResult r = parse(c.args, options);
        std::string joined;
        for (const char* a : c.args) joined += std::string(a) + " ";
        if (!c.mentions) {
            EXPECT_EQ(r.status, cli::Parsed::Run) << joined << r.text;
            continue;
        }
        EXPECT_EQ(r.status, cli::Parsed::Refused) << joined;
        // Looks for a part of the message only, so the rest of the wording can change without
        // breaking the case.
        EXPECT_NE(r.text.find(c.mentions), std::string::npos) << joined << ": " << r.text;
    }

    bake::BakeOptions options;
    // Repeated --only options add up, and both spellings, with a space and with an equals sign,
    // are accepted. Naming some parts switches the others off.
    ASSERT_EQ(parse({"--only", "sign", "--only=cards", "--out", "/tmp/p", "--jobs", "3"}, options).status,
              cli::Parsed::Run);
    EXPECT_FALSE(options.materials);
    EXPECT_TRUE(options.sign);
    EXPECT_TRUE(options.cards);
    EXPECT_FALSE(options.music);
    EXPECT_EQ(options.jobs, 3);
    EXPECT_EQ(options.outDir, "/tmp/p");

    const cli::ParseResult help = parse({"--help"}, options);
    EXPECT_EQ(help.status, cli::Parsed::Exit);
    for (const char* option :
         {"--out", "--only", "--size", "--jobs", "--if-stale", "--verbose", "--quiet", "--version"})
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    EXPECT_NE(help.text.find("Examples:\n  velorin-bake"), std::string::npos) << help.text;
}

TEST(BakeCheck, PictureSizesComeFromTheHeaders) {
    int w = 0, h = 0;
    ASSERT_TRUE(bake::pictureSize(encoded(48, 20, true), w, h));
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 20);
    ASSERT_TRUE(bake::pictureSize(encoded(40, 24, false), w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 24);
    // These bytes start like the ID3 tag of an MP3 file, so they match neither picture format.
    EXPECT_FALSE(bake::pictureSize(std::vector<uint8_t>{'I', 'D', '3', 4, 0, 0}, w, h));
    EXPECT_FALSE(bake::pictureSize(std::vector<uint8_t>{0xFF, 0xD8, 0xFF}, w, h));  // cut short

    // Every file the demo reads is checked: 33 pictures and the soundtrack.
    const std::vector<bake::ExpectedAsset> assets = bake::expectedAssets();
    EXPECT_EQ(assets.size(), 34u);
    Scratch scratch;
    std::string error;
    // The folder has to exist before the writes below, since writeFileAtomic fails when the parent
    // folder is missing.
    ASSERT_TRUE(bake::makeDirectories(scratch.path + "/textures", error)) << error;
    // One file is taken through the possible answers in turn: missing, wrong size, unreadable,
    // right. An empty string means there is no problem.
    const bake::ExpectedAsset sign = {"textures/Notausgang.png", bake::BakePart::Sign, 1024, 512};
    EXPECT_EQ(bake::assetProblem(scratch.path, sign), "missing");
    ASSERT_TRUE(bake::writeFileAtomic(scratch.path + "/" + sign.path, encoded(64, 32, true), error));
    EXPECT_EQ(bake::assetProblem(scratch.path, sign), "64x32, not 1024x512");
    ASSERT_TRUE(bake::writeFileAtomic(scratch.path + "/" + sign.path, {'x'}, error));
    EXPECT_EQ(bake::assetProblem(scratch.path, sign), "not a picture");
    ASSERT_TRUE(bake::writeFileAtomic(scratch.path + "/" + sign.path, encoded(1024, 512, true), error));
    EXPECT_EQ(bake::assetProblem(scratch.path, sign), "");
}

TEST(BakeTool, APreviewCannotReplaceTheDemosAssets) {
    const std::string sign = kDemoAssets + "/textures/Notausgang.png";
    ASSERT_TRUE(fs::exists(sign)) << "the build bakes the demo's assets first";
    // Taken before the runs, so that a rewrite shows up as a changed time even if the new bytes
    // were the same.
    const auto before = fs::last_write_time(sign);
    // The first command names no folder at all, the second names the demo's own; both must be
    // refused with exit code 2.
    for (const std::string& args :
         {std::string("--size 32 --only sign"), "--size 32 --only sign --out " + kDemoAssets}) {
        std::string output;
        EXPECT_EQ(runBake(args, output), 2) << args << ": " << output;
        // rfind with position 0 matches only at the very start, so the output must begin with the
        // tool's name.
        EXPECT_EQ(output.rfind("velorin-bake: ", 0), 0u) << output;
    }
    EXPECT_EQ(fs::last_write_time(sign), before);
}

TEST(BakeTool, IfStaleBakesOnlyThePartWithAWrongOrMissingFile) {
    // A complete folder (the demo's assets), then a wrong-size sign and a missing card.
    Scratch scratch;
    fs::copy(kDemoAssets, scratch.path, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(bake::writeFileAtomic(scratch.path + "/textures/Notausgang.png", encoded(64, 32, true), error));
    fs::remove(scratch.path + "/textures/overlay_title.png");
    const fs::path untouched = scratch.path + "/textures/dirt_diff_2k.jpg";
    // Read after the copy and before the bake: the comparison has to be with the copied files' own
    // times, not with those of the originals.
    const auto materialTime = fs::last_write_time(untouched);
    const auto musicTime = fs::last_write_time(scratch.path + "/velorin4.mp3");

    std::string output;
    // Only --out and --if-stale select the work here; the tool must find the two bad files by
    // itself.
    ASSERT_EQ(runBake("--out " + scratch.path + " --if-stale --jobs 2", output), 0) << output;
    EXPECT_NE(output.find("textures/Notausgang.png: 64x32, not 1024x512"), std::string::npos) << output;
    EXPECT_NE(output.find("textures/overlay_title.png: missing"), std::string::npos) << output;
    // The bad sign and the missing card are expected to show up together as one part out of one.
    EXPECT_NE(output.find("1/1 parts"), std::string::npos) << output;
    // Goes through the whole list, so the two repaired files must have their right sizes again and
    // the copied ones must still be good.
    for (const bake::ExpectedAsset& asset : bake::expectedAssets())
        EXPECT_EQ(bake::assetProblem(scratch.path, asset), "") << asset.path;
    EXPECT_EQ(fs::last_write_time(untouched), materialTime) << "the materials were baked again";
    EXPECT_EQ(fs::last_write_time(scratch.path + "/velorin4.mp3"), musicTime) << "the soundtrack was baked again";

    // Nothing stale: nothing baked, nothing said.
    output.clear();
    // The run before repaired the folder, so this one depends on it. The output was cleared
    // because runBake appends.
    ASSERT_EQ(runBake("--out " + scratch.path + " --if-stale", output), 0) << output;
    EXPECT_EQ(output, "");
}

}  // namespace velorin
