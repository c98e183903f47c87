#pragma once

// A plain image view: shows one image in its bounds, scaled down to fit (keeping its
// proportions) unless told otherwise, centred. The base of the kit's image wells.

#include <platform/appkit/image.h>
#include <platform/appkit/view.h>

#include <QWidget>

#include <memory>

namespace appkit {
class Painter;
}

class KitImageView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    // As the original toolkit numbers them.
    enum ImageScaling {
        ScaleProportionallyDown = 0,
        ScaleAxesIndependently = 1,
        ScaleNone = 2,
        ScaleProportionallyUpOrDown = 3
    };

    explicit KitImageView(QWidget* parent = nullptr) : View(parent) {}

    const std::shared_ptr<appkit::Image>& image() const { return image_; }
    virtual void setImage(std::shared_ptr<appkit::Image> image);
    ImageScaling imageScaling() const { return imageScaling_; }
    void setImageScaling(ImageScaling scaling);
    // Where the image lands in a rectangle of the view's coordinates.
    QRectF imageRect(const QRectF& in) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawImage(appkit::Painter& p, const QRectF& in) const;

private:
    std::shared_ptr<appkit::Image> image_;
    ImageScaling imageScaling_ = ScaleProportionallyDown;
};
