#include "scene/materials.h"

namespace velorin {

// The specular default is 0.0400390625 exactly; the scenes replace it with 0.04.
const MaterialSchemaRow kMaterialSchema[kMaterialSchemaRows] = {
    {"emissiveLuminance", 3, {0.0f, 0.0f, 0.0f}},
    {"diffuseColor", 3, {0.75f, 0.75f, 0.75f}},
    {"specularColor", 3, {0.0400390625f, 0.0400390625f, 0.0400390625f}},
    {"roughness", 1, {0.5f, 0.0f, 0.0f}},
    {"normal", 3, {0.0f, 0.0f, 1.0f}},
    {"height", 1, {0.0f, 0.0f, 0.0f}},
    {"parallaxScale", 1, {0.0f, 0.0f, 0.0f}},
    {"ambientOcclusion", 1, {1.0f, 0.0f, 0.0f}},
    {"opacity", 1, {1.0f, 0.0f, 0.0f}},
};

}  // namespace velorin
