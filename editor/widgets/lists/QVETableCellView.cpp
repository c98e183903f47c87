#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/ListImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

const QString QVETableCellViewIdentifier = QStringLiteral("QVETableCellView");

namespace {
constexpr double kEyeSide = 16;
constexpr double kBadgeSide = 14;

// Whether a kept pointer is to the same picture, without locking it: asked for every row
// a list paints or hands out.
template <class T> bool sameOwner(const std::weak_ptr<T>& kept, const std::shared_ptr<T>& now) {
    return !kept.owner_before(now) && !now.owner_before(kept);
}

// A label that shows a pixmap as it is and nothing else; anything else paints itself.
bool isPlainLabel(const QLabel* label) {
    return label->isEnabled() && !label->hasScaledContents() && label->frameWidth() == 0 && label->text().isEmpty();
}

bool isPlainPicture(const QLabel* label, const QPixmap& pixmap) { return !pixmap.isNull() && isPlainLabel(label); }
} // namespace

QVETableCellView::QVETableCellView(QWidget* parent)
    : View(parent), textField_(new QVETextField(this)), imageView_(new QLabel(this)),
      visibleButton_(new QVEButton(this)), smartObjectImageView_(new QLabel(this)) {
    textField_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textField_->setControlDelegate(this);
    // The title is painted by the cell as plain text; the line edit paints only while it
    // has the focus, when the author edits. Until then it takes no part in painting at
    // all (updates off), yet still takes the click that starts an edit.
    textField_->installEventFilter(this);
    textField_->setUpdatesEnabled(false);
    // An edit starts with a click on a selected row's title (the list asks, see editTitle);
    // tabbing or a window coming forward would otherwise open some row's title for typing.
    // Until then clicks pass through the title to the list, which selects and drags.
    textField_->setFocusPolicy(Qt::ClickFocus);
    textField_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(textField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        title_ = text;
        refresh(textField_->geometry());
    });
    // The same for the eye: the cell draws its face, the button only takes the clicks.
    visibleButton_->installEventFilter(this);
    visibleButton_->setUpdatesEnabled(false);
    imageView_->installEventFilter(this);
    smartObjectImageView_->installEventFilter(this);
    // Thumbnails come at the size they show; scaling each one as it paints would cost more
    // than the rest of the row.
    imageView_->setAlignment(Qt::AlignCenter);
    visibleButton_->setBordered(false);
    visibleButton_->setButtonType(QVEButton::MomentaryChange);
    visibleButton_->setImagePosition(QVEButton::ImageOnly);
    // Fixed, so a new eye picture never resizes the button.
    visibleButton_->setPreferredContentSize({kEyeSide, kEyeSide});
    const auto badge = list_images::named(QStringLiteral("QVESmartObjectIcon"));
    if (badge) {
        QPixmap pixmap = QPixmap::fromImage(badge->pixels());
        pixmap.setDevicePixelRatio(badge->scale());
        smartObjectImageView_->setPixmap(pixmap);
    }
    smartObjectImageView_->hide();
    setLayerVisible(false);
    layoutParts();
}

void QVETableCellView::setLayerVisible(bool visible) {
    visible_ = visible;
    auto image = list_images::named(visible ? QStringLiteral("QVEVisibleIcon") : QStringLiteral("QVEInvisibleIcon"));
    if (!image) return;
    const QSizeF size = visible ? QSizeF(12, 12) : QSizeF(13, 13);
    // A reused cell often shows the same eye already.
    if (eyeSource_ == image && image->size() == size && visibleButton_->alternateImage()) return;
    image->setSize(size);
    eyeSource_ = image;
    visibleButton_->setAlternateImage(downStateImage());
    // The picture is white for recolouring: at rest the eye takes the colour it returns
    // to when the pointer leaves, so hovered and resting eyes never look alike.
    auto shown = underMouse() ? highlightImage() : unhighlightImage();
    setEyeImage(shown ? shown : image);
}

void QVETableCellView::setIsSmartObject(bool on) {
    const bool shown = shows(smartObjectImageView_);
    smartObject_ = on;
    if (!smartObjectImageView_) return;
    badgeStale_ = smartObjectImageView_->isHidden() == on;
    // A label showing anything but a plain picture paints itself: it follows at once.
    if (badgeStale_ && !isPlainPicture(smartObjectImageView_, smartObjectImageView_->pixmap())) syncBadge();
    if (shown != on) refresh(smartObjectImageView_->geometry());
}

