// The eight texture sets and the files of the photographic ones.
#include "demo/float_image.h"
#include "demo/image_file.h"
#include "demo/random_texture.h"
#include "demo/texture_generation.h"
#include "demo/texture_set.h"
#include "math/hash.h"

namespace velorin {

namespace {

// Describes each texture set as a row of data: a fill function, a picture size and the way its
// float channels are split into textures. For a photographic set, the file list says which
// channels of the shared image each file fills, and the row's channel counts later cut that image
// into consecutive textures. The two must agree, because the upload finds a texture's first
// channel by adding up the counts before it. Set 0 has no files and is computed instead.
#define VELORIN_TEXTURES "textures/"

// After the name come the channel count, the first channel and the sRGB flag. The ranges join
// without gaps: 0-2, 3, 4-6 and 7, so eight channels in all.
const TextureFileEntry kAsphaltFiles[] = {
    {VELORIN_TEXTURES "asphalt_02_diff_2k.jpg", 3, 0, true},
    {VELORIN_TEXTURES "asphalt_02_rough_2k.jpg", 1, 3, false},
    {VELORIN_TEXTURES "asphalt_02_nor_gl_2k.jpg", 3, 4, false},
    {VELORIN_TEXTURES "asphalt_02_disp_2k.jpg", 1, 7, false},
};
// The fifth file adds channel 8, which becomes a texture of its own.
const TextureFileEntry kConcreteWallFiles[] = {
    {VELORIN_TEXTURES "concrete_wall_009_diff_2k.jpg", 3, 0, true},
    {VELORIN_TEXTURES "concrete_wall_009_rough_2k.jpg", 1, 3, false},
    {VELORIN_TEXTURES "concrete_wall_009_nor_gl_2k.jpg", 3, 4, false},
    {VELORIN_TEXTURES "concrete_wall_009_disp_2k.jpg", 1, 7, false},
    {VELORIN_TEXTURES "concrete_wall_009_ao_2k.jpg", 1, 8, true},
};
const TextureFileEntry kDirtFiles[] = {
    {VELORIN_TEXTURES "dirt_diff_2k.jpg", 3, 0, true},    {VELORIN_TEXTURES "dirt_rough_2k.jpg", 1, 3, false},
    {VELORIN_TEXTURES "dirt_nor_gl_2k.jpg", 3, 4, false}, {VELORIN_TEXTURES "dirt_disp_2k.jpg", 1, 7, false},
    {VELORIN_TEXTURES "dirt_ao_2k.jpg", 1, 8, true},
};
const TextureFileEntry kSparseGrassFiles[] = {
    {VELORIN_TEXTURES "sparse_grass_diff_2k.jpg", 3, 0, true},
    {VELORIN_TEXTURES "sparse_grass_rough_2k.jpg", 1, 3, false},
    {VELORIN_TEXTURES "sparse_grass_nor_gl_2k.jpg", 3, 4, false},
    {VELORIN_TEXTURES "sparse_grass_disp_2k.jpg", 1, 7, false},
    {VELORIN_TEXTURES "sparse_grass_ao_2k.jpg", 1, 8, true},
};
const TextureFileEntry kGrassFiles[] = {
    {VELORIN_TEXTURES "Grass001_2K_Color.jpg", 3, 0, true},
    {VELORIN_TEXTURES "Grass001_2K_Roughness.jpg", 1, 3, false},
    {VELORIN_TEXTURES "Grass001_2K_NormalGL.jpg", 3, 4, false},
    {VELORIN_TEXTURES "Grass001_2K_Displacement.jpg", 1, 7, false},
    {VELORIN_TEXTURES "Grass001_2K_AmbientOcclusion.jpg", 1, 8, true},
};
const TextureFileEntry kRoughWoodFiles[] = {
    {VELORIN_TEXTURES "rough_wood_diff_1k.jpg", 3, 0, true},
    {VELORIN_TEXTURES "rough_wood_rough_modulated_1k.jpg", 1, 3, false},
    {VELORIN_TEXTURES "rough_wood_nor_gl_1k.jpg", 3, 4, false},
    {VELORIN_TEXTURES "rough_wood_disp_1k.jpg", 1, 7, false},
    {VELORIN_TEXTURES "rough_wood_ao_1k.jpg", 1, 8, true},
};
// The exit sign twice: colour and emission of the same picture.
const TextureFileEntry kExitSignFiles[] = {
    {VELORIN_TEXTURES "Notausgang.png", 3, 0, true},
    {VELORIN_TEXTURES "Notausgang.png", 3, 3, true},
};

#undef VELORIN_TEXTURES

// N is deduced from the array, so a file added to a list is loaded without changing a count here.
template <int N>
void loadFiles(FloatImage& image, const char* root, const TextureFileEntry (&files)[N]) {
    for (const TextureFileEntry& f : files)
        loadImageChannels(AssetPath(root, f.name).c_str(), f.channelCount, f.srgb, image, f.firstChannel);
}

// The root goes unused; the parameter is there so that the function fits the same table column as
// the file loaders.
void loadRandomTexture(FloatImage& image, const char*) {
    // The noise's permutation table is built lazily; build it here, before the workers share it.
    perm(0);
    generateParallel(image, randomTexturePixel);
}
void loadAsphalt(FloatImage& image, const char* root) { loadFiles(image, root, kAsphaltFiles); }
void loadConcreteWall(FloatImage& image, const char* root) { loadFiles(image, root, kConcreteWallFiles); }
void loadDirt(FloatImage& image, const char* root) { loadFiles(image, root, kDirtFiles); }
void loadSparseGrass(FloatImage& image, const char* root) { loadFiles(image, root, kSparseGrassFiles); }
void loadGrass(FloatImage& image, const char* root) { loadFiles(image, root, kGrassFiles); }
void loadRoughWood(FloatImage& image, const char* root) { loadFiles(image, root, kRoughWoodFiles); }
void loadExitSign(FloatImage& image, const char* root) { loadFiles(image, root, kExitSignFiles); }

const int32_t kRandomChannels[] = {4};
const int32_t kAsphaltChannels[] = {3, 1, 4};
// Channels 4-7 form one texture, normal in the first three and displacement in the fourth: 3 + 1 +
// 4 + 1 covers the nine channels of a five-file list.
const int32_t kPhotoChannels[] = {3, 1, 4, 1};
const int32_t kExitSignChannels[] = {3, 3};

// The row index is the set number and must match the cases of textureSetFiles. The fourth value
// has to equal the length of the channel array beside it, since the upload loop reads that many
// counts.
const TextureSetJob kTextureSets[kTextureSetCount] = {
    {loadRandomTexture, 256, 256, 1, kRandomChannels}, {loadAsphalt, 2048, 2048, 3, kAsphaltChannels},
    {loadConcreteWall, 2048, 2048, 4, kPhotoChannels}, {loadDirt, 2048, 2048, 4, kPhotoChannels},
    {loadSparseGrass, 2048, 2048, 4, kPhotoChannels},  {loadGrass, 2048, 2048, 4, kPhotoChannels},
    {loadRoughWood, 1024, 1024, 4, kPhotoChannels},    {loadExitSign, 1024, 512, 2, kExitSignChannels},
};

}  // namespace

// The index is not checked; callers must pass 0 to kTextureSetCount - 1.
const TextureSetJob& textureSetRow(int32_t set) { return kTextureSets[set]; }

// The counts are written by hand and must follow the array lengths.
TextureFileList textureSetFiles(int32_t set) {
    switch (set) {
    case 1:
        return {kAsphaltFiles, 4};
    case 2:
        return {kConcreteWallFiles, 5};
    case 3:
        return {kDirtFiles, 5};
    case 4:
        return {kSparseGrassFiles, 5};
    case 5:
        return {kGrassFiles, 5};
    case 6:
        return {kRoughWoodFiles, 5};
    case 7:
        return {kExitSignFiles, 2};
    // Set 0, like a number outside the table, gets an empty list.
    default:
        return {nullptr, 0};
    }
}

}  // namespace velorin
