#pragma once

// Images as the editor's views share them: a size in points distinct from the pixels,
// and a catalogue of named images that hands every user of a name the same mutable
// object, so a recolour "in place" is seen by the next lookup.

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

namespace appkit {

class Image {
public:
    // A transparent image of that size in points and pixels per point.
    Image(const QSizeF& size, double scale = 1.0);
    // The pixels at scale pixels per point.
    explicit Image(const QImage& pixels, double scale = 1.0);

    // A PNG or JPEG (or any Qt image) file; "@2x" in the base name means 2 pixels per
    // point. Nothing when the file cannot be read.
    static std::shared_ptr<Image> fromFile(const QString& path);

    // The named image: registered by setNamed, or found in a search folder as
    // name.png / name@2x.png (the larger wins) on first use. The same object on every
    // call; nothing when there is none.
    static std::shared_ptr<Image> named(const QString& name);
    static void setNamed(const QString& name, std::shared_ptr<Image> image);
    static void addSearchFolder(const QString& folder);
    // Forgets every named image (tests).
    static void resetCatalogue();

    QSizeF size() const { return size_; }
    // Changes the size in points; the pixels stay.
    void setSize(const QSizeF& size) { size_ = size; }
    const QImage& pixels() const { return pixels_; }
    QImage& pixels() { return pixels_; }
    void setPixels(const QImage& pixels);
    double scale() const { return size_.width() > 0 ? pixels_.width() / size_.width() : 1.0; }
    bool isEmpty() const { return pixels_.isNull() || size_.isEmpty(); }
    std::shared_ptr<Image> copy() const { return std::make_shared<Image>(*this); }

    // Tints the image itself: every pixel takes the colour by its own alpha (source-atop
    // fill), so transparent pixels stay transparent.
    void tint(const QColor& color);

private:
    QImage pixels_;
    QSizeF size_;
};

} // namespace appkit
