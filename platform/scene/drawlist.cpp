/*
 * Records a frame's draws as one flat array of 32-bit words, replays them through GL and compares
 * two recordings. begin opens a draw and writes program, texture and state; the uniform and tag
 * calls that follow append entries to that draw until the next begin. replay decodes those entries
 * in the order they were written, so the writers and its switch must agree on the layout. changed
 * compares draws by their position in the two lists and gathers the bounds of those that differ,
 * which makes bounds part of correctness: a box that is too small leaves stale pixels.
 */
#include <platform/scene/drawlist_p.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scene::gl {

namespace {
// After a draw's program, texture and state: entries of a code word (location << 8 | kind)
// and their data.
constexpr uint32_t kInt = 0x40, kTag = 0x80, kUncompared = 0x81;

} // namespace

// The arrays go together: draws_ holds offsets into words_, and words_ holds indices into
// uncompared_. Dropping held_ ends the guarantee that the recorded addresses stay taken, so a list
// still needed for comparison must not be cleared.
void DrawList::clear() {
    draws_.clear();
    words_.clear();
    held_.clear();
    uncompared_.clear();
}

// The offset is taken before the three header words go in, so it points at the program word.
void DrawList::begin(GLuint program, GLuint texture, uint32_t state, const QRect& bounds) {
    draws_.push_back({bounds, uint32_t(words_.size())});
    words_.insert(words_.end(), {program, texture, state});
}

// GL reports -1 for a uniform the linked program does not use, and such a value is left out of the
// comparison too. The low byte of the code word is the count: location 5 with 4 floats is 0x504,
// followed by four words of raw float bits.
void DrawList::uniform(GLint location, int count, const float* values) {
    if (location < 0) return;
    words_.push_back(uint32_t(location) << 8 | uint32_t(count));
    const size_t at = words_.size();
    words_.resize(at + size_t(count));
    std::memcpy(words_.data() + at, values, sizeof(float) * size_t(count));
}

void DrawList::uniformInt(GLint location, int value) {
    if (location < 0) return;
    words_.insert(words_.end(), {uint32_t(location) << 8 | kInt, uint32_t(value)});
}

// Two frames that differ just in this value still have equal words, since the index is the same in
// both. If an earlier draw adds one more such value, later indices shift and those draws count as
// changed, which costs pixels but misses none.
void DrawList::uniformUncompared(GLint location, float value) {
    if (location < 0) return;
    // The words name only where the value lies; the value itself stays aside.
    words_.insert(words_.end(), {uint32_t(location) << 8 | kUncompared, uint32_t(uncompared_.size())});
    uncompared_.push_back(value);
}

// The low half goes first; replay steps over both words.
void DrawList::tag(uint64_t value) { words_.insert(words_.end(), {kTag, uint32_t(value), uint32_t(value >> 32)}); }

