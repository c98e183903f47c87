/*
 * Manages two things: the image, which setImage swaps for a flat-coloured copy, and background_,
 * which pointer events change and drawBezel fills. Construction runs setup for the look and then
 * viewDidMoveToWindow for the hover tracking that mouseEntered and mouseExited depend on.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/buttons/QVECanvasButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QMouseEvent>

QVECanvasButton::QVECanvasButton(QWidget* parent) : QVEButton(parent) {
    setup();
    // Qt tells of no move for a widget made inside its parent.
    QVECanvasButton::viewDidMoveToWindow();
}

QVECanvasButton::QVECanvasButton(const QRectF& frame, QWidget* parent) : QVECanvasButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
}

void QVECanvasButton::setup() {
    // Read first and written back last, so the image position survives the calls between, whatever
    // they do to it.
    const ImagePosition position = imagePosition();
    setImage(image());
    setBezelStyle(2);
    setBordered(false);
    setImagePosition(position);
}

std::shared_ptr<appkit::Image> QVECanvasButton::newImage() const {
    const QSizeF size = image() ? image()->size() : QSizeF(0, 0);
    if (size.isEmpty()) return std::make_shared<appkit::Image>(QSizeF(0, 0));
    auto copy = std::make_shared<appkit::Image>(size, image()->scale());
    appkit::Painter p(&copy->pixels(), size, true);
    p.drawImage(*image(), p.bounds(), appkit::Compositing::SourceOver, 1.0);
    // SourceAtop paints only where the copy already has coverage, so the glyph keeps its outline
    // and soft edges and the clear parts stay clear.
    p.fillRect(p.bounds(), QFNColorExtensions::colorWithHex(0x4F5058, 1), appkit::Compositing::SourceAtop);
    p.end();
    return copy;
}

void QVECanvasButton::setImage(std::shared_ptr<appkit::Image> image) {
    // The image is stored first because newImage reads it back through image(). Both writes go to
    // the base class; calling this override again would recurse without end. A null image gets no
    // copy.
    QVEButton::setImage(std::move(image));
    if (this->image()) QVEButton::setImage(newImage());
}

void QVECanvasButton::viewDidMoveToWindow() {
    // One area per view: moving again replaces it rather than adding another.
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    update();
}

void QVECanvasButton::setBackground(const QColor& color) {
    background_ = color;
    update();
}

void QVECanvasButton::mouseEntered(const appkit::MouseEvent&) { setBackground(cell_.highlightedColor); }

void QVECanvasButton::mouseExited(const appkit::MouseEvent&) { setBackground(cell_.buttonBackgroundColor); }

void QVECanvasButton::mouseReleaseEvent(QMouseEvent* event) {
    // The press ends with the click sent; the pressed colour stays until the pointer leaves.
    QVEButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) setBackground(cell_.downStateColor);
}

void QVECanvasButton::drawBezel(appkit::Painter& p) {
    if (background_.isValid()) p.fillRect(p.bounds(), background_);
}
