/*
 * Keeps a linked file's path in the button's title, which is both the value read back and the text
 * shown. Plain strings and bookmark bytes both end in setTitle, while setLastKnownFilename also
 * raises a flag that changes the look. The displayed overrides work out text, font and colour from
 * the title and that flag, so the placeholder never becomes part of the value.
 */
#include <platform/graphics/fonts.h>
#include <editor/widgets/controls/QVEFileButton.h>
#include <editor/widgets/controls/QVEHoverButtonCell.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <QFileInfo>
#include <QUrl>

namespace {

const QString kPlaceholder = QStringLiteral("Select File");
constexpr double kIconSide = 12;

QFont boldSmallFont() {
    return fontWithConditionalName(QStringLiteral("Gotham-Bold"), QVESystemMetrics::smallSystemFontSize);
}

} // namespace

// Virtual calls in a constructor do not reach a subclass; the qualified name makes that plain.
QVEFileButton::QVEFileButton(QWidget* parent) : QVEBorderlessButton(parent) { QVEFileButton::configureButton(); }

void QVEFileButton::configureButton() {
    auto cell = std::make_unique<QVEHoverButtonCell>();
    // Negative sides fill the image frame. The cell's default of 0 by 0 would give the icon no
    // area.
    cell->setIconSize({-1, -1});
    installHoverCell(std::move(cell));
    QVEBorderlessButton::configureButton();
    setTitle(QString());
    setFont(QVEStyle::mediumFont());
    setImage(button_images::named(QStringLiteral("QVEAssetManagerIcon")));
    setImagePosition(ImageRight);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    setTrackingArea(appkit::TrackingArea{QRectF(QPointF(0, 0), size()),
                                         appkit::TrackingMouseEnteredAndExited | appkit::TrackingActiveAlways});
}

// The icon takes 12 by 12 whatever the image's own size, and no room when there is no image to
// show.
QSizeF QVEFileButton::imageSize() const {
    if (!image() || imagePosition() == NoImage) return {0, 0};
    return {kIconSide, kIconSide};
}

QVariant QVEFileButton::standardizedValue() const { return title(); }

void QVEFileButton::setStandardizedValue(const QVariant& value) {
    // Only a byte array is read as a bookmark. A null value converts to an empty string and so
    // brings up the placeholder.
    if (value.typeId() == QMetaType::QByteArray) {
        setTitle(pathForBookmark(value.toByteArray()));
        return;
    }
    setTitle(value.toString());
}

QString QVEFileButton::pathForBookmark(const QByteArray& bookmark) {
    // Our bookmarks are file URLs; anything else, or a file that is gone, resolves to nothing.
    const QUrl url = QUrl::fromEncoded(bookmark, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    return QFileInfo::exists(path) ? path : QString();
}

void QVEFileButton::setTitle(const QString& title) {
    // An ordinary title ends the last-known state, so the path is no longer drawn in red.
    showsLastKnownFilename_ = false;
    QVEBorderlessButton::setTitle(title);
}

void QVEFileButton::setLastKnownFilename(const QString& name) {
    // A null name changes nothing, whereas an empty one clears the title.
    if (name.isNull()) return;
    QVEBorderlessButton::setTitle(name);
    showsLastKnownFilename_ = true;
}

QString QVEFileButton::displayedTitle() const { return title().isEmpty() ? kPlaceholder.toUpper() : title(); }

QFont QVEFileButton::displayedFont() const {
    return title().isEmpty() || showsLastKnownFilename_ ? boldSmallFont() : QVEBorderlessButton::displayedFont();
}

QColor QVEFileButton::displayedTextColor() const {
    // The title is checked as well as the flag, so an empty last-known name shows the placeholder
    // in its usual colour.
    if (showsLastKnownFilename_ && !title().isEmpty()) return QColor(Qt::red);
    if (title().isEmpty()) return QVESystemMetrics::secondaryLabelColor();
    return QVEBorderlessButton::displayedTextColor();
}

void QVEFileButton::mouseEntered(const appkit::MouseEvent&) {
    hoverCell()->setHovering(true);
    update();
}

void QVEFileButton::mouseExited(const appkit::MouseEvent&) {
    hoverCell()->setHovering(false);
    update();
}
