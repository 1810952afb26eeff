/*
 * Holds the GLSL text of four vertex and fragment pairs: meshes, sky, world quads and UI. Within a
 * pair, the vertex stage hands over its values through matching out and in variables, many of them
 * declared under a switch, so both stages must be built with the same flags or they no longer
 * match. The mesh and world-quad pairs share one fog scheme: the vertex stage passes the vector to
 * the camera, and the fragment stage takes its length and applies a clamped line to it.
 */
#include "platform/desktop/shaders.h"

namespace eng::desktop::shaders {

// Normals go through their own matrix and are normalised again, because scaling changes their
// length. The diffuse term blends 65% plain Lambert with 35% half-wrapped light: a face towards
// the sun gets 1, one edge-on to it 0.175 and one turned fully away 0. Ambient follows the
// normal's y, from the ground colour at -1 to the sky colour at 1. TWO_SIDED lights the negated
// normal as well, since which side is seen is known only in the fragment stage.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPos;
#ifdef TEXTURED
uniform vec4 uUvTransform;  // tiling (xy) and offset (zw)
out vec2 vUv;
#endif
#if defined(FOG) || defined(LIT)
// From the surface to the camera: linear across a triangle, so its length
// per pixel is the exact distance however long the triangle is.
out vec3 vEye;
#endif
#ifdef LIT
uniform vec3 uSunDir;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vNormal;
out vec3 vLight;  // ambient and sun, on the front side
#ifdef TWO_SIDED
out vec3 vLightBack;
#endif
// Half-wrapped diffuse keeps the shadow side soft, as toy-like mobile
// scenes are lit, over a hemisphere ambient from the sky and the ground.
// Worked out per vertex: exact on flat faces, smooth on the round meshes.
vec3 SunAndSky(vec3 n) {
    float ndl = dot(n, uSunDir);
    float diff = mix(max(ndl, 0.0), ndl * 0.5 + 0.5, 0.35);
    return mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * diff;
}
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if defined(FOG) || defined(LIT)
    vEye = uCameraPos - w.xyz;
#endif
#ifdef LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
    vNormal = n;
    vLight = SunAndSky(n);
#ifdef TWO_SIDED
    vLightBack = SunAndSky(-n);
#endif
#endif
    gl_Position = uViewProj * w;
}
)";

// SPECULAR and POINTS take effect only together with LIT. The world position is recovered as
// camera minus vEye, which undoes the vertex stage's subtraction. Point lights fade with the
// square of the remaining range, so at half range a quarter is left; uPointCount must not exceed
// the four array slots. Emission is added after lighting, so shade does not dim it, but before
// fog, which still covers it. With a fog line of (0.02, -0.2), fog starts at distance 10 and is
// full at 60. Alpha comes from colour and texture alone.
const char* const kMeshFragment = R"(
uniform vec4 uColor;
uniform vec3 uEmission;
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
#if defined(FOG) || defined(LIT)
in vec3 vEye;
#endif
#ifdef LIT
in vec3 vNormal;
in vec3 vLight;
#ifdef TWO_SIDED
in vec3 vLightBack;
#endif
uniform vec3 uSkyAmbient;
#ifdef SPECULAR
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uSpecular;  // exponent, strength
#endif
#ifdef POINTS
uniform vec3 uCameraPos;
uniform int uPointCount;
uniform vec4 uPointPos[4];  // position, range
uniform vec3 uPointColor[4];
#endif
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform vec2 uFogLine;  // fog = clamp(distance * x + y, 0, 1)
#endif
out vec4 fragColor;

void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 c = base.rgb;
#if defined(FOG) || defined(LIT)
    float eyeDistance = length(vEye);
#endif
#ifdef LIT
#ifdef TWO_SIDED
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
    vec3 light = gl_FrontFacing ? vLight : vLightBack;
#else
    vec3 n = vNormal;
    vec3 light = vLight;
#endif
    vec3 v = vEye / max(eyeDistance, 1e-6);
#ifdef POINTS
    vec3 world = uCameraPos - vEye;
    vec3 nn = normalize(n);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - world;
        float dist = max(length(d), 1e-4);
        float att = clamp(1.0 - dist / max(uPointPos[i].w, 1e-4), 0.0, 1.0);
        light += uPointColor[i] * max(dot(nn, d / dist), 0.0) * att * att;
    }
