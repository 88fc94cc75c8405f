#pragma once
#include <string>

namespace engine::gl {

// GLSL 3.30 sources of the renderer's programs.
extern const char* const kMeshVs;
/// The lit mesh program; `cheap` drops the filtered shadow taps, the specular and rim terms and
/// the dithering (the low-quality path).
std::string MeshFs(bool cheap);
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;
extern const char* const k2dVs;
extern const char* const k2dFs;

}  // namespace engine::gl
