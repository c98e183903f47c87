/*
 * Builds the sections from a fixed table and stacks them in a scrolling grid. Titles, kinds and
 * items are appended together, so one index means the same section in all three lists. A click
 * travels from a tile through the section's touch action to eventButtonPressed, which makes a rule
 * and passes it to the delegate. Touch tiles get no action and therefore start a drag instead.
 */
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/interaction/views/QVEInteractionManagerView.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include <cmath>

QVEInteractionManagerView::QVEInteractionManagerView(QWidget* parent)
    : QVEEventRuleDetail(QStringLiteral("Interaction Manager"), parent) {
    setObjectName(QStringLiteral("interactionManager"));
    const QList<std::pair<QString, QList<QVEEventType>>> content{
        {QStringLiteral("Touch Triggers"),
         {QVEEventType(QVEEventType::Tap), QVEEventType(QVEEventType::Press), QVEEventType::drag(),
          QVEEventType(QVEEventType::Swipe)}},
        {QStringLiteral("Device Triggers"), {QVEEventType::motion()}},
        {QStringLiteral("Event Triggers"), {QVEEventType::action(), QVEEventType::video()}},
    };
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The grid is not resized by the scroll area, so layoutItems has to size it.
    scroll_->setWidgetResizable(false);
    // The transparent viewport lets the panel colour from paintEvent show through.
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    grid_ = new QWidget();
    scroll_->setWidget(grid_);
    // The tiles hold copies of the action; this pointer turns null when the manager is destroyed,
    // and a late call then does nothing.
    QPointer<QVEInteractionManagerView> self(this);
    for (const auto& [title, kinds] : content) {
        sections_ << title.toUpper();
        eventRules_ << kinds;
        auto* item = new QVEEventTypeCollectionItem(grid_);
        item->label()->setText(title.toUpper());
        // A section takes clicks when its first kind is a device or event kind.
        if ((QVEEventType::motion() | clickableEventTypes()).contains(kinds.first()))
            item->setTouchAction([self](QVEEventTypeCollectionItemView* sender) {
                if (self) self->eventButtonPressed(sender);
            });
        item->setEventTypes(kinds);
        items_ << item;
    }
    layoutItems();
}

// Titles are stored in capitals and compared exactly: "TOUCH TRIGGERS" finds its kinds, "Touch
// Triggers" gives an empty list.
QList<QVEEventType> QVEInteractionManagerView::eventTypesOfSection(const QString& title) const {
    const qsizetype index = sections_.indexOf(title);
    return index < 0 ? QList<QVEEventType>() : eventRules_[index];
}

void QVEInteractionManagerView::eventButtonPressed(QVEEventTypeCollectionItemView* sender) {
    if (!sender) return;
    // The kind is looked up by its name, the same string a dragged tile carries. A name that
    // yields no rule ends the click quietly, as does a missing delegate.
    const QFNEventRuleRef rule = QVEEventRuleEditing::ruleForTypeDescription(sender->eventRule().name());
    if (!rule) return;
    if (QVEEventRuleFormationDelegate* delegate = eventRuleFormationDelegate()) delegate->addNewEventRule(rule);
}

void QVEInteractionManagerView::resizeEvent(QResizeEvent* event) {
    QVEEventRuleDetail::resizeEvent(event);
    layoutItems();
}

QSize QVEInteractionManagerView::minimumSizeHint() const {
    const QMarginsF inset = layout_.sectionInset;
    // The zero width puts no lower limit on how narrow the panel may get. With insets of 10 above
    // and below, the height would be 118.
    return {0, int(std::ceil(inset.top() + QVEEventTypeCollectionItem::height + inset.bottom()))};
}

void QVEInteractionManagerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QVEStyle::sidePanelColor());
}

void QVEInteractionManagerView::layoutItems() {
    scroll_->setGeometry(rect());
    // The viewport may be narrower than the view when a scroll bar shows; the view's own width
    // stands in while the viewport has none.
    const double width = scroll_->viewport()->width() > 0 ? scroll_->viewport()->width() : this->width();
    QList<QSizeF> sizes;
    for (const QList<QVEEventType>& kinds : eventRules_)
        sizes << QSizeF(QVEEventTypeCollectionItem::widthForCount(int(kinds.size())),
                        QVEEventTypeCollectionItem::height);
    // Frames come back in the order of the sizes. Four, one and two tiles ask for widths of 318,
    // 75 and 156.
    const QList<QRectF> frames = layout_.frames(sizes, width);
    for (int i = 0; i < items_.size(); ++i) items_[i]->setGeometry(frames[i].toRect());
    grid_->resize(int(width), int(layout_.contentHeight(sizes, width)));
}