void QVETableCellView::setThumbnail(const QPixmap& pixmap) {
    const qint64 shown = shownPixmap(imageView_).cacheKey();
    // A label left alone since (asking for it passes the picture on) is as plain as it was.
    if (!thumbnailStale_) thumbnailPlain_ = isPlainLabel(imageView_);
    thumbnail_ = pixmap;
    thumbnailStale_ = true;
    if (!thumbnailPlain_) syncThumbnail();
    if (shown != pixmap.cacheKey()) refresh(imageView_->geometry());
}

QLabel* QVETableCellView::imageView() const {
    syncThumbnail();
    return imageView_;
}

QLabel* QVETableCellView::smartObjectImageView() const {
    syncBadge();
    return smartObjectImageView_;
}

void QVETableCellView::syncThumbnail() const {
    if (!thumbnailStale_) return;
    thumbnailStale_ = false;
    imageView_->setPixmap(std::exchange(thumbnail_, QPixmap()));
}

void QVETableCellView::syncBadge() const {
    if (!badgeStale_) return;
    badgeStale_ = false;
    if (smartObjectImageView_) smartObjectImageView_->setVisible(smartObject_);
}

QPixmap QVETableCellView::shownPixmap(const QLabel* label) const {
    return label == imageView_ && thumbnailStale_ ? thumbnail_ : label->pixmap();
}

bool QVETableCellView::shows(const QLabel* label) const {
    if (!label) return false;
    return label == smartObjectImageView_ && badgeStale_ ? smartObject_ : !label->isHidden();
}

bool QVETableCellView::paintsPicture(const QLabel* label) const {
    if (!shows(label)) return false;
    if (label == imageView_ && thumbnailStale_) return thumbnailPlain_ && !thumbnail_.isNull();
    return isPlainPicture(label, label->pixmap());
}

void QVETableCellView::refresh(const QRect& r) {
    // A cell its row paints has its updates off: the row repaints instead.
    if (updatesEnabled())
        update(r);
    else if (auto* row = qobject_cast<QVETableRowView*>(parentWidget()))
        row->refresh(r.translated(pos()));
    else if (QWidget* parent = parentWidget())
        parent->update(r.translated(pos()));
}

bool QVETableCellView::event(QEvent* event) {
    // A picture's content changed (a label posts this to its parent when it does).
    if (event->type() == QEvent::LayoutRequest) refresh(rect());
    return View::event(event);
}

std::shared_ptr<appkit::Image> QVETableCellView::recolored(const QColor& color) const {
    // Asked for every row a list hands out: the eye pictures are shared, so one picture
    // per picture, size and colour serves every row, until its pixels change.
    struct Made {
        std::weak_ptr<appkit::Image> source;
        qint64 pixels = 0;
        QSizeF size;
        QRgb color = 0;
        std::shared_ptr<appkit::Image> image;
    };
    static std::vector<Made> made;
    const std::shared_ptr<appkit::Image> source = eyeSource_ ? eyeSource_ : visibleButton_->image();
    if (!source) return nullptr;
    const qint64 pixels = source->pixels().cacheKey();
    for (const Made& m : made)
        if (m.pixels == pixels && m.color == color.rgba() && m.size == source->size() && sameOwner(m.source, source))
            return m.image;
    auto image = recoloredImage(*source, source->size(), color);
    std::erase_if(made, [](const Made& m) { return m.source.expired(); });
    made.push_back({source, pixels, source->size(), color.rgba(), image});
    return image;
}

std::shared_ptr<appkit::Image> QVETableCellView::downStateImage() const {
    // Held, the eye darkens from its resting colour but stays in sight on the row.
    return recolored(heldIconColor(QFNColorExtensions::colorWithHex(0x989BA1, 1)));
}

std::shared_ptr<appkit::Image> QVETableCellView::unhighlightImage() const {
    return recolored(QFNColorExtensions::colorWithHex(0x989BA1, 1));
}

std::shared_ptr<appkit::Image> QVETableCellView::highlightImage() const {
    return recolored(QFNColorExtensions::colorWithHex(0xDFDFDF, 1));
}

