#pragma once

// The shader modifiers of every layer material, in the scene layer's dialect: per
// vertex the sprite tile shift, line and point parallax, oscillation and offset;
// per fragment the layer opacity. Plain text with no dependencies, so the scene
// layer's own tests draw with exactly these snippets.

inline constexpr const char* QFNMaterialGeometryModifier = R"(
uniform vec2 tileCoordinate;
uniform vec3 parallaxAngle;
uniform float pointMagnitude;
uniform vec2 pointAnchor;
uniform vec2 boundingSize;
uniform mat4 depthLineRotation;
uniform float lineMagnitudeDelta;
uniform vec2 lineAnchorConvertedDelta;
uniform vec3 amplitude;
uniform vec3 frequency;
uniform vec3 cycleOffset;
uniform vec2 offset;
#pragma transparent
#pragma body
float w = boundingSize.x;
float h = boundingSize.y;
mat4 R = depthLineRotation;
mat4 m = u_modelTransform;
// Tile
_geometry.texcoords[0] = vec2(_geometry.texcoords[0].x + tileCoordinate.x,
                              _geometry.texcoords[0].y - tileCoordinate.y);
// Pivot
mat4 T = mat4(1.0);
T[3] = vec4(pointAnchor.x * w, -pointAnchor.y * h, 0.0, 1.0);
mat4 M = T * R;
// Line parallax
vec4 displacement = -(vec4(parallaxAngle, 1.0) * R) * lineMagnitudeDelta;
float c = lineAnchorConvertedDelta.y;
mat4 S = mat4(1.0);
if (c != 0.0) {
    S[1][0] += displacement.x / c;
    S[1][1] += displacement.y / c;
}
M = M * S * inverse(R);
// Point parallax, corrected for the node's rotation and scale
float xTheta = atan(-m[1][0], m[0][0]);
float yTheta = atan(m[0][1], m[1][1]);
float xT = parallaxAngle.x * pointMagnitude / sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
float yT = parallaxAngle.y * pointMagnitude / sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
float s = sign(w * h);
M[3][0] += xT * cos(xTheta) + s * yT * sin(xTheta);
M[3][1] += yT * cos(yTheta) - s * xT * sin(yTheta);
M = M * inverse(T);
_geometry.position = M * _geometry.position;
// Oscillation
float twoPi = 6.283185307179586476925286766559;
_geometry.position.xy += vec2(amplitude.x * sin(twoPi * (frequency.x * u_time + cycleOffset.x)),
                              amplitude.y * sin(twoPi * (frequency.y * u_time + cycleOffset.y)));
// Offset
_geometry.position.xy += offset;
)";

inline constexpr const char* QFNMaterialFragmentModifier = R"(
uniform float opacity;
#pragma transparent
_output.color *= max(0.0, min(1.0, opacity));
)";
