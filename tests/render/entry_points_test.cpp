/*
 * Checks how RenderDevice::init resolves its GL functions by handing it a lookup that logs each
 * requested name. One test compares the log with a fixed list, and the parameterised one makes a
 * single name come back null and expects init to fail before it allocates or calls GL. The log and
 * the missing name are namespace variables because the lookup receives nothing but the name, so
 * SetUp resets both before each test.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl_lookup.h"
#include "render/diagnostics/gl_call_log.h"
#include "render/gl_proc.h"
#include "render/render_device.h"
#include "support/gl_fixture.h"

namespace velorin {

namespace {

// A lookup that records the names asked for and answers from the real context, except for one
// name that it reports missing.
std::vector<std::string> gAsked;
// Null means that no name is withheld; otherwise it is matched by content, not by pointer.
const char* gMissing = nullptr;

// The name is logged before the missing check, so a lookup that fails still counts.
GlProc recordingLookup(const char* name) {
    gAsked.emplace_back(name);
    if (gMissing && std::strcmp(name, gMissing) == 0) return nullptr;
    return lookupGlProc(name);
}

// clang-format off
const char* const kNamedEntryPoints[] = {
    "glBindBuffer", "glBindBufferBase", "glBufferData", "glDeleteBuffers", "glGenBuffers",
    "glDrawArraysInstanced", "glDrawElementsInstanced", "glBindAttribLocation", "glDisableVertexAttribArray",
    "glEnableVertexAttribArray", "glVertexAttrib1f", "glVertexAttrib3f", "glVertexAttrib4f",
    "glVertexAttribPointer", "glActiveTexture", "glTexImage3D", "glGenerateMipmap", "glAttachShader", "glCompileShader",
    "glCreateProgram", "glCreateShader", "glDeleteProgram", "glDeleteShader", "glDetachShader",
    "glGetProgramInfoLog", "glGetProgramiv", "glGetShaderInfoLog", "glGetShaderiv", "glLinkProgram",
    "glShaderSource", "glUseProgram", "glGetUniformLocation", "glUniform1fv", "glUniform2fv", "glUniform3fv",
    "glUniform4fv", "glUniform1iv", "glUniform2iv", "glUniform3iv", "glUniform4iv", "glUniformMatrix4fv",
    "glBindFramebuffer", "glCheckFramebufferStatus", "glDeleteFramebuffers", "glDrawBuffers",
    "glFramebufferTexture2D", "glGenFramebuffers", "glFramebufferTextureLayer", "glBlendEquationSeparate",
    "glBlendFuncSeparate", "glBindVertexArray", "glGenVertexArrays",
};
// clang-format on

class EntryPointTest : public GlTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGlContext());
        gAsked.clear();
        gMissing = nullptr;
    }
    void TearDown() override {
        gMissing = nullptr;
        loadGlEntryPoints(lookupGlProc);  // leave the real functions for the tests that follow
    }
};

TEST_F(EntryPointTest, ProbesThenLooksUpThe52NamesInListOrder) {
    RenderDevice device{};
    ASSERT_TRUE(device.init(recordingLookup));
    // One probe plus the 52 listed names. This must be an ASSERT, since the indexing below relies
    // on the size.
    ASSERT_EQ(gAsked.size(), 53u);
    EXPECT_EQ(gAsked[0], "glGetStringi");
    for (int i = 0; i < 52; ++i) EXPECT_EQ(gAsked[i + 1], kNamedEntryPoints[i]) << "position " << i;
    EXPECT_NE(device.meshes.items, nullptr);
    // The device is local to the test, so the fixture's TearDown cannot release its tables.
    device.releaseTables();
}

// Every entry point is required, also those no operation calls.
class MissingEntryPointTest : public EntryPointTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingEntryPointTest, InitFailsWithoutAllocatingOrCallingGl) {
    gMissing = GetParam();
    RenderDevice device{};
    startGlCallLog();
    bool ok = device.init(recordingLookup);
    // Read before the log stops, so the count covers init alone.
    long long callsDuringInit = glCallTotal();
    stopGlCallLog();
    EXPECT_FALSE(ok);
    EXPECT_EQ(callsDuringInit, 0);
    EXPECT_EQ(device.framebuffers.items, nullptr);
    EXPECT_EQ(device.programs.items, nullptr);
    EXPECT_EQ(device.textures.items, nullptr);
    EXPECT_EQ(device.meshes.items, nullptr);
    EXPECT_EQ(device.meshes.count, 0);
    // A missing probe stops at once; any other missing name still has the whole list looked up.
    size_t expectedLookups = std::strcmp(gMissing, "glGetStringi") == 0 ? 1u : 53u;
    // With glDetachShader missing, the 24th name in the list, the 28 names after it are still
    // asked for.
    EXPECT_EQ(gAsked.size(), expectedLookups);
}

// Covers the probe, the first and last names of the list, and three in between.
INSTANTIATE_TEST_SUITE_P(OneNameMissing, MissingEntryPointTest,
                         ::testing::Values("glGetStringi", "glBindBuffer", "glDetachShader", "glCheckFramebufferStatus",
                                           "glBlendFuncSeparate", "glGenVertexArrays"));

}  // namespace

}  // namespace velorin
