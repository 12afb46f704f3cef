// Every #include in src/ points down the layer picture (or sideways inside its own layer), and the
// programs beside the demo (tools/, bench/, fuzz/) use the library without the driver's internals
// in app/. The library targets already refuse to link a call that points up; this also catches
// header-only use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace velorin {

namespace {

namespace fs = std::filesystem;

// The layer a path under src/ belongs to ("" for a path outside every layer); a file of the
// programs beside the demo is named from the source tree's root ("tools/capture/main.cpp") and
// belongs to that program folder.
std::string layerOf(const std::string& path) {
    // The two layers that live inside another layer's folder are matched before the general
    // first-folder rule. Without this, platform/runtime/worker_threads.h would count as "platform"
    // and demo could not include it. Calling rfind with position 0 looks only at the start of the
    // path, so it is a prefix test.
    if (path == "platform/runtime.h" || path == "platform/runtime.cpp" || path.rfind("platform/runtime/", 0) == 0)
        return "runtime";
    // As plain "render", a diagnostics header would be open to every file in render/; the separate
    // name lets render/readback.cpp be refused render/diagnostics/readback.h.
    if (path.rfind("render/diagnostics/", 0) == 0) return "diagnostics";
    const std::string::size_type slash = path.find('/');
    // A bare file name such as stb_image.h has no folder, hence no layer.
    if (slash == std::string::npos) return "";
    return path.substr(0, slash);
}

const std::set<std::string> kEveryLayerButApp = {"demo",   "scenes",      "scene", "post",    "geometry", "timeline",
                                                 "render", "diagnostics", "math",  "runtime", "shaders",  "platform"};

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"runtime", {}},
    {"math", {"runtime"}},
    {"shaders", {}},
    {"render", {"math", "runtime", "shaders"}},
    {"diagnostics", {"render", "math", "runtime"}},
    {"geometry", {"render", "math", "runtime"}},
    {"timeline", {"math", "runtime"}},
    {"scene", {"geometry", "timeline", "render", "math", "runtime"}},
    {"post", {"timeline", "render", "math", "runtime"}},
    {"scenes", {"scene", "post", "geometry", "timeline", "render", "math", "runtime"}},
    {"demo", {"scenes", "scene", "post", "geometry", "timeline", "render", "math", "runtime", "shaders"}},
    {"platform", {"runtime"}},
    {"app", {"demo", "scenes", "scene", "post", "geometry", "timeline", "render", "math", "runtime", "platform"}},
    // The tools, benchmarks and fuzz targets drive the library as the driver does, through its
    // layers and the diagnostics, never through the driver itself.
    {"tools", kEveryLayerButApp},
    {"bench", kEveryLayerButApp},
    {"fuzz", kEveryLayerButApp},
};

// Empty when `includer` (a path under src/) may include `included`; otherwise why not.
std::string checkInclude(const std::string& includer, const std::string& included) {
    const std::string from = layerOf(includer);
    const std::string to = layerOf(included);
    if (to.empty()) return "";  // a system or third-party header
    const auto rules = kAllowed.find(from);
    // Reached by a file directly under src/ or in a folder that kAllowed does not list. A new
    // folder needs its own entry there before its files can include anything by a folder path.
    if (rules == kAllowed.end()) return includer + " is in no layer";
    if (kAllowed.find(to) == kAllowed.end()) return "";  // not a project folder (e.g. "lame/lame.h")
    // A layer is not listed in its own set, so equality is tested separately. The sets are not
    // followed transitively: scenes may include render, and render may include shaders, but scenes
    // including shaders is refused because its own set lacks it.
    if (from == to || rules->second.count(to)) return "";
    return includer + " (" + from + ") includes " + included + " (" + to + ")";
}

struct LayerCase {
    const char* includer;
    const char* included;
    bool allowed;
};

