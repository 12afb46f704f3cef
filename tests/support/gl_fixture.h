#pragma once

#include <gtest/gtest.h>

#include "support/handle_printing.h"

namespace velorin {

// Base for tests that need an OpenGL 4.6 compatibility context. The context is offscreen (no
// display needed), opened once per test process and shared by every GL test in it. A machine
// without any GL driver fails the test rather than skipping it: the suite must really run GL.
// Once the context is open, any error the driver reports through its debug output fails the test
// it happened in (render/gl_error_log.h).
class GlTest : public ::testing::Test {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

protected:
    static void SetUpTestSuite();
};

// Opens the shared offscreen context if needed; false (with a gtest failure) when impossible.
bool ensureGlContext();

}  // namespace velorin
