/*
 * Builds a bar with a recentre button, two segmented controls and a title, and paints its
 * background with rounded top corners. The constructor creates the children and runs setup, which
 * gives them pictures and styles and then places them; every resize places them again. Pictures
 * are looked up by name, and a missing one is drawn in code and registered under that name for
 * later lookups. Positions run from left to right, each control starting from the right edge of
 * the one before it, so a wider control pushes the rest along.
 */
#include <platform/appkit/image.h>
#include <editor/hub/canvas/QVESceneTitleView.h>
#include <editor/widgets/buttons/QVECanvasButton.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kIconSide = 12;
constexpr double kSegmentWidth = 32;

// The bar's pictures, drawn here unless the application's resources name their own.
void drawIcon(QPainter& p, const QString& name) {
    // Coordinates below are for the 48 x 48 pixel image made in namedIcon. A name that matches no
    // branch draws nothing and leaves the picture transparent.
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("QVECenterTemplate")) {
        p.drawEllipse(QRectF(8, 8, 32, 32));
        // The brush is set only after the ring, so the ring stays hollow and the dot inside it is
        // filled.
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(19, 19, 10, 10));
        p.drawLine(QPointF(24, 2), QPointF(24, 10));
        p.drawLine(QPointF(24, 38), QPointF(24, 46));
        p.drawLine(QPointF(2, 24), QPointF(10, 24));
        p.drawLine(QPointF(38, 24), QPointF(46, 24));
    } else if (name == QLatin1String("QVEDragParallaxIcon")) {
        p.drawRect(QRectF(6, 14, 24, 24));
        p.drawRect(QRectF(18, 6, 24, 24));
    } else if (name == QLatin1String("QVEDragHandIcon")) {
        p.drawLine(QPointF(24, 4), QPointF(24, 44));
        p.drawLine(QPointF(4, 24), QPointF(44, 24));
        p.drawPolyline(QPolygonF({QPointF(18, 10), QPointF(24, 4), QPointF(30, 10)}));
        p.drawPolyline(QPolygonF({QPointF(18, 38), QPointF(24, 44), QPointF(30, 38)}));
        p.drawPolyline(QPolygonF({QPointF(10, 18), QPointF(4, 24), QPointF(10, 30)}));
        p.drawPolyline(QPolygonF({QPointF(38, 18), QPointF(44, 24), QPointF(38, 30)}));
    } else if (name == QLatin1String("QVECanvasArrowIcon")) {
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(12, 4), QPointF(12, 40), QPointF(21, 31), QPointF(28, 44), QPointF(33, 41),
                                 QPointF(26, 29), QPointF(38, 29)}));
    } else if (name == QLatin1String("QVEPadIcon")) {
        p.drawRoundedRect(QRectF(6, 10, 36, 28), 4, 4);
    } else if (name == QLatin1String("QVEPhoneIcon")) {
        p.drawRoundedRect(QRectF(4, 15, 40, 18), 4, 4);
    }
}

// Returns the registered image itself, shared by whoever asks for that name, so callers copy it
// before changing its size.
std::shared_ptr<appkit::Image> namedIcon(const QString& name) {
    if (auto image = appkit::Image::named(name)) return image;
    QImage pixels(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it must be cleared before drawing.
    pixels.fill(Qt::transparent);
    QPainter p(&pixels);
    drawIcon(p, name);
    // Painting must end before the pixels are handed on, as a QImage should not be copied while a
    // painter is active on it.
    p.end();
    auto image = std::make_shared<appkit::Image>(pixels, 4.0);
    appkit::Image::setNamed(name, image);
    return image;
}

// Scaled, keeping its aspect ratio, to fit 12 x 12 points.
std::shared_ptr<appkit::Image> fitted(const QString& name) {
    // Resizing a copy leaves the registered image at its own size.
    auto image = namedIcon(name)->copy();
    const QSizeF size = image->size();
    if (size.width() > 0 && size.height() > 0) {
        // The smaller factor wins, so both sides fit: 24 x 12 gives 0.5 and 1, and becomes 12 x 6.
        // Smaller pictures are enlarged, so 6 x 6 becomes 12 x 12. An image with an empty side
        // keeps its size, which avoids dividing by zero.
        const double factor = std::min(kIconSide / size.width(), kIconSide / size.height());
        image->setSize(size * factor);
    }
    return image;
}

void fillSegments(QVESegmentedControl* control, const QStringList& images) {
    // The count comes first so that each index used in the loop has its segment.
    control->setSegmentCount(int(images.size()));
    for (int i = 0; i < images.size(); ++i) {
        control->setImage(fitted(images.at(i)), i);
        control->setWidth(kSegmentWidth, i);
    }
}

} // namespace

