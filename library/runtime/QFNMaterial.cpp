/*
 * Holds the uniforms of the layer shader and turns up to three depths, each an anchor with a
 * magnitude, into one linear ramp of parallax across the layer. Depths set by callers wait behind
 * a mutex until flushParallaxValues fills the gaps and writes the five derived uniforms, so a new
 * depth or bounding size does not reach those before the next flush. geometryReach repeats the
 * vertex modifier's arithmetic on the CPU and depthMagnitudeAtPoint evaluates the same ramp, so
 * the modifier text, the flush and these two methods have to change together.
 */
#include <library/runtime/QFNMaterial.h>
#include <library/runtime/QFNMaterialModifiers.h>
#include <library/runtime/QFNTexture.h>

#include <QMatrix4x4>
#include <QVector2D>
#include <QVector3D>

#include <cmath>

namespace {

// These strings must match the uniforms declared in the two modifiers letter for letter, because
// the name is what links a setter here to the shader.
const QString kPointAnchor = QStringLiteral("pointAnchor");
const QString kPointMagnitude = QStringLiteral("pointMagnitude");
const QString kDepthLineRotation = QStringLiteral("depthLineRotation");
const QString kLineAnchorConvertedDelta = QStringLiteral("lineAnchorConvertedDelta");
const QString kLineMagnitudeDelta = QStringLiteral("lineMagnitudeDelta");
const QString kTileCoordinate = QStringLiteral("tileCoordinate");
const QString kParallaxAngle = QStringLiteral("parallaxAngle");
const QString kBoundingSize = QStringLiteral("boundingSize");
const QString kAmplitude = QStringLiteral("amplitude");
const QString kFrequency = QStringLiteral("frequency");
const QString kCycleOffset = QStringLiteral("cycleOffset");
const QString kOffset = QStringLiteral("offset");
const QString kOpacity = QStringLiteral("opacity");

// The single-precision cosine of a quarter turn, as the platform computes it.
constexpr double kQuarterTurnCosine = -4.371138828673793e-8;

// Compares positions exactly and ignores the magnitudes: two depths on one spot give no direction,
// so flushParallaxValues replaces the later one.
bool sameAnchor(const QFNParallaxDepth& a, const QFNParallaxDepth& b) {
    return a.anchor.x() == b.anchor.x() && a.anchor.y() == b.anchor.y();
}

// A rotation about z in the row-vector convention: (a, b, c, d) = (cos, sin, -sin, cos).
foundation::Transform3D rotationAboutZ(double angle) {
    // Only the four entries of the x-y block are written; the rest keep the default value, and
    // flushParallaxValues expects ones at m[10] and m[15].
    foundation::Transform3D t;
    const double c = std::cos(angle), s = std::sin(angle);
    t.m[0] = c;
    t.m[1] = s;
    t.m[4] = -s;
    t.m[5] = c;
    return t;
}

// The value passes through single precision, so a coordinate set as 0.1 reads back as roughly
// 0.1000000015; do not compare it for equality with the double that was set.
QPointF toPoint(const scene::UniformValue& u) {
    const QVector2D v = u.toVec2();
    return {double(v.x()), double(v.y())};
}

} // namespace

QFNMaterial::QFNMaterial() {
    setShaderModifier(scene::ShaderEntryPoint::Geometry, QString::fromLatin1(QFNMaterialGeometryModifier));
    setShaderModifier(scene::ShaderEntryPoint::Fragment, QString::fromLatin1(QFNMaterialFragmentModifier));
    // Taken after both modifiers are in place, so that a later mismatch means the modifiers were
    // replaced and the shortcuts in changesWithTime and geometryReach no longer apply.
    layerModifierSet_ = modifierSetId();
    // The modifiers read every uniform they declare; all start at rest.
    setBoundingSize(QPointF(0, 0));
    setParallaxAngle({0, 0, 0});
    setTileCoordinate(QPointF(0, 0));
    // The depth has to be set before the flush, which supplies the starting values of the point
    // anchor, point magnitude, line rotation, converted delta and magnitude delta; nothing else in
    // the constructor sets those five.
    setPointDepth(QFNParallaxDepthInactive);
    flushParallaxValues();
    setAmplitude({0, 0, 0});
    setFrequency({0, 0, 0});
    setCycleOffset({0, 0, 0});
    setOffset(QPointF(0, 0));
    setOpacity(1);
    setDoubleSided(true);
    setReadsFromDepthBuffer(false);
    setWritesToDepthBuffer(false);
}

