// Every embedded GLSL source must compile as its stage and every program of the shader table must
// link, on the same software driver the other GL tests use. The demo never reads info logs, so a
// broken source would otherwise only show up as missing pictures.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "demo/program_table.h"
#include "render/diagnostics/shader_check.h"
#include "scene/lights.h"
#include "shaders/embedded_shaders.h"
#include "support/gl_fixture.h"

namespace velorin {

namespace {

// The sources and programs come from the demo's program table.
constexpr int kSourceCount = kShaderSourceCount;
constexpr int kProgramCount = kShaderProgramCount;

bool isVertexSourceIndex(int index) { return isVertexSource(static_cast<ShaderFile>(index)); }
// A slot names its two stages by ShaderFile; these helpers turn them into indices for
// kShaderFileNames and the cache arrays. Several slots may share a source, which is then compiled
// once.
int vertexSourceOf(int slot) { return sourceIndex(kShaderPrograms[slot].vertexSource); }
int fragmentSourceOf(int slot) { return sourceIndex(kShaderPrograms[slot].fragmentSource); }

// Compiled shaders and linked programs, built once per process and shared by all tests.
struct ShaderCache {
    // GL object names, where 0 stands for both "not built yet" and "failed"; the flags below tell
    // the two apart.
    unsigned shaders[kSourceCount] = {};
    std::string compileLogs[kSourceCount];
    // Means "attempted", not "succeeded": a source that failed is not compiled again, and its
    // stored log is returned instead.
    bool compiled[kSourceCount] = {};
    unsigned programs[kProgramCount] = {};
    std::string linkLogs[kProgramCount];
    bool linked[kProgramCount] = {};
};

// A function-local static, so the cache is constructed on the first call and keeps its GL objects
// from one test to the next.
ShaderCache& cache() {
    static ShaderCache c;
    return c;
}

// The shader of a source, compiled on first use; 0 when missing or broken (see the log).
unsigned shaderFor(int source, std::string* log) {
    ShaderCache& c = cache();
    if (!c.compiled[source]) {
        // Set before the attempt so that both failure paths below also count as done.
        c.compiled[source] = true;
        const char* text = findEmbeddedShader(kShaderFileNames[source]);
        if (!text) {
            c.compileLogs[source] = "not embedded";
        } else {
            c.shaders[source] = compileShaderChecked(
                isVertexSourceIndex(source) ? ShaderStage::Vertex : ShaderStage::Fragment, text, c.compileLogs[source]);
        }
    }
    // The log is copied on cached calls too, so a later test can still report why an earlier
    // compile failed.
    if (log) *log = c.compileLogs[source];
    return c.shaders[source];
}

// Links a slot's program on first use and returns 0 when a stage or the link failed. It pulls both
// stages through shaderFor(), so it works whichever test runs first, but it needs a current GL
// context.
unsigned programFor(int slot, std::string* log) {
    ShaderCache& c = cache();
    if (!c.linked[slot]) {
        c.linked[slot] = true;
        std::string vsLog, fsLog;
        // Both stages are compiled before either result is checked, so one message can carry the
        // errors of both.
        unsigned vs = shaderFor(vertexSourceOf(slot), &vsLog);
        unsigned fs = shaderFor(fragmentSourceOf(slot), &fsLog);
        if (vs == 0 || fs == 0) {
            c.linkLogs[slot] = "sources did not compile: " + vsLog + fsLog;
        } else {
            c.programs[slot] = linkProgramChecked(vs, fs, c.linkLogs[slot]);
        }
    }
    if (log) *log = c.linkLogs[slot];
    return c.programs[slot];
}

// These fixtures derive from GlTest because their tests call GL; the embedding tests below merely
// read strings and use plain TEST.
class ShaderSourceTest : public GlTest, public ::testing::WithParamInterface<int> {};
class ShaderProgramTest : public GlTest, public ::testing::WithParamInterface<int> {};
class ShaderInterfaceTest : public GlTest {};

// Test names may hold just letters, digits and underscores, so the extension is cut at the first
// dot: 06_grading_fs.glsl becomes source06_grading_fs.
std::string sourceTestName(const ::testing::TestParamInfo<int>& info) {
    std::string name = kShaderFileNames[info.param];
    return "source" + name.substr(0, name.find('.'));
}

std::string programTestName(const ::testing::TestParamInfo<int>& info) { return "slot" + std::to_string(info.param); }

TEST(ShaderEmbedding, EveryNamedSourceIsEmbeddedAndStartsWithTheVersionLine) {
    for (int i = 0; i < kSourceCount; ++i) {
        const char* text = findEmbeddedShader(kShaderFileNames[i]);
        // ASSERT rather than EXPECT, because the string functions below would read through a null
        // pointer.
        ASSERT_NE(text, nullptr) << kShaderFileNames[i];
        // The 12 characters compared are exactly "#version 460", so a profile word or a line break
        // may follow.
        EXPECT_EQ(std::strncmp(text, "#version 460", 12), 0) << kShaderFileNames[i];
        // Shared snippets are expanded at build time; a leftover include would not compile.
        EXPECT_EQ(std::strstr(text, "#include"), nullptr) << kShaderFileNames[i];
    }
}

// Compares the embedded table with the name list entry by entry. The embedded table may be longer,
// and entries past kSourceCount are not looked at.
TEST(ShaderEmbedding, FileOrderMatchesSourceIndices) {
    ASSERT_GE(kEmbeddedShaderCount, kSourceCount);
    for (int i = 0; i < kSourceCount; ++i) {
        EXPECT_STREQ(kEmbeddedShaders[i].fileName, kShaderFileNames[i]) << "index " << i;
    }
}

TEST_P(ShaderSourceTest, CompilesAsItsStage) {
    std::string log;
    unsigned shader = shaderFor(GetParam(), &log);
    EXPECT_NE(shader, 0u) << kShaderFileNames[GetParam()] << ":\n" << log;
}

// Range excludes its end, so the parameters run from 0 to kSourceCount - 1 and each source passes
// or fails as a test of its own.
INSTANTIATE_TEST_SUITE_P(AllSources, ShaderSourceTest, ::testing::Range(0, kSourceCount), sourceTestName);

TEST_P(ShaderProgramTest, Links) {
    std::string log;
    unsigned program = programFor(GetParam(), &log);
    // The message names both files, since the slot number alone does not tell which source to
    // open.
    EXPECT_NE(program, 0u) << "slot " << GetParam() << " (" << kShaderFileNames[vertexSourceOf(GetParam())] << " + "
                           << kShaderFileNames[fragmentSourceOf(GetParam())] << "):\n"
                           << log;
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ShaderProgramTest, ::testing::Range(0, kProgramCount), programTestName);

// The device silently ignores uniform names a program does not have, so a misspelt name would
// just leave a pass unfed. Each row lists names that the slot's program must read.
struct UniformExpectation {
    int slot;
    // Rows shorter than 24 are filled with null pointers, which end the loop that reads them. The
    // longest row, slot 21, uses 22 entries: 4 surface names, 13 light names and 5 of its own.
    const char* names[24];
};

// Expands to a comma-separated run of names inside a row. Each array is probed at its first and
// last element; the 15 is written out and does not follow kMaxLights, so a change of capacity has
// to be repeated here.
#define LIGHT_UNIFORMS                                                                                             \
    "numberOfLights", "lightColors[0]", "lightColors[15]", "lightPositions[0]", "lightPositions[15]",              \
        "lightProfiles[0]", "lightProfiles[15]", "lcs_from_os[0]", "lcs_from_os[15]", "shadowMaps", "mediumColor", \
        "mediumDensity", "time"
#define SURFACE_UNIFORMS "cs_from_vs", "vs_from_os", "vs_from_ws", "ws_from_os"

// Slots 0 and 4 have no row. Slots 22, 24 and 25 list just their material parameters, without the
// surface and light groups.
const UniformExpectation kUniformExpectations[] = {
    {1, {"cs_from_vs", "texture0", "invResolution", "color"}},
    {2, {"texture0", "invResolution", "color"}},
    {3, {"texture0", "randomTexture", "resolution", "invResolution", "time"}},
    {5,
     {"texture0", "texture1", "center", "exposure", "vignetting", "saturation", "bloomColor", "lift", "gamma", "gain"}},
    {6, {"texture0", "texture1"}},
    {7, {"depthMap", "cocMAD"}},
    {8, {"mode", "texture0", "reachTiles", "tileSize", "size", "direction"}},
    {9, {"maxCocSize", "resolution", "texture0", "texture1"}},
    {10, {"maxCocSize", "resolution", "texture0", "texture1", "texture2"}},
    {11, {"texture0", "texture1", "texture2", "texture3", "texture4"}},
    {12, {"texture0", "opacity", "position", "scale"}},
    {13, {"texture0", "opacity", "position", "scale", "shadowOffset", "shadowColor", "fgColor", "bgColor"}},
    {14, {"texture0", "layer", "direction"}},
    {15,
     {LIGHT_UNIFORMS, "resolution", "ws_from_cs", "depthMap", "randomTexture", "forwardScatteringStrength",
      "scatteringIntensity", "marchingSteps"}},
    {16, {"texture0", "depthMap", "direction", "sharpness", "zNear"}},
    {17, {SURFACE_UNIFORMS, LIGHT_UNIFORMS, "diffuseColor", "roughness", "specularColor"}},
    {18, {"cs_from_vs", "vs_from_os"}},
    {19, {SURFACE_UNIFORMS, LIGHT_UNIFORMS, "diffuseColor", "roughness", "specularColor", "emissiveLuminance"}},
    {20, {"cs_from_vs", "vs_from_os"}},
    {21, {SURFACE_UNIFORMS, LIGHT_UNIFORMS, "diffuseColor", "roughness", "specularColor", "normal", "parallaxScale"}},
    {22, {"diffuseColor", "roughness", "specularColor", "normal", "parallaxScale", "ambientOcclusion"}},
    {23, {SURFACE_UNIFORMS, LIGHT_UNIFORMS, "diffuseColor", "roughness", "specularColor"}},
    {24, {"diffuseColor", "roughness", "specularColor", "emissiveLuminance"}},
    {25, {"diffuseColor", "roughness", "specularColor", "normal", "parallaxScale", "emissiveLuminance"}},
};

TEST_F(ShaderInterfaceTest, ProgramsReadTheUniformNamesThePassesSet) {
    for (const UniformExpectation& row : kUniformExpectations) {
        // The null log pointer skips the copy; the link test for the same slot reports the
        // driver's text.
        unsigned program = programFor(row.slot, nullptr);
        ASSERT_NE(program, 0u) << "slot " << row.slot << " did not link";
        for (const char* name : row.names) {
            if (!name) break;
            // GL gives no location to a uniform that the linker dropped as unused, so this demands
            // that the program really uses the name, not merely that it declares it.
            EXPECT_GE(programUniformLocation(program, name), 0)
                << "slot " << row.slot << " does not read \"" << name << "\"";
        }
    }
}

TEST_F(ShaderInterfaceTest, LightArraysHoldExactlyTheLightSetsCapacity) {
    // The build defines MAX_LIGHTS from kMaxLights: the light set fills elements 0..kMaxLights-1
    // by name, and each of those must exist while the one after must not. The shadow maps are one
    // array texture behind one sampler, not an array of samplers.
    const char* const arrays[] = {"lightColors", "lightPositions", "lightProfiles", "lcs_from_os"};
    // The same five slots whose rows above include LIGHT_UNIFORMS.
    for (int slot : {15, 17, 19, 21, 23}) {
        unsigned program = programFor(slot, nullptr);
        ASSERT_NE(program, 0u) << "slot " << slot;
        for (const char* array : arrays) {
            // With a capacity of 16, for example, last is lightColors[15] and beyond is
            // lightColors[16].
            const std::string last = std::string(array) + "[" + std::to_string(kMaxLights - 1) + "]";
            const std::string beyond = std::string(array) + "[" + std::to_string(kMaxLights) + "]";
            EXPECT_GE(programUniformLocation(program, last.c_str()), 0) << "slot " << slot << " " << last;
            EXPECT_LT(programUniformLocation(program, beyond.c_str()), 0) << "slot " << slot << " " << beyond;
        }
        EXPECT_GE(programUniformLocation(program, "shadowMaps"), 0) << "slot " << slot;
        // Element 1 would have a location if the sampler were declared as an array.
        EXPECT_LT(programUniformLocation(program, "shadowMaps[1]"), 0) << "slot " << slot;
    }
}

TEST_F(ShaderInterfaceTest, ConstantVariantsReadNoTextureOnlyParameters) {
    // Constant-colour programs must not declare the textured parameters: a material binding a
    // texture by that name would otherwise feed a sampler the program never samples.
    for (int slot : {17, 19, 23}) {
        unsigned program = programFor(slot, nullptr);
        ASSERT_NE(program, 0u) << "slot " << slot;
        EXPECT_LT(programUniformLocation(program, "normal"), 0) << "slot " << slot;
        EXPECT_LT(programUniformLocation(program, "ambientOcclusion"), 0) << "slot " << slot;
    }
    // Slots 19, 24 and 25 are left out because their rows above require emissiveLuminance.
    for (int slot : {17, 21, 22, 23}) {
        EXPECT_LT(programUniformLocation(programFor(slot, nullptr), "emissiveLuminance"), 0) << "slot " << slot;
    }
}

// A vertex array feeds attributes by number, not by name, so a shifted location would quietly hand
// a shader the wrong data. The same name may sit elsewhere in another layout: vertexTexCoord is 1
// in slot 0 and 3 in slot 21.
TEST_F(ShaderInterfaceTest, VertexAttributesSitAtTheLayoutLocations) {
    struct AttributeExpectation {
        int slot;
        const char* name;
        int location;
    };
    const AttributeExpectation expectations[] = {
        {0, "vertexPosition", 0},  {0, "vertexTexCoord", 1},  {21, "vertexPosition", 0}, {21, "vertexNormal", 1},
        {21, "vertexTangent", 2},  {21, "vertexTexCoord", 3}, {19, "vertexPosition", 0}, {19, "vertexNormal", 1},
        {18, "vertexPosition", 0}, {20, "vertexPosition", 0},
    };
    for (const AttributeExpectation& e : expectations) {
        unsigned program = programFor(e.slot, nullptr);
        ASSERT_NE(program, 0u) << "slot " << e.slot;
        // Equality also catches a missing attribute, whose location is negative in GL.
        EXPECT_EQ(programAttributeLocation(program, e.name), e.location)
            << "slot " << e.slot << " attribute " << e.name;
    }
}

// A fragment output's location selects the draw buffer it writes. Two exchanged outputs would
// still compile and link, and would simply swap the two images.
TEST_F(ShaderInterfaceTest, MultipleRenderTargetOutputsSitAtTheirAttachments) {
    struct OutputExpectation {
        int slot;
        const char* name;
        int location;
    };
    const OutputExpectation expectations[] = {
        {7, "foregroundCoC", 0}, {7, "backgroundCoC", 1},  {9, "realPart", 0},     {9, "imagPart", 1},
        {9, "blurredCoC", 2},    {10, "fragmentColor", 0}, {10, "fragmentCoC", 1},
    };
    for (const OutputExpectation& e : expectations) {
        unsigned program = programFor(e.slot, nullptr);
        ASSERT_NE(program, 0u) << "slot " << e.slot;
        EXPECT_EQ(programOutputLocation(program, e.name), e.location) << "slot " << e.slot << " output " << e.name;
    }
}

}  // namespace

namespace {

// Exercises the compile and link helpers themselves on small sources with known errors, bypassing
// the cache.
class ShaderCheckTest : public GlTest {};

TEST_F(ShaderCheckTest, FailuresComeBackWithTheDriversLog) {
    std::string log;
    EXPECT_EQ(compileShaderChecked(ShaderStage::Fragment,
                                   "#version 460\nout vec4 c;\nvoid main() { c = undeclaredName; }\n", log),
              0u);
    // Looks for the offending identifier rather than a whole message, because the wording differs
    // between drivers.
    EXPECT_NE(log.find("undeclaredName"), std::string::npos) << log;

    // Compiles alone but cannot link: the fragment stage reads an input no vertex stage writes.
    unsigned vs =
        compileShaderChecked(ShaderStage::Vertex, "#version 460\nvoid main() { gl_Position = vec4(0.0); }\n", log);
    // Both stages have to compile on their own; otherwise the link below would fail for a
    // different reason than the one under test.
    ASSERT_NE(vs, 0u) << log;
    unsigned fs = compileShaderChecked(ShaderStage::Fragment,
                                       "#version 460\nin vec3 missingVarying;\nout vec4 c;\n"
                                       "void main() { c = vec4(missingVarying, 1.0); }\n",
                                       log);
    ASSERT_NE(fs, 0u) << log;
    EXPECT_EQ(linkProgramChecked(vs, fs, log), 0u);
    EXPECT_FALSE(log.empty());
    // These shaders were never put in the cache, so the test deletes them itself.
    deleteShaderObject(vs);
    deleteShaderObject(fs);
}

}  // namespace

}  // namespace velorin
