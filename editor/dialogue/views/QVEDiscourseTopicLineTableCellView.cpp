/*
 * Paints a row as a 16-pixel picture, a bold run and a plain run, and shows the delete button only
 * while the pointer is inside. Both string setters end in compose(), which joins the parts and
 * stores the length of the bold one; paintEvent() cuts the text at that length again. A press on
 * the button passes the held line to the stored action.
 */
#include <editor/dialogue/views/QVEDiscourseTopicLineTableCellView.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kImageSide = 16;
constexpr int kButtonWidth = 14;
} // namespace

QVEDiscourseTopicLineTableCellView::QVEDiscourseTopicLineTableCellView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QVEDiscourseTopicLineTableCellView"));
    deleteButton_ = new QVEIconButton(this);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    deleteButton_->setImage(button_images::named(QStringLiteral("QVETrashIcon")));
    deleteButton_->setNormalIconColor(QVEStyle::sidePanelColor());
    deleteButton_->targetAction().set(this, &QVEDiscourseTopicLineTableCellView::deleteButtonPressed);
    deleteButton_->hide();
}

void QVEDiscourseTopicLineTableCellView::setBoldString(const QString& text) {
    boldString_ = text;
    compose();
}

void QVEDiscourseTopicLineTableCellView::setNormalString(const QString& text) {
    normalString_ = text;
    compose();
}

void QVEDiscourseTopicLineTableCellView::compose() {
    const QString composed = boldString_ + normalString_;
    // The same words keep their styling: the outline sets both parts on every reload.
    if (composed == text_) return;
    text_ = composed;
    boldLength_ = std::min(boldString_.size(), composed.size());
    update();
}

void QVEDiscourseTopicLineTableCellView::setDeleteTarget(QObject* target,
                                                         std::function<void(const QFNDiscourseLineRef&)> action) {
    deleteTarget_ = target;
    deleteAction_ = std::move(action);
}

void QVEDiscourseTopicLineTableCellView::deleteButtonPressed(QObject*) {
    // The lock gives a strong reference, so the line outlives the action even if the action takes
    // it out of the tree. With the line or the target gone, the press does nothing.
    const QFNDiscourseLineRef held = line();
    if (!deleteTarget_ || !deleteAction_ || !held) return;
    deleteAction_(held);
}

void QVEDiscourseTopicLineTableCellView::resizeEvent(QResizeEvent*) {
    // In a row 200 wide and 24 high the button sits at x 180, y 5, which leaves 6 pixels at the
    // right edge.
    deleteButton_->setGeometry(width() - kButtonWidth - 6, (height() - 14) / 2, kButtonWidth, 14);
}

void QVEDiscourseTopicLineTableCellView::enterEvent(QEnterEvent*) { deleteButton_->show(); }

void QVEDiscourseTopicLineTableCellView::leaveEvent(QEvent*) { deleteButton_->hide(); }

void QVEDiscourseTopicLineTableCellView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), highlighted_ ? QVEStyle::selectionColor() : background_);
    int x = int(leadingConstant());
    // With an indent of 20 the picture starts at x 24 and the text at 44. The space is kept when
    // there is no picture, so the texts of neighbouring rows stay aligned.
    const QRect imageRect(x, (height() - kImageSide) / 2, kImageSide, kImageSide);
    if (!image_.isNull()) p.drawImage(imageRect, image_);
    x += kImageSide + 4;
    // Text ends 4 pixels before the button, at 176 in a row 200 wide, whether or not the button is
    // showing.
    const int right = width() - kButtonWidth - 10;
    const QFont bold = fontWithConditionalName(QStringLiteral("Gotham-Bold"), 10);
    const QFont book = fontWithConditionalName(QStringLiteral("Gotham-Book"), 10);
    p.setPen(Qt::black);
    const QString head = text_.left(boldLength_);
    const QString tail = text_.mid(boldLength_);
    // One line, never wrapped: what does not fit ends in an ellipsis.
    const QFontMetrics boldMetrics(bold);
    const QString shownHead = boldMetrics.elidedText(head, Qt::ElideRight, std::max(0, right - x));
    p.setFont(bold);
    p.drawText(QRect(x, 0, std::max(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft, shownHead);
    x += boldMetrics.horizontalAdvance(shownHead);
    // A shortened name has used up the room, and the subtitle must not follow its ellipsis. Past
    // this point right - x is positive.
    if (shownHead != head || x >= right) return;
    const QFontMetrics bookMetrics(book);
    p.setFont(book);
    p.drawText(QRect(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
               bookMetrics.elidedText(tail, Qt::ElideRight, right - x));
}
