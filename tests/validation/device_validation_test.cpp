// The device's checks as a debug build has them (this program compiles the render layer with
// VELORIN_VALIDATION=1): a handle outside its table and a full table end the process naming the
// call; an overflowing uniform list and a shader that does not compile or link are reported with
// the call and the driver's log, and the call goes on as in a release build.
#include <gtest/gtest.h>

#include <string>

#include "platform/gl_lookup.h"
#include "platform/offscreen_context.h"
#include "render/render_device.h"
#include "render/render_state.h"
#include "render/uniform.h"

namespace velorin {

namespace {

// Stops a build without the checks at compile time, before its death tests could fail for a less
// obvious reason.
static_assert(kValidation, "this program tests the checks of a debug build");

// One offscreen context serves the whole process, opened by the first test that finds none, while
// each test gets a new device_. The handle numbers and the "made so far" counts in the expected
// messages rely on its tables starting empty.
class DeviceValidation : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child of a death test starts the program afresh and runs up to the
        // statement, instead of going on from a bare fork in which other threads are gone. It has
        // to be set before the first EXPECT_DEATH.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!offscreenContextIsOpen()) {
            prepareOffscreenEnvironment();
            const char* error = "";
            ASSERT_TRUE(openOffscreenContext(64, 64, &error)) << error;
        }
        ASSERT_TRUE(device_.init(lookupGlProc));
    }
    void TearDown() override { device_.releaseTables(); }
    RenderDevice device_;
};

// The vertex shader also serves the broken builds below, so their failure can only come from the
// fragment side.
const char kVertex[] = "#version 460\nvoid main() { gl_Position = vec4(0.0); }\n";
const char kFragment[] = "#version 460\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";

}  // namespace

TEST_F(DeviceValidation, AHandleOutsideItsTableEndsTheProcessNamingTheCall) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture and get the device as an
        // argument.
        void (*call)(RenderDevice& device);
        const char* message;
    };
    // Handles count from 0: with 1 texture made only handle 0 is valid, and with no mesh made even
    // 0 is refused.
    const Case cases[] = {
        {"texture past the table",
         [](RenderDevice& d) {
             d.createTexture();
             d.setTextureImage(TextureHandle{3}, 1, 1, kTextureRgba8, nullptr, &kDefaultSampler);
         },
         "velorin: RenderDevice::setTextureImage: texture handle 3 is not one of the 1 made so far"},
        {"mesh never made",
         [](RenderDevice& d) { d.setMeshData(MeshHandle{0}, 0, nullptr, 0, 0, 0, nullptr, 0, nullptr); },
         "velorin: RenderDevice::setMeshData: mesh handle 0 is not one of the 0 made so far"},
        {"program past the table",
         [](RenderDevice& d) {
             const ShaderSource sources[2] = {{glenum::kVertexShader, kVertex}, {glenum::kFragmentShader, kFragment}};
             d.buildProgram(ProgramHandle{7}, sources);
         },
         "velorin: RenderDevice::buildProgram: program handle 7 is not one of the 0 made so far"},
        {"draw of a mesh never made",
         [](RenderDevice& d) {
             RenderState state;
             d.draw(RenderTarget{FramebufferHandle{}, 0, 0, 4, 4}, rasterNoDepth, GeometryRef{MeshHandle{2}, 3}, state);
         },
         "velorin: RenderDevice::(bindMesh|draw): mesh handle 2 is not one of the 0 made so far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in a child process, so the texture made in the first row never
        // reaches this device_. The message is a regular expression searched for in the child's
        // stderr, which lets the draw row accept either bindMesh or draw.
        EXPECT_DEATH(c.call(device_), c.message);
    }
}

TEST_F(DeviceValidation, AFullTableEndsTheProcessNamingTheCall) {
    // The <= asks for one more than fits: i from 0 to 256 makes 257 requests, and the last must
    // end the process. The parentheses are escaped because the message is a regular expression.
    EXPECT_DEATH(
        {
            for (int i = 0; i <= RenderDevice::kMeshCapacity; ++i) device_.createMesh();
        },
        "velorin: RenderDevice::createMesh: the mesh table is full \\(256 records\\)");
    EXPECT_DEATH(
        {
            for (int i = 0; i <= RenderDevice::kTextureCapacity; ++i) device_.createTexture();
        },
        "velorin: RenderDevice::createTexture: the texture table is full \\(512 records\\)");
}

TEST_F(DeviceValidation, AnOverflowingUniformListIsReportedAndDropsAsInARelease) {
    RenderState state;
    ::testing::internal::CaptureStderr();
    // Each add takes a slot although the name repeats, so these 84 entries fill the list exactly.
    for (int k = 0; k < UniformList::kCapacity; ++k) state.uniforms.add(makeUniformInt("n", k));
    const std::string quiet = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    // The 85th entry, captured separately so that its report can be compared whole.
    state.uniforms.add(makeUniform1f("lightColors[13]", 1.0f));
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, "") << "a list within its capacity is not reported";
    EXPECT_EQ(report,
              "velorin: UniformList::add: the list already holds its 84 uniforms; \"lightColors[13]\" is "
              "dropped\n");
    EXPECT_EQ(state.uniforms.count, UniformList::kCapacity);
}

TEST_F(DeviceValidation, BuildLogsNameTheProgramAndTheStage) {
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* expected;  // empty: nothing is printed
    };
    const char brokenFragment[] = "#version 460\nout vec4 colour;\nvoid main() { colour = undefinedName; }\n";
    // missing() is declared but has no body, which is legal to compile and fails only at link.
    const char unlinkable[] = "#version 460\nout vec4 colour;\nvec4 missing();\nvoid main() { colour = missing(); }\n";
    // The order of the rows matters: each makes the next program on a new device, so they are
    // programs 0, 1 and 2, as the messages say.
    const Case cases[] = {
        {"good", kVertex, kFragment, ""},
        {"fragment does not compile", kVertex, brokenFragment,
         "velorin: RenderDevice::buildProgram: program 1: the fragment shader does not compile:\n"},
        {"does not link", kVertex, unlinkable, "velorin: RenderDevice::buildProgram: program 2 does not link:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramHandle program = device_.createProgram();
        const ShaderSource sources[2] = {{glenum::kVertexShader, c.vertex}, {glenum::kFragmentShader, c.fragment}};
        ::testing::internal::CaptureStderr();
        device_.buildProgram(program, sources);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        if (*c.expected == '\0') {
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(printed.rfind(c.expected, 0), 0u) << printed;
            // The log's wording differs between drivers, so only its presence is checked.
            EXPECT_GT(printed.size(), std::string(c.expected).size()) << "the driver's log follows";
        }
    }
}

}  // namespace velorin
