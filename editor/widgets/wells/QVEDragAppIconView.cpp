/*
 * Switches an icon well between an empty and a filled look, with setImage as the one place that
 * changes over. Files arrive by two routes, the content well's callbacks and the open panel
 * started by a press on this view, and both end at the delegate with a URL. This code only reports
 * that URL; showing an icon takes a call to setImage. Drags over the view itself and over the
 * content well share one highlight, set through setHighlighted.
 */
#include <platform/foundation/dialogs.h>
#include <platform/graphics/fonts.h>
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/KitImageView.h>
#include <editor/widgets/wells/QVEDragAppIconView.h>

#include <QDragEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {

void setLabelColours(QLabel* label, const QColor& text, const QColor& background) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, background);
    label->setPalette(pal);
}

} // namespace

QVEDragAppIconView::QVEDragAppIconView(QWidget* parent)
    : QVEHoverDeleteView(parent, DeferSetup{}), dimensionLabel_(new QLabel(this)), uploadIcon_(new KitImageView(this)),
      contentImageView_(new QVEImageView(this)) {
    appkit::setFrame(contentImageView_, {4, 4, 40, 40});
    contentImageView_->setCornerRadius(17.5);
    contentImageView_->setEditable(true);
    contentImageView_->setImage(button_images::named(QStringLiteral("QVERedXIcon")));
    contentImageView_->setDelegate(this);
    // The well first, then the size text and the glyph over it.
    dimensionLabel_->raise();
    uploadIcon_->raise();

    dimensionLabel_->setAlignment(Qt::AlignCenter);
    dimensionLabel_->setAutoFillBackground(true);
    dimensionLabel_->setFont(graphics::layoutFont(QVEStyle::smallFont()));
    setLabelColours(dimensionLabel_, QVEStyle::dialogueHeaderColor(), QVEStyle::imageViewEmptyBackgroundColor());
    // The size text and the glyph lie over the content well, so both let mouse events through to
    // what is beneath them.
    dimensionLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // A blank image of the same size stands in when the named icon is not found, so the
    // recolouring has something to work on.
    appkit::Image glyph(QSizeF(15, 15));
    if (auto upload = button_images::named(QStringLiteral("QVELightUploadIcon"))) glyph = *upload;
    uploadIcon_->setImage(recoloredImage(glyph, {15, 15}, QVEStyle::dialogueHeaderColor()));
    uploadIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);

    setAcceptDrops(true);
    setDimension(0);
    setup();
    // Empty: nothing to remove, so no close button on hover until an icon is set.
    setShowDeleteButton(false);
    layoutContent();
}

void QVEDragAppIconView::setDimension(int pixels) {
    dimension_ = pixels;
    // One argument fills both places: 1024 gives "1024 x 1024". The text's width changes with it,
    // hence the new layout.
    dimensionLabel_->setText(QStringLiteral("%1 x %1").arg(pixels));
    layoutContent();
}

// Null brings back the size text and the glyph and turns off the close button. Only a non-null
// image goes on to fitSize, so clearing leaves the constraints and corner radius as they were.
void QVEDragAppIconView::setImage(std::shared_ptr<appkit::Image> image) {
    const bool has = image != nullptr;
    setShowDeleteButton(has);
    // Read before the move below, which leaves the parameter empty.
    const QSizeF size = has ? image->size() : QSizeF();
    contentImageView_->setImage(std::move(image));
    dimensionLabel_->setVisible(!has);
    uploadIcon_->setVisible(!has);
    setLabelColours(dimensionLabel_, QVEStyle::secondaryTextColor(), QVEStyle::imageViewEmptyBackgroundColor());
    contentImageView_->setEnabled(has);
    if (has) fitSize(size);
}

// The well's own width and height constraints (from its page) follow the icon, up to
// maxIconSize; a well without them keeps its size.
void QVEDragAppIconView::fitSize(const QSizeF& imageSize) {
    std::shared_ptr<appkit::LayoutConstraint> width, height;
    // The first active constraint of each kind wins, and only those with this view as their first
    // item count.
    for (const auto& c : appkit::LayoutEngine::activeConstraints(window())) {
        if (c->firstItem() != this) continue;
        if (!width && c->firstAttribute() == appkit::LayoutAttribute::Width) width = c;
        if (!height && c->firstAttribute() == appkit::LayoutAttribute::Height) height = c;
    }
    // Each side is capped on its own: with the default limit of 78, a 200 x 60 image gives 78 x
    // 60. The radius follows the shorter side, so a 1024 x 1024 icon gets 78 * 0.175 = 13.65.
    const double w = std::min(maxIconSize_, imageSize.width());
    const double h = std::min(maxIconSize_, imageSize.height());
    if (width) width->setConstant(w);
    if (height) height->setConstant(h);
    contentImageView_->setCornerRadius(std::min(w, h) * cornerRadiusRatio_);
    appkit::LayoutEngine::setNeedsLayout(this);
}

