#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "demo/shader_table.h"
#include "platform/gl_lookup.h"
#include "render/diagnostics/shader_check.h"
#include "render/render_device.h"
#include "scenes/scene_set.h"
#include "support/gl_fixture.h"

namespace velorin {

namespace {

class ShaderPrograms : public GlTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGlContext());
        ASSERT_TRUE(device_.init(lookupGlProc));
    }
    void TearDown() override { device_.releaseTables(); }
    RenderDevice device_;
};

}  // namespace

// Every source file of the table must be embedded. The other programs' sources arrive with the
// passes that use them; this check names whichever are still missing.
TEST(ShaderSources, AllTwentySevenAreEmbedded) {
    EXPECT_EQ(kShaderSourceCount, 27);
    for (int s = 0; s < kShaderSourceCount; ++s) {
        const ShaderFile source = static_cast<ShaderFile>(s);
        const char* text = shaderSourceText(source);
        EXPECT_NE(text, nullptr) << "source " << s << " (" << shaderSourceFileName(source) << ") is not embedded";
        if (text) {
            EXPECT_EQ(std::string(text).rfind("#version 460", 0), 0u) << shaderSourceFileName(source);
        }
        // The file's number is its place in the table, and its name says its stage.
        char number[4];
        std::snprintf(number, sizeof number, "%02d_", s);
        EXPECT_EQ(std::string(shaderSourceFileName(source)).rfind(number, 0), 0u) << shaderSourceFileName(source);
        EXPECT_EQ(isVertexSource(source),
                  std::string(shaderSourceFileName(source)).find("_vs.glsl") != std::string::npos)
            << shaderSourceFileName(source);
    }
}

TEST(ShaderSources, ProgramTableRows) {
    EXPECT_EQ(kShaderProgramCount, 26);
    for (int i = 0; i < kShaderProgramCount; ++i) {
        const ShaderProgramEntry& row = kShaderPrograms[i];
        EXPECT_EQ(programIndex(row.slot), i);
        // The full-screen programs come first, their fragment sources in slot order; the surface
        // programs use one of the two surface vertex sources. No fragment source is a vertex one.
        const bool fullScreen = i <= programIndex(ProgramSlot::DepthAwareBlur);
        if (fullScreen) {
            EXPECT_EQ(row.vertexSource, ShaderFile::FullscreenVs) << "slot " << i;
            EXPECT_EQ(sourceIndex(row.fragmentSource), i + 1) << "slot " << i;
        } else {
            EXPECT_TRUE(row.vertexSource == ShaderFile::SurfaceVs || row.vertexSource == ShaderFile::SurfaceNoTangentVs)
                << "slot " << i;
        }
        EXPECT_TRUE(isVertexSource(row.vertexSource)) << "slot " << i;
        EXPECT_FALSE(isVertexSource(row.fragmentSource)) << "slot " << i;
    }
    // Shadow moments and the constant material are each linked with both surface vertex shaders.
    const auto rowOf = [](ProgramSlot slot) { return kShaderPrograms[programIndex(slot)]; };
    EXPECT_EQ(rowOf(ProgramSlot::ShadowMoments).fragmentSource, ShaderFile::ShadowMomentsFs);
    EXPECT_EQ(rowOf(ProgramSlot::ShadowMomentsNoTangent).fragmentSource, ShaderFile::ShadowMomentsFs);
    EXPECT_EQ(rowOf(ProgramSlot::LitConstant).fragmentSource, ShaderFile::LitConstantFs);
    EXPECT_EQ(rowOf(ProgramSlot::LitConstantNoTangent).fragmentSource, ShaderFile::LitConstantFs);
}

// Compiles every embedded source and links every program whose two sources exist, failing with
// the driver's info log. A source that is not embedded yet is reported by the test above, not
// silently passed here: its programs are listed as not linked.
TEST_F(ShaderPrograms, EverySourceCompilesAndEveryProgramLinks) {
    unsigned shaders[kShaderSourceCount] = {};
    for (int s = 0; s < kShaderSourceCount; ++s) {
        const ShaderFile source = static_cast<ShaderFile>(s);
        const char* text = shaderSourceText(source);
        if (!text) continue;
        std::string log;
        shaders[s] =
            compileShaderChecked(isVertexSource(source) ? ShaderStage::Vertex : ShaderStage::Fragment, text, log);
        EXPECT_NE(shaders[s], 0u) << "source " << s << " (" << shaderSourceFileName(source) << ") does not compile:\n"
                                  << log;
    }
    for (int i = 0; i < kShaderProgramCount; ++i) {
        const ShaderProgramEntry& row = kShaderPrograms[i];
        const unsigned vertex = shaders[sourceIndex(row.vertexSource)];
        const unsigned fragment = shaders[sourceIndex(row.fragmentSource)];
        if (!vertex || !fragment) {
            ADD_FAILURE() << "program " << i << " not linked: a source of it is missing or does not compile";
            continue;
        }
        std::string log;
        const unsigned program = linkProgramChecked(vertex, fragment, log);
        EXPECT_NE(program, 0u) << "program " << i << " (" << shaderSourceFileName(row.vertexSource) << " + "
                               << shaderSourceFileName(row.fragmentSource) << ") does not link:\n"
                               << log;
        if (program) deleteProgramObject(program);
    }
    for (unsigned s : shaders)
        if (s) deleteShaderObject(s);
}

