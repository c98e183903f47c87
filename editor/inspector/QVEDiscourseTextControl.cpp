/*
 * Places a centred heading, a caption and a text area one below the other, and offers the text
 * area as the receiver for "text". Each part is positioned from the one above it, so the order of
 * the layout calls matters. A one-pixel line along the top edge separates the control from what is
 * above.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVEDiscourseTextControl.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVETextView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>

namespace {

using Rule = QVEControlAlignmentRule;

} // namespace

QVEDiscourseTextControl::QVEDiscourseTextControl(QWidget* parent)
    : QVEResizingContainer(parent),
      subtitleLabel_(inspector_views::caption(QStringLiteral("Subtitle"), QVEStyle::largeFont(), this)),
      lineTextLabel_(inspector_views::caption(QStringLiteral("Line Text:"), QVEStyle::mediumFont(), this)),
      lineTextView_(new QVETextView(this)) {
    // palette() gives a read-only reference, so the colours are changed in a copy that is then set
    // back.
    QPalette palette = lineTextView_->palette();
    palette.setColor(QPalette::Base, QVEStyle::primaryTextBoxColor());
    palette.setColor(QPalette::Text, QVEStyle::secondaryTextColor());
    lineTextView_->setPalette(palette);
    lineTextView_->setFrameShape(QFrame::NoFrame);
}

QSizeF QVEDiscourseTextControl::resizeInSize(const QSizeF& size) {
    const double w = size.width();
    const double subtitleWidth = appkit::frame(subtitleLabel_).width();
    appkit::setFrameOrigin(subtitleLabel_, {appkit::roundHalfAway((w - subtitleWidth) / 2), 13});
    // Aligns vertically only, 15 from the heading; the next line sets x to 15 and keeps this y.
    QVEControlAligner::alignView(lineTextLabel_, subtitleLabel_, Rule(Rule::ViewMinY | Rule::ReferenceMaxY), 0, 15);
    appkit::setFrameOrigin(lineTextLabel_, {15, appkit::frame(lineTextLabel_).y()});
    // The text area has a fixed size, so a wider panel leaves more empty space beside it.
    appkit::setFrameSize(lineTextView_, {280, 66});
    QVEControlAligner::alignView(lineTextView_, lineTextLabel_,
                                 Rule(Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY), 0,
                                 4);
    return fitFrameToSubviews(w);
}

QVEKeyedReceivers QVEDiscourseTextControl::keyedReceivers() const { return {{QStringLiteral("text"), lineTextView_}}; }

void QVEDiscourseTextControl::paintEvent(QPaintEvent* event) {
    QVEResizingContainer::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), 1), QVEStyle::mainButtonColor());
}
