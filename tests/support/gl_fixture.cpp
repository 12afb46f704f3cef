#include "support/gl_fixture.h"

#include "platform/gl_lookup.h"
#include "platform/offscreen_context.h"
#include "render/gl_entry_points.h"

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
    return true;
}

void GlTest::SetUpTestSuite() { ensureGlContext(); }
