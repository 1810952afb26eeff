#include "platform/desktop/shaders.h"

namespace eng::desktop::shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // tiling (xy) and offset (zw)
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uSunDir;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform float uGloss;
uniform int uPointCount;
uniform vec4 uPointPos[4];  // position, range
uniform vec3 uPointColor[4];
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float FogAmount(float d) {
    if (uFog == 0) return 0.0;
    if (uFogRange.y <= uFogRange.x) return d >= uFogRange.y ? 1.0 : 0.0;
    return clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
}

void main() {
    vec4 base = uColor;
    if (uHasTexture == 1) base *= texture(uTexture, vUv);
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPos - vWorld);
        // Half-wrapped diffuse keeps the shadow side soft, as toy-like
        // mobile scenes are lit.
        float ndl = dot(n, uSunDir);
        float diff = mix(max(ndl, 0.0), ndl * 0.5 + 0.5, 0.35);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 light = ambient + uSunColor * diff;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - vWorld;
            float dist = max(length(d), 1e-4);
            float att = clamp(1.0 - dist / max(uPointPos[i].w, 1e-4), 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, d / dist), 0.0) * att * att;
        }
        vec3 h = normalize(uSunDir + v);
        float spec = uGloss > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 160.0, uGloss)) * uGloss : 0.0;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
        c = c * light + uSunColor * spec * 0.8 + rim * uSkyAmbient;
    }
    c += uEmission;
    c = mix(c, uFogColor, FogAmount(distance(uCameraPos, vWorld)));
    fragColor = vec4(c, base.a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn after the opaque meshes, only uncovered pixels are shaded.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform int uByDirection;  // 0: by screen height (no camera, orthographic)
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float y;
    if (uByDirection == 1) {
        vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
        vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
        y = normalize(b.xyz / b.w - a.xyz / a.w).y;
    } else {
        y = vNdc.y * 0.6;
    }
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.55, y) * 0.85 + 0.15 * clamp(y * 2.0, 0.0, 1.0))
                      : mix(uHorizon, uBottom, smoothstep(0.0, 0.25, -y));
    fragColor = vec4(c, 1.0);
}
)";

const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kBillboardFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform int uMode;  // 0 soft particle, 1 blob shadow, 2 texture, 3 texture alpha (text)
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 0) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
        c.rgb *= 1.0 + 0.25 * (1.0 - smoothstep(0.0, 0.5, r));
    } else if (uMode == 1) {
        // A rounded-square blob: boxy bodies (cars) cast boxy shadows.
        vec2 q = abs(vUv * 2.0 - 1.0);
        q *= q;
        float r = sqrt(sqrt(dot(q, q)));
        c.a *= 1.0 - smoothstep(0.6, 1.0, r);
    } else if (uMode == 2) {
        c *= texture(uTexture, vUv);
    } else {
        c.a *= texture(uTexture, vUv).a;
    }
    if (uFog == 1) {
        float d = distance(uCameraPos, vWorld);
        float f = uFogRange.y <= uFogRange.x ? (d >= uFogRange.y ? 1.0 : 0.0)
                                             : clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        if (uMode == 1) c.a *= 1.0 - f;
        else c.rgb = mix(c.rgb, uFogColor, f);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;  // pixels from the bottom left
layout(location = 1) in vec2 aUv;   // 0..1 across the element
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform int uShape;      // 0 rect, 1 rounded, 2 ellipse, 3 ring
uniform int uTextureMode;  // 0 none, 1 colour texture, 2 alpha only (text)
uniform sampler2D uTexture;
uniform vec4 uTexRect;   // the texture's part: offset (xy) and size (zw)
uniform vec2 uSize;      // the element in pixels
uniform float uRadius;   // corner radius in pixels
uniform float uRingWidth;
uniform int uFillMethod; // -1 none, 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
out vec4 fragColor;

const float PI = 3.14159265;

// Turns a point of the unit square by k quarter turns clockwise about its centre.
vec2 Turn(vec2 p, int k) {
    for (int i = 0; i < k; ++i) p = vec2(p.y, -p.x);
    return p;
}

bool Filled(vec2 uv) {
    if (uFillMethod < 0 || uFillAmount >= 1.0) return true;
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

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    if (!Filled(vUv)) discard;
    vec4 c = uColor;
    vec2 p = (vUv - 0.5) * uSize;
    if (uShape == 1) {
        float d = RoundedBox(p, uSize * 0.5, min(uRadius, 0.5 * min(uSize.x, uSize.y)));
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (uShape >= 2) {
        // An ellipse: distance scaled to pixels along the shorter side.
        vec2 q = (vUv - 0.5) * 2.0;
        float r = length(q);
        float px = max(fwidth(r), 1e-4);
        float d = (r - 1.0) / px;
        float cover = clamp(0.5 - d, 0.0, 1.0);
        if (uShape == 3) {
            float inner = 1.0 - uRingWidth * 2.0 / max(min(uSize.x, uSize.y), 1.0);
            cover *= clamp(0.5 + (r - inner) / px, 0.0, 1.0);
        }
        c.a *= cover;
    }
    if (uTextureMode == 1) c *= texture(uTexture, uTexRect.xy + vUv * uTexRect.zw);
    else if (uTextureMode == 2) c.a *= texture(uTexture, uTexRect.xy + vUv * uTexRect.zw).a;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace eng::desktop::shaders