void QVETableCellView::setEyeImage(std::shared_ptr<appkit::Image> image) {
    visibleButton_->setImage(std::move(image));
    refresh(visibleButton_->geometry());
}

void QVETableCellView::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    // While the author edits, the field shows what is set at once.
    fieldStale_ = true;
    if (editing_) syncField();
    refresh(textField_->geometry());
}

void QVETableCellView::setTitleFont(const QFont& font) {
    if (textField_->font() == font) return;
    textField_->setFont(font);
    refresh(textField_->geometry());
}

void QVETableCellView::setTitleColor(const QColor& color) {
    if (textField_->textColor() == color) return;
    textField_->setTextColor(color);
    refresh(textField_->geometry());
}

QVETextField* QVETableCellView::textField() const {
    syncField();
    return textField_;
}

void QVETableCellView::syncField() const {
    if (!fieldStale_) return;
    fieldStale_ = false;
    textField_->setText(title_);
}

void QVETableCellView::mouseEntered(const appkit::MouseEvent&) {
    if (auto image = highlightImage()) setEyeImage(image);
}

void QVETableCellView::mouseExited(const appkit::MouseEvent&) {
    if (auto image = unhighlightImage()) setEyeImage(image);
}

void QVETableCellView::updatedControl(QVEObservableControl* control, const QVariant&, const QString&) {
    if (control == textField_) titleUpdated_.send(this);
}

void QVETableCellView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // Hover is tracked over the whole cell as it is now.
    setTrackingArea(appkit::TrackingArea{appkit::bounds(this),
                                         appkit::TrackingMouseEnteredAndExited | appkit::TrackingActiveAlways});
    layoutParts();
}

void QVETableCellView::layoutParts() {
    const double w = width();
    const double h = height();
    appkit::setFrame(visibleButton_, {6, (h - kEyeSide) / 2, kEyeSide, kEyeSide});
    const double thumbWidth = std::round(std::max(0.0, (h - 10) * 1.5));
    appkit::setFrame(imageView_, {28, 5, thumbWidth, std::max(0.0, h - 10)});
    const double titleX = 34 + thumbWidth;
    appkit::setFrame(textField_, {titleX, (h - 20) / 2, std::max(0.0, w - titleX - kBadgeSide - 12), 20});
    appkit::setFrame(smartObjectImageView_, {w - kBadgeSide - 6, (h - kBadgeSide) / 2, kBadgeSide, kBadgeSide});
}