QFNMaterial::~QFNMaterial() = default;

bool QFNMaterial::changesWithTime() const {
    if (modifierSetId() != layerModifierSet_) return scene::Material::changesWithTime();
    // As shown: an animation that rests on an amplitude keeps it oscillating.
    const QVector3D a = presentationUniform(kAmplitude).toVec3(), f = presentationUniform(kFrequency).toVec3();
    // An axis moves only if its amplitude and frequency are both non-zero: amplitude (5, 0) with
    // frequency (0, 2) is a constant shift at most. The z components do not count because the
    // modifier oscillates x and y alone.
    return (a.x() != 0 && f.x() != 0) || (a.y() != 0 && f.y() != 0) || hasLiveContents();
}

std::optional<scene::Material::GeometryReach> QFNMaterial::geometryReach(const QSizeF& size,
                                                                         const QMatrix4x4& m) const {
    if (modifierSetId() != layerModifierSet_) return scene::Material::geometryReach(size, m);
    // The geometry modifier's steps, on the CPU (GLSL's m[c][r] is m(r, c) here).
    const QVector2D bounding = presentationUniform(kBoundingSize).toVec2();
    // Presentation values are used throughout, so that during an animation the result follows what
    // is drawn and not the value the animation ends on.
    const float w = bounding.x(), h = bounding.y();
    const QVector2D anchor = presentationUniform(kPointAnchor).toVec2();
    const QVector3D angle = presentationUniform(kParallaxAngle).toVec3();
    const QMatrix4x4 R = presentationUniform(kDepthLineRotation).toMat4();
    QMatrix4x4 T;
    T.setColumn(3, QVector4D(anchor.x() * w, -anchor.y() * h, 0, 1));
    // The shader multiplies the vector from the left of the matrix, which equals multiplying by
    // the transpose from the right. This brings the parallax angle into the rotated frame in which
    // the magnitude changes along y only.
    const QVector4D displacement =
        -(R.transposed() * QVector4D(angle, 1)) * presentationUniform(kLineMagnitudeDelta).toFloat();
    const float c = presentationUniform(kLineAnchorConvertedDelta).toVec2().y();
    QMatrix4x4 S;
    // Displacement grows in proportion to the rotated y and reaches its full amount at the line
    // anchor, c away from the pivot. With c at zero there is no slope to apply and S stays the
    // identity.
    if (c != 0) {
        S(0, 1) += displacement.x() / c;
        S(1, 1) += displacement.y() / c;
    }
    QMatrix4x4 M = T * R * S * R.inverted();
    const float magnitude = presentationUniform(kPointMagnitude).toFloat();
    const float xTheta = std::atan2(-m(0, 1), m(0, 0)), yTheta = std::atan2(m(1, 0), m(1, 1));
    // Dividing by the length of the model's column cancels the node's own scale. Angle 0.2 with
    // magnitude 10 on a node scaled by 2 gives a local shift of 1, which the model transform turns
    // back into 2.
    const float xT = angle.x() * magnitude / std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0));
    const float yT = angle.y() * magnitude / std::sqrt(m(0, 1) * m(0, 1) + m(1, 1) * m(1, 1));
    // Matches GLSL's sign(), including zero for a layer without area, where the cross terms below
    // then vanish.
    const float s = w * h > 0 ? 1.0f : (w * h < 0 ? -1.0f : 0.0f);
    M(0, 3) += xT * std::cos(xTheta) + s * yT * std::sin(xTheta);
    M(1, 3) += yT * std::cos(yTheta) - s * xT * std::sin(yTheta);
    // Undoes the pivot translation last, so the rotation and shear above act about the point
    // anchor and not about the origin.
    M = M * T.inverted();
    const QVector2D offset = presentationUniform(kOffset).toVec2();
    const QVector3D amplitude = presentationUniform(kAmplitude).toVec3();
    GeometryReach reach{{}, QVector2D(amplitude.x(), amplitude.y())};
    const float hw = float(size.width() / 2), hh = float(size.height() / 2);
    const QVector4D corners[] = {{-hw, -hh, 0, 1}, {hw, -hh, 0, 1}, {-hw, hh, 0, 1}, {hw, hh, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        // The test on w below is written as a negated comparison so that NaN, which fails every
        // ordering, also takes the early return.
        const QVector4D p = M * corners[i];
        // Beyond an affine placement (or a zero scale the shader divides by), anywhere.
        if (!(std::abs(p.w() - 1) < 1e-4f) || !std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
            return std::nullopt;
        reach.corners[size_t(i)] = QVector3D(p.x() + offset.x(), p.y() + offset.y(), p.z());
    }
    return reach;
}

// ---- Depths ----

QFNParallaxDepth QFNMaterial::pointDepth() const {
    std::lock_guard lock(depthMutex_);
    return pointDepth_;
}
// Stores the depth only; the uniforms and completed values keep describing the previous depths
// until flushParallaxValues runs.
void QFNMaterial::setPointDepth(const QFNParallaxDepth& depth) {
    std::lock_guard lock(depthMutex_);
    pointDepth_ = depth;
}
QFNParallaxDepth QFNMaterial::lineDepth() const {
    std::lock_guard lock(depthMutex_);
    return lineDepth_;
}
void QFNMaterial::setLineDepth(const QFNParallaxDepth& depth) {
    std::lock_guard lock(depthMutex_);
    lineDepth_ = depth;
}
QFNParallaxDepth QFNMaterial::planeDepth() const {
    std::lock_guard lock(depthMutex_);
    return planeDepth_;
}
void QFNMaterial::setPlaneDepth(const QFNParallaxDepth& depth) {
    std::lock_guard lock(depthMutex_);
    planeDepth_ = depth;
}
float QFNMaterial::lineMagnitude() const {
    std::lock_guard lock(depthMutex_);
    return lineMagnitude_;
}
float QFNMaterial::planeMagnitude() const {
    std::lock_guard lock(depthMutex_);
    return planeMagnitude_;
}
QPointF QFNMaterial::lineAnchor() const {
    std::lock_guard lock(depthMutex_);
    return lineAnchor_;
}
QPointF QFNMaterial::planeAnchor() const {
    std::lock_guard lock(depthMutex_);
    return planeAnchor_;
}

// ---- Uniforms ----

QPointF QFNMaterial::pointUniform(const QString& name) const { return toPoint(uniform(name)); }
foundation::Vector3 QFNMaterial::vectorUniform(const QString& name) const {
    const QVector3D v = uniform(name).toVec3();
    return {v.x(), v.y(), v.z()};
}
float QFNMaterial::floatUniform(const QString& name) const { return uniform(name).toFloat(); }

QPointF QFNMaterial::pointAnchor() const { return pointUniform(kPointAnchor); }
// Values set directly here, or through the setters of the other four derived uniforms, last only
// until the next flush overwrites them.
void QFNMaterial::setPointAnchor(const QPointF& p) { setUniform(kPointAnchor, p); }
float QFNMaterial::pointMagnitude() const { return floatUniform(kPointMagnitude); }
void QFNMaterial::setPointMagnitude(float m) { setUniform(kPointMagnitude, m); }
foundation::Transform3D QFNMaterial::depthLineRotation() const {
    return scene::toTransform3D(uniform(kDepthLineRotation).toMat4());
}
void QFNMaterial::setDepthLineRotation(const foundation::Transform3D& t) { setUniform(kDepthLineRotation, t); }
QPointF QFNMaterial::lineAnchorConvertedDelta() const { return pointUniform(kLineAnchorConvertedDelta); }
void QFNMaterial::setLineAnchorConvertedDelta(const QPointF& p) { setUniform(kLineAnchorConvertedDelta, p); }
float QFNMaterial::lineMagnitudeDelta() const { return floatUniform(kLineMagnitudeDelta); }
void QFNMaterial::setLineMagnitudeDelta(float d) { setUniform(kLineMagnitudeDelta, d); }
QPointF QFNMaterial::tileCoordinate() const { return pointUniform(kTileCoordinate); }
void QFNMaterial::setTileCoordinate(const QPointF& p) { setUniform(kTileCoordinate, p); }
foundation::Vector3 QFNMaterial::parallaxAngle() const { return vectorUniform(kParallaxAngle); }
// Needs no flush, because the angle is multiplied in when vertices are placed and none of the
// derived uniforms depends on it.
void QFNMaterial::setParallaxAngle(const foundation::Vector3& a) { setUniform(kParallaxAngle, a); }
QPointF QFNMaterial::boundingSize() const { return pointUniform(kBoundingSize); }
// The line rotation and the converted delta are computed from this size, so follow a change with
// flushParallaxValues.
void QFNMaterial::setBoundingSize(const QPointF& s) { setUniform(kBoundingSize, s); }
foundation::Vector3 QFNMaterial::amplitude() const { return vectorUniform(kAmplitude); }
void QFNMaterial::setAmplitude(const foundation::Vector3& v) { setUniform(kAmplitude, v); }
foundation::Vector3 QFNMaterial::frequency() const { return vectorUniform(kFrequency); }
void QFNMaterial::setFrequency(const foundation::Vector3& v) { setUniform(kFrequency, v); }
foundation::Vector3 QFNMaterial::cycleOffset() const { return vectorUniform(kCycleOffset); }
void QFNMaterial::setCycleOffset(const foundation::Vector3& v) { setUniform(kCycleOffset, v); }
QPointF QFNMaterial::offset() const { return pointUniform(kOffset); }
void QFNMaterial::setOffset(const QPointF& p) { setUniform(kOffset, p); }
float QFNMaterial::opacity() const { return floatUniform(kOpacity); }
void QFNMaterial::setOpacity(float o) { setUniform(kOpacity, o); }

// ---- Parallax ----

QFNParallaxDepth QFNMaterial::noOpFirstDepth() { return QFNParallaxDepthMake(0, 0, 0); }

QFNParallaxDepth QFNMaterial::noOpSecondDepth(const QFNParallaxDepth& d) {
    // Keeping the magnitude makes the difference to the first depth zero, which switches line
    // parallax off; the 0.1 merely keeps the two anchors apart.
    return QFNParallaxDepthMake(d.anchor.x(), d.anchor.y() + 0.1, d.magnitude);
}

QFNParallaxDepth QFNMaterial::noOpThirdDepth(const QFNParallaxDepth& p, const QFNParallaxDepth& l) {
    // l turned a quarter turn about p, at p's magnitude.
    const double dx = l.anchor.x() - p.anchor.x();
    const double dy = l.anchor.y() - p.anchor.y();
    const double c = kQuarterTurnCosine;
    // With p at (0.5, 0.5) and l at (0.5, 1) the result lies at about (0, 0.5). Sharing p's
    // magnitude, it makes the line from p to it one of equal parallax.
    return QFNParallaxDepthMake(p.anchor.x() + c * dx - dy, p.anchor.y() + dx + c * dy, p.magnitude);
}

void QFNMaterial::flushParallaxValues() {
    QFNParallaxDepth P, L, Q;
    {
        // Copies all three depths under one lock, so the calculation works on a single consistent
        // set and runs without holding the mutex, which is not recursive.
        std::lock_guard lock(depthMutex_);
        P = pointDepth_;
        L = lineDepth_;
        Q = planeDepth_;
    }
    // Gaps are filled in order: an inactive point discards the line and plane depths even if they
    // are active, and an unusable line discards the plane.
    if (QFNParallaxDepthIsInactive(P)) {
        P = noOpFirstDepth();
        L = noOpSecondDepth(P);
        Q = noOpThirdDepth(P, L);
    } else if (QFNParallaxDepthIsInactive(L) || sameAnchor(L, P)) {
        L = noOpSecondDepth(P);
        Q = noOpThirdDepth(P, L);
    } else if (QFNParallaxDepthIsInactive(Q) || sameAnchor(Q, P) || sameAnchor(Q, L)) {
        Q = noOpThirdDepth(P, L);
    }
    const double dL = L.magnitude - P.magnitude;
    const double dQ = Q.magnitude - P.magnitude;
    const QPointF size = boundingSize();
    const double w = size.x(), h = size.y();
    const double px = P.anchor.x(), py = P.anchor.y();
    // The angle of dL times (Q - P) minus dQ times (L - P), in layer units with y up: along that
    // direction the magnitude stays constant. For size 100 by 50, P (0, 0) at 1, L (0, 1) at 3 and
    // Q (1, 0) at 1, this is atan2(0, 200), so theta is 0.
    const double theta = std::atan2(h * ((py - Q.anchor.y()) * dL - (py - L.anchor.y()) * dQ),
                                    w * ((Q.anchor.x() - px) * dL - (L.anchor.x() - px) * dQ));
    // Turning by minus theta lays the lines of equal magnitude along x, leaving y as the one
    // coordinate that matters. In the example above, converted comes out as (0, -50) and dL as 2.
    const foundation::Transform3D R = rotationAboutZ(-theta);
    const double X = (L.anchor.x() - px) * w, Y = (py - L.anchor.y()) * h;
    const QPointF converted(R.m[0] * X + R.m[4] * Y + R.m[12], R.m[1] * X + R.m[5] * Y + R.m[13]);

    // Anchors are stored with y negated, and both the shader and geometryReach negate the point
    // anchor's y again to build the pivot; the signs have to change together.
    setPointAnchor(QPointF(px, -py));
    setPointMagnitude(float(P.magnitude));
    {
        std::lock_guard lock(depthMutex_);
        lineAnchor_ = QPointF(L.anchor.x(), -L.anchor.y());
        lineMagnitude_ = float(L.magnitude);
        planeAnchor_ = QPointF(Q.anchor.x(), -Q.anchor.y());
        planeMagnitude_ = float(Q.magnitude);
    }
    setLineMagnitudeDelta(float(dL));
    setDepthLineRotation(R);
    const foundation::Transform3D stored = depthLineRotation();
    if (stored.m[10] != 1 || stored.m[15] != 1) setDepthLineRotation(R);
    setLineAnchorConvertedDelta(converted);
}

double QFNMaterial::depthMagnitudeAtPoint(const QPointF& point) const {
    const QFNParallaxDepth P = pointDepth();
    const float delta = lineMagnitudeDelta();
    // Besides being the answer for a flat ramp, this avoids the division below, whose divisor can
    // be zero when the line depth has the point's magnitude.
    if (delta == 0) return P.magnitude;
    const QPointF size = boundingSize();
    const double X = point.x() - P.anchor.x() * size.x();
    const double Y = point.y() - P.anchor.y() * size.y();
    const foundation::Transform3D R = depthLineRotation();
    const double rotatedY = R.m[1] * X + R.m[5] * Y + R.m[13];
    // Scales the delta by how far along the ramp the point lies: base 1, delta 2, rotated y 25 and
    // converted y 50 give 1 + 2 * 25 / 50 = 2.
    return P.magnitude + double(delta) * rotatedY / lineAnchorConvertedDelta().y();
}

bool QFNMaterial::pixelIsShownAtRef(const QPointF& ref) const {
    // A missing texture or one of another class fails the cast and falls through to the unit
    // square. The tile coordinate is the one on show, so the mask tested belongs to the visible
    // tile.
    if (auto texture = std::dynamic_pointer_cast<QFNTexture>(diffuseTexture()))
        return texture->pixelIsShownAtRef(ref, presentationUniform(kTileCoordinate).toVec2().toPointF());
    return ref.x() >= 0 && ref.x() <= 1 && ref.y() >= 0 && ref.y() <= 1;
}

bool QFNMaterial::pixelIsShownAtPoint(const QPointF& point) const {
    const QPointF size = boundingSize();
    // While the bounding size is zero the quotients are infinite or NaN, and the unit square test
    // rejects both.
    return pixelIsShownAtRef(QPointF(point.x() / size.x(), point.y() / size.y()));
}
