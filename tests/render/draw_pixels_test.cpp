/*
 * Draws squares into small offscreen targets and reads the pixels back, to show that geometry,
 * vertex layouts, uniforms and textures reach the shaders correctly. The usual path is to build a
 * program and a mesh, make a target, put the uniforms into a RenderState, draw, and hand the
 * pixels to checkColumns, which returns an empty string or describes the first wrong pixel. Some
 * tests also log the GL calls of a draw, because a correct picture alone does not show whether the
 * cache did its work. Later tests change a program or mesh that is still in use and expect the
 * next draw to notice.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "render/uniform_cache.h"
#include "render_fixture.h"
#include "uniform_collisions.h"

namespace velorin {

namespace {

class DrawPixelsTest : public RenderDeviceTest {
protected:
    // The plain quad drawn with the single-colour program into a square RGBA8 target.
    ProgramHandle colourProgram;
    MeshHandle quadMesh;
    int size = 0;
    OffscreenTarget target;
    RenderState colourState;

    // Has to run before drawQuad and targetColourIs, which use the mesh, target and size set here.
    // It is meant to be called once in a test, because the colour is appended to the state and a
    // second call would leave two entries with the same name.
    void prepareColourQuad(int targetSize, float r, float g, float b, float a) {
        colourProgram = makeProgram(kQuadVertexShader, kColourFragmentShader);
        quadMesh = makeQuadMesh(false);
        size = targetSize;
        target = makeColourTarget(size, size);
        colourState.program = colourProgram;
        colourState.uniforms.add(makeUniform4f("colour", r, g, b, a));
    }
    // The destination is a parameter so that a test can draw through a smaller viewport than the
    // whole target.
    void drawQuad(const RenderTarget& where) {
        device.draw(where, rasterNoDepth, GeometryRef{quadMesh, kQuadVertexCount}, colourState);
    }
    std::string targetColourIs(const int (&rgba)[4], int tolerance = 1);
};

// Every pixel of `pixels` (RGBA8) within `tolerance` of `rgba`, in columns [x0, x1) of a target
// `width` wide.
std::string checkColumns(const std::vector<uint8_t>& pixels, int width, int x0, int x1, const int (&rgba)[4],
                         int tolerance = 1) {
    // The height follows from the data: 64 bytes at a width of 4 give 64 / (4 * 4) = 4 rows. The
    // width must not be 0.
    const int height = static_cast<int>(pixels.size()) / (4 * width);
    for (int y = 0; y < height; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 4; ++c) {
                int value = pixels[(y * width + x) * 4 + c];
                // The default tolerance of 1 absorbs rounding to 8 bits: 0.5 * 255 is 127.5, which
                // may be stored as 127 or 128.
                if (value < rgba[c] - tolerance || value > rgba[c] + tolerance)
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(c) +
                           " is " + std::to_string(value) + ", expected " + std::to_string(rgba[c]);
            }
    // Tests compare the result with an empty string, so a failure prints the position, channel and
    // value of the first wrong pixel.
    return "";
}

std::string DrawPixelsTest::targetColourIs(const int (&rgba)[4], int tolerance) {
    return checkColumns(readPixels(target.framebuffer, size, size), size, 0, size, rgba, tolerance);
}

// A draw of part of a mesh starts at its first index (or vertex): of two side-by-side squares
// (two triangles each) only the second one is drawn.
TEST_F(DrawPixelsTest, ARangeOfAMeshDrawsOnlyItsFaces) {
    // Vertices 0 to 5 form the square from x = -1 to 0 and vertices 6 to 11 the one from x = 0 to
    // 1.
    static const float kTwoQuads[] = {-1, -1, 0, -1, -1, 1, 0, -1, 0, 1, -1, 1,  //
                                      0,  -1, 1, -1, 0,  1, 1, -1, 1, 1, 0,  1};
    // Each index equals its own position, so the same range picks the same vertices with and
    // without an index buffer, and both runs can share their expectations.
    static const uint32_t kIndices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    static const VertexAttributeDesc kXY[] = {{"position", 2, kAttributeFloat}};
    const ProgramHandle program = makeProgram(kQuadVertexShader, kColourFragmentShader);
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "not indexed");
        const MeshHandle mesh = device.createMesh();
        // The stride of 8 is two floats. An index size of 0 with a null pointer makes a mesh
        // without an index buffer.
        device.setMeshData(mesh, glenum::kTriangles, kXY, 1, 8, sizeof kTwoQuads, kTwoQuads,
                           indexed ? sizeof kIndices : 0, indexed ? kIndices : nullptr);
        OffscreenTarget smallTarget = makeColourTarget(4, 4);
        device.clear(smallTarget.framebuffer, 0.0f, 0.0f);
        RenderState state;
        state.program = program;
        state.uniforms.add(makeUniform4f("colour", 1.0f, 1.0f, 1.0f, 1.0f));
        // The second field is the number of vertices or indices and the third is where they start:
        // six from position 6, which is the right-hand square.
        device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{mesh, 6, 6}, state);
        const std::vector<uint8_t> pixels = readPixels(smallTarget.framebuffer, 4, 4);
        // x = 0 is the middle of the viewport and falls between columns 1 and 2 of 4. The left
        // half must therefore keep the clear colour: white there would mean that the start had
        // been ignored.
        EXPECT_EQ(checkColumns(pixels, 4, 0, 2, {0, 0, 0, 0}), "");
        EXPECT_EQ(checkColumns(pixels, 4, 2, 4, {255, 255, 255, 255}), "");
    }
}

TEST_F(DrawPixelsTest, IndexedAndPlainSquaresFillTheirViewport) {
    const ProgramHandle program = makeProgram(kQuadVertexShader, kColourFragmentShader);
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "not indexed");
        const MeshHandle mesh = makeQuadMesh(indexed);
        EXPECT_EQ(device.meshes[mesh].hasIndexBuffer, indexed);
        OffscreenTarget smallTarget = makeColourTarget(4, 4);
        // 0.2 * 255 is 51 and 0.4 * 255 is 102. These are the values expected in the half that the
        // quad does not reach.
        device.clear(smallTarget.framebuffer, 0.2f, 0.4f);
        RenderState state;
        state.program = program;
        state.uniforms.add(makeUniform4f("colour", 1.0f, 0.5f, 0.0f, 1.0f));
        RenderTarget leftHalf = smallTarget.renderTarget();
        // The quad covers its whole viewport, so halving the viewport limits it to columns 0 and 1
        // without any change to the mesh.
        leftHalf.width = 2;
        startGlCallLog();
        device.draw(leftHalf, rasterNoDepth, GeometryRef{mesh, kQuadVertexCount}, state);
        EXPECT_EQ(glCallCount(indexed ? "glDrawElementsInstanced" : "glDrawArraysInstanced"), 1);
        if (indexed) {
            // The draw is the last call that device.draw makes, so its record is the last one in
            // the log.
            const GlCallRecord& call = glCallLogAt(glCallLogSize() - 1);
            EXPECT_EQ(call.args[0], glenum::kTriangles);
            EXPECT_EQ(call.args[1], kQuadVertexCount);
            EXPECT_EQ(call.args[2], gltest::kUnsignedInt);
            EXPECT_EQ(call.args[3], 0);  // offset 0 into the index buffer
        }
        stopGlCallLog();
        std::vector<uint8_t> pixels = readPixels(smallTarget.framebuffer, 4, 4);
        EXPECT_EQ(checkColumns(pixels, 4, 0, 2, {255, 128, 0, 255}), "");
        EXPECT_EQ(checkColumns(pixels, 4, 2, 4, {51, 102, 0, 0}), "");  // the clear colour
    }
}

TEST_F(DrawPixelsTest, AttributesFollowTheLayoutOffsetsAndTypes) {
    // x, y as floats, then an RGBA colour as four unsigned bytes at offset 8.
    static const VertexAttributeDesc kLayout[] = {{"position", 2, kAttributeFloat},
                                                  {"tint", 4, kAttributeUnsignedByte}};
    // Mirrors the layout above, two floats and then four bytes. Its size is passed as the stride,
    // and the assertion below would stop the build if padding ever made it differ from 12.
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
    };
    // All six vertices have the same colour, so interpolation cannot change it and every pixel can
    // be compared with one value.
    static const Vertex kVertices[] = {{-1, -1, 0, 255, 51, 255}, {1, -1, 0, 255, 51, 255}, {-1, 1, 0, 255, 51, 255},
                                       {1, -1, 0, 255, 51, 255},  {1, 1, 0, 255, 51, 255},  {-1, 1, 0, 255, 51, 255}};
    static_assert(sizeof(Vertex) == 12);
    // The bytes arrive as 0 to 255 and not scaled to 0 to 1, so the shader divides by 255 itself:
    // 51 becomes 0.2 and is written as 51 again.
    const char* vertexShader = R"(#version 460
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 tint;
out vec4 colour;
void main() { colour = tint / 255.0; gl_Position = vec4(position, 0.0, 1.0); }
)";
    const char* fragmentShader = R"(#version 460
in vec4 colour;
out vec4 fragColour;
void main() { fragColour = colour; }
)";
    const ProgramHandle program = makeProgram(vertexShader, fragmentShader);
    const MeshHandle mesh = device.createMesh();
    device.setMeshData(mesh, glenum::kTriangles, kLayout, 2, sizeof(Vertex), sizeof kVertices, kVertices, 0, nullptr);
    OffscreenTarget smallTarget = makeColourTarget(2, 2);
    RenderState state;
    state.program = program;
    device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadVertexCount}, state);
    EXPECT_TRUE(device.attributeEnabled[0]);
    EXPECT_TRUE(device.attributeEnabled[1]);
    EXPECT_FALSE(device.attributeEnabled[2]);
    EXPECT_EQ(checkColumns(readPixels(smallTarget.framebuffer, 2, 2), 2, 0, 2, {0, 255, 51, 255}), "");

    // A mesh with fewer attributes turns the extra one off.
    const MeshHandle plain = makeQuadMesh(false);
    const ProgramHandle plainColourProgram = makeProgram(kQuadVertexShader, kColourFragmentShader);
    state.program = plainColourProgram;
    state.uniforms.add(makeUniform4f("colour", 0, 0, 1, 1));
    startGlCallLog();
    device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{plain, kQuadVertexCount}, state);
    // The earlier mesh used attributes 0 and 1 and this one has only a position, so exactly one is
    // turned off. Left on, attribute 1 would keep reading the old mesh's layout.
    EXPECT_EQ(glCallCount("glDisableVertexAttribArray"), 1);
    stopGlCallLog();
    EXPECT_FALSE(device.attributeEnabled[1]);
    EXPECT_EQ(checkColumns(readPixels(smallTarget.framebuffer, 2, 2), 2, 0, 2, {0, 0, 255, 255}), "");
}

TEST_F(DrawPixelsTest, TexturesReachTheirSamplers) {
    const char* fragmentShader = R"(#version 460
uniform sampler2D below;
uniform sampler2D above;
out vec4 fragColour;
void main() { fragColour = texture(below, vec2(0.5)) + texture(above, vec2(0.5)); }
)";
    const ProgramHandle program = makeProgram(kQuadVertexShader, fragmentShader);
    // The two images fill different channels, so their sum shows that both arrived: (200, 0, 0,
    // 255) + (0, 0, 100, 0) = (200, 0, 100, 255). If both samplers read the same unit, either the
    // red or the blue would be missing.
    const uint8_t red[4 * 4] = {200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255};
    const uint8_t blue[4 * 4] = {0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0};
    // Filters without mipmaps are needed for textures with only level 0 to be complete in GL.
    SamplerParams nearest = {glenum::kNearest,     glenum::kNearest,     1.0f,
                             glenum::kClampToEdge, glenum::kClampToEdge, glenum::kClampToEdge};
    const TextureHandle below = device.createTexture();
    device.setTextureImage(below, 2, 2, kTextureRgba8, red, &nearest);
    const TextureHandle above = device.createTexture();
    device.setTextureImage(above, 2, 2, kTextureRgba8, blue, &nearest);
    const TextureHandle never = device.createTexture();  // no image: samples as black and disturbs nothing
    OffscreenTarget smallTarget = makeColourTarget(2, 2);
    const MeshHandle mesh = makeQuadMesh(true);
    RenderState state;
    state.program = program;
    state.uniforms.add(makeUniformTexture("below", below));
    state.uniforms.add(makeUniformTexture("above", above));
    device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadVertexCount}, state);
    EXPECT_EQ(checkColumns(readPixels(smallTarget.framebuffer, 2, 2), 2, 0, 2, {200, 0, 100, 255}), "");

    state.uniforms.items[1] = makeUniformTexture("above", never);
    device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadVertexCount}, state);
    // GL samples a texture without an image as opaque black. It adds nothing to the colour, and
    // the alpha sum of 2 is clamped to 255. The tolerance is 0 because no rounding is involved.
    EXPECT_EQ(checkColumns(readPixels(smallTarget.framebuffer, 2, 2), 2, 0, 2, {200, 0, 0, 255}, 0), "");
}

TEST_F(DrawPixelsTest, SevenCollidingUniformNamesStillDrawAndTheLastIsAlwaysSent) {
    // Seven names that compete for the same places in the uniform cache. The checks below expect
    // six of them to be stored and the seventh to find no room.
    UniformCollisionSet set = findUniformCollisionSet();
    ASSERT_EQ(set.names.size(), 7u);
    const std::vector<std::string>& n = set.names;
    // Red sums the first three, green the next three, blue shows the seventh.
    std::string fragmentShader = "#version 460\n";
    for (const std::string& name : n) fragmentShader += "uniform float " + name + ";\n";
    fragmentShader += "out vec4 fragColour;\nvoid main() { fragColour = vec4(" + n[0] + " + " + n[1] + " + " + n[2] +
                      ", " + n[3] + " + " + n[4] + " + " + n[5] + ", " + n[6] + ", 1.0); }\n";
    const ProgramHandle program = makeProgram(kQuadVertexShader, fragmentShader.c_str());
    const MeshHandle mesh = makeQuadMesh(false);
    OffscreenTarget smallTarget = makeColourTarget(2, 2);
    RenderState state;
    state.program = program;
    // Three times 0.1 is 0.3, and 0.3 * 255 = 76.5 gives the 77 expected in red and green, within
    // the tolerance. The seventh name is added last, so it is the one left without a place.
    for (int i = 0; i < 6; ++i) state.uniforms.add(makeUniform1f(n[i].c_str(), 0.1f));
    state.uniforms.add(makeUniform1f(n[6].c_str(), 0.5f));

    device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadVertexCount}, state);
    EXPECT_EQ(checkColumns(readPixels(smallTarget.framebuffer, 2, 2), 2, 0, 2, {77, 77, 128, 255}), "");
    const UniformCache& cache = device.programs[program].uniforms;
    for (int i = 0; i < 6; ++i) EXPECT_GE(cache.find(n[i].c_str()), 0) << n[i];
    // A result of -1 means not cached. The device then cannot tell whether the value has changed,
    // so it must send it on each draw: skipping it could leave an old value in the program.
    EXPECT_EQ(cache.find(n[6].c_str()), -1);

    // Two rounds show that the state is stable: sending the seventh uniform does not push out one
    // of the stored six, which would then be sent again in the next round.
    for (int repeat = 0; repeat < 2; ++repeat) {
        startGlCallLog();
        device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadVertexCount}, state);
        EXPECT_EQ(compareCallLog({{"glGetUniformLocation", {static_cast<double>(device.programs[program].program)}},
                                  {"glUniform1fv", {}},
                                  {"glEnable", {gltest::kCubeMapSeamless}},
                                  {"glDrawArraysInstanced", {}}}),
                  "");
        stopGlCallLog();
    }

    // Changes one cached and one uncached uniform. Red becomes 0.1 + 0.3 + 0.1 = 0.5, or 128,
    // green stays at 77, and blue becomes 0.25 * 255 = 63.75, or 64.
    state.uniforms.items[1] = makeUniform1f(n[1].c_str(), 0.3f);
    state.uniforms.items[6] = makeUniform1f(n[6].c_str(), 0.25f);
    device.draw(smallTarget.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadVertexCount}, state);
    EXPECT_EQ(checkColumns(readPixels(smallTarget.framebuffer, 2, 2), 2, 0, 2, {128, 77, 64, 255}), "");
}

TEST_F(DrawPixelsTest, RebuildingTheProgramInUseDrawsWithTheNewOne) {
    prepareColourQuad(2, 1, 0, 0, 1);
    drawQuad(target.renderTarget());
    EXPECT_EQ(targetColourIs({255, 0, 0, 255}), "");

    // This shader has no uniform called colour, although the state still lists one. GL ignores a
    // value sent to a location that was not found, so the draw still works.
    const char* green = "#version 460\nout vec4 c;\nvoid main() { c = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    ShaderSource sources[2] = {{glenum::kVertexShader, kQuadVertexShader}, {glenum::kFragmentShader, green}};
    // The handle stays the same and was the current program, so comparing handles alone would keep
    // the old red program in use. The green result shows that the rebuild also makes the device
    // select the new one.
    device.buildProgram(colourProgram, sources);
    drawQuad(target.renderTarget());
    EXPECT_EQ(targetColourIs({0, 255, 0, 255}), "");
}

TEST_F(DrawPixelsTest, RefillingTheBoundMeshSetsItUpAgain) {
    prepareColourQuad(2, 1, 1, 0, 1);
    drawQuad(target.renderTarget());
    // New layout stride and an index buffer, for the mesh the device has just set up.
    static const VertexAttributeDesc kLayout[] = {{"position", 2, kAttributeFloat}, {"unused", 1, kAttributeFloat}};
    // Three floats for each vertex. The first two vertices lie outside the view and no index uses
    // them; indices 2 to 5 form the square. Reading this data with the old stride of 8, or without
    // the indices, would not fill the target.
    static const float kPadded[] = {5, 5, 9, 6, 6, 9, -1, -1, 9, 1, -1, 9, 1, 1, 9, -1, 1, 9};
    static const uint32_t kIndices[] = {2, 3, 5, 3, 4, 5};
    // The mesh is the one the device has bound. Its handle does not change, so the refill itself
    // must make the next draw set up buffers and attributes again.
    device.setMeshData(quadMesh, glenum::kTriangles, kLayout, 2, 12, sizeof kPadded, kPadded, sizeof kIndices,
                       kIndices);
    // Removes the yellow of the first draw; without this the final check would pass even if the
    // second draw produced nothing.
    device.clear(target.framebuffer, 0, 0);
    startGlCallLog();
    drawQuad(target.renderTarget());
    // One call for each attribute of the new layout, position and unused; the old layout needed
    // just one.
    EXPECT_EQ(glCallCount("glVertexAttribPointer"), 2);
    EXPECT_EQ(glCallCount("glDrawElementsInstanced"), 1);
    stopGlCallLog();
    EXPECT_EQ(targetColourIs({255, 255, 0, 255}), "");
}

TEST_F(DrawPixelsTest, ClearCoversTheWholeFramebufferWhateverTheViewport) {
    prepareColourQuad(4, 1, 1, 1, 1);
    // Leaves a viewport of a single pixel active and paints that pixel white. The clear must then
    // reach the other 15 pixels and also replace this one.
    drawQuad(RenderTarget{target.framebuffer, 0, 0, 1, 1});
    device.clear(target.framebuffer, 1.0f, 0.0f);
    EXPECT_EQ(targetColourIs({255, 0, 0, 0}, 0), "");
}

}  // namespace

}  // namespace velorin