// Each child is given this view as its parent, so Qt deletes it along with the view.
QVESceneTitleView::QVESceneTitleView(QWidget* parent)
    : View(parent), textField_(new QVEDoubleClickEditTextField(this)), deviceControl_(new QVESegmentedControl(this)),
      mouseFunctionControl_(new QVESegmentedControl(this)), centerParallaxButton_(new QVECanvasButton(this)) {
    setup();
}

void QVESceneTitleView::setup() {
    auto centre = namedIcon(QStringLiteral("QVECenterTemplate"))->copy();
    // Unlike the segment pictures, this one is set to a square whatever its proportions.
    centre->setSize(QSizeF(kIconSide, kIconSide));
    centerParallaxButton_->setImage(centre);
    centerParallaxButton_->setBordered(false);
    centerParallaxButton_->setButtonType(QVEButton::MomentaryChange);
    centerParallaxButton_->setToolTip(QStringLiteral("Recenter Scene's Parallax"));

    // The pictures stand in the order of the canvas's layersMouseControlMode_ values: 0 moves the
    // focal point, 1 drags layers and 2 selects by clicking.
    fillSegments(mouseFunctionControl_, {QStringLiteral("QVEDragParallaxIcon"), QStringLiteral("QVEDragHandIcon"),
                                         QStringLiteral("QVECanvasArrowIcon")});
    fillSegments(deviceControl_, {QStringLiteral("QVEPadIcon"), QStringLiteral("QVEPhoneIcon")});

    textField_->setText(QStringLiteral("Hello"));
    textField_->setFrame(false);
    textField_->setAlignment(Qt::AlignCenter);
    textField_->setFont(QVEStyle::mediumFont());
    QPalette palette = textField_->palette();
    palette.setColor(QPalette::Text, QVEStyle::lighterSecondaryPanelColor());
    // With a clear base and window colour and no automatic fill, the bar painted by this view
    // shows through behind the title.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    textField_->setPalette(palette);
    textField_->setAutoFillBackground(false);
    setShadow(QVEStyle::outerShadow());
    // Comes last because the layout reads the button's image and the size hints, which depend on
    // the steps above.
    layoutControls();
}

// Does its work from the current size, so it can be run again at any time. Items are centred
// vertically: one 24 high in a bar 30 high starts at y = 3.
void QVESceneTitleView::layoutControls() {
    const double h = height();
    auto centredY = [h](double itemHeight) { return int(std::round((h - itemHeight) / 2)); };
    const QSizeF image = centerParallaxButton_->image() ? centerParallaxButton_->image()->size() : QSizeF(12, 12);
    // The button is twice its image on each side, so a 12 x 12 image gives a 24 x 24 button with
    // room to click around the picture.
    const QSize button(int(2 * image.width()), int(2 * image.height()));
    centerParallaxButton_->setGeometry(QRect(QPoint(17, centredY(button.height())), button));

    const QSize mouse = mouseFunctionControl_->sizeHint();
    // QRect::right() is the last pixel inside, hence the + 1 before the gap. A button 24 wide at x
    // = 17 has its right at 40, so this control starts at 53.
    mouseFunctionControl_->setGeometry(
        QRect(QPoint(centerParallaxButton_->geometry().right() + 1 + 12, centredY(mouse.height())), mouse));
    const QSize device = deviceControl_->sizeHint();
    deviceControl_->setGeometry(
        QRect(QPoint(mouseFunctionControl_->geometry().right() + 1 + 17, centredY(device.height())), device));

    // Centred at a lower priority than keeping clear of the device control.
    const int titleWidth = int(std::max(MinimumTitleWidth, double(textField_->sizeHint().width())));
    const int titleHeight = textField_->sizeHint().height();
    const int leftmost = deviceControl_->geometry().right() + 1 + 17;
    // If the device control ends so that leftmost is 247, a title 200 wide in a bar of 600 would
    // centre at 200 and is moved to 247; in a bar of 800 it centres at 300.
    const int x = std::max(int(std::round(width() / 2.0 - titleWidth / 2.0)), leftmost);
    textField_->setGeometry(QRect(x, centredY(titleHeight), titleWidth, titleHeight));
}

void QVESceneTitleView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutControls();
}

void QVESceneTitleView::paintEvent(QPaintEvent*) {
    // The bar's outline with arced top corners (Qt's y runs down: the top is y = 0).
    const QRectF r = rect();
    QPainterPath path;
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + 2);
    // Qt counts angles anticlockwise from three o'clock, so starting at 180 and sweeping -90 runs
    // clockwise from the left side to the top. The 4 x 4 box gives a radius of 2, which is why the
    // line before it stops 2 below the top.
    path.arcTo(QRectF(r.left(), r.top(), 4, 4), 180, -90);
    path.lineTo(r.right() + 1 - 2, r.top());
    path.arcTo(QRectF(r.right() + 1 - 4, r.top(), 4, 4), 90, -90);
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, QVEStyle::brightestColorText());
}