namespace {
// Lets a label's own paint through while its picture is taken.
bool takingPicture = false;

// A pixmap of another scale as its label paints it (rescaled), taken once per pixmap:
// rescaling it on every paint cost more than the rest of the row.
const QImage& rescaledPicture(QLabel* label, double ratio) {
    struct Taken {
        qint64 pixmap = 0;
        QSize size;
        double ratio = 1;
        int alignment = 0;
        QImage image;
    };
    static std::vector<Taken> taken;
    const qint64 key = label->pixmap().cacheKey();
    const int alignment = int(label->alignment());
    for (const Taken& t : taken)
        if (t.pixmap == key && t.size == label->size() && t.ratio == ratio && t.alignment == alignment) return t.image;
    QImage image(label->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    takingPicture = true;
    label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    takingPicture = false;
    // The lists' cells each hold their own copy of a few pictures.
    if (taken.size() >= 64) taken.erase(taken.begin());
    taken.push_back({key, label->size(), ratio, alignment, image});
    return taken.back().image;
}

bool isBlank(const QLabel* label, const QPixmap& pixmap) {
    return pixmap.isNull() && label->text().isEmpty() && label->frameWidth() == 0 && !label->autoFillBackground();
}

// Draws a part clipped to the cell only when it reaches outside it: a clip for every cell a
// pass paints cost more than the parts' pixels.
template <class Draw> void insideCell(QPainter& p, const QRect& cell, const QRect& drawn, const Draw& draw) {
    const bool clip = !cell.contains(drawn);
    if (clip) p.setClipRect(cell, Qt::ReplaceClip);
    draw();
    if (clip) p.setClipping(false);
}

// A picture at the screen's scale, drawn as it is.
void paintPicture(QPainter& p, const QRect& cell, const QLabel* label, const QPixmap& pixmap) {
    const QRect cr = label->contentsRect().translated(label->pos());
    const QRect at = QStyle::alignedRect(label->layoutDirection(),
                                         QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                         pixmap.deviceIndependentSize().toSize(), cr);
    insideCell(p, cell, at, [&] { p.drawPixmap(at.topLeft(), pixmap); });
}
} // namespace

bool QVETableCellView::paintsEye() const {
    const QVEButton* b = visibleButton_;
    return b && !b->isHidden() && !b->isBordered() && b->imagePosition() == QVEButton::ImageOnly && !b->hoverCell() &&
           !b->shadow();
}

void QVETableCellView::paintEye(QPainter& p, double scale) const {
    // The face as the button paints it (a layer composited onto the window), kept per
    // picture: the eye pictures are shared, so a few faces serve every row.
    struct Face {
        std::weak_ptr<appkit::Image> image, alternate;
        qint64 imagePixels = 0, alternatePixels = 0;
        QSizeF imageSize, alternateSize;
        int flags = 0;
        QSize size;
        double scale = 1;
        QImage layer;
    };
    static std::vector<Face> faces;
    QVEButton* b = visibleButton_;
    const auto& image = b->image();
    const auto& alternate = b->alternateImage();
    const qint64 imagePixels = image ? image->pixels().cacheKey() : 0;
    const qint64 alternatePixels = alternate ? alternate->pixels().cacheKey() : 0;
    const int flags = (b->state() + 1) | (b->isDown() ? 4 : 0) | (b->isEnabled() ? 8 : 0) | (b->buttonType() << 4);
    const QSizeF imageSize = image ? image->size() : QSizeF();
    const QSizeF alternateSize = alternate ? alternate->size() : QSizeF();
    const QSize size = b->size();
    const auto same = [&](const Face& f) {
        return f.imagePixels == imagePixels && f.alternatePixels == alternatePixels && f.flags == flags &&
               f.size == size && f.scale == scale && f.imageSize == imageSize && f.alternateSize == alternateSize &&
               sameOwner(f.image, image) && sameOwner(f.alternate, alternate);
    };
    auto it = std::find_if(faces.begin(), faces.end(), same);
    if (it == faces.end()) {
        std::erase_if(faces, [](const Face& f) { return f.image.expired() && f.alternate.expired(); });
        Face f{image, alternate, imagePixels, alternatePixels, imageSize, alternateSize, flags, b->size(), scale, {}};
        f.layer = QImage(QSize(int(std::ceil(b->width() * scale)), int(std::ceil(b->height() * scale))),
                         QImage::Format_ARGB32_Premultiplied);
        f.layer.fill(Qt::transparent);
        {
            appkit::Painter lp(&f.layer, QSizeF(b->size()), b->isFlipped());
            b->drawFace(lp);
        }
        f.layer.setDevicePixelRatio(scale);
        faces.push_back(std::move(f));
        it = faces.end() - 1;
    }
    const QImage& layer = it->layer;
    insideCell(p, rect(), QRect(b->pos(), layer.deviceIndependentSize().toSize()),
               [&] { p.drawImage(QPointF(b->pos()), layer); });
}

bool QVETableCellView::paintsPart(const QObject* part) const {
    if (part == textField_) return !editing_;
    // A label whose content is not passed on yet never paints what it held before.
    if (part == imageView_) return thumbnailStale_ || isPlainPicture(imageView_, imageView_->pixmap());
    if (part == smartObjectImageView_)
        return badgeStale_ || isPlainPicture(smartObjectImageView_, smartObjectImageView_->pixmap());
    return false;
}

bool QVETableCellView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        if (!takingPicture && paintsPart(watched)) return true;
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == textField_) {
            // The other painter takes over the title; an edit starts from the title.
            const bool editing = event->type() == QEvent::FocusIn;
            editing_ = editing;
            if (editing) syncField();
            textField_->setAttribute(Qt::WA_TransparentForMouseEvents, !editing);
            // The line edit paints only inside a cell that paints itself.
            if (editing) {
                // ...and only inside a row that paints itself.
                auto* row = qobject_cast<QVETableRowView*>(parentWidget());
                if (row && !row->updatesEnabled()) row->setUpdatesEnabled(true);
                if (!updatesEnabled()) setUpdatesEnabled(true);
            }
            textField_->setUpdatesEnabled(editing);
            textField_->update();
            refresh(textField_->geometry());
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::EnabledChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // Whatever may change the eye's face (held down, let go, dragged off) repaints it;
        // a picture shown, hidden or moved repaints the cell.
        if (watched == visibleButton_)
            refresh(visibleButton_->geometry());
        else if (watched == imageView_ || watched == smartObjectImageView_)
            refresh(rect());
        // A disabled label paints its picture itself, greyed: it has to hold it.
        if (watched == imageView_ && event->type() == QEvent::EnabledChange) syncThumbnail();
        break;
    default:
        break;
    }
    return View::eventFilter(watched, event);
}

