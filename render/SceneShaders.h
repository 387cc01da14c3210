#pragma once

namespace render {

// GLSL of the 3-D passes. Positions arrive in the engine's axes; the view and projection
// matrices take care of the rest.
struct SceneShaders {
    static constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV;
    vColor = aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

    static constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec2 uTexScale;
uniform int uLit;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform int uPointCount;
uniform vec4 uPointPos[4];   // xyz position, w range
uniform vec3 uPointColor[4];

float sunVisibility() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * texel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * texel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * texel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * texel, p.z));
    return lit * 0.25;
}

void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUV * uTexScale);
    vec3 rgb;
    if (uLit == 0) {
        rgb = base.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float facing = dot(n, uSunDir);
        float sun = max(facing, 0.0);
        float visible = facing > 0.0 ? sunVisibility() : 1.0;
        vec3 sky = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        vec3 light = uAmbient * (0.65 + 0.35 * n.y) + sky * 0.25 + uSunColor * sun * visible;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - vWorld;
            float dist = length(d);
            float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
        }
        vec3 toEye = normalize(uCameraPos - vWorld);
        float shine = pow(max(dot(n, normalize(uSunDir + toEye)), 0.0), 48.0) * 0.25 * visible * step(0.0, facing);
        rgb = base.rgb * light + uSunColor * shine + uEmission;
    }
    float fog = uFogDensity * length(uCameraPos - vWorld);
    rgb = mix(uFogColor, rgb, exp(-fog * fog));
    fragColor = vec4(rgb, base.a);
}
)";

    static constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

    static constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

    static constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // one triangle that covers the screen, at the far plane
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

    static constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;   // half-extent of the view at distance one, x and y
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogAmount;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x * uTan.x + uUp * vNdc.y * uTan.y);
    float h = dir.y;
    vec3 rgb = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uGround, pow(min(-h * 3.0, 1.0), 0.7));
    float toSun = max(dot(dir, uSunDir), 0.0);
    rgb += uSunColor * (pow(toSun, 900.0) * 1.5 + pow(toSun, 12.0) * 0.18);
    // The air near the horizon takes the fog's colour, so far ground and sky meet softly.
    rgb = mix(rgb, uFogColor, uFogAmount * (1.0 - smoothstep(0.0, 0.22, abs(h))));
    fragColor = vec4(rgb, 1.0);
}
)";

    static constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

    static constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uAdditive;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float soft = (1.0 - r2);
    soft *= soft;
    float fog = uFogDensity * length(uCameraPos - vWorld);
    float keep = exp(-fog * fog);
    vec3 rgb = uAdditive == 1 ? vColor.rgb * keep : mix(uFogColor, vColor.rgb, keep);
    fragColor = vec4(rgb, vColor.a * soft);
}
)";
};

}  // namespace render
