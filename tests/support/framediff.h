/*
 * Scores how unlike two pictures look by scaling both to one small size and averaging their
 * channel differences, so pictures of different sizes can be compared and fine detail counts
 * little.
 */
#pragma once

#include <QImage>
#include <QSize>

#include <cstdlib>

namespace framediff {

// Mean difference of the channels (0-255) of two pictures seen at the given size.
inline double difference(const QImage& a, const QImage& b, QSize seenAt = QSize(128, 96)) {
    const QImage x =
        a.scaled(seenAt, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage y =
        b.scaled(seenAt, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < seenAt.height(); ++j)
        for (int i = 0; i < seenAt.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Three channels per pixel: all black against all white gives 255, pure red against black 85.
    return sum / (3.0 * seenAt.width() * seenAt.height());
}

} // namespace framediff
