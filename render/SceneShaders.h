/*
 * Supplies the GLSL text of the scene's passes as compile-time strings, in vertex and fragment
 * pairs where each fragment input must match a vertex output by name and type. The mesh pair
 * carries no #version line, so whoever builds it has to put one ahead of the defines, and both
 * stages need the same defines or their inputs and outputs no longer agree. The other sources name
 * their version and compile as they stand. Colours and light are worked out at the vertices where
 * they vary smoothly, leaving shadow, picture, fog and round shapes to the pixels.
 */
#pragma once

namespace render {

// GLSL of the 3-D passes. Positions arrive in the engine's axes; the view and projection
// matrices take care of the rest.
struct SceneShaders {
    // The mesh shader comes in variants (see SceneRenderer): the #defines TEXTURE, SHADOWS,
    // POINT_LIGHTS, UNLIT and FOG are put in front, so a surface pays only for what it uses. On a
    // software renderer every instruction and every value carried to the pixels counts, so the
    // light is worked out at the vertices (flat faces get exactly the same) and only the shadow,
    // the picture and the fog are looked at per pixel. Without a shadow to take the sun away the
    // sun and its highlight are summed at the vertices as well, and without fog the distance is
    // not carried at all.
    static constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;  // metres of ground one shadow-map texel covers
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uTexScale;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform int uPointCount;
uniform vec4 uPointPos[4];   // xyz position, w range
uniform vec3 uPointColor[4];
#ifdef FOG
out float vDepth;            // along the view, for the fog
#endif
out float vAlpha;
#ifdef SHADOWS
out vec4 vShadow;
#endif
#ifdef TEXTURE
out vec2 vUV;
#if defined(UNLIT) || defined(SHADOWS)
out vec3 vTint;              // the surface's own colour, times the picture per pixel
#endif
#endif
#ifdef UNLIT
out vec3 vColor;
#else
out vec3 vLit;               // light that reaches the surface anyway (ambient, sky, lamps)
#ifdef SHADOWS
out vec3 vSunLit;            // the sun's part, which a shadow takes away
#endif
#if defined(SHADOWS) || defined(TEXTURE)
out vec3 vShine;             // the sun's highlight, over the picture and out of the shadow
#endif
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
#ifdef FOG
    vDepth = dot(world.xyz - uCameraPos, uCameraForward);
#endif
    vec4 base = uColor * aColor;
    vAlpha = base.a;
#ifdef TEXTURE
    vUV = aUV * uTexScale;
    vec3 tint = base.rgb;
#if defined(UNLIT) || defined(SHADOWS)
    vTint = tint;
#endif
    base.rgb = vec3(1.0);
#endif
#ifdef UNLIT
    vColor = base.rgb + uEmission;
#else
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 sky = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 light = uAmbient * (0.65 + 0.35 * n.y) + sky * 0.25;
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - world.xyz;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
    }
#endif
    float sun = max(dot(n, uSunDir), 0.0);
#ifdef SHADOWS
    // Look the shadow up a little off the surface, along its normal and more so where the sun
    // grazes it (slope-scaled): a wall lit at a flat angle no longer shades itself in stripes.
    float grazing = sqrt(clamp(1.0 - sun * sun, 0.0, 1.0));
    vShadow = uShadowMatrix * vec4(world.xyz + n * (uShadowTexel * (0.6 + 1.6 * grazing)), 1.0);
#endif
    vec3 toEye = normalize(uCameraPos - world.xyz);
    float shine = max(dot(n, normalize(uSunDir + toEye)), 0.0);
    shine *= shine; shine *= shine; shine *= shine; shine *= shine; shine *= shine;  // ^32
#ifdef TEXTURE
    vLit = light;            // the glow is added after the picture
#else
    vLit = base.rgb * light + uEmission;
#endif
    vec3 sunLit = base.rgb * uSunColor * sun;
    vec3 highlight = uSunColor * (shine * 0.25 * sun);
#ifdef SHADOWS
    vSunLit = sunLit;
    vShine = highlight;
#else
    vLit += sunLit;
#ifdef TEXTURE
    vLit *= tint;                  // only the picture is left for the pixels
    vShine = highlight + uEmission;
#else
    vLit += highlight;
#endif
#endif
#endif
}
)";

    // The order of the sums matters. With TEXTURE and SHADOWS the pixel is (vLit + vSunLit *
    // visible) times tint and picture, then the glow, then the highlight times visible, so a dark
    // picture dims neither glow nor highlight. With TEXTURE but no SHADOWS, vShine already holds
    // the glow and visible stays 1. A point off the shadow map counts as lit. Fog comes last, over
    // the finished colour: density 0.01 at depth 100 gives fog = 1, and exp(-1) keeps about 37% of
    // the surface. Alpha is left out of the fog.
    static constexpr const char* kMeshFragment = R"(
#ifdef FOG
in float vDepth;
#endif
in float vAlpha;
#ifdef SHADOWS
in vec4 vShadow;
#endif
#ifdef TEXTURE
in vec2 vUV;
#if defined(UNLIT) || defined(SHADOWS)
in vec3 vTint;
#endif
#endif
#ifdef UNLIT
in vec3 vColor;
#else
in vec3 vLit;
#ifdef SHADOWS
in vec3 vSunLit;
#endif
#if defined(SHADOWS) || defined(TEXTURE)
in vec3 vShine;
#endif
#endif
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform float uFogDensity;

