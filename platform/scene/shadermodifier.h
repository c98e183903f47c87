#pragma once

// Shader modifiers: GLSL 3.30 snippets injected into the base program of a material.
//
// Entry points and what a snippet may read and write there:
//
//   Geometry (vertex stage, once per vertex, in the node's local space):
//     _geometry.position      vec4, local position (a plane of w x h spans -w/2..w/2,
//                             -h/2..h/2, z 0, w 1)
//     _geometry.normal        vec3
//     _geometry.texcoords[0]  vec2, texture coordinate: (0, 0) at the plane's top-left
//                             corner, (1, 1) bottom-right; [1] is a copy for free use
//   Surface (fragment stage, before lighting):
//     _surface.diffuse        vec4, premultiplied colour sampled from the diffuse contents
//     _surface.diffuseTexcoord vec2, the interpolated texture coordinate 0 (read it, or
//                             write it and resample with scn_sampleDiffuse(uv))
//   Fragment (fragment stage, last):
//     _output.color           vec4, premultiplied colour written to the target
//
// Built-in inputs, in every stage:
//   float u_time                         scene time in seconds (also scn_frame.time,
//                                        with scn_frame.sinTime / scn_frame.cosTime)
//   mat4 u_modelTransform                node to world (also scn_node.modelTransform)
//   mat4 u_inverseModelTransform
//   mat4 u_viewTransform, u_inverseViewTransform
//   mat4 u_projectionTransform, u_inverseProjectionTransform
//   mat4 u_modelViewTransform, u_modelViewProjectionTransform (also scn_node.*)
//   mat4 u_normalTransform                 (inverse transpose of the model-view transform)
//   vec2 u_geometrySize                  width and height of the plane
//   Matrices are indexed [column][row]; a transform's translation is m[3].xyz.
//
// Metal-style type names are accepted: float2/3/4, float2x2/3x3/4x4, half, half2/3/4.
//
// Structure of a snippet:
//   - "uniform <type> <name>;" statements anywhere at the top level are hoisted to
//     global scope. Their values come from Material::setUniform (by name).
//   - "#pragma arguments" starts a block of "<type> <name>;" lines that are declared as
//     uniforms (ended by "#pragma body" or the end of the snippet).
//   - "#pragma body" separates global declarations (functions, constants, uniforms)
//     above it from the body below; without it the whole snippet is the body.
//   - "#pragma transparent" draws the material blended, "#pragma opaque" unblended.
//   - GLSL built-ins (inverse, sign, atan(y, x), ...) must not be redefined.
// The body runs inside its own block in main(), so it may declare locals freely.
//
// A snippet that fails to compile or link never breaks drawing: the error is stored
// on the material (Material::shaderError), passed to the error handler (which logs a
// warning by default), and the material draws with the base program.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace scene {

// A snippet split into its parts.
struct ParsedModifier {
    QString declarations;     // global scope, without the uniforms
    QStringList uniformDecls; // "uniform vec2 offset;" one per name, in order
    QStringList uniformNames;
    QString body;
    bool transparent = false; // "#pragma transparent"
    bool opaque = false;      // "#pragma opaque"
};

ParsedModifier parseShaderModifier(const QString& snippet);

// A process-wide number for a set of snippets (equal texts, equal numbers; 0 for "").
uint64_t internModifierSet(const QString& text);

// Receives every shader compile or link error once per program (any thread).
using ShaderErrorHandler = std::function<void(const QString& message)>;
void setShaderErrorHandler(ShaderErrorHandler handler);
void reportShaderError(const QString& message);

} // namespace scene
