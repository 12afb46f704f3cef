#include "support/gl_fixture.h"

#include "platform/offscreen_context.h"

bool ensureGlContext() {
    if (offscreenContextIsOpen()) return true;
    const char* error = "";
    if (!openOffscreenContext(GlTest::kWidth, GlTest::kHeight, &error)) {
        ADD_FAILURE() << "no offscreen OpenGL context: " << error;
        return false;
    }
    return true;
}

void GlTest::SetUpTestSuite() { ensureGlContext(); }
