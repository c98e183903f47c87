/*
 * Creates OpenGL 3.3 core contexts that need no surface, all on one EGL display set up at first
 * use, and takes snapshots through them. Setup failures are stored as text, first in the display
 * record and then in the context, so a failed context can still be constructed and asked why. A
 * working context is registered with the GL resource set it uses until it is destroyed, and
 * contexts that share use one set. Clean-up has to switch contexts, so a scope guard restores the
 * thread's previous one.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <platform/scene/glresources_p.h>
#include <platform/scene/offscreen.h>

#include <mutex>

namespace scene {

namespace {

// Either display is usable or error says why not; a failure is kept for the life of the process.
struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    QString error;
};

// The surfaceless display, initialised once for the process.
const Display& display() {
    static Display d;
    static std::once_flag once;
    std::call_once(once, [] {
        // Queried without a display, this lists client extensions, the ones that can be known
        // before a display exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            d.error = QStringLiteral("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
            return;
        }
        d.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d.display == EGL_NO_DISPLAY) {
            d.error = QStringLiteral("no surfaceless EGL display");
            return;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d.display, &major, &minor)) {
            d.error = QStringLiteral("eglInitialize failed (0x%1)").arg(eglGetError(), 0, 16);
            // Callers test only the handle, so a display that failed after being obtained is
            // cleared again.
            d.display = EGL_NO_DISPLAY;
            return;
        }
        if (!epoxy_has_egl_extension(d.display, "EGL_KHR_surfaceless_context")) {
            d.error = QStringLiteral("EGL cannot make contexts current without a surface");
            d.display = EGL_NO_DISPLAY;
        }
    });
    return d;
}

// Puts back whatever context the thread had current before our own was made current
// for a clean-up (a host's context must not be left un-current behind its back).
class KeepCurrent {
public:
    // dying: a context about to be destroyed, never put back.
    explicit KeepCurrent(EGLContext dying = EGL_NO_CONTEXT)
        : api_(eglQueryAPI()), display_(eglGetCurrentDisplay()), draw_(eglGetCurrentSurface(EGL_DRAW)),
          read_(eglGetCurrentSurface(EGL_READ)), context_(eglGetCurrentContext()) {
        if (context_ == dying) context_ = EGL_NO_CONTEXT;
    }
    ~KeepCurrent() {
        // The API goes back first because eglGetCurrentContext answers for the bound API. With no
        // earlier context, nothing more is restored.
        eglBindAPI(api_);
        if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() != context_)
            eglMakeCurrent(display_, draw_, read_, context_);
    }
    KeepCurrent(const KeepCurrent&) = delete;
    KeepCurrent& operator=(const KeepCurrent&) = delete;

private:
    EGLenum api_;
    EGLDisplay display_;
    EGLSurface draw_, read_;
    EGLContext context_;
};

} // namespace

// A null context goes with a filled error and no resources.
struct OffscreenContext::Impl {
    EGLContext context = EGL_NO_CONTEXT;
    QString error;
    std::shared_ptr<gl::Resources> resources;
};

OffscreenContext::OffscreenContext(const OffscreenContext* shareWith) : d(std::make_unique<Impl>()) {
    const Display& dpy = display();
    if (dpy.display == EGL_NO_DISPLAY) {
        d->error = dpy.error;
        return;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        d->error = QStringLiteral("EGL cannot bind the OpenGL API");
        return;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // An invalid shareWith counts as none: the new context then gets a resource set of its own
    // instead of failing.
    EGLContext share = shareWith && shareWith->isValid() ? shareWith->d->context : EGL_NO_CONTEXT;
    d->context = eglCreateContext(dpy.display, EGL_NO_CONFIG_KHR, share, attributes);
    if (d->context == EGL_NO_CONTEXT) {
        d->error = QStringLiteral("no OpenGL 3.3 core context (EGL error 0x%1)").arg(eglGetError(), 0, 16);
        return;
    }
    // Tests share, not shareWith, so the set is shared exactly when EGL shares the objects. If B
    // is made with A, destroying A leaves the set alive for B.
    d->resources = share != EGL_NO_CONTEXT ? shareWith->d->resources : gl::Resources::create();
    gl::Resources::registerContext(d->context, d->resources);
}

OffscreenContext::~OffscreenContext() {
    if (d->context == EGL_NO_CONTEXT) return;
    // Declared first, so it restores after eglDestroyContext has run; naming the dying context
    // stops it from putting back a destroyed handle.
    KeepCurrent keep(d->context);
    const Display& dpy = display();
    gl::Resources::unregisterContext(d->context);
    // The last context of a share group frees the group's objects.
    if (d->resources.use_count() == 1 && makeCurrent()) d->resources->releaseAll();
    d->resources.reset();
    // EGL defers destroying a context that is still current, so it is released first.
    if (isCurrent()) eglMakeCurrent(dpy.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy.display, d->context);
}

bool OffscreenContext::isValid() const { return d->context != EGL_NO_CONTEXT; }

QString OffscreenContext::errorString() const { return d->error; }

bool OffscreenContext::makeCurrent() {
    if (!isValid()) return false;
    // The bound API is per thread: a context may be used on a thread other than its maker's.
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(display().display, EGL_NO_SURFACE, EGL_NO_SURFACE, d->context) == EGL_TRUE;
}

void OffscreenContext::doneCurrent() {
    // Another context that is current on this thread is left alone.
    if (isCurrent()) eglMakeCurrent(display().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool OffscreenContext::isCurrent() const { return isValid() && eglGetCurrentContext() == d->context; }

bool OffscreenContext::isAvailable(QString* reason) {
    static std::once_flag once;
    static bool available = false;
    static QString why;
    std::call_once(once, [] {
        // Declared before probe, so it is destroyed after it and restores the caller's context
        // last.
        KeepCurrent keep;
        OffscreenContext probe;
        if (!probe.isValid()) {
            why = probe.errorString();
            return;
        }
        if (!probe.makeCurrent()) {
            why = QStringLiteral("eglMakeCurrent failed");
            return;
        }
        // Epoxy encodes the version as major * 10 + minor, so 3.3 gives 33 and 3.1 gives 31; it
        // needs a current context.
        available = epoxy_gl_version() >= 33;
        if (!available)
            why = QStringLiteral("OpenGL %1.%2 is below 3.3").arg(epoxy_gl_version() / 10).arg(epoxy_gl_version() % 10);
        probe.doneCurrent();
    });
    if (reason) *reason = why;
    return available;
}

OffscreenRenderer::OffscreenRenderer(const OffscreenContext* shareWith) : context_(shareWith) {}

OffscreenRenderer::~OffscreenRenderer() {
    // The members are destroyed after this body, renderer_ before context_, so the renderer's GL
    // objects are released here while the context can be current.
    KeepCurrent keep;
    if (context_.makeCurrent()) {
        // Only this renderer's objects: the share group may serve other contexts.
        renderer_.releaseOwnObjects();
        context_.doneCurrent();
    }
}

// The context stays current on the calling thread afterwards; unlike the clean-up paths, this does
// not restore the previous one.
QImage OffscreenRenderer::snapshot(const QSize& pixelSize, qreal devicePixelRatio) {
    if (!context_.makeCurrent()) return {};
    QImage image = renderer_.snapshot(pixelSize, devicePixelRatio);
    glFinish();
    return image;
}

} // namespace scene
