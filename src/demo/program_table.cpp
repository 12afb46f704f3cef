/*
 * Finds a shader's embedded text by its file name.
 */
#include "demo/program_table.h"

#include "shaders/embedded_shaders.h"

namespace velorin {

// Passing Count would index past the name table.
const char* shaderSourceText(ShaderFile source) { return findEmbeddedShader(shaderSourceFileName(source)); }

}  // namespace velorin
