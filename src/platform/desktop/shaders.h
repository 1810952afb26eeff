#pragma once
// GLSL 3.30 sources of the renderer's programs, without their #version
// line: each is built in variants by ShaderVariants, with the #define
// switches named below, so that a draw runs only the code it needs.
namespace eng::desktop::shaders {

// Lit or unlit meshes: material colour and texture, a directional sun,
// hemisphere ambient from the sky, up to four point lights, linear fog.
// Switches: LIT, TEXTURED, FOG, SPECULAR, POINTS, TWO_SIDED (a flat mesh
// seen from both sides). Sun and ambient light are worked out per vertex;
// the rim, the shine, point lights and fog per pixel.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient on a full-screen triangle; BY_DIRECTION grades it by the
// view direction's height (a perspective camera), otherwise by screen height.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing and flat world quads: particles, blob shadows, sprites and
// world-space text. Switches: one of SOFT_PARTICLE, BLOB_SHADOW, TEXTURED,
// ALPHA_TEXTURE; and FOG.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
// The UI: flat, textured and rounded shapes in pixels, with fills.
// Switches: one of ROUNDED, ELLIPSE, RING; FILL; one of TEXTURE, ALPHA_TEXTURE.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace eng::desktop::shaders
