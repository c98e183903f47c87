#pragma once

// Headless rendering: an EGL context without any surface (Mesa's surfaceless
// platform, OpenGL 3.3 core), made current on the calling thread, and a renderer
// bound to such a context for snapshots. A worker thread makes its own context;
// two contexts may share textures and programs when one is made with the other.

#include <platform/scene/renderer.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace scene {

class OffscreenContext {
public:
    // Creates a context (not current yet). shareWith: a context whose textures and
    // programs this one uses too. isValid() tells whether creation succeeded.
    explicit OffscreenContext(const OffscreenContext* shareWith = nullptr);
    // Frees its GL objects (made current for that); the context current before stays current.
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool isValid() const;
    // Why creation failed ("" when it did not).
    QString errorString() const;
    bool makeCurrent();
    void doneCurrent();
    bool isCurrent() const;

    // Whether this machine can make such contexts at all (checked once, cached).
    static bool isAvailable(QString* reason = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A renderer with a context of its own, for snapshots on any one thread.
class OffscreenRenderer {
public:
    explicit OffscreenRenderer(const OffscreenContext* shareWith = nullptr);
    ~OffscreenRenderer(); // like ~OffscreenContext, keeps the thread's current context

    bool isValid() const { return context_.isValid(); }
    QString errorString() const { return context_.errorString(); }
    OffscreenContext& context() { return context_; }
    Renderer& renderer() { return renderer_; }

    // Makes the context current and takes a snapshot (null image on failure).
    QImage snapshot(const QSize& pixelSize, qreal devicePixelRatio = 1.0);

private:
    OffscreenContext context_;
    Renderer renderer_;
};

} // namespace scene
