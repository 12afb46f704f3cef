#ifndef LIB_LIGHT_UNIFORMS_GLSL
#define LIB_LIGHT_UNIFORMS_GLSL
// What setLightUniforms and addMediumUniforms send (scene/lights.cpp): the lights of a scene and the
// fog their light crosses. MAX_LIGHTS is defined by the build from kMaxLights.

uniform int numberOfLights;
// Object space to each light's clip space; the scattering pass draws in world space, so there it is
// world to light clip space.
uniform mat4 lcs_from_os[MAX_LIGHTS];
uniform vec3 lightColors[MAX_LIGHTS];
uniform vec4 lightPositions[MAX_LIGHTS];  // w = 1 for a positional light
// Profile id, cos(half cone angle), front distance, shadow-map layer (-1: unshadowed).
uniform vec4 lightProfiles[MAX_LIGHTS];
uniform sampler2DArray shadowMaps;  // every light's moment map, one layer each
uniform vec3 ambientLight;  // sent with the lights; no shader has an ambient term

uniform vec3 mediumColor;
uniform float mediumDensity;

#endif