TEST_F(ShaderPrograms, FullScreenProgramsUseTheQuadLayout) {
    std::string log;
    const unsigned vs = compileShaderChecked(ShaderStage::Vertex, shaderSourceText(ShaderFile::FullscreenVs), log);
    ASSERT_NE(vs, 0u) << log;
    for (ShaderFile fragment : {ShaderFile::LoadingBarFs, ShaderFile::CopyFs}) {
        const unsigned fs = compileShaderChecked(ShaderStage::Fragment, shaderSourceText(fragment), log);
        ASSERT_NE(fs, 0u) << log;
        const unsigned program = linkProgramChecked(vs, fs, log);
        ASSERT_NE(program, 0u) << log;
        EXPECT_EQ(programAttributeLocation(program, "vertexPosition"), 0);
        EXPECT_EQ(programAttributeLocation(program, "vertexTexCoord"), 1);
        EXPECT_EQ(programOutputLocation(program, "fragmentColor"), 0);
        EXPECT_GE(programUniformLocation(program, "cs_from_vs"), 0);
        deleteProgramObject(program);
        deleteShaderObject(fs);
    }
    deleteShaderObject(vs);
}

TEST_F(ShaderPrograms, TableBuildsOneProgramPerStepInSlotOrder) {
    ShaderTable table(device_);
    for (int i = 0; i < kShaderProgramCount; ++i) {
        ASSERT_TRUE(table.step(i));
        // A fresh device hands out program handles in creation order, so slot s is handle s.
        EXPECT_EQ(table.program(static_cast<ProgramSlot>(i)), ProgramHandle{i});
        EXPECT_NE(device_.programs[ProgramHandle{i}].program, 0u) << "slot " << i;
    }
    EXPECT_EQ(device_.programs.count, kShaderProgramCount);
    EXPECT_FALSE(table.step(kShaderProgramCount));
    EXPECT_EQ(device_.programs.count, kShaderProgramCount) << "a step past the table created a program";
    EXPECT_EQ(table.program(ProgramSlot::Overlay), ProgramHandle{13});
}

// OpenGL 4.6 and WebGL 2 guarantee 16 texture units per stage, and many browsers report exactly
// that. Every program as the device builds it (the table's sources with their defines) stays within
// them, and no sampler is an array: the web's shading language cannot index one by a variable.
// Each program's count is recorded as a property ("samplers_<slot>") in the test's XML output.
TEST_F(ShaderPrograms, EveryProgramUsesAtMostSixteenSamplersAndNoSamplerArray) {
    constexpr int kPortableSamplerUnits = 16;
    ShaderTable table(device_);
    int largest = 0;
    for (int i = 0; table.step(i); ++i) {
        const unsigned program = device_.programs[table.program(static_cast<ProgramSlot>(i))].program;
        ASSERT_GE(programUniformLocation(program, "cs_from_vs"), 0) << "slot " << i << " did not link";
        const ProgramSamplers samplers = programSamplers(program);
        EXPECT_LE(samplers.units, kPortableSamplerUnits) << "slot " << i;
        EXPECT_EQ(samplers.arrays, 0) << "slot " << i;
        RecordProperty("samplers_" + std::to_string(i), samplers.units);
        largest = std::max(largest, samplers.units);
    }
    // The lit programs read their material textures and the shadow maps: the count cannot be 0.
    EXPECT_GE(largest, 4);
    const unsigned lit = device_.programs[table.program(ProgramSlot::LitTexturedParallaxAo)].program;
    EXPECT_GE(programUniformLocation(lit, "shadowMaps"), 0) << "the lit program reads the maps by one sampler";
}

// A table built for fewer light profiles still builds and links every program, whatever the set.
TEST_F(ShaderPrograms, NarrowedLightProfileSetsBuildEveryProgram) {
    for (uint32_t profiles : {kSceneLightProfiles, lightProfileBit(kProfileNone), 0u}) {
        ShaderTable table(device_, profiles);
        for (int i = 0; table.step(i); ++i) {
            const unsigned program = device_.programs[table.program(static_cast<ProgramSlot>(i))].program;
            EXPECT_NE(program, 0u) << "profiles " << profiles << ", slot " << i;
            // Every vertex stage reads the projection: a program that failed to link has no uniforms.
            EXPECT_GE(programUniformLocation(program, "cs_from_vs"), 0) << "profiles " << profiles << ", slot " << i;
        }
    }
}

}  // namespace velorin