// The program, texture and state trackers move forward just for draws that are issued, so skipping
// a clipped draw cannot leave them out of step with GL. The state of the last issued draw stays
// set on return.
void DrawList::replay(const QRect* clip) const {
    GLuint program = ~0u, texture = ~0u;
    uint32_t state = 0;
    bool known = false; // the first draw sets every switch
    const size_t n = draws_.size();
    for (size_t i = 0; i < n; ++i) {
        const Draw& d = draws_[i];
        // Bounds are never short of what a draw touches: an empty one touches nothing.
        if (d.bounds.isEmpty() || (clip && !d.bounds.intersects(*clip))) continue;
        const uint32_t* w = words_.data() + d.begin;
        const uint32_t* const end = words_.data() + endOf(i);
        if (w[0] != program) glUseProgram(program = w[0]);
        if (w[1] != texture) glBindTexture(GL_TEXTURE_2D, texture = w[1]);
        // XOR leaves a bit for each switch that differs: Blend|Cull (9) after Blend (1) gives 8,
        // so just culling is touched. Before the first draw GL's state is unknown, and ~0u forces
        // every switch.
        if (const uint32_t changed = known ? w[2] ^ state : ~0u; changed) {
            auto cap = [&](uint32_t flag, GLenum capability) {
                if (changed & flag) (w[2] & flag) ? glEnable(capability) : glDisable(capability);
            };
            cap(Blend, GL_BLEND);
            cap(DepthTest, GL_DEPTH_TEST);
            cap(Cull, GL_CULL_FACE);
            if (changed & DepthMask) glDepthMask((w[2] & DepthMask) ? GL_TRUE : GL_FALSE);
            if (changed & FrontFaceCW) glFrontFace((w[2] & FrontFaceCW) ? GL_CW : GL_CCW);
            state = w[2];
            known = true;
        }
        // The entries start after the three header words. Kinds up to 16 are float counts; kInt,
        // kTag and kUncompared lie above them, so the low byte tells the two apart.
        for (const uint32_t* p = w + 3; p < end;) {
            const uint32_t code = *p++;
            const GLint location = GLint(code >> 8);
            const auto* f = reinterpret_cast<const float*>(p);
            switch (code & 0xff) {
            case 1:
                glUniform1fv(location, 1, f);
                break;
            case 2:
                glUniform2fv(location, 1, f);
                break;
            case 3:
                glUniform3fv(location, 1, f);
                break;
            case 4:
                glUniform4fv(location, 1, f);
                break;
            case 9:
                glUniformMatrix3fv(location, 1, GL_FALSE, f);
                break;
            case 16:
                glUniformMatrix4fv(location, 1, GL_FALSE, f);
                break;
            case kInt:
                glUniform1i(location, GLint(*p));
                p += 1;
                continue;
            case kTag:
                p += 2;
                continue;
            case kUncompared:
                glUniform1f(location, uncompared_[*p]);
                p += 1;
                continue;
            default:
                break;
            }
            // For the float kinds the low byte is also the number of words to skip.
            p += code & 0xff;
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

// No length is stored: a draw ends where the next begins, and the last one at the end of words_.
uint32_t DrawList::endOf(size_t i) const {
    return i + 1 < draws_.size() ? draws_[i + 1].begin : uint32_t(words_.size());
}

// The lengths must match before memcmp, which also keeps it inside both arrays. The comparison is
// on bits, so 0.0 and -0.0 count as different.
bool DrawList::sameDraw(size_t i, const DrawList& other, size_t j) const {
    const Draw &a = draws_[i], &b = other.draws_[j];
    const size_t na = endOf(i) - a.begin, nb = other.endOf(j) - b.begin;
    return a.bounds == b.bounds && na == nb &&
           std::memcmp(words_.data() + a.begin, other.words_.data() + b.begin, na * sizeof(uint32_t)) == 0;
}

QRegion DrawList::changed(const DrawList& before, const DrawList& after) {
    // A pixel comes out the same when every draw that can touch it is the same in both:
    // a draw that differs damages where it was and where it is.
    const std::vector<Draw>&a = before.draws_, &b = after.draws_;
    QRegion damage;
    QRect box; // kept as one box while the changes overlap it, to spare the region's work
    // The box may grow over unchanged pixels between two overlapping changes; that is allowed, as
    // the result may be too large but not too small. A box that lies apart sends the current one
    // to the region and starts anew.
    auto add = [&](const QRect& r) {
        if (r.isEmpty() || box.contains(r)) return;
        if (box.isEmpty() || box.intersects(r)) {
            box |= r;
            return;
        }
        damage += box;
        box = r;
    };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (before.sameDraw(i, after, i)) continue;
        add(a[i].bounds);
        add(b[i].bounds);
    }
    // Draws past the shorter list exist in one frame only, so whatever they touch has changed. At
    // most one of these two loops runs.
    for (size_t i = common; i < a.size(); ++i) add(a[i].bounds);
    for (size_t i = common; i < b.size(); ++i) add(b[i].bounds);
    damage += box;
    return damage;
}

QRect DrawList::bounds(const QMatrix4x4& toClip, const QRectF& quad, const QSize& viewport) {
    const QVector3D corners[] = {{float(quad.left()), float(quad.top()), 0},
                                 {float(quad.right()), float(quad.top()), 0},
                                 {float(quad.left()), float(quad.bottom()), 0},
                                 {float(quad.right()), float(quad.bottom()), 0}};
    return bounds(toClip, corners, 4, {}, viewport);
}

QRect DrawList::bounds(const QMatrix4x4& toClip, const QVector3D* points, int count, const QVector2D& spread,
                       const QSize& viewport) {
    const QRect whole(QPoint(0, 0), viewport);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const float sx = std::abs(spread.x()), sy = std::abs(spread.y());
    // Tries the four corners of the spread around each point, or the point itself once when there
    // is no spread.
    for (int i = 0; i < count; ++i) {
        for (const QVector2D d : {QVector2D(-sx, -sy), QVector2D(sx, -sy), QVector2D(-sx, sy), QVector2D(sx, sy)}) {
            const QVector4D p = toClip * QVector4D(points[i].x() + d.x(), points[i].y() + d.y(), points[i].z(), 1);
            // Behind the eye a point has no place on screen.
            if (!(p.w() > 1e-6f)) return whole;
            const double x = (p.x() / p.w() * 0.5 + 0.5) * viewport.width();
            const double y = (p.y() / p.w() * 0.5 + 0.5) * viewport.height();
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            if (sx == 0 && sy == 0) break;
        }
    }
    // With no points the limits are still infinite, and the answer is the whole viewport.
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return whole;
    // Two pixels more: filtering reaches a pixel out, and the shader's single precision may
    // place a corner a little away from ours.
    const double limit = 1e6;
    // Clamping comes before the cast because a double outside int's range has no defined
    // conversion. QRect's second corner is inclusive, hence the -1 below: x from 10.3 to 20.2
    // becomes 8 to 23, that is pixels 8 through 22.
    x0 = std::clamp(std::floor(x0) - 2, -limit, limit), y0 = std::clamp(std::floor(y0) - 2, -limit, limit);
    x1 = std::clamp(std::ceil(x1) + 2, -limit, limit), y1 = std::clamp(std::ceil(y1) + 2, -limit, limit);
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1) - 1, int(y1) - 1)).intersected(whole);
}

} // namespace scene::gl
