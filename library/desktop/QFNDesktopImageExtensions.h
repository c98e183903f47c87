#pragma once

// Image conveniences of the editor: reading a picture file, the bitmap the image
// stores take, a colour shown through a mask over an optional base, and scaling.
// Sizes are in points: a picture's pixel size divided by its device pixel ratio.

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QFNDesktopImageExtensions {
public:
    QFNDesktopImageExtensions() = delete;

    // A null image when the file cannot be read as a picture.
    static QImage imageWithContentsOfFile(const QString& path);
    // The bitmap of the image in 8-bit premultiplied ARGB, whatever it was read as.
    static QImage CGImage(const QImage& image);
    // The colour where the mask is opaque (by the mask's alpha) over the base, drawn
    // to fill the mask's size; transparent elsewhere without a base.
    static QImage imageWithColor(const QColor& color, const QImage& mask, const std::optional<QImage>& base = {});
    // The whole image drawn into an image of its size times the factor (copy, full
    // opacity); a null image when that size is empty.
    static QImage imageByScalingWithScaleFactor(const QImage& image, double factor);
    // Pictures are decoded when read; nothing is left to load.
    static void greedyLoadIntoMemory(const QImage& image);
};