void QVEDragAppIconView::layoutContent() {
    const QSizeF size = appkit::frame(this).size();
    // Leaves a margin of 5 on each side, so a view 88 wide gives the well 78. Fractions of a point
    // are cut off.
    appkit::setQtGeometry(contentImageView_, QRect(5, 5, int(size.width()) - 10, int(size.height()) - 10));
    // The glyph's bottom on the middle, the size text three quarters of the way down.
    const QPointF centre(size.width() / 2, size.height() / 2);
    // In a 100 x 100 view the glyph takes x 40 to 60 and y 30 to 50, and the text is centred on y
    // 75.
    appkit::setQtGeometry(uploadIcon_, QRectF(centre.x() - 10, centre.y() - 20, 20, 20).toRect());
    const QSize text = dimensionLabel_->sizeHint();
    // The aligned rectangle rounds outwards, so the label is never smaller than its size hint.
    appkit::setQtGeometry(
        dimensionLabel_,
        QRectF(centre.x() - text.width() / 2.0, size.height() * 0.75 - text.height() / 2.0, text.width(), text.height())
            .toAlignedRect());
}

void QVEDragAppIconView::resizeSubviewsWithOldSize(const QSizeF& oldSize) {
    // The base goes first, so that the placement worked out here is the one that stands.
    QVEHoverDeleteView::resizeSubviewsWithOldSize(oldSize);
    layoutContent();
}

void QVEDragAppIconView::setHighlighted(bool on) {
    const QColor& colour = on ? QVEStyle::panelSelectionColor() : QVEStyle::imageViewEmptyBackgroundColor();
    contentImageView_->setBackgroundColor(colour);
    // The text colour is read back from the label because it varies: the constructor and setImage
    // set different ones, and a highlight must change the background only.
    setLabelColours(dimensionLabel_, dimensionLabel_->palette().color(QPalette::WindowText), colour);
}

void QVEDragAppIconView::draggingEntered() { setHighlighted(true); }
void QVEDragAppIconView::draggingExited() { setHighlighted(false); }
void QVEDragAppIconView::draggingEnded() { setHighlighted(false); }

void QVEDragAppIconView::didRecieveNewFileForImageView(QVEImageView*, const QUrl& url, bool wasDropped) {
    if (!delegate_) return;
    delegate_->didRecieveNewFileForIconView(this, url, wasDropped);
    update();
}

void QVEDragAppIconView::mousePressEvent(QMouseEvent* event) {
    foundation::FilePanel panel;
    panel.allowedTypes = importableImageTypes();
    panel.allowsMultipleSelection = true;
    QPointer<QVEDragAppIconView> self(this);
    // The weak pointer makes an answer that comes after the view is destroyed do nothing. Each
    // chosen file is reported separately as not dropped, and the copied delegate pointer keeps the
    // delegate alive during its call.
    foundation::DialogService::shared().beginOpenPanel(panel, nullptr, [self](const foundation::PanelResponse& r) {
        if (!self || r.code != foundation::ModalResponseOK) return;
        for (const QUrl& url : r.urls)
            if (auto d = self->delegate()) d->didRecieveNewFileForIconView(self, url, false);
    });
    QVEHoverDeleteView::mousePressEvent(event);
}

void QVEDragAppIconView::dragEnterEvent(QDragEnterEvent* event) {
    draggingEntered();
    event->setDropAction(Qt::CopyAction);
    // Qt sends the later moves and the drop only to a widget that accepted the enter event. The
    // dragged data is not examined here.
    event->accept();
}

void QVEDragAppIconView::dragLeaveEvent(QDragLeaveEvent*) { draggingExited(); }

// A drop on the margin around the content well is not one the well took.
void QVEDragAppIconView::dropEvent(QDropEvent* event) {
    event->ignore();
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    draggingEnded();
}
