/*
 * Converts the size to float before inverting it, so 1280 x 720 yields 1/1280 and 1/720 instead of
 * integer zeros; both dimensions must be nonzero.
 */
#include "render/screen_uniforms.h"

#include "math/mat4.h"
#include "render/uniform.h"

void addScreenUniforms(UniformList& list, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    list.add(makeUniformMat4("cs_from_vs", screenProjection()));
    list.add(makeUniformMat4("vs_from_os", identity()));
    list.add(makeUniform2f("resolution", w, h));
    list.add(makeUniform2f("invResolution", 1.0f / w, 1.0f / h));
    list.add(makeUniform2f("center", 0.5f, 0.5f));
}
