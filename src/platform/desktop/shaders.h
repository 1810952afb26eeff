#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace eng::desktop::shaders {

// Lit or unlit meshes: material colour and texture, a directional sun,
// hemisphere ambient from the sky, up to four point lights, linear fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient on a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing and flat world quads: particles, blob shadows, sprites and
// world-space text, with fog.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
// The UI: flat, textured and rounded shapes in pixels, with fills.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace eng::desktop::shaders
