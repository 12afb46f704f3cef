#include "demo/shader_table.h"

#include <string>

#include "render/render_device.h"

namespace velorin {

ShaderTable::ShaderTable(RenderDevice& device, uint32_t lightProfiles)
    : device_(&device), lightProfiles_(lightProfiles) {}

namespace {

// The source with "#define LIGHT_PROFILES n" after its #version line (every source starts with one).
std::string withLightProfiles(const char* text, uint32_t lightProfiles) {
    std::string source(text ? text : "");
    const std::size_t lineEnd = source.find('\n');
    if (lineEnd == std::string::npos) return source;
    source.insert(lineEnd + 1, "#define LIGHT_PROFILES " + std::to_string(lightProfiles) + "\n");
    return source;
}

}  // namespace

bool ShaderTable::step(int32_t i) {
    if (i < 0 || i >= kShaderProgramCount) return false;
    const ShaderProgramEntry& row = kShaderPrograms[i];
    const ProgramHandle handle = device_->createProgram();
    programs_.programs[programIndex(row.slot)] = handle;
    const char* vertex = shaderSourceText(row.vertexSource);
    const char* fragment = shaderSourceText(row.fragmentSource);
    // Only a narrower set changes the text: with every profile the sources build as they are.
    const std::string narrowed =
        lightProfiles_ == kAllLightProfiles || !fragment ? std::string() : withLightProfiles(fragment, lightProfiles_);
    const ShaderSource sources[2] = {{glenum::kVertexShader, vertex},
                                     {glenum::kFragmentShader, narrowed.empty() ? fragment : narrowed.c_str()}};
    device_->buildProgram(handle, sources);
    return true;
}

}  // namespace velorin
