// The tools under faults, run as a user runs them: what stands at an input path (every kind of
// wrong thing at every input), what --check promises and leaves behind, and a signal at every
// phase of every tool.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tool_process.h"
#include "video_plan.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

constexpr int kRefusalTimeoutMs = 60000;
constexpr int kRunTimeoutMs = 900000;
const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";
constexpr char kTexture[] = "textures/Grass001_2K_Color.jpg";
constexpr char kCard[] = "textures/overlay_title.png";
constexpr char kSoundtrack[] = "velorin4.mp3";

// An asset folder of links to the baked files, one of which a test may replace; not at a
// demos/velorin/assets path: the demo is given it as its asset root and reads it where it is.
void linkAssets(const fs::path& to) {
    fs::create_directories(to / "textures");
    fs::permissions(to.parent_path(), fs::perms::all, fs::perm_options::add);  // mkdtemp makes it 0700
    for (const auto& e : fs::directory_iterator(kAssets + "/textures"))
        fs::create_symlink(e.path(), to / "textures" / e.path().filename());
    fs::create_symlink(kAssets + "/" + kSoundtrack, to / kSoundtrack);
}

// How many threads process `pid` runs and how many bytes it has read so far (0 and 0 when it
// is not running).
struct ProcessIo {
    int threads = 0;
    std::int64_t bytesRead = 0;
};
ProcessIo processIo(pid_t pid) {
    ProcessIo out;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) out.threads = std::atoi(line.c_str() + 8);
    std::ifstream io(proc + "/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0) out.bytesRead = std::atoll(line.c_str() + 6);
    return out;
}

std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator e(dir, ec), end; !ec && e != end; e.increment(ec))
        names.push_back(e->path().filename().string());
    return names;
}

std::vector<std::string> hiddenEntriesOf(const fs::path& dir) {
    std::vector<std::string> hidden;
    for (const std::string& name : entriesOf(dir))
        if (name[0] == '.' || name.find(".tmp") != std::string::npos) hidden.push_back(name);
    return hidden;
}

