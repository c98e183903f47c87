#pragma once

// A frame's draws kept as data: replayed into the framebuffer (whole, or only where a
// rectangle says), and compared with the previous frame's to find the pixels that can
// differ. Each draw is the unit quad with a program, a texture, a few switches of state
// and its uniforms; two draws with equal words draw the same pixels. Private to the
// scene layer.

#include <epoxy/gl.h>

#include <QMatrix4x4>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVector2D>
#include <QVector3D>

#include <cstdint>
#include <memory>
#include <vector>

namespace scene::gl {

class DrawList {
public:
    enum State : uint32_t { Blend = 1, DepthTest = 2, DepthMask = 4, Cull = 8, FrontFaceCW = 16 };

    void clear();
    size_t size() const { return draws_.size(); }
    // Opens a draw; bounds: the pixels it can touch, in GL window coordinates (origin
    // bottom-left).
    void begin(GLuint program, GLuint texture, uint32_t state, const QRect& bounds);
    // Uniforms of the open draw; count floats: 1 to 4 (a vector), 9 or 16 (a matrix).
    void uniform(GLint location, int count, const float* values);
    void uniform(GLint location, const QMatrix4x4& m) { uniform(location, 16, m.constData()); }
    void uniformInt(GLint location, int value);
    // A float sent to GL that does not tell draws apart: a value the draw's pixels do
    // not depend on (the time, for a material that shows the same at every time).
    void uniformUncompared(GLint location, float value);
    // Words that only tell draws apart (a texture's contents serial), never sent to GL.
    void tag(uint64_t value);
    // Keeps an object alive with the list, so no other can take its address while a
    // later frame compares against this one.
    void hold(std::shared_ptr<const void> object) { held_.push_back(std::move(object)); }

    // Issues the draws that touch clip (every draw when clip is null), with vao bound.
    void replay(const QRect* clip) const;
    // Where before and after can draw different pixels (GL window coordinates).
    static QRegion changed(const DrawList& before, const DrawList& after);

    // Pixels a quad can touch: corners in clip space through a viewport of size pixels,
    // widened a pixel for filtering; the whole viewport when that is not known.
    static QRect bounds(const QMatrix4x4& toClip, const QRectF& quad, const QSize& viewport);
    // The same for points that may each lie up to spread (x, y) away.
    static QRect bounds(const QMatrix4x4& toClip, const QVector3D* points, int count, const QVector2D& spread,
                        const QSize& viewport);

private:
    struct Draw {
        QRect bounds;
        uint32_t begin = 0;
    };
    uint32_t endOf(size_t i) const;
    bool sameDraw(size_t i, const DrawList& other, size_t j) const;
    std::vector<Draw> draws_;
    std::vector<uint32_t> words_;
    std::vector<std::shared_ptr<const void>> held_;
    std::vector<float> uncompared_;
};

} // namespace scene::gl
