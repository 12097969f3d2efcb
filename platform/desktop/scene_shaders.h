/*
 * Each vertex and fragment pair passes data through `out` and `in` variables that must agree in
 * name and type, or the program does not link. The mesh, shadow, particle and strip pairs read
 * attributes at fixed locations, which the CPU-side vertex layout has to match, and project world
 * positions with uViewProjection. The sky pair has no attributes and works back from screen
 * position to view direction. Only the mesh pair applies lighting and fog. Fragment bodies declare
 * no float precision, so they depend on a default being put in front of them.
 */
#pragma once
// Shader bodies of the 3D renderer, written in the GLSL subset shared with GLSL ES 3.00
// (the version line is added by ShaderProgram).

namespace platform::desktop::shaders {

// The model matrix arrives as four columns in locations 2 to 5. Normals use its inverse transpose,
// since under uneven scale the plain matrix would tilt them off the surface; a scale of zero on an
// axis has no inverse.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmission;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProjection * world;
}
)";

// uLightDirection points the way the light travels and must have unit length, as it is not
// normalized here. Point lights fade with the square of the remaining range: at half range a light
// gives 0.25 of its colour. An emission alpha of 1 replaces the lit colour with the plain one, and
// emission rgb is added either way. Fog comes last, so it covers glowing surfaces too, and leaves
// alpha alone.
inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 light = ambient + uLightColor * diffuse;
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 toLight = uPointPositionRange[i].xyz - vWorld;
    float d = length(toLight);
    float fade = clamp(1.0 - d / uPointPositionRange[i].w, 0.0, 1.0);
    light += uPointColor[i] * (fade * fade * max(dot(n, toLight / max(d, 0.0001)), 0.0));
  }
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
  vec3 lit = vColor.rgb * light + vec3(rim);
  lit = mix(lit, vColor.rgb, vEmission.a) + vEmission.rgb;
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(vWorld - uCameraPosition));
  fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// A single triangle covering the screen; the fragment works out its view direction.
inline constexpr const char* kSkyVertex = R"(
out vec2 vClip;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vClip = corner * 2.0 - 1.0;
  gl_Position = vec4(vClip, 0.9999, 1.0);
}
)";

// The view direction runs from the unprojected near point to the far point, so no camera position
// is needed. The 0.6 power lifts the zenith colour in early: at up = 0.1 the mix is already about
// 0.25. Below the horizon the colour settles at 0.92 of uHorizon from up = -0.25 down.
inline constexpr const char* kSkyFragment = R"(
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 farPoint = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float up = clamp(dir.y, -1.0, 1.0);
  vec3 color = mix(uHorizon, uZenith, pow(max(up, 0.0), 0.6));
  color = mix(color, uHorizon * 0.92, clamp(-up * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, -uSunDirection), 0.0);
  color += uSunColor * (pow(sun, 180.0) * 0.6 + pow(sun, 12.0) * 0.12);
  // A little noise hides the steps an 8-bit gradient would show.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  fragColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)";

// Vertex ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1), (1,1), the order of a triangle
// strip. The quad lies flat in XZ at the height of aCenter.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in float aRadius;
layout(location = 2) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vLocal = corner;
  vStrength = aStrength;
  vec3 world = aCenter + vec3(corner.x, 0.0, corner.y) * aRadius;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full strength holds out to 0.45 of the radius and reaches zero at 1.0, so the quad's corners, at
// r = 1.41, stay invisible.
inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in float vStrength;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = vStrength * (1.0 - smoothstep(0.45, 1.0, r));
  fragColor = vec4(0.08, 0.07, 0.12, a);
}
)";

// aPositionSize.w is the full width. With size 0.2 and a stretch of length 1 the half length is
// 0.1 + 0.5, giving a streak 1.2 long and 0.2 wide. Motion straight at the camera leaves no cross
// product, hence the fallback to uCameraRight.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aStretch;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vLocal = corner;
  vColor = aColor;
  float half_size = aPositionSize.w * 0.5;
  vec3 centre = aPositionSize.xyz;
  vec3 world;
  float streak = length(aStretch.xyz);
  if (streak > 0.0001) {
    // A streak: long along the motion, turned about it to face the camera.
    vec3 along = aStretch.xyz / streak;
    vec3 side = cross(along, uCameraPosition - centre);
    float sideLength = length(side);
    side = sideLength > 0.0001 ? side / sideLength : uCameraRight;
    world = centre + side * corner.x * half_size + along * corner.y * (half_size + streak * 0.5);
  } else {
    world = centre + (uCameraRight * corner.x + uCameraUp * corner.y) * half_size;
  }
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Brightness falls from 1.15 at the centre to 0.85 at r = 1. Colour is not multiplied by alpha
// here, which leaves that to blending.
inline constexpr const char* kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb * (1.15 - 0.3 * r), a);
}
)";

// Positions are already in world space, so there is no model matrix.
inline constexpr const char* kStripVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Colour and alpha are interpolated between strip vertices, so any fade along a trail has to be in
// the vertex colours.
inline constexpr const char* kStripFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace platform::desktop::shaders
