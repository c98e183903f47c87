/*
 * Stores a timing curve as four floats and gives it value semantics: hashing, comparison, text and
 * archiving all rest on those floats. Decoding can refuse an entry, which leaves the choice of
 * curve to the reader.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNMediaTimingFunction.h>

#include <QtGlobal>

namespace {
// Entries of the archived curve: its two free control points.
const QString kC1X = QStringLiteral("c1x");
const QString kC1Y = QStringLiteral("c1y");
const QString kC2X = QStringLiteral("c2x");
const QString kC2Y = QStringLiteral("c2y");
} // namespace

QFNMediaTimingFunction::QFNMediaTimingFunction() = default;

QFNMediaTimingFunction::QFNMediaTimingFunction(float c1x, float c1y, float c2x, float c2y)
    : c1x_(c1x), c1y_(c1y), c2x_(c2x), c2y_(c2y) {}

std::shared_ptr<QFNMediaTimingFunction> QFNMediaTimingFunction::functionWithControlPoints(float c1x, float c1y,
                                                                                          float c2x, float c2y) {
    return std::make_shared<QFNMediaTimingFunction>(c1x, c1y, c2x, c2y);
}

QPointF QFNMediaTimingFunction::controlPointAtIndex(int index) const {
    switch (index) {
    case 1:
        return QPointF(c1x_, c1y_);
    case 2:
        return QPointF(c2x_, c2y_);
    case 3:
        return QPointF(1.0, 1.0);
    default:
        return QPointF(0.0, 0.0);
    }
}

// Shared by the curve's hash, which feeds it each coordinate in turn.
size_t qfnNumberHash(double value) { return foundation::numberHash(QVariant(value)); }

size_t QFNMediaTimingFunction::hash() const {
    uint64_t h = 1;
    for (int i = 0; i < 4; ++i) {
        const QPointF p = controlPointAtIndex(i);
        // The points come back in double precision; narrowing them again restores the stored float
        // exactly. Multiplying by 31 at each step makes the order count, so swapping x and y
        // normally changes the hash.
        h = h * 31u + uint64_t(qfnNumberHash(double(float(p.x()))));
        h = h * 31u + uint64_t(qfnNumberHash(double(float(p.y()))));
    }
    return size_t(h);
}

bool QFNMediaTimingFunction::isEqual(const foundation::Object* other) const {
    if (other == this) return true;
    // A null or an object of an unrelated class fails the cast and compares unequal. The floats
    // are compared exactly, without a tolerance.
    auto curve = dynamic_cast<const QFNMediaTimingFunction*>(other);
    return curve && curve->c1x_ == c1x_ && curve->c1y_ == c1y_ && curve->c2x_ == c2x_ && curve->c2y_ == c2y_;
}

QString QFNMediaTimingFunction::description() const {
    return QStringLiteral("(%1, %2) (%3, %4)").arg(c1x_).arg(c1y_).arg(c2x_).arg(c2y_);
}

void QFNMediaTimingFunction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeFloat(c1x_, kC1X);
    coder.encodeFloat(c1y_, kC1Y);
    coder.encodeFloat(c2x_, kC2X);
    coder.encodeFloat(c2y_, kC2Y);
}

bool QFNMediaTimingFunction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // Only an entry lacking all four values is refused. With c1x = 0.25 alone, a newly made curve
    // becomes (0.25, 0) (1, 1), because each missing value keeps what the member held.
    if (!coder.containsValueForKey(kC1X) && !coder.containsValueForKey(kC1Y) && !coder.containsValueForKey(kC2X) &&
        !coder.containsValueForKey(kC2Y)) {
        foundation::Problems::report(foundation::ProblemSeverity::Warning,
                                     QStringLiteral("timing curve without control values"),
                                     QStringLiteral("timing curve archived without control values; the reader's "
                                                    "default curve is kept"));
        return false;
    }
    c1x_ = float(coder.decodeDoubleForKey(kC1X, c1x_));
    c1y_ = float(coder.decodeDoubleForKey(kC1Y, c1y_));
    c2x_ = float(coder.decodeDoubleForKey(kC2X, c2x_));
    c2y_ = float(coder.decodeDoubleForKey(kC2Y, c2y_));
    return true;
}
