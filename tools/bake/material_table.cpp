#include "material.h"
#include "material_generators.h"

namespace velorin {

namespace bake {

// Depths are chosen per material: asphalt and concrete are nearly flat, dirt and grass deep.
// clang-format off
const MaterialRecipe kMaterialRecipes[] = {
    {"asphalt", 2048, asphaltPixel, {10.0f, 0.9f, 0.5f},
     "asphalt_02_diff_2k.jpg", "asphalt_02_rough_2k.jpg", "asphalt_02_nor_gl_2k.jpg", "asphalt_02_disp_2k.jpg",
     nullptr},
    {"concrete wall", 2048, concretePixel, {14.0f, 0.7f, 0.3f},
     "concrete_wall_009_diff_2k.jpg", "concrete_wall_009_rough_2k.jpg", "concrete_wall_009_nor_gl_2k.jpg",
     "concrete_wall_009_disp_2k.jpg", "concrete_wall_009_ao_2k.jpg"},
    {"dirt", 2048, dirtPixel, {40.0f, 0.5f, 0.4f},
     "dirt_diff_2k.jpg", "dirt_rough_2k.jpg", "dirt_nor_gl_2k.jpg", "dirt_disp_2k.jpg", "dirt_ao_2k.jpg"},
    {"sparse grass", 2048, sparseGrassPixel, {50.0f, 0.3f, 0.4f},
     "sparse_grass_diff_2k.jpg", "sparse_grass_rough_2k.jpg", "sparse_grass_nor_gl_2k.jpg",
     "sparse_grass_disp_2k.jpg", "sparse_grass_ao_2k.jpg"},
    {"grass", 2048, grassPixel, {60.0f, 0.18f, 0.35f},
     "Grass001_2K_Color.jpg", "Grass001_2K_Roughness.jpg", "Grass001_2K_NormalGL.jpg",
     "Grass001_2K_Displacement.jpg", "Grass001_2K_AmbientOcclusion.jpg"},
    {"rough wood", 1024, woodPixel, {24.0f, 0.6f, 0.35f},
     "rough_wood_diff_1k.jpg", "rough_wood_rough_modulated_1k.jpg", "rough_wood_nor_gl_1k.jpg",
     "rough_wood_disp_1k.jpg", "rough_wood_ao_1k.jpg"},
};
// clang-format on
const int kMaterialRecipeCount = static_cast<int>(sizeof kMaterialRecipes / sizeof kMaterialRecipes[0]);

}  // namespace bake

}  // namespace velorin
