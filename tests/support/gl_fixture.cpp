#include "support/gl_fixture.h"

#include "platform/gl_lookup.h"
#include "platform/offscreen_context.h"
#include "render/diagnostics/gl_error_log.h"
#include "render/gl_proc.h"

namespace velorin {

namespace {

// Fails every test during which (or since the test before it) the driver reported a GL error,
// whatever fixture the test uses: a GL error is a call that did not do what the code says, even
// when the pixels a test reads happen to look right.
class GlErrorCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (glErrorCount() == 0) return;
        ADD_FAILURE() << glErrorCount() << " OpenGL error(s) reported by the driver:\n" << describeGlErrors();
        clearGlErrors();
    }
};

}  // namespace

bool ensureGlContext() {
    if (offscreenContextIsOpen()) return true;
    const char* error = "";
    if (!openOffscreenContext(GlTest::kWidth, GlTest::kHeight, &error)) {
        ADD_FAILURE() << "no offscreen OpenGL context: " << error;
        return false;
    }
    // The diagnostics (shader checks, state inspection) reach GL through the lookup the entry points
    // were loaded with, so a test that never starts a device still has it.
    loadGlEntryPoints(lookupGlProc);
    if (!startGlErrorLog(lookupGlProc)) {
        ADD_FAILURE() << "the offscreen OpenGL context offers no debug output to check its errors with";
        return false;
    }
    // Failures raised when a test ends are counted against that test; gtest owns the listener.
    ::testing::UnitTest::GetInstance()->listeners().Append(new GlErrorCheck);
    return true;
}

void GlTest::SetUpTestSuite() { ensureGlContext(); }

}  // namespace velorin
