/*
 * Records the GL calls made by device.draw and compares them with an expected list, so that a
 * redundant call, a lost one or a changed order fails. SetUp draws once to fill the device's
 * caches; a test then changes some piece of state, starts the log, draws and compares. A draw that
 * changes nothing still costs two calls, the enable of seamless cube maps and the draw itself, and
 * other calls stand for a difference from the cache. The expected order is mesh buffers and
 * attributes, uniforms with their textures, framebuffer, viewport, raster state and then those
 * two. An expected call with an empty argument list is matched by name only.
 */
#include <vector>

#include "render/diagnostics/gl_inspect.h"
#include "render/offscreen_target.h"
#include "render_fixture.h"

namespace velorin {

namespace {

// Each of the four uniforms contributes to the output, since GL may drop one that does not, and a
// dropped uniform has no location to query or set.
const char* const kTwoTextureShader = R"(#version 460
uniform float scale;
uniform sampler2D first;
uniform int mode;
uniform sampler2D second;
out vec4 fragColour;
void main() {
    fragColour = texture(first, vec2(0.5)) * scale + texture(second, vec2(0.5)) * float(mode);
}
)";

// A device with a program, a mesh, two textures and an offscreen target, drawn once so that the
// caches hold everything; tests then log the calls of the draws that follow.
class DrawCacheTest : public RenderDeviceTest {
protected:
    ProgramHandle program;
    MeshHandle mesh;
    TextureHandle textureA;
    TextureHandle textureB;
    OffscreenTarget target;
    RenderState state;
    GeometryRef quad;

    void SetUp() override {
        // The base SetUp has to run first, because everything below is created on the device it
        // prepares.
        RenderDeviceTest::SetUp();
        program = makeProgram(kQuadVertexShader, kTwoTextureShader);
        mesh = makeQuadMesh(false);
        // The textures have storage but no contents. That is enough here, because the tests look
        // at calls and bindings and not at pixels.
        textureA = createTextureStorage(device, 2, 2, kTextureRgba8);
        textureB = createTextureStorage(device, 2, 2, kTextureRgba8);
        target = makeColourTarget(4, 4);
        state.program = program;
        // The order of these four matters: tests replace entries by index (0 is scale, 3 is
        // second), and texture units are handed out in list order.
        state.uniforms.add(makeUniform1f("scale", 0.5f));
        state.uniforms.add(makeUniformTexture("first", textureA));
        state.uniforms.add(makeUniformInt("mode", 1));
        state.uniforms.add(makeUniformTexture("second", textureB));
        quad = GeometryRef{mesh, kQuadVertexCount};
        // Without this draw the first logged one would also contain the program, the buffers,
        // every uniform and the textures, and no test could isolate its own change.
        device.draw(target.renderTarget(), rasterNoDepth, quad, state);
    }

