// The GLSL sources of the system and the programs built from them.
#include "demo/shader_table.h"
#include "shaders/embedded_shaders.h"

namespace {

const char* const kShaderSourceFiles[kShaderSourceCount] = {
    "00_fullscreen_vs.glsl",
    "01_loading_bar_fs.glsl",
    "02_bloom_downsample_fs.glsl",
    "03_bloom_upsample_fs.glsl",
    "04_fxaa_fs.glsl",
    "05_copy_fs.glsl",
    "06_grading_fs.glsl",
    "07_anaglyph_fs.glsl",
    "08_coc_fs.glsl",
    "09_coc_dilate_fs.glsl",
    "10_dof_blur1_fs.glsl",
    "11_dof_blur2_fs.glsl",
    "12_dof_composite_fs.glsl",
    "13_overlay_fs.glsl",
    "14_overlay_shadow_fs.glsl",
    "15_gaussian_blur_fs.glsl",
    "16_volumetric_fs.glsl",
    "17_depth_aware_blur_fs.glsl",
    "18_surface_vs.glsl",
    "19_lit_constant_fs.glsl",
    "20_shadow_moments_fs.glsl",
    "21_surface_notangent_vs.glsl",
    "22_lit_constant_emission_fs.glsl",
    "23_lit_textured_parallax_fs.glsl",
    "24_lit_textured_ao_fs.glsl",
    "25_lit_textured_emission_fs.glsl",
    "26_lit_textured_parallax_emission_fs.glsl",
};

}  // namespace

const ShaderProgramEntry kShaderPrograms[kShaderProgramCount] = {
    {0, 0, 1},     // loading bar
    {1, 0, 2},     // bloom downsample
    {2, 0, 3},     // bloom upsample
    {3, 0, 4},     // anti-aliasing with grain
    {4, 0, 5},     // texture copy
    {5, 0, 6},     // bloom composite, tone mapping and grading
    {6, 0, 7},     // red/cyan anaglyph
    {7, 0, 8},     // circle of confusion
    {8, 0, 9},     // circle-of-confusion dilation
    {9, 0, 10},    // depth-of-field blur, first pass
    {10, 0, 11},   // depth-of-field blur, second pass
    {11, 0, 12},   // depth-of-field composite
    {12, 0, 13},   // overlay image
    {13, 0, 14},   // overlay with colours and drop shadow
    {14, 0, 15},   // directional Gaussian blur
    {15, 0, 16},   // volumetric light scattering
    {16, 0, 17},   // depth-aware directional blur
    {17, 18, 19},  // lit surface, constant material
    {18, 18, 20},  // shadow moments
    {19, 21, 22},  // constant material with emission, no tangents
    {20, 21, 20},  // shadow moments, no tangents
    {21, 18, 23},  // textured, normal map and parallax
    {22, 18, 24},  // textured, normal map, parallax and ambient occlusion
    {23, 21, 19},  // constant material, no tangents
    {24, 18, 25},  // textured with emission texture
    {25, 18, 26},  // textured, normal map, parallax and constant emission
};

const char* shaderSourceFileName(int32_t source) { return kShaderSourceFiles[source]; }

const char* shaderSourceText(int32_t source) { return findEmbeddedShader(kShaderSourceFiles[source]); }
