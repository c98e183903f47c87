#include <platform/ui/glxpresent.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// After Qt: Xlib's macros clash with Qt's names.
#include <epoxy/glx.h>

#include <cstring>

namespace ui {

CopySubBuffer copySubBufferFor(unsigned long long windowId) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    // The window's context, current, must be a GLX one (Qt may use EGL on X too).
    if (!display || !glXGetCurrentContext()) return {};
    // Decided from what the server and the library both offer, never assumed.
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return {};
    const GLXDrawable drawable = GLXDrawable(windowId);
    return [display, drawable](int x, int y, int width, int height) {
        glXCopySubBufferMESA(display, drawable, x, y, width, height);
    };
}

} // namespace ui