int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// A picture file that is all there: a PNG ends with its IEND chunk, a JPEG with its end marker.
bool pictureIsComplete(const fs::path& file) {
    const std::string bytes = readTextFile(file.string());
    if (file.extension() == ".png") return bytes.size() > 12 && bytes.compare(bytes.size() - 8, 4, "IEND") == 0;
    return bytes.size() > 2 && static_cast<unsigned char>(bytes[bytes.size() - 2]) == 0xFF &&
           static_cast<unsigned char>(bytes.back()) == 0xD9;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// ---- input paths

enum class Kind { Missing, Folder, File, Fifo, SymlinkLoop, NoPermission, TooLarge };

struct PathCase {
    const char* name;
    const char* input;  // relative to the asset folder; "" is the folder itself
    Kind kind;
    const char* says;  // part of the one line naming the path
};

void putKind(const fs::path& path, Kind kind, const std::string& original) {
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (kind) {
    case Kind::Missing:
        break;
    case Kind::Folder:
        fs::create_directory(path);
        break;
    case Kind::File:
        std::ofstream(path) << "not a folder";
        break;
    case Kind::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Kind::SymlinkLoop:
        fs::create_symlink(path.filename(), path);
        break;
    case Kind::NoPermission:
        if (original.empty() || fs::is_directory(original)) {
            fs::create_directory(path);
        } else {
            fs::copy_file(original, path);
        }
        fs::permissions(path, fs::perms::none);
        break;
    case Kind::TooLarge: {
        std::ofstream(path) << "x";
        fs::resize_file(path, (std::uintmax_t{256} << 20) + 1);  // sparse: one byte past the limit
        break;
    }
    }
}

class InputPath : public ::testing::TestWithParam<PathCase> {};

// Whether another user (the unprivileged one a root test runs the tool as) can reach `path`: every
// folder above it lets others through.
bool othersCanReach(const fs::path& path) {
    for (fs::path p = path; p.has_relative_path(); p = p.parent_path()) {
        struct stat info {};
        if (stat(p.c_str(), &info) != 0 || (S_ISDIR(info.st_mode) && !(info.st_mode & S_IXOTH))) return false;
    }
    return true;
}

TEST_P(InputPath, IsRefusedBeforeLoadingWithOneLineNamingThePathAndItsKind) {
    const PathCase& c = GetParam();
    // Root reads everything: the tool then runs as another user, who must reach the tool and the assets.
    if (c.kind == Kind::NoPermission && geteuid() == 0 &&
        !(othersCanReach(VELORIN_BINARY_DIR) && othersCanReach(kAssets)))
        GTEST_SKIP() << "run as root from folders other users cannot enter";
    ScratchDir scratch("velorin-path");
    const fs::path assets = fs::path(scratch.path()) / "assets";
    linkAssets(assets);
    const fs::path target = std::string(c.input).empty() ? assets : assets / c.input;
    const std::string original = std::string(c.input).empty() ? "" : kAssets + "/" + c.input;
    if (std::string(c.input).empty()) fs::remove_all(assets);
    putKind(target, c.kind, original);
    const std::string log = scratch.path() + "/stderr.txt";
    ToolProcess tool(
        ToolLaunch{"",
                   {"--check", "--assets", assets.string(), "--video", scratch.path() + "/v.mp4", "--fps", "10"},
                   scratch.path(),
                   log,
                   "",
                   {},
                   nullptr,
                   c.kind == Kind::NoPermission});
    const int code = tool.waitExit(kRefusalTimeoutMs);
    const std::string text = tool.stderrText();
    EXPECT_EQ(code, 2) << text;
    EXPECT_NE(text.find("'" + target.string() + "'"), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find("terminate"), std::string::npos) << text;
    // The refusal's line, then (for pictures) one line for the picture.
    EXPECT_LE(lineCount(text), 2) << text;
    EXPECT_FALSE(fs::exists(scratch.path() + "/v.mp4"));
    std::error_code ec;
    fs::permissions(target, fs::perms::owner_all, ec);  // so that the scratch folder can go
}

// clang-format off
const PathCase kPathCases[] = {
    {"TextureMissing",       kTexture,    Kind::Missing,      "does not exist"},
    {"TextureFolder",        kTexture,    Kind::Folder,       "is a folder, not a file"},
    {"TextureFifo",          kTexture,    Kind::Fifo,         "is a named pipe (FIFO), not a file"},
    {"TextureLoop",          kTexture,    Kind::SymlinkLoop,  "symbolic-link loop"},
    {"TextureUnreadable",    kTexture,    Kind::NoPermission, "ermission denied"},
    {"TextureTooLarge",      kTexture,    Kind::TooLarge,     "is too large"},
    {"CardMissing",          kCard,       Kind::Missing,      "does not exist"},
    {"CardFolder",           kCard,       Kind::Folder,       "is a folder, not a file"},
    {"CardFifo",             kCard,       Kind::Fifo,         "is a named pipe (FIFO), not a file"},
    {"CardLoop",             kCard,       Kind::SymlinkLoop,  "symbolic-link loop"},
    {"CardUnreadable",       kCard,       Kind::NoPermission, "ermission denied"},
    {"CardTooLarge",         kCard,       Kind::TooLarge,     "is too large"},
    {"SoundtrackMissing",    kSoundtrack, Kind::Missing,      "does not exist"},
    {"SoundtrackFolder",     kSoundtrack, Kind::Folder,       "is a folder, not a file"},
    {"SoundtrackFifo",       kSoundtrack, Kind::Fifo,         "is a named pipe (FIFO), not a file"},
    {"SoundtrackLoop",       kSoundtrack, Kind::SymlinkLoop,  "symbolic-link loop"},
    {"SoundtrackUnreadable", kSoundtrack, Kind::NoPermission, "ermission denied"},
    {"SoundtrackTooLarge",   kSoundtrack, Kind::TooLarge,     "is too large"},
    {"TexturesFolderFifo",   "textures",  Kind::Fifo,         "is a named pipe (FIFO), not a folder"},
    {"TexturesFolderLoop",   "textures",  Kind::SymlinkLoop,  "symbolic-link loop"},
    {"TexturesUnreadable",   "textures",  Kind::NoPermission, "ermission denied"},
    {"AssetFolderMissing",   "",          Kind::Missing,      "does not exist"},
    {"AssetFolderIsAFile",   "",          Kind::File,         "is a file, not a folder"},
    {"AssetFolderFifo",      "",          Kind::Fifo,         "is a named pipe (FIFO), not a folder"},
    {"AssetFolderLoop",      "",          Kind::SymlinkLoop,  "symbolic-link loop"},
    {"AssetFolderUnreadable", "",         Kind::NoPermission, "ermission denied"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Kinds, InputPath, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

// ---- what --check promises

struct CheckRun {
    int code = -1;
    std::string text;
};

CheckRun runCapture(const std::vector<std::string>& args, const std::string& dir) {
    ToolProcess tool(args, dir, dir + "/stderr.txt");
    CheckRun run;
    run.code = tool.waitExit(kRefusalTimeoutMs);
    run.text = tool.stderrText();
    return run;
}

TEST(CaptureCheck, CreatesNothingAndARefusalLeavesNoFolder) {
    ScratchDir scratch("velorin-check");
    const std::string assets = "--assets=" + kAssets;
    CheckRun run = runCapture({"--check", assets, "--out", "new/frames", "--at", "0"}, scratch.path());
    EXPECT_EQ(run.code, 0) << run.text;
    EXPECT_FALSE(fs::exists(scratch.path() + "/new"));
    run = runCapture({"--check", assets, "--frames", "seq", "--fps", "10", "--to", "1000"}, scratch.path());
    EXPECT_EQ(run.code, 0) << run.text;
    EXPECT_FALSE(fs::exists(scratch.path() + "/seq"));
    // Not --check: a refused report must not leave the --out folder it would have made.
    run = runCapture({assets, "--out", "made", "--report", "/nonexistent/r.json"}, scratch.path());
    EXPECT_EQ(run.code, 2) << run.text;
    EXPECT_FALSE(fs::exists(scratch.path() + "/made"));
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{"stderr.txt"});
}

TEST(CaptureCheck, OutputsThatResolveIntoTheAssetFolderAreRefused) {
    ScratchDir scratch("velorin-check");
    const fs::path assets = fs::path(scratch.path()) / "assets";
    linkAssets(assets);
    fs::create_directory_symlink(assets, scratch.path() + "/through-a-link");
    const std::string soundtrack = (assets / kSoundtrack).string();
    const std::string before = readTextFile(soundtrack);
    const std::vector<std::vector<std::string>> requests = {
        {"--report", soundtrack, "--overwrite"},
        {"--report", "through-a-link/report.json"},
        {"--out", "through-a-link/textures"},
        {"--out", assets.string()},
        {"--video", "through-a-link/v.mp4", "--fps", "10"},
        {"--frames", "through-a-link/seq", "--fps", "10"},
    };
    for (const auto& outputs : requests) {
        std::vector<std::string> args = {"--assets", assets.string(), "--size", "160x90"};
        args.insert(args.end(), outputs.begin(), outputs.end());
        const CheckRun run = runCapture(args, scratch.path());
        EXPECT_EQ(run.code, 2) << outputs[1] << ": " << run.text;
        EXPECT_NE(run.text.find("lies in the asset folder"), std::string::npos) << run.text;
    }
    EXPECT_EQ(readTextFile(soundtrack), before);
    EXPECT_TRUE(fs::is_symlink(assets / kSoundtrack));
    EXPECT_TRUE(hiddenEntriesOf(assets).empty());
}

TEST(CaptureCheck, RefusesWhatWouldFailOnlyAfterLoading) {
    if (findExecutable("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-check");
    const fs::path assets = fs::path(scratch.path()) / "assets";
    linkAssets(assets);
    const std::vector<std::string> video = {"--check", "--assets", assets.string(), "--video", "v.mp4", "--fps", "10"};
    const auto replaceSoundtrack = [&](const std::function<void(const fs::path&)>& make) {
        fs::remove(assets / kSoundtrack);
        make(assets / kSoundtrack);
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"empty soundtrack", [](const fs::path& p) { std::ofstream{p}; }, "holds no MP3 stream"},
        {"text soundtrack", [](const fs::path& p) { std::ofstream(p) << "hello, not music\n"; }, "holds no MP3 stream"},
        // WAV data under the MP3 name: the demo's player finds no MP3 stream and plays nothing, so a
        // video must not get it either.
        {"WAV renamed .mp3",
         [&](const fs::path& p) {
             commandOutput({"ffmpeg", "-v", "quiet", "-f", "lavfi", "-i", "sine=d=2", "-f", "wav", p.string()});
         },
         "holds no MP3 stream"},
    };
    for (const Case& c : cases) {
        replaceSoundtrack(c.make);
        const CheckRun run = runCapture(video, scratch.path());
        EXPECT_EQ(run.code, 2) << c.what << ": " << run.text;
        EXPECT_NE(run.text.find(c.says), std::string::npos) << c.what << ": " << run.text;
        // Without sound nothing reads it.
        std::vector<std::string> silent = video;
        silent.push_back("--no-audio");
        EXPECT_EQ(runCapture(silent, scratch.path()).code, 0) << c.what;
    }
    replaceSoundtrack([](const fs::path& p) { fs::create_symlink(kAssets + "/" + kSoundtrack, p); });
    EXPECT_EQ(runCapture(video, scratch.path()).code, 0);

    CheckRun run =
        runCapture({"--check", "--assets", assets.string(), "--video", "out/v", "--fps", "10"}, scratch.path());
    EXPECT_EQ(run.code, 2) << run.text;
    EXPECT_NE(run.text.find("no extension"), std::string::npos) << run.text;
    run =
        runCapture({"--check", "--assets", assets.string(), "--video", "v.mp4", "--fps", "1/1000000"}, scratch.path());
    EXPECT_EQ(run.code, 2) << run.text;
    EXPECT_NE(run.text.find("--fps 1/1000000"), std::string::npos) << run.text;
    EXPECT_FALSE(fs::exists(scratch.path() + "/out"));
}

// A real picture whose frame header is changed to a kind of JPEG the demo's decoder does not read.
TEST(CaptureCheck, PicturesTheDecoderCannotReadAreNamedWithTheirKind) {
    ScratchDir scratch("velorin-check");
    const fs::path assets = fs::path(scratch.path()) / "assets";
    linkAssets(assets);
    const std::string original = readTextFile(kAssets + "/" + kTexture);
    const std::size_t frame = original.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    struct Case {
        const char* kind;
        unsigned char marker;
        unsigned char precision;
    };
    const Case cases[] = {
        {"an arithmetic-coded JPEG", 0xC9, 8}, {"a lossless JPEG", 0xC3, 8}, {"a 12-bit JPEG", 0xC1, 12}};
    for (const Case& c : cases) {
        std::string bytes = original;
        bytes[frame + 1] = static_cast<char>(c.marker);
        bytes[frame + 4] = static_cast<char>(c.precision);
        fs::remove(assets / kTexture);
        std::ofstream(assets / kTexture, std::ios::binary) << bytes;
        const CheckRun run = runCapture({"--check", "--assets", assets.string()}, scratch.path());
        EXPECT_EQ(run.code, 2) << run.text;
        EXPECT_NE(run.text.find("1 of "), std::string::npos) << run.text;
        EXPECT_NE(run.text.find((assets / kTexture).string() + "' would not load"), std::string::npos) << run.text;
        EXPECT_NE(run.text.find(c.kind), std::string::npos) << run.text;
    }
    // The picture as baked: accepted, and said so.
    fs::remove(assets / kTexture);
    fs::create_symlink(kAssets + "/" + kTexture, assets / kTexture);
    ToolLaunch check;
    check.args = {"--check", "--assets", assets.string()};
    check.workDir = scratch.path();
    check.stderrPath = scratch.path() + "/stderr.txt";
    check.stdoutPath = scratch.path() + "/stdout.txt";
    ToolProcess tool(check);
    EXPECT_EQ(tool.waitExit(kRefusalTimeoutMs), 0) << tool.stderrText();
    EXPECT_NE(readTextFile(scratch.path() + "/stdout.txt").find("pictures would load"), std::string::npos);
}

// ---- signals at every phase

enum class Phase { Loading, BetweenFrames, Sequence, SequenceTwice, JobsTwice, Join, Bake, InspectLoading };

struct SignalCase {
    Phase phase;
    int signal;
};

// Test names, by Phase.
const char* const kPhaseNames[] = {"Loading",   "BetweenFrames", "Sequence", "SequenceTwice",
                                   "JobsTwice", "Join",          "Bake",     "InspectLoading"};

class StopSignal : public ::testing::TestWithParam<SignalCase> {};

// ffprobe's count of the frames it decodes from a video; -1 when it reads none.
int decodedFrames(const std::string& file) {
    const std::string out = commandOutput({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                           "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file});
    return out.empty() ? -1 : std::atoi(out.c_str());
}

TEST_P(StopSignal, EndsWith128PlusTheSignalLeavingOnlyCompleteOutputs) {
    const SignalCase c = GetParam();
    const bool needsFfmpeg = c.phase == Phase::Sequence || c.phase == Phase::SequenceTwice ||
                             c.phase == Phase::JobsTwice || c.phase == Phase::Join;
    if (needsFfmpeg && (findExecutable("ffmpeg").empty() || findExecutable("ffprobe").empty()))
        GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-signal");
    const std::string dir = scratch.path();
    const fs::path assets = fs::path(dir) / "assets";
    linkAssets(assets);
    const std::string tmp = dir + "/tmp";  // the tools' TMPDIR: whatever they make there must go
    fs::create_directory(tmp);
    fs::create_directory(dir + "/out");
    ToolLaunch launch;
    pid_t toolPid = -1;
    launch.workDir = dir + "/out";
    launch.stderrPath = dir + "/stderr.txt";
    launch.stdoutPath = dir + "/stdout.txt";
    launch.environment = {"TMPDIR=" + tmp};
    const std::vector<std::string> small = {"--assets",  assets.string(), "--size",     "160x90",
                                            "--quality", "low",           "--progress", "json"};
    std::function<bool()> ready = [&] {
        return readTextFile(launch.stdoutPath).find("\"event\":\"frame\"") != std::string::npos;
    };
    switch (c.phase) {
    case Phase::Loading:
        launch.args = small;
        launch.args.insert(launch.args.end(), {"--video", "v.mp4", "--fps", "10", "--to", "3000"});
        ready = [&] { return readTextFile(launch.stdoutPath).find("\"step\":2,") != std::string::npos; };
        break;
    case Phase::BetweenFrames: {
        launch.args = small;
        std::string times;
        for (int t = 0; t < 60; ++t) times += (t ? "," : "") + std::to_string(t * 2000);
        launch.args.insert(launch.args.end(), {"--at", times, "--size", "320x180"});
        break;
    }
    case Phase::Sequence:
    case Phase::SequenceTwice:
        launch.args = small;
        launch.args.insert(launch.args.end(),
                           {"--video", "v.mkv", "--frames", "seq", "--fps", "30", "--from", "60000", "--to", "70000"});
        break;
    case Phase::JobsTwice:
        // Both signals to the runner alone (a batch system's, not the terminal's): its processes
        // are killed with their chunks half-written in its hidden folder.
        launch.args = small;
        launch.args.insert(launch.args.end(),
                           {"--video", "v.mkv", "--fps", "30", "--from", "60000", "--to", "70000", "--jobs", "2"});
        break;
    case Phase::Join: {
        // Two chunks made by ffmpeg directly (the join reads only their tags and frames), and an
        // ffmpeg that starts its output and then hangs, so the signal finds the join in its middle.
        for (int i = 0; i < 2; ++i)
            commandOutput({"ffmpeg", "-v", "quiet", "-f", "lavfi", "-i", "testsrc=size=32x32:rate=10", "-frames:v", "5",
                           "-c:v", "ffv1", "-metadata", "velorin_first_frame=" + std::to_string(i * 5), "-metadata",
                           "velorin_frames=5", "-metadata", "velorin_rate=10",
                           dir + "/c" + std::to_string(i) + ".mkv"});
        fs::create_directory(dir + "/bin");
        fs::create_symlink(findExecutable("ffprobe"), dir + "/bin/ffprobe");
        std::ofstream(dir + "/bin/ffmpeg") << "#!/bin/sh\ncase \"$*\" in *-encoders*) exec " << findExecutable("ffmpeg")
                                           << " \"$@\";; esac\nfor last; do :; done\n: > \"$last\"\necho $$ > " << dir
                                           << "/ffmpeg.pid\nexec " << findExecutable("sleep") << " 600\n";
        fs::permissions(dir + "/bin/ffmpeg", fs::perms::owner_all);
        launch.pathOverride = nullptr;
        launch.environment.push_back("PATH=" + dir + "/bin");
        launch.args = {"--video", "joined.mkv", "--join", dir + "/c0.mkv", "--join", dir + "/c1.mkv", "--no-audio"};
        ready = [&] { return fs::exists(dir + "/ffmpeg.pid") && !readTextFile(dir + "/ffmpeg.pid").empty(); };
        break;
    }
    case Phase::Bake:
        launch.binary = toolBinary("velorin-bake");
        launch.args = {"--out", dir + "/out", "--only", "materials", "--jobs", "2"};
        ready = [&] { return readTextFile(launch.stderrPath).find(" 1/") != std::string::npos; };
        break;
    case Phase::InspectLoading:
        // The inspector prints nothing while it loads. Its context is open once the GL driver's
        // threads run beside the main one (the asset check before it runs on one thread); from
        // then on what it reads is the texture sets' files, inside the Demo's loading.
        launch.binary = toolBinary("velorin-inspect");
        launch.args = {"frame", "--at", "0", "--assets", assets.string()};
        ready = [&, readAtContext = std::int64_t{-1}]() mutable {
            const ProcessIo now = processIo(toolPid);
            if (readAtContext < 0 && now.threads > 1) readAtContext = now.bytesRead;
            return readAtContext >= 0 && now.bytesRead > readAtContext + (std::int64_t{1} << 20);
        };
        break;
    }
    ToolProcess tool(launch);
    toolPid = tool.pid();
    ASSERT_TRUE(waitFor(ready, kRunTimeoutMs)) << tool.stderrText();
    tool.signal(c.signal);
    if (c.phase == Phase::SequenceTwice || c.phase == Phase::JobsTwice) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        tool.signal(c.signal);
    }
    const int code = tool.waitExit(kRunTimeoutMs);
    const std::string text = tool.stderrText();
    EXPECT_EQ(code, 128 + c.signal) << text;
    EXPECT_EQ(entriesOf(tmp), std::vector<std::string>{}) << "a scratch folder is left behind";
    EXPECT_EQ(hiddenEntriesOf(dir + "/out"), std::vector<std::string>{}) << "a temporary file is left behind";

    switch (c.phase) {
    case Phase::Loading:
        EXPECT_EQ(entriesOf(dir + "/out"), std::vector<std::string>{});
        break;
    case Phase::BetweenFrames: {
        const std::vector<std::string> frames = entriesOf(dir + "/out");
        EXPECT_GE(frames.size(), 1u);
        EXPECT_LT(frames.size(), 60u) << "the list went on after the signal";
        for (const std::string& name : frames) EXPECT_TRUE(pictureIsComplete(dir + "/out/" + name)) << name;
        break;
    }
    case Phase::Sequence: {
        // The playable prefix: as many frames in the video as picture files.
        const int pictures = static_cast<int>(entriesOf(dir + "/out/seq").size());
        EXPECT_GE(pictures, 1);
        EXPECT_LT(pictures, 300);
        EXPECT_EQ(decodedFrames(dir + "/out/v.mkv"), pictures);
        break;
    }
    case Phase::SequenceTwice:
        // The second signal ends it at once: the video is absent, unless the first had already let it finish.
        if (fs::exists(dir + "/out/v.mkv")) {
            EXPECT_GE(decodedFrames(dir + "/out/v.mkv"), 1);
        }
        EXPECT_TRUE(hiddenEntriesOf(dir + "/out/seq").empty());
        break;
    case Phase::JobsTwice:
        EXPECT_EQ(entriesOf(dir + "/out"), std::vector<std::string>{}) << "nothing was joined";
        break;
    case Phase::Join: {
        EXPECT_FALSE(fs::exists(dir + "/out/joined.mkv"));
        const pid_t encoder = std::atoi(readTextFile(dir + "/ffmpeg.pid").c_str());
        EXPECT_TRUE(encoder > 0 && kill(encoder, 0) != 0) << "ffmpeg still runs";
        break;
    }
    case Phase::Bake: {
        int files = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir + "/out")) {
            if (!e.is_regular_file()) continue;
            ++files;
            EXPECT_TRUE(pictureIsComplete(e.path())) << e.path();
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
        EXPECT_GE(files, 1) << "the signal came before the first file";
        break;
    }
    case Phase::InspectLoading:
        break;
    }
}

// A script's background job starts with SIGINT ignored, yet `kill -INT` is meant to stop it; under
// nohup SIGHUP is ignored on purpose and stays so.
TEST(StopSignals, AnInheritedIgnoreIsReplacedExceptForHangUp) {
    for (const int ignored : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(ignored == SIGINT ? "SIGINT ignored" : "SIGHUP ignored");
        ScratchDir scratch("velorin-signal");
        const fs::path assets = fs::path(scratch.path()) / "assets";
        linkAssets(assets);
        ToolLaunch launch;
        launch.args = {"--assets", assets.string(), "--size", "160x90", "--quality", "low",  "--progress",
                       "json",     "--video",       "v.mp4",  "--fps",  "10",        "--to", "20000"};
        launch.workDir = scratch.path();
        launch.stderrPath = scratch.path() + "/stderr.txt";
        launch.stdoutPath = scratch.path() + "/stdout.txt";
        launch.ignoredSignal = ignored;
        ToolProcess tool(launch);
        ASSERT_TRUE(waitFor([&] { return readTextFile(launch.stdoutPath).find("\"step\":2,") != std::string::npos; },
                            kRunTimeoutMs));
        tool.signal(ignored);
        if (ignored == SIGHUP) {
            EXPECT_EQ(tool.waitExit(2000), -1) << "a hang-up ended a tool started under nohup";
            tool.signal(SIGTERM);
            // By now the sequence may have begun, which a signal ends with the frames so far.
            EXPECT_EQ(tool.waitExit(kRunTimeoutMs), 128 + SIGTERM) << tool.stderrText();
        } else {
            EXPECT_EQ(tool.waitExit(kRunTimeoutMs), 128 + SIGINT) << tool.stderrText();
            EXPECT_FALSE(fs::exists(scratch.path() + "/v.mp4")) << "the whole video was made";
        }
        EXPECT_TRUE(hiddenEntriesOf(scratch.path()).empty());
    }
}

std::vector<SignalCase> signalCases() {
    std::vector<SignalCase> cases;
    for (Phase phase : {Phase::Loading, Phase::BetweenFrames, Phase::Sequence, Phase::SequenceTwice, Phase::JobsTwice,
                        Phase::Join, Phase::Bake, Phase::InspectLoading})
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({phase, signal});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Phases, StopSignal, ::testing::ValuesIn(signalCases()),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                             const int s = param.param.signal;
                             return std::string(kPhaseNames[static_cast<int>(param.param.phase)]) + (s == SIGINT ? "Int"
                                                                                                     : s == SIGTERM
                                                                                                         ? "Term"
                                                                                                         : "Hup");
                         });

}  // namespace

}  // namespace velorin