#endif
    float edge = 1.0 - max(dot(n, v), 0.0);
    c = c * light + (edge * edge * edge * 0.12) * uSkyAmbient;
#ifdef SPECULAR
    vec3 h = normalize(uSunDir + v);
    c += uSunColor * (pow(max(dot(normalize(n), h), 0.0), uSpecular.x) * uSpecular.y);
#endif
#endif
    c += uEmission;
#ifdef FOG
    c = mix(c, uFogColor, clamp(eyeDistance * uFogLine.x + uFogLine.y, 0.0, 1.0));
#endif
    fragColor = vec4(c, base.a);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole screen. Its depth equals the far plane, so against a depth buffer
// cleared to 1 the depth test must accept equal values or no sky appears. Without BY_DIRECTION the
// height runs from -0.6 to 0.6 over the visible screen.
const char* const kSkyVertex = R"(
#ifdef BY_DIRECTION
uniform mat4 uInvViewProj;
out vec3 vDir;
#else
out float vHeight;
#endif
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
#ifdef BY_DIRECTION
    // The view ray through this corner: it runs linearly across the screen,
    // so the corners' rays interpolate to every pixel's.
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
#else
    vHeight = p.y * 0.6;
#endif
    // On the far plane: drawn after the opaque meshes, only uncovered pixels are shaded.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both halves of the gradient give uHorizon at y = 0, so they meet without a seam. Upwards, uTop
// is reached in full at 0.55, inside the 0.6 that the screen-height variant spans; downwards,
// uBottom is reached already at 0.25. The interpolated ray is not of unit length, so its y is
// divided by the length, with a floor that avoids dividing by zero.
const char* const kSkyFragment = R"(
#ifdef BY_DIRECTION
in vec3 vDir;
#else
in float vHeight;  // by screen height (no camera, orthographic)
#endif
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
#ifdef BY_DIRECTION
    float y = vDir.y * inversesqrt(max(dot(vDir, vDir), 1e-12));
#else
    float y = vHeight;
#endif
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.55, y) * 0.85 + 0.15 * clamp(y * 2.0, 0.0, 1.0))
                      : mix(uHorizon, uBottom, smoothstep(0.0, 0.25, -y));
    fragColor = vec4(c, 1.0);
}
)";

// Positions are already in world space, as there is no model matrix, so the caller has to turn
// camera-facing quads itself. For particles and blobs the UVs must run from 0 to 1 across the
// quad, because the fragment stage measures distance from their centre. A blob uses the fourth
// root of x^4 + y^4: the point (0.8, 0.8) lies at 0.95 and is still faintly dark, where a circle
// would put it at 1.13, outside. In fog a blob loses alpha instead of taking the fog colour, which
// would paint a pale patch on the ground.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
#ifdef FOG
out vec3 vEye;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef FOG
    vEye = uCameraPos - aPos;
#endif
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// One kind of quad per variant: SOFT_PARTICLE, BLOB_SHADOW, TEXTURED
// (colour texture) or ALPHA_TEXTURE (text).
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
#if defined(TEXTURED) || defined(ALPHA_TEXTURE)
uniform sampler2D uTexture;
#endif
#ifdef FOG
in vec3 vEye;
uniform vec3 uFogColor;
uniform vec2 uFogLine;  // fog = clamp(distance * x + y, 0, 1)
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if defined(SOFT_PARTICLE)
    float r = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    c.rgb *= 1.0 + 0.25 * (1.0 - smoothstep(0.0, 0.5, r));
#elif defined(BLOB_SHADOW)
    // A rounded-square blob: boxy bodies (cars) cast boxy shadows.
    vec2 q = abs(vUv * 2.0 - 1.0);
    q *= q;
    float r = sqrt(sqrt(dot(q, q)));
    c.a *= 1.0 - smoothstep(0.6, 1.0, r);
#elif defined(TEXTURED)
    c *= texture(uTexture, vUv);
#elif defined(ALPHA_TEXTURE)
    c.a *= texture(uTexture, vUv).a;
#endif
#ifdef FOG
    float f = clamp(length(vEye) * uFogLine.x + uFogLine.y, 0.0, 1.0);
#ifdef BLOB_SHADOW
    c.a *= 1.0 - f;
#else
    c.rgb = mix(c.rgb, uFogColor, f);
