/*
 * Places a chip's icon, caption and close button by hand in layout(), from the frame, the hover
 * state and the font size. It runs at construction, on a resize and whenever the pointer enters or
 * leaves. Text and font changes skip it and only refit the caption to its present width. The full
 * string stays in text_, so a caption that was cut gets its characters back when there is room.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/KitImageView.h>
#include <editor/widgets/wells/QVEHoverDeleteLabel.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>

QVEHoverDeleteLabel::QVEHoverDeleteLabel(QWidget* parent)
    : View(parent), label_(new QLabel(this)), iconView_(new KitImageView(this)), deleteButton_(new QVEButton(this)),
      font_(QVEStyle::mediumBoldFont()) {
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, QVEStyle::brightestColorText());
    label_->setPalette(pal);
    label_->setFont(graphics::layoutFont(font_));
    label_->setContentsMargins(0, 0, 0, 0);
    iconView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    deleteButton_->setImage(button_images::named(QStringLiteral("QVELightCloseButtonIcon")));
    deleteButton_->setImagePosition(QVEButton::ImageOnly);
    deleteButton_->setBordered(false);
    deleteButton_->targetAction().set(this, &QVEHoverDeleteLabel::deleteButtonPressed);
    setTrackingArea(appkit::TrackingArea{});
    layout();
}

void QVEHoverDeleteLabel::setImage(std::shared_ptr<appkit::Image> image) {
    // The member is copied before the move empties the parameter; layout() tests it to decide
    // where the caption starts.
    image_ = image;
    iconView_->setImage(std::move(image));
}

void QVEHoverDeleteLabel::setFont(const QFont& font) {
    font_ = font;
    label_->setFont(graphics::layoutFont(font));
    showCaption();
}

void QVEHoverDeleteLabel::setStringValue(const QString& text) {
    text_ = text;
    showCaption();
}

// Cut with an ellipsis at the end when it is wider than the caption.
void QVEHoverDeleteLabel::showCaption() {
    label_->setText(QFontMetricsF(label_->font()).elidedText(text_, Qt::ElideRight, label_->width()));
}

void QVEHoverDeleteLabel::layout() {
    const QSizeF size = appkit::frame(this).size();
    const double w = size.width(), h = size.height();
    // A font sized in pixels reports -1 here, and the check turns that into a caption height of 0
    // instead of a negative one.
    const double p = font_.pointSizeF() > 0 ? font_.pointSizeF() : 0;
    appkit::setFrame(iconView_, {4, 4, h - 8, h - 8});
    const bool showing = mouseHovering_ && showDeleteButton_;
    // The hidden button has no width, which gives its room to the caption.
    const QRectF button = showing ? QRectF(w - 14 - 4, (h - 14) / 2, 14, 14) : QRectF(w, (h - 14) / 2, 0, 14);
    appkit::setFrame(deleteButton_, button);
    deleteButton_->setVisible(showing);
    const double x0 = image_ ? h - 4 : 0;
    // For a 200 x 22 chip with an icon and a 12-point font, x0 is 18, so the caption starts at x
    // 22, y 5. It is 174 wide, or 160 while the button shows.
    appkit::setFrame(label_, {x0 + 4, h / 2 - p / 2, w - x0 - button.width() - 8, p});
    showCaption();
}

void QVEHoverDeleteLabel::resizeSubviewsWithOldSize(const QSizeF&) { layout(); }

void QVEHoverDeleteLabel::viewDidMoveToWindow() {
    setTrackingArea(appkit::TrackingArea{});
    update();
}

void QVEHoverDeleteLabel::mouseEntered(const appkit::MouseEvent&) {
    mouseHovering_ = true;
    layout();
}

void QVEHoverDeleteLabel::mouseExited(const appkit::MouseEvent&) {
    mouseHovering_ = false;
    layout();
}

void QVEHoverDeleteLabel::mousePressEvent(QMouseEvent* event) {
    // Sent on the press, not the release. Accepting the event keeps it from going on to the parent
    // widget.
    action_.send(this);
    event->accept();
}

void QVEHoverDeleteLabel::deleteButtonPressed(QObject*) { deleteAction_.send(this); }

void QVEHoverDeleteLabel::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    // A copy, since the theme's colour is shared and must not take on this alpha.
    QColor background = QVEStyle::darkestColor();
    background.setAlphaF(0.85);
    p.fillRect(p.bounds(), background);
}
