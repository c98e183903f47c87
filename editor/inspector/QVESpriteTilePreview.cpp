/*
 * Shows a sprite sheet with a tile grid on top and keeps two count fields in step with it. The
 * overlay stores the counts, so the getters, the fields and the reported value all read from
 * there. Values from outside arrive in setStandardizedValue and are not reported back; edits
 * arrive from the fields in updatedControl, are stored, shown again and then reported. Both paths
 * check a count with countFrom and raise 0 to 1 in the setters. Whatever changes the image or the
 * size must call layout(), which keeps the overlay on the fitted picture.
 */
#include <platform/foundation/numbers.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/inspector/QVESpriteTilePreview.h>
#include <editor/inspector/QVESpriteTilePreviewOverlay.h>
#include <editor/widgets/theme/ColorAdditions.h>

#include <QPainter>

#include <cmath>
#include <limits>

const QString QVESpriteTilePreviewTileKey = QStringLiteral("tile count");
const QString QVESpriteTilePreviewColumnKey = QStringLiteral("column count");

namespace {

// A count as the fields and the model give it: a whole number of at least 0.
std::optional<quint64> countFrom(const QVariant& value) {
    if (!foundation::isNumber(value)) return std::nullopt;
    const double number = value.toDouble();
    // The range is checked before the cast, since converting a NaN, negative or too large double
    // to an unsigned integer is undefined.
    if (!std::isfinite(number) || number < 0 || number >= double(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    // The cast drops any fraction, so 7.9 counts as 7.
    return quint64(number);
}

} // namespace

QVESpriteTilePreview::QVESpriteTilePreview(QWidget* parent)
    : View(parent), overlay_(new QVESpriteTilePreviewOverlay(this)) {
    // The size is set first because layout() derives the overlay's frame from the bounds.
    appkit::setFrameSize(this, defaultSize());
    layout();
}

quint64 QVESpriteTilePreview::tiles() const { return overlay_->tileCount(); }
quint64 QVESpriteTilePreview::rows() const { return overlay_->rowCount(); }

void QVESpriteTilePreview::setTiles(quint64 tiles) { overlay_->setTileCount(std::max<quint64>(tiles, 1)); }
void QVESpriteTilePreview::setRows(quint64 rows) { overlay_->setRowCount(std::max<quint64>(rows, 1)); }

void QVESpriteTilePreview::setTileControl(QVEObservableControl* control) {
    if (control) {
        control->setControlDelegate(static_cast<QVEControlObserver*>(this));
        control->setKey(QVESpriteTilePreviewTileKey);
        control->setStandardizedValue(QVariant::fromValue(tiles()));
    }
    // Null simply empties the slot. The field is held weakly, so the code that updates it tests
    // get() first.
    tileControl_ = control;
}

void QVESpriteTilePreview::setRowControl(QVEObservableControl* control) {
    if (control) {
        control->setControlDelegate(static_cast<QVEControlObserver*>(this));
        control->setKey(QVESpriteTilePreviewColumnKey);
        control->setStandardizedValue(QVariant::fromValue(rows()));
    }
    rowControl_ = control;
}

QRectF QVESpriteTilePreview::contentRect() const {
    const QRectF b = appkit::bounds(this);
    // Without a usable image the overlay covers the whole bounds, and the divisions below never
    // see a zero size.
    if (image_.isNull() || image_.width() <= 0 || image_.height() <= 0) return b;
    const QSizeF size = image_.deviceIndependentSize();
    // The smaller ratio lets the whole sheet fit. A 400 by 200 sheet in 180 by 130 gives min(0.45,
    // 0.65) = 0.45, so it is drawn 180 by 90, 20 points from the top.
    const double k = std::min(b.width() / size.width(), b.height() / size.height());
    const QSizeF fitted = size * k;
    return {b.x() + (b.width() - fitted.width()) / 2, b.y() + (b.height() - fitted.height()) / 2, fitted.width(),
            fitted.height()};
}

void QVESpriteTilePreview::layout() { appkit::setFrame(overlay_, contentRect()); }

void QVESpriteTilePreview::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layout();
}

void QVESpriteTilePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), emptyCheckeredBackgroundPattern());
    if (!image_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(contentRect(), image_);
    }
}

QVariant QVESpriteTilePreview::standardizedValue() const {
    return QVariantList{QVariant::fromValue(tiles()), QVariant::fromValue(rows())};
}

void QVESpriteTilePreview::setStandardizedValue(const QVariant& value) {
    // The type of the value chooses the action: an image replaces the sheet, an invalid value
    // clears it, a list of two sets the counts, and anything else is ignored.
    if (value.typeId() == QMetaType::QImage) {
        image_ = value.value<QImage>();
        layout();
        update();
        return;
    }
    // The panel clears the linked image before it asks for the next layer's: a layer
    // without a sheet must not go on showing the one before.
    if (!value.isValid()) {
        image_ = QImage();
        layout();
        update();
        return;
    }
    if (value.typeId() != QMetaType::QVariantList) return;
    const QVariantList pair = value.toList();
    if (pair.size() != 2) return;
    // Both counts are checked before either is stored, so a bad entry leaves the old pair whole.
    const auto t = countFrom(pair[0]);
    const auto r = countFrom(pair[1]);
    if (!t || !r) return;
    setTiles(*t);
    setRows(*r);
    // The fields get the stored counts, not the given ones: [0, 3] shows 1 and 3.
    if (QVEObservableControl* field = tileControl_.get()) field->setStandardizedValue(QVariant::fromValue(tiles()));
    if (QVEObservableControl* field = rowControl_.get()) field->setStandardizedValue(QVariant::fromValue(rows()));
}

void QVESpriteTilePreview::updatedControl(QVEObservableControl*, const QVariant& value, const QString& key) {
    // Any other key leaves the counts alone and is only reported.
    if (key != QVESpriteTilePreviewTileKey && key != QVESpriteTilePreviewColumnKey) {
        reportUpdate();
        return;
    }
    const auto count = countFrom(value);
    // A rejected entry changes nothing and reports nothing.
    if (!count) return;
    // The field shows what is stored (a typed 0 reads back as 1).
    if (key == QVESpriteTilePreviewTileKey) {
        setTiles(*count);
        if (QVEObservableControl* field = tileControl_.get()) field->setStandardizedValue(QVariant::fromValue(tiles()));
    } else {
        setRows(*count);
        if (QVEObservableControl* field = rowControl_.get()) field->setStandardizedValue(QVariant::fromValue(rows()));
    }
    reportUpdate();
}