void main() {
    float alpha = vAlpha;
#ifdef UNLIT
    vec3 rgb = vColor;
#else
    float visible = 1.0;
#ifdef SHADOWS
    // Percentage-closer filtering: the map's own filtered comparison weighs the four texels
    // around the point by how near it lies to each, so edges come out smooth, not stepped. There
    // is no branch around it: a software renderer runs both sides of a branch for its whole
    // block of pixels anyway, so whether a surface looks its shadow up at all is chosen for each
    // draw (the shader variant), not here.
    vec3 p = vShadow.xyz / vShadow.w;
    bool inMap = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    visible = inMap ? texture(uShadowMap, p) : 1.0;
    vec3 rgb = vLit + vSunLit * visible;
#else
    vec3 rgb = vLit;
#endif
#endif
#ifdef TEXTURE
    vec4 picture = texture(uTexture, vUV);
#if defined(UNLIT) || defined(SHADOWS)
    rgb *= vTint * picture.rgb;
#else
    rgb *= picture.rgb;            // the light came already tinted, the glow with the highlight
#endif
    alpha *= picture.a;
#if !defined(UNLIT) && defined(SHADOWS)
    rgb += uEmission;
#endif
#endif
#if !defined(UNLIT) && (defined(SHADOWS) || defined(TEXTURE))
    rgb += vShine * visible;
#endif
#ifdef FOG
    float fog = uFogDensity * vDepth;
    fragColor = vec4(mix(uFogColor, rgb, exp(-fog * fog)), alpha);
#else
    fragColor = vec4(rgb, alpha);
#endif
}
)";

    // Position sits in slot 0 as in the mesh shader, so a vertex array laid out for that one
    // serves here too. The product applies right to left: uModel first, then uLightViewProj.
    static constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

    // Nothing is written on purpose: the rasteriser stores the depth by itself when the shader
    // leaves gl_FragDepth alone. That suits a framebuffer without colour, such as the layers of
    // ShadowMap, which attach a depth texture and set their draw buffer to none.
    static constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

    // The sky is a dome around the camera whose colours are worked out at its corners (the
    // gradient is smooth, so that is enough), pushed to the far plane; the sun is a soft disc
    // on its own small quad.
    static constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uDistance;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogAmount;
uniform float uFloor;  // directions lower than this (sine of elevation) are hidden by the ground
out vec3 vColor;
void main() {
    vec3 dir = normalize(aDir);
    gl_ClipDistance[0] = dir.y - uFloor;
    float h = dir.y;
    vec3 rgb = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uGround, pow(min(-h * 3.0, 1.0), 0.7));
    rgb += uSunColor * pow(max(dot(dir, uSunDir), 0.0), 8.0) * 0.2;
    // The air near the horizon takes the fog's colour, so far ground and sky meet softly.
    rgb = mix(rgb, uFogColor, uFogAmount * (1.0 - smoothstep(0.0, 0.22, abs(h))));
    vColor = rgb;
    vec4 p = uViewProj * vec4(uCameraPos + dir * uDistance, 1.0);
    gl_Position = p.xyww;
}
)";

    // The colour arrives already blended between the dome's corners. The sky's vertex stage passes
    // w on as z, so the depth after the divide is exactly 1; over a buffer cleared to 1 the depth
    // test must accept equal values, as a plain less-than would reject the whole sky. Its
    // gl_ClipDistance cut takes effect only while GL_CLIP_DISTANCE0 is enabled.
    static constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

    // Takes no vertex attributes: the corners come from the low two bits of gl_VertexID, so ids 0
    // to 3 give (-1,-1), (1,-1), (-1,1) and (1,1), the order of a four-vertex triangle strip. A
    // core profile still wants a vertex array bound for the draw. uRight and uUp reach from the
    // centre to the edges, so their lengths are half the quad's size.
    static constexpr const char* kSunVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vCorner = c;
    vec4 p = uViewProj * vec4(uCentre + uRight * c.x + uUp * c.y, 1.0);
    gl_Position = p.xyww;
}
)";

    // The colour is constant and the shape lies in alpha alone, so the quad needs blending. The
    // disc is solid up to r = 0.18 and gone by 0.22; beyond it the squared glow takes over, about
    // 0.03 at r = 0.5. At r = 1 and out to the corners alpha is 0, which keeps the quad's square
    // outline from showing.
    static constexpr const char* kSunFragment = R"(#version 330 core
in vec2 vCorner;
out vec4 fragColor;
uniform vec3 uSunColor;
void main() {
    float r = length(vCorner);
    float disc = 1.0 - smoothstep(0.18, 0.22, r);
    float glow = (1.0 - smoothstep(0.0, 1.0, r)) * 0.35;
    fragColor = vec4(uSunColor, max(disc, glow * glow));
}
)";

    // Each vertex arrives as a finished corner in world space: there is no model matrix and
    // nothing is widened here, so the quads must be built facing the camera beforehand. aCorner
    // does not move the vertex; it tells the pixels where they lie within the quad, with the
    // centre at 0.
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

    // Cuts the quad to a disc by the squared radius, which spares a square root. Alpha falls off
    // as (1 - r2) squared: halfway out r2 is 0.25, leaving 0.56. Blended particles turn to the
    // fog's colour with distance, but additive ones fade to black, since adding the fog's colour
    // would make far particles brighten the fog. The fog distance is the straight line to the
    // camera, not the depth along the view that the mesh shader uses.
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
