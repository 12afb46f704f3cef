#include "demo/shader_table.h"

#include "render/render_device.h"

namespace velorin {

ShaderTable::ShaderTable(RenderDevice& device) : device_(&device) {}

bool ShaderTable::step(int32_t i) {
    if (i < 0 || i >= kShaderProgramCount) return false;
    const ShaderProgramEntry& row = kShaderPrograms[i];
    const ProgramHandle handle = device_->createProgram();
    programs_.programs[programIndex(row.slot)] = handle;
    const ShaderSource sources[2] = {{glenum::kVertexShader, shaderSourceText(row.vertexSource)},
                                     {glenum::kFragmentShader, shaderSourceText(row.fragmentSource)}};
    device_->buildProgram(handle, sources);
    return true;
}

}  // namespace velorin
