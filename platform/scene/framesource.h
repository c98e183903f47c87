#pragma once

// A live picture that a material or a video sprite shows: the renderer asks for
// the current frame before each draw and uploads it only when its serial changed.
// Media players implement it; frames may be produced on any thread.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

namespace scene {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Natural size of the pictures in points ((0, 0) while unknown).
    virtual QSizeF frameSize() const = 0;
    // Changes whenever currentFrame() would answer another picture. 0: no frame yet.
    virtual uint64_t frameSerial() const = 0;
    // The latest picture, drawn upright (top row first); a null image shows nothing.
    virtual QImage currentFrame() const = 0;
    // Whether new pictures may come without anyone asking (a playing film).
    virtual bool isLive() const { return true; }
};

using FrameSourceRef = std::shared_ptr<FrameSource>;

} // namespace scene