bool QVETableCellView::titleContains(QPoint point) const { return textField_->geometry().contains(point); }

void QVETableCellView::editTitle() {
    textField_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    textField_->setFocus(Qt::MouseFocusReason);
    textField_->selectAll();
}

bool QVETableCellView::isPaintedByRow() const {
    const auto* row = qobject_cast<const QVETableRowView*>(parentWidget());
    // Only onto a row painting the window directly (drawn into a row's layer, text would
    // blend differently), and only while no part paints itself: an edit in progress, an
    // eye or picture drawn otherwise than plainly.
    if (!row || !row->isOpaque() || row->shadow() || editing_) return false;
    if (visibleButton_ && !visibleButton_->isHidden() && !paintsEye()) return false;
    for (const QLabel* label : {imageView_, smartObjectImageView_.data()})
        if (shows(label) && !paintsPicture(label) && !isBlank(label, shownPixmap(label))) return false;
    return true;
}

void QVETableCellView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    // Painted anyway when asked with updates off (render).
    if (updatesEnabled() && isPaintedByRow()) return;
    QPainter p(this);
    paintContent(p, event->rect());
}

void QVETableCellView::paintContent(QPainter& p, const QRect& dirty, PaintPass* pass) {
    if (pass && !pass->scale) pass->scale = devicePixelRatioF();
    const double scale = pass ? pass->scale : devicePixelRatioF();
    // One painter for the parts: a paint per part per row cost more than their pixels.
    for (QLabel* label : {imageView_, smartObjectImageView_.data()}) {
        if (!paintsPicture(label) || !label->geometry().intersects(dirty)) continue;
        const QPixmap pixmap = shownPixmap(label);
        if (pixmap.devicePixelRatio() == scale) {
            paintPicture(p, rect(), label, pixmap);
            continue;
        }
        // Rescaled as the label itself would: it has to hold the pixmap.
        if (label == imageView_) syncThumbnail();
        const QImage& picture = rescaledPicture(label, scale);
        insideCell(p, rect(), QRect(label->pos(), picture.deviceIndependentSize().toSize()),
                   [&] { p.drawImage(QPointF(label->pos()), picture); });
    }
    if (visibleButton_) {
        // Anything but a plain picture the button paints itself.
        const bool here = paintsEye();
        if (visibleButton_->updatesEnabled() == here) visibleButton_->setUpdatesEnabled(!here);
        if (here && visibleButton_->geometry().intersects(dirty)) paintEye(p, scale);
    }
    if (editing_ || textField_->isHidden()) return;
    const QString& text = title_;
    const bool placeholder = text.isEmpty();
    if (placeholder && textField_->placeholderText().isEmpty()) return;
    // Where the line edit puts its text: its margins of 2 by 1 inside the field.
    const QRect r = textField_->geometry().marginsRemoved(textField_->textMargins()).adjusted(2, 1, -2, -1);
    if (!r.intersects(dirty)) return;
    const QFont& font = textField_->font();
    if (!pass || !pass->font || !p.font().isCopyOf(pass->painterFont) || *pass->font != font) {
        p.setFont(font);
        if (pass) {
            pass->font = font;
            pass->painterFont = p.font();
        }
    }
    const QColor& color = textField_->palette().color(placeholder ? QPalette::PlaceholderText : QPalette::Text);
    if (!pass || !pass->pen || pass->pen->color() != color || p.pen() != *pass->pen) {
        p.setPen(color);
        if (pass) pass->pen = p.pen();
    }
    // The text itself never reaches past r: drawText clips what does not fit.
    insideCell(p, rect(), r, [&] {
        p.drawText(r, int(textField_->alignment()), placeholder ? textField_->placeholderText() : text);
    });
}
