/*
 * Renders GLSL into RGBA32F offscreen targets and hands the pixels back as floats for tests to
 * check. A probe snippet is wrapped in a generated fragment shader that handles one case per
 * pixel, while surface and full-screen sources are looked up among the embedded shaders and share
 * one draw-and-read helper. Every path goes through the fixture's device, so SetUp() has to
 * succeed before any of them is used. A snippet that does not build, or an embedded source that is
 * not found, is recorded as a test failure and yields an empty vector.
 */
#include "glsl_probe.h"
#include "platform/gl_lookup.h"

#include <fstream>
#include <sstream>

#include "math/mat4.h"
#include "render/diagnostics/readback.h"
#include "render/diagnostics/shader_check.h"
#include "render/offscreen_target.h"
#include "shaders/embedded_shaders.h"

namespace velorin {

namespace {

// Positions go to clip space unchanged, so a quad with corners at -1 and 1 covers the whole
// target.
const char* const kProbeVertexShader = R"(#version 460
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

const VertexAttributeDesc kPositionLayout[] = {{"position", 2, kAttributeFloat}};

// The probes' quads as the device draws every quad: two triangles, split as geometry/quad_triangles.h splits.
const uint32_t kQuadTriangles[] = {0, 1, 3, 1, 2, 3};
// Passed as the index count of every draw here, so it must change together with kQuadTriangles.
constexpr int kQuadTriangleCount = 6;
// Interleaved as 3 + 3 + 4 + 2 = 12 floats, which is the 48-byte stride in runSurface(); the order
// must match the columns of its vertex rows.
const VertexAttributeDesc kSurfaceLayout[] = {{"vertexPosition", 3, kAttributeFloat},
                                              {"vertexNormal", 3, kAttributeFloat},
                                              {"vertexTangent", 4, kAttributeFloat},
                                              {"vertexTexCoord", 2, kAttributeFloat}};
const VertexAttributeDesc kQuadLayout[] = {{"vertexPosition", 2, kAttributeFloat},
                                           {"vertexTexCoord", 2, kAttributeFloat}};

// The build expands includes when it embeds the sources; probes read the snippets from the tree
// and expand them the same way.
bool expandIncludes(const std::string& text, std::string& out, std::string& error, int depth = 0) {
    // Stops a snippet that includes itself from recursing without end. The caller's text is depth
    // 0, so files may nest eight levels deep and the ninth fails. Nothing remembers what was
    // already included: a file named twice is pasted twice.
    if (depth > 8) {
        error = "includes nested too deeply";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t p = line.find_first_not_of(" \t");
        // Only a directive that comes first on its line, after spaces or tabs, is expanded;
        // anything else is copied through as it stands.
        if (p != std::string::npos && line.compare(p, 8, "#include") == 0) {
            std::size_t a = line.find('"', p);
            // A missing first quote is passed on as npos, because npos + 1 would wrap to 0 and
            // search from the start of the line. One check of b then covers both quotes. For
            // #include "lib/brdf.glsl", a is 9 and b is 23, so the path is the 13 characters
            // between them.
            std::size_t b = a == std::string::npos ? a : line.find('"', a + 1);
            if (b == std::string::npos) {
                error = "malformed include: " + line;
                return false;
            }
            // Paths are resolved from src/shaders, even inside a nested snippet, and not from the
            // folder of the including file.
            std::string path = std::string(VELORIN_SOURCE_DIR) + "/src/shaders/" + line.substr(a + 1, b - a - 1);
            std::ifstream file(path);
            if (!file) {
                error = "cannot read " + path;
                return false;
            }
            std::stringstream content;
            content << file.rdbuf();
            // The nested text is appended to the same output, in place of the directive line.
            // After a failure the output holds a partial expansion and must not be used.
            if (!expandIncludes(content.str(), out, error, depth + 1)) return false;
            continue;
        }
        out += line;
        // getline drops the line end, so it is put back even after a last line that had none;
        // whatever is appended next starts on its own line.
        out += '\n';
    }
    return true;
}

}  // namespace

void GlslProbeTest::SetUp() {
    // The context has to exist before the device looks up its GL functions. A fatal failure here
    // skips the test body, though TearDown() still runs.
    ASSERT_TRUE(ensureGlContext());
    ASSERT_TRUE(device.init(lookupGlProc));
    initRasterStatePresets();
}

void GlslProbeTest::TearDown() { device.releaseTables(); }

std::vector<ProbeResult> GlslProbeTest::run(const std::string& includes, const std::string& body,
                                            const std::vector<ProbeInputs>& cases, const std::vector<Uniform>& extra) {
    const int count = static_cast<int>(cases.size());
    // GLSL wants the version directive ahead of all other code, so it is written before the
    // expanded snippets.
    std::string source = "#version 460\n";
    std::string error;
    if (!expandIncludes(includes, source, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    // Pixel k has its centre at x = k + 0.5, which int() cuts to k: 2.5 selects case 2. The body
    // is pasted inside main(), so functions and uniforms it needs must come in through the
    // includes. Components it leaves unassigned read as 0.
    source +=
        "uniform sampler2D probeInputs;\n"
        "layout(location = 0) out vec4 probeResult;\n"
        "void main() {\n"
        "    int k = int(gl_FragCoord.x);\n"
        "    vec4 in0 = texelFetch(probeInputs, ivec2(k, 0), 0);\n"
        "    vec4 in1 = texelFetch(probeInputs, ivec2(k, 1), 0);\n"
        "    vec4 in2 = texelFetch(probeInputs, ivec2(k, 2), 0);\n"
        "    vec4 in3 = texelFetch(probeInputs, ivec2(k, 3), 0);\n"
        "    vec4 result = vec4(0.0);\n" +
        body +
        "\n    probeResult = result;\n"
        "}\n";

    // Build once with diagnostics so that a broken probe reports the driver's log.
    std::string log;
    unsigned vs = compileShaderChecked(ShaderStage::Vertex, kProbeVertexShader, log);
    unsigned fs = compileShaderChecked(ShaderStage::Fragment, source.c_str(), log);
    // Linking is skipped when a stage failed, so a zero here stands for a compile or a link
    // failure and one test below handles both.
    unsigned checked = (vs && fs) ? linkProgramChecked(vs, fs, log) : 0u;
    deleteShaderObject(vs);
    deleteShaderObject(fs);
    deleteProgramObject(checked);
    if (checked == 0) {
        // The expanded source follows the log so that the driver's line numbers can be matched to
        // it.
        ADD_FAILURE() << "probe does not build:\n" << log << "\n" << source;
        return {};
    }

    const ProgramHandle program = device.createProgram();
    ShaderSource sources[2] = {{glenum::kVertexShader, kProbeVertexShader}, {glenum::kFragmentShader, source.c_str()}};
    device.buildProgram(program, sources);

    // Row r of the input texture holds vec4 in<r> of every case.
    std::vector<float> texels(static_cast<size_t>(count) * 16);
    // The texel in column k of row r starts at float (r * count + k) * 4. With 3 cases, in1.x of
    // case 2 goes to (1 * 3 + 2) * 4 = 20 and comes from cases[2][4].
    for (int k = 0; k < count; ++k)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) texels[(static_cast<size_t>(r) * count + k) * 4 + c] = cases[k][r * 4 + c];
    const TextureHandle inputs = device.createTexture();
    // texelFetch() takes exact texels, so the sampler's filtering cannot mix neighbouring cases.
    device.setTextureImage(inputs, count, 4, kTextureRgba32F, texels.data(), &kDefaultSampler);

    static const float kQuad[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    const MeshHandle mesh = device.createMesh();
    device.setMeshData(mesh, glenum::kTriangles, kPositionLayout, 1, 8, sizeof kQuad, kQuad, sizeof kQuadTriangles,
                       kQuadTriangles);

    OffscreenTarget target;
    const TextureFormat formats[] = {kTextureRgba32F};
    // One row with a pixel per case, so the driver's largest texture size limits the number of
    // cases. The float format keeps negative results and those above 1.
    target.init(device, count, 1, 1, nullptr, formats);

    RenderState state;
    state.program = program;
    state.uniforms.add(makeUniformTexture("probeInputs", inputs));
    for (const Uniform& u : extra) state.uniforms.add(u);
    device.draw(target.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadTriangleCount}, state);

    std::vector<ProbeResult> results(static_cast<size_t>(count));
    device.bindFramebuffer(target.framebuffer);
    finishGpuWork();
    // The arrays lie one after another in the vector, so the read fills them as one run of count *
    // 4 floats, result k belonging to case k.
    readFramebufferRgba32f(0, 0, count, 1, results.data()->data());
    return results;
}

TextureHandle GlslProbeTest::makeTexture(int width, int height, const std::vector<float>& rgba) {
    const TextureHandle texture = device.createTexture();
    // Only the pointer is handed over, so rgba must already hold width * height * 4 floats.
    device.setTextureImage(texture, width, height, kTextureRgba32F, rgba.data(), &kDefaultSampler);
    return texture;
}

TextureHandle GlslProbeTest::makeArrayTexture(int width, int height, int layers, const std::vector<float>& rgba) {
    const TextureHandle texture = device.createTexture();
    // Needs width * height * layers * 4 floats, again with no length passed along.
    device.setTextureArrayImage(texture, width, height, layers, kTextureRgba32F, rgba.data(), kDefaultSampler);
    return texture;
}

TextureHandle GlslProbeTest::makeFlatTexture(int width, int height, float r, float g, float b, float a) {
    std::vector<float> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    return makeTexture(width, height, rgba);
}

namespace {

Mat4 identityMatrix() {
    Mat4 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    return m;
}

// Draws the quad once and returns one attachment. The format list has four entries, so outputs
// must be 1 to 4 and readOutput must stay below outputs.
std::vector<float> drawAndRead(RenderDevice& device, ProgramHandle program, MeshHandle mesh, int width, int height,
                               int outputs, int readOutput, const std::vector<Uniform>& standard,
                               const std::vector<Uniform>& uniforms) {
    OffscreenTarget target;
    const TextureFormat formats[] = {kTextureRgba32F, kTextureRgba32F, kTextureRgba32F, kTextureRgba32F};
    target.init(device, width, height, outputs, nullptr, formats);
    RenderState state;
    state.program = program;
    for (const Uniform& u : standard) state.uniforms.add(u);
    for (const Uniform& u : uniforms) state.uniforms.add(u);
    device.draw(target.renderTarget(), rasterNoDepth, GeometryRef{mesh, kQuadTriangleCount}, state);

    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    device.bindFramebuffer(target.framebuffer);
    finishGpuWork();
    // The read attachment is state of the bound framebuffer, so it is chosen after the bind, then
    // set back to 0 once the pixels are read.
    setReadAttachment(readOutput);
    readFramebufferRgba32f(0, 0, width, height, pixels.data());
    setReadAttachment(0);
    return pixels;
}

ProgramHandle buildEmbeddedProgram(RenderDevice& device, const char* vertexFile, const char* fragmentFile) {
    const char* vertex = findEmbeddedShader(vertexFile);
    const char* fragment = findEmbeddedShader(fragmentFile);
    // Checks only that both sources exist; the callers test the returned handle with valid() and
    // stop before creating a mesh.
    if (!vertex || !fragment) {
        ADD_FAILURE() << "not embedded: " << vertexFile << " / " << fragmentFile;
        return ProgramHandle{};
    }
    const ProgramHandle program = device.createProgram();
    ShaderSource sources[2] = {{glenum::kVertexShader, vertex}, {glenum::kFragmentShader, fragment}};
    device.buildProgram(program, sources);
    return program;
}

}  // namespace

std::vector<float> GlslProbeTest::runSurface(const char* vertexFile, const char* fragmentFile, int width, int height,
                                             const std::vector<Uniform>& uniforms) {
    const ProgramHandle program = buildEmbeddedProgram(device, vertexFile, fragmentFile);
    if (!program.valid()) return {};
    // Each row is position, normal, tangent, uv. The uv grows with x and y, from (0, 0) at (-1,
    // -1) to (1, 1) at (1, 1), so the first pixel returned lies next to uv (0, 0).
    static const float kQuad[] = {
        -1, -1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0,  //
        1,  -1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0,  //
        1,  1,  0, 0, 0, 1, 1, 0, 0, 1, 1, 1,  //
        -1, 1,  0, 0, 0, 1, 1, 0, 0, 1, 0, 1,
    };
    const MeshHandle mesh = device.createMesh();
    device.setMeshData(mesh, glenum::kTriangles, kSurfaceLayout, 4, 48, sizeof kQuad, kQuad, sizeof kQuadTriangles,
                       kQuadTriangles);

    // Eye at (0, 0, 2): view = translation by -2 along z; orthographic x, y; depth 0 at the quad.
    Mat4 view = identityMatrix();
    // Elements 12 to 14 hold the translation.
    view.m[14] = -2;
    Mat4 projection = identityMatrix();
    // Clip z is 0.1 * z + 0.2: the quad at view z = -2 gives -0.2 + 0.2 = 0. w stays 1, so x and y
    // keep their -1 to 1 range and fill the target.
    projection.m[10] = 0.1f;
    projection.m[14] = 0.2f;
    return drawAndRead(device, program, mesh, width, height, 1, 0,
                       {makeUniformMat4("cs_from_vs", projection), makeUniformMat4("vs_from_os", view),
                        makeUniformMat4("vs_from_ws", view), makeUniformMat4("ws_from_os", identityMatrix())},
                       uniforms);
}

std::vector<float> GlslProbeTest::runFullscreen(const char* fileName, int width, int height,
                                                const std::vector<Uniform>& uniforms, int outputs, int readOutput) {
    const ProgramHandle program = buildEmbeddedProgram(device, "00_fullscreen_vs.glsl", fileName);
    if (!program.valid()) return {};

    // The unit-square quad: screen y runs down, texture v runs up, as in the mesh table's quad.
    static const float kQuad[] = {0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1};
    const MeshHandle mesh = device.createMesh();
    device.setMeshData(mesh, glenum::kTriangles, kQuadLayout, 2, 16, sizeof kQuad, kQuad, sizeof kQuadTriangles,
                       kQuadTriangles);

    // Unit-square screen projection: x' = 2x - 1, y' = 1 - 2y, z' = -z.
    Mat4 screen{};
    // The first vertex (0, 1) maps to (-1, -1), the bottom left, and carries uv (0, 0); the third,
    // (1, 0), maps to (1, 1) with uv (1, 1). The flip in y thus leaves v rising with the rows that
    // are read back.
    screen.m[0] = 2;
    screen.m[5] = -2;
    screen.m[10] = -1;
    screen.m[12] = -1;
    screen.m[13] = 1;
    screen.m[15] = 1;
    return drawAndRead(
        device, program, mesh, width, height, outputs, readOutput,
        {makeUniformMat4("cs_from_vs", screen), makeUniformMat4("vs_from_os", identityMatrix()),
         makeUniform2f("resolution", static_cast<float>(width), static_cast<float>(height)),
         makeUniform2f("invResolution", 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)),
         makeUniform2f("center", 0.5f, 0.5f)},
        uniforms);
}

}  // namespace velorin
