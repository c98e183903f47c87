/*
 * Builds and paints the strip above a topic's rows, and places its title and trash button by hand
 * on each resize. A press on the button goes through deletePressed to the action stored by
 * setDeleteTarget, while enter and leave events switch the button's visibility.
 */
#include <editor/dialogue/views/QVEDiscourseGridTopicHeaderView.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

QVEDiscourseGridTopicHeaderView::QVEDiscourseGridTopicHeaderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("topicHeader"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("topicTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(QVEStyle::mediumBoldFont());
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, QVEStyle::darkestColor());
    title_->setPalette(palette);
    // Mouse events over the title go to the strip beneath it.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    deleteButton_ = new QVEIconButton(this);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    deleteButton_->setImage(button_images::named(QStringLiteral("QVETrashIcon")));
    deleteButton_->setNormalIconColor(QVEStyle::sidePanelColor());
    deleteButton_->targetAction().set(this, &QVEDiscourseGridTopicHeaderView::deletePressed);
    deleteButton_->hide();
}

void QVEDiscourseGridTopicHeaderView::setDeleteTarget(QObject* target, std::function<void()> action) {
    deleteTarget_ = target;
    deleteAction_ = std::move(action);
}

void QVEDiscourseGridTopicHeaderView::deletePressed(QObject*) {
    // The QPointer turns null when the target is destroyed, so an action that captured the target
    // is not run after that.
    if (deleteTarget_ && deleteAction_) deleteAction_();
}

void QVEDiscourseGridTopicHeaderView::resizeEvent(QResizeEvent*) {
    // The title is centred at a fixed width of 200: in a strip 400 wide it starts at 100. The
    // button ends 4 pixels from the right edge, here starting at 386.
    title_->setGeometry((width() - 200) / 2, 0, 200, height());
    deleteButton_->setGeometry(width() - 4 - 10, (height() - 14) / 2, 10, 14);
}

void QVEDiscourseGridTopicHeaderView::enterEvent(QEnterEvent*) { deleteButton_->show(); }

void QVEDiscourseGridTopicHeaderView::leaveEvent(QEvent*) { deleteButton_->hide(); }

void QVEDiscourseGridTopicHeaderView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The gradient runs upwards, so stop 0 is the bottom edge and stop 1 the top.
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setColorAt(0, QVEStyle::dialogueHeaderColor());
    gradient.setColorAt(1, QVEStyle::secondaryTextColor());
    p.fillRect(rect(), gradient);
}
