#pragma once

// GL objects shared by every renderer of one context share group: uploaded
// textures and compiled programs. Used by the renderer and the overlay drawer;
// contexts of one group may draw on several threads at once, so the tables are locked.
// Private to the scene layer: its public headers carry no GL.

#include <epoxy/gl.h>

#include <platform/scene/framesource.h>
#include <platform/scene/glprogram.h>
#include <platform/scene/material.h>
#include <platform/scene/texture.h>

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace scene::gl {

enum class DiffuseKind { None, Color, Texture };

struct MaterialProgram {
    GLuint id = 0;
    // Built-in uniform locations (-1 when the program does not use them).
    GLint modelTransform = -1, inverseModelTransform = -1, viewTransform = -1, inverseViewTransform = -1,
          projectionTransform = -1, inverseProjectionTransform = -1, modelViewTransform = -1,
          modelViewProjectionTransform = -1, normalTransform = -1, time = -1, geometrySize = -1, diffuseColor = -1,
          diffuseMap = -1, diffuseTexture = -1, opacity = -1;
    struct Custom {
        GLint location;
        GLenum type;
    };
    QHash<QString, Custom> custom;
};

struct SpriteProgram {
    GLuint id = 0;
    GLint transform = -1, rect = -1, color = -1, map = -1, texture = -1;
};

class Resources {
public:
    // The resources of the current context's share group (made on first use), or null
    // when no GL context is current.
    static std::shared_ptr<Resources> forCurrentContext();
    // Makes resources that contexts register under their own handle (offscreen contexts).
    static std::shared_ptr<Resources> create();
    // Binds a context handle (e.g. an EGLContext) to resources, for forCurrentContext.
    static void registerContext(const void* handle, const std::shared_ptr<Resources>& resources);
    static void unregisterContext(const void* handle);

    ~Resources();

    // The program for the material's modifiers and contents kind. A failing program
    // records the error on the material and answers the base program of that kind.
    const MaterialProgram& materialProgram(const Material& material, DiffuseKind kind);
    const SpriteProgram& spriteProgram(bool textured);

    // Texture name of the data, uploaded on first use (0 for an empty texture).
    GLuint texture(const Texture& texture);
    // Texture of the source's current frame, re-uploaded when its serial changed;
    // serial: that of the frame the texture holds.
    GLuint frameTexture(const FrameSourceRef& source, uint64_t* serial = nullptr);

    // Deletes the GL objects of textures and frame sources that are gone. Call with the
    // context current, once a frame.
    void collectGarbage();
    // Deletes everything (the context must be current); the resources stay usable.
    void releaseAll();

private:
    Resources() = default;
    std::mutex mutex_;
    struct TextureEntry {
        std::weak_ptr<const TextureData> data;
        GLuint name = 0;
        GLint filter = 0;
    };
    struct FrameEntry {
        std::weak_ptr<FrameSource> source;
        GLuint name = 0;
        uint64_t serial = 0;
        QSize size;
    };
    struct ProgramEntry {
        MaterialProgram program;
        QString error; // non-empty: failed, use the base program
    };
    const ProgramEntry& buildMaterialProgram(uint64_t key, const Material* material, DiffuseKind kind);

    std::unordered_map<const TextureData*, TextureEntry> textures_;
    std::unordered_map<const FrameSource*, FrameEntry> frames_;
    std::unordered_map<uint64_t, ProgramEntry> programs_; // modifier set * 4 + diffuse kind
    SpriteProgram sprite_[2];
};

// The context current on this thread (an EGLContext or a QOpenGLContext), or null.
const void* currentContextHandle();

} // namespace scene::gl