    // Looked up on every call and not stored, because buildProgram puts a new GL program behind
    // the same handle.
    unsigned glProgram() const { return device.programs[program].program; }
    unsigned glTexture(TextureHandle handle) const { return device.textures[handle].name; }
};

TEST_F(DrawCacheTest, IdenticalDrawCostsOnlyTheSeamlessEnableAndTheDraw) {
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, state);
    EXPECT_EQ(compareCallLog({{"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {glenum::kTriangles, 0, kQuadVertexCount, 1}}}),
              "");
    // A copy of the state (other storage, same values) costs the same.
    RenderState copy(state);
    // Starting the log again also empties it, so the total below counts this draw alone. Uniforms
    // are compared by value and not by the address of the list, which is why the copy sends
    // nothing.
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, copy);
    EXPECT_EQ(glCallTotal(), 2);
}

TEST_F(DrawCacheTest, TextureUniformsTakeUnitsInListOrder) {
    // Only texture uniforms take a unit. The list is scale, first, mode, second, so first gets
    // unit 0 and second gets unit 1, although their list positions are 1 and 3.
    EXPECT_EQ(programUniformInt(glProgram(), "first"), 0);
    EXPECT_EQ(programUniformInt(glProgram(), "second"), 1);
    // This 1 is the plain value given to mode and has nothing to do with units, although mode and
    // the samplers are all integers to GL.
    EXPECT_EQ(programUniformInt(glProgram(), "mode"), 1);
    EXPECT_EQ(textureOnUnit(0), glTexture(textureA));
    EXPECT_EQ(textureOnUnit(1), glTexture(textureB));
    EXPECT_EQ(device.unitTextures[0], textureA);
    EXPECT_EQ(device.unitTextures[1], textureB);
    // Units after the last texture are left alone, so this one still has the value from init.
    EXPECT_EQ(device.unitTextures[2], TextureHandle{-1});
}

TEST_F(DrawCacheTest, MovingATextureToAnotherUnitResendsItsSampler) {
    // Same names and handles, swapped positions: both samplers change unit.
    RenderState swapped;
    swapped.program = program;
    // Now first in the list, second takes unit 0 and pushes first to unit 1. The values of scale
    // and mode stay the same, which shows that a changed list position alone does not cause a
    // resend.
    swapped.uniforms.add(makeUniformTexture("second", textureB));
    swapped.uniforms.add(makeUniform1f("scale", 0.5f));
    swapped.uniforms.add(makeUniformTexture("first", textureA));
    swapped.uniforms.add(makeUniformInt("mode", 1));
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, swapped);
    // Both of these are the samplers. The call also serves mode, so a count of 3 would mean that
    // the unchanged integer had been sent again.
    EXPECT_EQ(glCallCount("glUniform1iv"), 2);
    EXPECT_EQ(glCallCount("glGetUniformLocation"), 2);
    EXPECT_EQ(glCallCount("glUniform1fv"), 0);
    EXPECT_EQ(glCallCount("glBindTexture"), 2);
    stopGlCallLog();
    EXPECT_EQ(programUniformInt(glProgram(), "second"), 0);
    EXPECT_EQ(programUniformInt(glProgram(), "first"), 1);
    EXPECT_EQ(textureOnUnit(0), glTexture(textureB));
    EXPECT_EQ(textureOnUnit(1), glTexture(textureA));

    // Once the new units are cached, the swapped list is as cheap to repeat as the original one
    // was.
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, swapped);
    EXPECT_EQ(glCallTotal(), 2) << describeGlCallLog();
}

