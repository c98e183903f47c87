/*
 * Shows the name in one read-only label, which is also the receiver for the "name" key, and
 * centres it again at each layout.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVEDiscourseNameControl.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEDiscourseNameControl::QVEDiscourseNameControl(QWidget* parent)
    : QVEResizingContainer(parent), nameLabel_(inspector_views::caption(QString(), QVEStyle::mediumFont(), this)) {
    nameLabel_->setReadOnly(true);
}

QSizeF QVEDiscourseNameControl::resizeInSize(const QSizeF& size) {
    // The text can change between layouts, so the label is fitted before its width is read. In a
    // width of 395, a 100-wide label gets x = 147.5, rounded to 148.
    nameLabel_->sizeToFit();
    const double w = size.width();
    const double labelWidth = appkit::frame(nameLabel_).width();
    appkit::setFrameOrigin(nameLabel_, {appkit::roundHalfAway((w - labelWidth) / 2), 12});
    return fitFrameToSubviews(w);
}

QVEKeyedReceivers QVEDiscourseNameControl::keyedReceivers() const { return {{QStringLiteral("name"), nameLabel_}}; }
