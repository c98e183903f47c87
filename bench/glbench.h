#pragma once

// What the drawing benchmarks share: an offscreen framebuffer in a headless
// context, a bare GL loop drawing textured quads with a fixed shader (the floor
// the scene renderer is measured against), and wall-clock timing of one call.

#include <epoxy/gl.h>

#include <platform/scene/camera.h>
#include <platform/scene/glprogram.h>
#include <platform/scene/node.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/renderer.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QMatrix4x4>
#include <QString>

#include <chrono>
#include <cstdio>
#include <vector>

namespace glbench {

struct Framebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    void create(int width, int height) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
};

// A texture of the picture as premultiplied RGBA, its top row first, clamped at its edges.
inline GLuint uploadPicture(const QImage& image, GLint filter = GL_LINEAR) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rgba.bytesPerLine() / 4));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.constBits());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Unit quads (corners at +-0.5) scaled and moved by u_mvp, sampling u_texture times u_opacity.
struct BareQuads {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint mvpLocation = -1, opacityLocation = -1;
    std::vector<GLuint> textures;

    bool build() {
        const char* vs = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
uniform mat4 u_mvp;
out vec2 v_uv;
void main() {
    v_uv = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
    gl_Position = u_mvp * vec4(a_corner, 0.0, 1.0);
}
)";
        const char* fs = R"(#version 330 core
in vec2 v_uv;
out vec4 color;
uniform sampler2D u_texture;
uniform float u_opacity;
void main() { color = texture(u_texture, v_uv) * u_opacity; }
)";
        QString error;
        program = scene::gl::linkProgram(QString::fromLatin1(vs), QString::fromLatin1(fs), &error);
        if (!program) {
            std::fprintf(stderr, "bare program: %s\n", qPrintable(error));
            return false;
        }
        mvpLocation = glGetUniformLocation(program, "u_mvp");
        opacityLocation = glGetUniformLocation(program, "u_opacity");
        vao = scene::Renderer::makeUnitQuadArray(vbo);
        return true;
    }

    GLuint upload(const QImage& image) {
        const GLuint t = uploadPicture(image);
        textures.push_back(t);
        return t;
    }

    // Clears the framebuffer and opens the blended pass.
    void begin(GLuint fbo, int width, int height) const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(program);
        glBindVertexArray(vao);
    }
    void draw(GLuint texture, const QMatrix4x4& mvp, float opacity) const {
        glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.constData());
        glUniform1f(opacityLocation, opacity);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    void end() const {
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glFinish();
    }
};

// A camera looking down at the layers from z = 1000, one point per pixel of a frame of that height.
inline scene::NodeRef orthographicCamera(double height) {
    auto node = scene::Node::node();
    auto camera = scene::Camera::camera();
    camera->setOrthographicScale(height / 2.0);
    camera->setZFar(2000);
    node->setCamera(camera);
    node->setPosition({0, 0, 1000});
    return node;
}

// Times frame(fixture) per iteration after one warm-up call; skips when the fixture failed.
template <class Fixture, class Frame>
void timeFrames(benchmark::State& state, Fixture& fixture, const char* whyNot, Frame frame) {
    if (!fixture.ok) {
        state.SkipWithError(whyNot);
        return;
    }
    frame(fixture);
    for (auto _ : state) frame(fixture);
}

template <class F> double millisecondsOf(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace glbench
