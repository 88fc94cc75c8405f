#pragma once
#include <string>

namespace engine::gl {

// GLSL 3.30 sources of the renderer's programs.
extern const char* const kMeshVs;
/// What a mesh program variant does (bits of `MeshFs`'s argument): the cheap lighting path (one
/// shadow tap, no specular, rim or dithering), a texture, discarding pixels (fills, clear
/// pixels), no lighting, shadows received.
enum MeshFeature { kMeshCheap = 1, kMeshTextured = 2, kMeshClip = 4, kMeshUnlit = 8, kMeshShadowed = 16 };
constexpr int kMeshVariants = 32;
/// The mesh fragment program with the features `features` (MeshFeature bits).
std::string MeshFs(int features);
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;
extern const char* const k2dVs;
extern const char* const k2dFs;
/// Distance-field text: coverage from the atlas's distance at the command's threshold.
extern const char* const k2dSdfFs;

}  // namespace engine::gl
