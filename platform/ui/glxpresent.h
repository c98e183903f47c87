#pragma once

// Showing a part of a GL window's back buffer on X, keeping the buffer as it was.

#include <functional>

namespace ui {

// Copies a part (GL window coordinates, rows bottom-up) of the window's back buffer to
// the screen; null where the platform offers no such copy. The window's context must be
// current (on any thread); windowId: the window's native id, read on the main thread.
using CopySubBuffer = std::function<void(int x, int y, int width, int height)>;
CopySubBuffer copySubBufferFor(unsigned long long windowId);

} // namespace ui