const LayerCase kLayerCases[] = {
    {"scene/shadow_maps.cpp", "render/fullscreen_pass.h", true},
    {"scene/shadow_maps.cpp", "demo/shader_table.h", false},
    {"post/bloom.cpp", "scene/lights.h", false},
    {"render/render_device.cpp", "platform/runtime.h", true},
    {"render/render_device.h", "platform/gl_lookup.h", false},
    {"render/readback.cpp", "render/diagnostics/readback.h", false},
    {"render/diagnostics/readback.cpp", "render/render_device.h", true},
    {"platform/sdl/window.cpp", "demo/demo.h", false},
    {"platform/sdl/window.cpp", "platform/window.h", true},
    {"app/driver.cpp", "platform/window.h", true},
    {"demo/demo.cpp", "platform/window.h", false},
    {"demo/demo.cpp", "app/driver.h", false},
    {"math/mat4.cpp", "platform/runtime.h", true},
    {"timeline/track.cpp", "geometry/mesh_builder.h", false},
    {"demo/image_codec.cpp", "stb_image.h", true},
    {"demo/texture_generation.cpp", "platform/runtime/worker_threads.h", true},
    {"platform/runtime/win32/process.cpp", "platform/fatal_error.h", false},
    {"platform/win32/window.cpp", "platform/runtime.h", true},
    {"platform/win32/window.cpp", "app/driver.h", false},
    {"tools/capture/main.cpp", "demo/demo.h", true},
    {"tools/headless/headless_demo.cpp", "render/diagnostics/gl_error_log.h", true},
    {"tools/headless/headless_demo.cpp", "app/window_config_fill.h", false},
    {"tools/inspect/inspect_frame.cpp", "app/main_loop.h", false},
    {"tools/capture/main.cpp", "capture_frame.h", true},
    {"bench/render_bench.cpp", "scene/scene_renderer.h", true},
    {"bench/render_bench.cpp", "app/driver.h", false},
    {"fuzz/overlay_image_fuzz.cpp", "demo/texture_set.h", true},
    {"fuzz/capture_options_fuzz.cpp", "app/demo_bridge.h", false},
};

TEST(IncludeLayers, RulesAcceptDownwardAndRefuseUpwardIncludes) {
    for (const LayerCase& c : kLayerCases) {
        // An empty reason from checkInclude means the include is allowed, so emptiness is what has
        // to equal the expected flag.
        EXPECT_EQ(checkInclude(c.includer, c.included).empty(), c.allowed) << c.includer << " -> " << c.included;
    }
}

// The violations among the C++ files under `folder`, each named as `prefix` + its path there;
// `files` counts the files read.
std::vector<std::string> violationsUnder(const fs::path& folder, const std::string& prefix, int& files) {
    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> violations;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        const std::string includer = prefix + fs::relative(entry.path(), folder).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, includeLine)) continue;
            const std::string why = checkInclude(includer, m[1].str());
            if (!why.empty()) violations.push_back(why);
        }
    }
    return violations;
}

TEST(IncludeLayers, EveryIncludeInTheSourceTreePointsDown) {
    const fs::path root = fs::path(VELORIN_SOURCE_DIR) / "src";
    int files = 0;
    const std::vector<std::string> violations = violationsUnder(root, "", files);
    EXPECT_GT(files, 100) << "the source tree was not found under " << root;
    for (const std::string& v : violations) ADD_FAILURE() << v;
}

TEST(IncludeLayers, ToolsBenchmarksAndFuzzTargetsStayOutOfTheDriver) {
    struct Folder {
        const char* name;
        int fewestFiles;
    };
    for (const Folder folder : {Folder{"tools", 50}, Folder{"bench", 5}, Folder{"fuzz", 3}}) {
        int files = 0;
        const std::vector<std::string> violations =
            violationsUnder(fs::path(VELORIN_SOURCE_DIR) / folder.name, std::string(folder.name) + "/", files);
        EXPECT_GE(files, folder.fewestFiles) << folder.name << " was not found";
        for (const std::string& v : violations) ADD_FAILURE() << v;
    }
}

}  // namespace

}  // namespace velorin