#endif
#endif
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Maps pixels to clip space: x = 540 on a 1080-wide screen becomes 0. The fragment stage uses the
// same vUv for fill, shape and texture, so an element's UVs must span 0 to 1 even when it shows
// part of an atlas; uTexRect picks that part. A clockwise radial 360 fill of 0.25 with origin 0
// covers the quarter from the bottom to the left. A corner radius is capped at half the shorter
// side, so 50 on a 100 x 40 box acts as 20, and edges blend over about one pixel.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;  // pixels from the bottom left
layout(location = 1) in vec2 aUv;   // 0..1 across the element
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shape is one of ROUNDED, ELLIPSE or RING (none: a rectangle); FILL
// cuts an image fill; TEXTURE or ALPHA_TEXTURE (text) samples a texture.
const char* const kUiFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
#if defined(TEXTURE) || defined(ALPHA_TEXTURE)
uniform sampler2D uTexture;
uniform vec4 uTexRect;   // the texture's part: offset (xy) and size (zw)
#endif
#if defined(ROUNDED) || defined(RING)
uniform vec2 uSize;      // the element in pixels
#endif
#ifdef ROUNDED
uniform float uRadius;   // corner radius in pixels
#endif
#ifdef RING
uniform float uRingWidth;
#endif
#ifdef FILL
uniform int uFillMethod; // 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;

const float PI = 3.14159265;

// Turns a point of the unit square by k quarter turns clockwise about its centre.
vec2 Turn(vec2 p, int k) {
    for (int i = 0; i < k; ++i) p = vec2(p.y, -p.x);
    return p;
}

bool Filled(vec2 uv) {
    if (uFillAmount >= 1.0) return true;
    if (uFillAmount <= 0.0) return false;
    if (uFillMethod == 0) return uFillOrigin == 0 ? uv.x <= uFillAmount : uv.x >= 1.0 - uFillAmount;
    if (uFillMethod == 1) return uFillOrigin == 0 ? uv.y <= uFillAmount : uv.y >= 1.0 - uFillAmount;
    // Radial fills, worked out with the origin turned to the bottom.
    vec2 p = Turn(uv - 0.5, uFillOrigin);
    float a;
    float range;
    if (uFillMethod == 4) {
        a = uFillClockwise == 1 ? atan(-p.x, -p.y) : atan(p.x, -p.y);
        if (a < 0.0) a += 2.0 * PI;
        range = 2.0 * PI;
    } else if (uFillMethod == 3) {
        // Held inside the half-disc, so that edge pixels do not wrap round.
        vec2 v = vec2(p.x, max(p.y + 0.5, 0.0));
        a = uFillClockwise == 1 ? atan(v.y, -v.x) : atan(v.y, v.x);
        range = PI;
    } else {
        vec2 v = max(p + 0.5, vec2(0.0));
        a = uFillClockwise == 1 ? atan(v.x, v.y) : atan(v.y, v.x);
        range = 0.5 * PI;
    }
    return a / range <= uFillAmount;
}
#endif

#ifdef ROUNDED
float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#endif

out vec4 fragColor;

void main() {
#ifdef FILL
    if (!Filled(vUv)) discard;
#endif
    vec4 c = uColor;
#ifdef ROUNDED
    vec2 p = (vUv - 0.5) * uSize;
    float d = RoundedBox(p, uSize * 0.5, min(uRadius, 0.5 * min(uSize.x, uSize.y)));
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#elif defined(ELLIPSE) || defined(RING)
    // An ellipse: distance scaled to pixels along the shorter side.
    vec2 q = (vUv - 0.5) * 2.0;
    float r = length(q);
    float px = max(fwidth(r), 1e-4);
    float cover = clamp(0.5 - (r - 1.0) / px, 0.0, 1.0);
#ifdef RING
    float inner = 1.0 - uRingWidth * 2.0 / max(min(uSize.x, uSize.y), 1.0);
    cover *= clamp(0.5 + (r - inner) / px, 0.0, 1.0);
#endif
    c.a *= cover;
#endif
#if defined(TEXTURE)
    c *= texture(uTexture, uTexRect.xy + vUv * uTexRect.zw);
#elif defined(ALPHA_TEXTURE)
    c.a *= texture(uTexture, uTexRect.xy + vUv * uTexRect.zw).a;
#endif
#if defined(ROUNDED) || defined(ELLIPSE) || defined(RING) || defined(TEXTURE) || defined(ALPHA_TEXTURE)
    if (c.a <= 0.002) discard;
#endif
    fragColor = c;
}
)";

}  // namespace eng::desktop::shaders
