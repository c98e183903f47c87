#pragma once

// Showing a part of a GL window's back buffer on X, keeping the buffer as it was.

#include <functional>

class QOpenGLContext;
class QWindow;

namespace ui {

// Copies a part (GL window coordinates, rows bottom-up) of the window's back buffer to
// the screen; null where the platform offers no such copy. The context must be current.
using CopySubBuffer = std::function<void(int x, int y, int width, int height)>;
CopySubBuffer copySubBufferFor(QWindow& window, QOpenGLContext& context);

} // namespace ui