TEST_F(DrawCacheTest, ChangedValuesAreSentWithAFreshLocationQuery) {
    state.uniforms.items[0] = makeUniform1f("scale", 0.25f);
    state.uniforms.items[3] = makeUniformTexture("second", textureA);  // same unit, other texture
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, state);
    // Logged arguments are compared as doubles, so GL names are converted before they go into the
    // expected list.
    const double glName = glProgram();
    // The first pair of calls is scale and the second is the sampler of second. The sampler is
    // sent although its unit is still 1, because a changed texture handle counts as a changed
    // uniform value. 0x84C1 is GL_TEXTURE1, so only unit 1 is rebound; textureA also stays on unit
    // 0 for first.
    EXPECT_EQ(compareCallLog({{"glGetUniformLocation", {glName}},
                              {"glUniform1fv", {}},
                              {"glGetUniformLocation", {glName}},
                              {"glUniform1iv", {}},
                              {"glActiveTexture", {0x84C1}},
                              {"glBindTexture", {0x0DE1, static_cast<double>(glTexture(textureA))}},
                              {"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {}}}),
              "");
}

TEST_F(DrawCacheTest, BlendStateOtherThanDefaultEnablesBlendingWithFunctionsAndEquations) {
    RenderState blended(state);
    // The fields are the colour and alpha equations, then the source factors for colour and alpha,
    // then the destination factors for colour and alpha. glBlendFuncSeparate takes source and
    // destination for colour first and then for alpha, so the middle two factors change places in
    // the expected call. All four factors differ, so a wrong order cannot pass.
    blended.blend = BlendState{glenum::kFuncAdd,          glenum::kMax, glenum::kSrcAlpha, glenum::kOne,
                               glenum::kOneMinusSrcAlpha, glenum::kZero};
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, blended);
    EXPECT_EQ(compareCallLog(
                  {{"glEnable", {gltest::kBlend}},
                   {"glBlendFuncSeparate", {glenum::kSrcAlpha, glenum::kOneMinusSrcAlpha, glenum::kOne, glenum::kZero}},
                   {"glBlendEquationSeparate", {glenum::kFuncAdd, glenum::kMax}},
                   {"glEnable", {gltest::kCubeMapSeamless}},
                   {"glDrawArraysInstanced", {}}}),
              "");
    stopGlCallLog();
    EXPECT_TRUE(glCapabilityEnabled(gltest::kBlend));

    startGlCallLog();
    // Going back to the default state only disables blending. Functions and equations are not
    // sent, because GL ignores them while blending is off.
    device.draw(target.renderTarget(), rasterNoDepth, quad, state);
    EXPECT_EQ(
        compareCallLog(
            {{"glDisable", {gltest::kBlend}}, {"glEnable", {gltest::kCubeMapSeamless}}, {"glDrawArraysInstanced", {}}}),
        "");
    stopGlCallLog();
    EXPECT_FALSE(glCapabilityEnabled(gltest::kBlend));
}

TEST_F(DrawCacheTest, RasterPresetsSwitchDepthTestingAndCulling) {
    startGlCallLog();
    // The raster state is compared as a whole: one changed field sends the culling, depth and clip
    // settings again. Colour mask and polygon offset are missing from this list because they are
    // sent only when they change themselves.
    device.draw(target.renderTarget(), rasterDepthLess, quad, state);
    EXPECT_EQ(compareCallLog({{"glEnable", {gltest::kCullFace}},
                              {"glCullFace", {glenum::kBack}},
                              {"glEnable", {gltest::kDepthTest}},
                              {"glDepthFunc", {glenum::kLess}},
                              {"glDepthMask", {1}},
                              {"glDisable", {gltest::kClipDistance0}},
                              {"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {}}}),
              "");
    stopGlCallLog();
    EXPECT_TRUE(glCapabilityEnabled(gltest::kDepthTest));
    EXPECT_TRUE(glCapabilityEnabled(gltest::kCullFace));
    EXPECT_EQ(static_cast<unsigned>(glIntegerState(gltest::kDepthFunc)), glenum::kLess);
    EXPECT_EQ(glIntegerState(gltest::kDepthWritemask), 1);

    startGlCallLog();
    // Culling is the same in both presets and is still sent, since the state as a whole differs.
    // The depth function and mask are left out, because neither has any effect while the depth
    // test is disabled.
    device.draw(target.renderTarget(), rasterNoDepth, quad, state);
    EXPECT_EQ(compareCallLog({{"glEnable", {gltest::kCullFace}},
                              {"glCullFace", {glenum::kBack}},
                              {"glDisable", {gltest::kDepthTest}},
                              {"glDisable", {gltest::kClipDistance0}},
                              {"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {}}}),
              "");
    stopGlCallLog();
    EXPECT_FALSE(glCapabilityEnabled(gltest::kDepthTest));

    // A cullFace of 0 means no culling, so glCullFace is not called at all. The clip plane is now
    // enabled and not disabled, which leaves culling as the one glDisable.
    RasterState clipped = rasterDepthLess;
    clipped.clipPlane = true;
    clipped.cullFace = 0;
    startGlCallLog();
    device.draw(target.renderTarget(), clipped, quad, state);
    EXPECT_EQ(glCallCount("glDisable"), 1);  // culling off
    EXPECT_EQ(glCallCount("glCullFace"), 0);
    stopGlCallLog();
    EXPECT_TRUE(glCapabilityEnabled(gltest::kClipDistance0));
    EXPECT_FALSE(glCapabilityEnabled(gltest::kCullFace));
}

// The depth-only pass before the lit one: colour writes off and depth pushed behind the surfaces,
// both put back by the next raster state that wants them, and neither sent again while unchanged.
TEST_F(DrawCacheTest, DepthOnlyRasterMasksColourAndOffsetsDepthUntilAStateWithoutThem) {
    RasterState depthOnly = rasterDepthLess;
    depthOnly.colourWrite = false;
    depthOnly.depthBehind = true;
    // Brings the cache to the plain depth state first, so that the two changed fields are the only
    // difference when the log starts.
    device.draw(target.renderTarget(), rasterDepthLess, quad, state);
    startGlCallLog();
    device.draw(target.renderTarget(), depthOnly, quad, state);
    // The offset has factor 0 and units 2: a small constant push away from the viewer that does
    // not depend on the slope of the surface. Colour mask and offset come after the depth settings
    // and before the clip plane.
    EXPECT_EQ(compareCallLog({{"glEnable", {gltest::kCullFace}},
                              {"glCullFace", {glenum::kBack}},
                              {"glEnable", {gltest::kDepthTest}},
                              {"glDepthFunc", {glenum::kLess}},
                              {"glDepthMask", {1}},
                              {"glColorMask", {0, 0, 0, 0}},
                              {"glEnable", {gltest::kPolygonOffsetFill}},
                              {"glPolygonOffset", {0, 2}},
                              {"glDisable", {gltest::kClipDistance0}},
                              {"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {}}}),
              "");
    stopGlCallLog();
    EXPECT_TRUE(glCapabilityEnabled(gltest::kPolygonOffsetFill));
    startGlCallLog();
    // Shows that the two extra settings are cached like the rest: the same state again costs only
    // the minimum of two calls.
    device.draw(target.renderTarget(), depthOnly, quad, state);
    EXPECT_EQ(glCallTotal(), 2) << describeGlCallLog();
    stopGlCallLog();

    startGlCallLog();
    device.draw(target.renderTarget(), rasterDepthLess, quad, state);
    // The mask has to be opened again explicitly, or the lit pass would write no colour. The
    // offset is only disabled; its amounts are not sent, because GL ignores them while it is off.
    EXPECT_EQ(compareCallLog({{"glEnable", {gltest::kCullFace}},
                              {"glCullFace", {glenum::kBack}},
                              {"glEnable", {gltest::kDepthTest}},
                              {"glDepthFunc", {glenum::kLess}},
                              {"glDepthMask", {1}},
                              {"glColorMask", {1, 1, 1, 1}},
                              {"glDisable", {gltest::kPolygonOffsetFill}},
                              {"glDisable", {gltest::kClipDistance0}},
                              {"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {}}}),
              "");
    stopGlCallLog();
    EXPECT_FALSE(glCapabilityEnabled(gltest::kPolygonOffsetFill));
}

TEST_F(DrawCacheTest, ViewportAndPolygonModeAreSentOnlyWhenChanged) {
    RenderTarget corner = target.renderTarget();
    // Only the width changes, so the expected viewport is 2 wide and keeps the full height of 4.
    corner.width = 2;
    RenderState lines(state);
    lines.polygonMode = glenum::kLine;
    // The instance count is an argument of the draw call and not cached state. It shows up as the
    // final 3 below and adds no call of its own.
    lines.instanceCount = 3;
    startGlCallLog();
    device.draw(corner, rasterNoDepth, quad, lines);
    EXPECT_EQ(compareCallLog({{"glViewport", {0, 0, 2, 4}},
                              {"glPolygonMode", {0x0408, glenum::kLine}},
                              {"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {glenum::kTriangles, 0, kQuadVertexCount, 3}}}),
              "");
    startGlCallLog();
    // Viewport and polygon mode are now both in the cache, so three instances of lines cost the
    // same two calls as any repeated draw.
    device.draw(corner, rasterNoDepth, quad, lines);
    EXPECT_EQ(glCallTotal(), 2);
}

TEST_F(DrawCacheTest, NoMeshStillAppliesEverythingButDrawsNothing) {
    OffscreenTarget other = makeColourTarget(2, 2);
    // Creating the second target left its framebuffer bound. Binding the first one again makes the
    // draw below switch framebuffers, so that the bind appears in the log.
    device.bindFramebuffer(target.framebuffer);
    state.uniforms.items[0] = makeUniform1f("scale", 2.0f);
    startGlCallLog();
    // Mesh handle -1 unbinds both buffers and turns attribute 0 off. The state after that is
    // applied as usual, but no draw call follows, even though the vertex count is 4.
    device.draw(other.renderTarget(), rasterDepthLess, GeometryRef{MeshHandle{-1}, 4}, state);
    EXPECT_EQ(
        compareCallLog({{"glBindBuffer", {gltest::kArrayBuffer, 0}},
                        {"glBindBuffer", {gltest::kElementArrayBuffer, 0}},
                        {"glDisableVertexAttribArray", {0}},
                        {"glGetUniformLocation", {}},
                        {"glUniform1fv", {}},
                        {"glBindFramebuffer",
                         {gltest::kFramebuffer, static_cast<double>(device.framebuffers[other.framebuffer].name)}},
                        {"glViewport", {0, 0, 2, 2}},
                        {"glEnable", {gltest::kCullFace}},
                        {"glCullFace", {glenum::kBack}},
                        {"glEnable", {gltest::kDepthTest}},
                        {"glDepthFunc", {glenum::kLess}},
                        {"glDepthMask", {1}},
                        {"glDisable", {gltest::kClipDistance0}},
                        {"glEnable", {gltest::kCubeMapSeamless}}}),
        "");
    EXPECT_EQ(device.boundMesh, MeshHandle{-1});
    for (bool enabled : device.attributeEnabled) EXPECT_FALSE(enabled);

    // Back to the mesh: buffers and the one attribute are set up again.
    startGlCallLog();
    // Target, raster state and uniforms are the same as in the draw before, so the mesh is all
    // that has to be set up again.
    device.draw(other.renderTarget(), rasterDepthLess, quad, state);
    EXPECT_EQ(glCallCount("glBindBuffer"), 2);
    EXPECT_EQ(glCallCount("glEnableVertexAttribArray"), 1);
    EXPECT_EQ(glCallCount("glVertexAttribPointer"), 1);
    EXPECT_EQ(glCallCount("glDrawArraysInstanced"), 1);
}

TEST_F(DrawCacheTest, BuildProgramMakesTheNextDrawResendEveryUniform) {
    ShaderSource sources[2] = {{glenum::kVertexShader, kQuadVertexShader},
                               {glenum::kFragmentShader, kTwoTextureShader}};
    // A newly linked program starts with its uniforms at zero, so values cached for the old one no
    // longer describe what GL holds. Each must be sent again although the state has not changed.
    device.buildProgram(program, sources);
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, state);
    EXPECT_EQ(glCallCount("glUseProgram"), 1);  // the same handle now names a new GL program
    // One query for each uniform: scale goes through glUniform1fv, and mode, first and second go
    // through glUniform1iv.
    EXPECT_EQ(glCallCount("glGetUniformLocation"), 4);
    EXPECT_EQ(glCallCount("glUniform1fv"), 1);
    EXPECT_EQ(glCallCount("glUniform1iv"), 3);   // mode and the two samplers
    EXPECT_EQ(glCallCount("glBindTexture"), 0);  // the units still hold the same textures
    stopGlCallLog();
    EXPECT_EQ(static_cast<unsigned>(glIntegerState(gltest::kCurrentProgram)), glProgram());
    EXPECT_EQ(programUniformInt(glProgram(), "second"), 1);
}

TEST_F(DrawCacheTest, FramebufferJustCreatedIsNotBoundAgain) {
    // Creating a target leaves its framebuffer bound and recorded in the cache, which is why the
    // first draw below needs no bind while the return to the older target does.
    OffscreenTarget fresh = makeColourTarget(2, 2);
    startGlCallLog();
    device.draw(fresh.renderTarget(), rasterNoDepth, quad, state);
    EXPECT_EQ(glCallCount("glBindFramebuffer"), 0);
    startGlCallLog();
    device.draw(target.renderTarget(), rasterNoDepth, quad, state);
    EXPECT_EQ(glCallCount("glBindFramebuffer"), 1);
    startGlCallLog();
    // A default-constructed handle stands for GL's framebuffer 0. The viewport is 4 x 4 as in the
    // draw just before, so it is not sent again.
    device.draw(RenderTarget{FramebufferHandle{}, 0, 0, 4, 4}, rasterNoDepth, quad, state);
    EXPECT_EQ(compareCallLog({{"glBindFramebuffer", {gltest::kFramebuffer, 0}},
                              {"glEnable", {gltest::kCubeMapSeamless}},
                              {"glDrawArraysInstanced", {}}}),
              "");
}

TEST_F(DrawCacheTest, ClearSetsDepthWritesAndTheCacheFollows) {
    device.draw(target.renderTarget(), rasterDepthLess, quad, state);
    RasterState noWrites = rasterDepthLess;
    noWrites.depthWrite = false;
    // Leaves depth writes off both in GL and in the cache, which is the situation that clear has
    // to deal with.
    device.draw(target.renderTarget(), noWrites, quad, state);
    startGlCallLog();
    // The two numbers are red and green; blue and alpha are cleared to 0. glClear respects the
    // depth mask, so with writes still off the depth buffer would keep its old contents. 0x4100
    // combines the colour bit 0x4000 with the depth bit 0x0100.
    device.clear(target.framebuffer, 0.25f, 0.5f);
    EXPECT_EQ(compareCallLog({{"glClearColor", {0.25, 0.5, 0, 0}}, {"glDepthMask", {1}}, {"glClear", {0x4100}}}), "");
    EXPECT_TRUE(device.rasterState.depthWrite);
    // clear changes only the depth-write flag in the cached raster state; the comparison function
    // set by the earlier draws is kept.
    EXPECT_EQ(device.rasterState.depthFunction, glenum::kLess);
    // The cache now differs from the no-writes state, so it is applied again.
    startGlCallLog();
    device.draw(target.renderTarget(), noWrites, quad, state);
    EXPECT_EQ(glCallCount("glDepthMask"), 1);
}

}  // namespace

}  // namespace velorin
